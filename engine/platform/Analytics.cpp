/*
 * Keeps the one shared client in a function-local static and builds the default on first use.
 */
#include "engine/platform/Analytics.hpp"

#include "engine/platform/FileAnalyticsReporter.hpp"
#include "engine/platform/UserData.hpp"

namespace engine {

namespace {
std::unique_ptr<Analytics>& Slot() {
  static std::unique_ptr<Analytics> instance;
  return instance;
}
}  // namespace

Analytics& Analytics::Instance() {
  if (!Slot()) Slot() = std::make_unique<FileAnalyticsReporter>(UserData::FilePath(FileAnalyticsReporter::kFileName));
  return *Slot();
}

void Analytics::SetInstance(std::unique_ptr<Analytics> analytics) { Slot() = std::move(analytics); }
// Ends references from Instance(); the next call there builds a new default client.
void Analytics::Reset() { Slot().reset(); }

}  // namespace engine
