/*
 * Owns the process-wide notification layer, built on first use over a file in the user data
 * folder.
 */
#include "engine/platform/Notifications.hpp"

#include "engine/platform/DesktopNotifications.hpp"
#include "engine/platform/UserData.hpp"

namespace engine {

namespace {
std::unique_ptr<Notifications>& Slot() {
  static std::unique_ptr<Notifications> instance;
  return instance;
}
}  // namespace

Notifications& Notifications::Instance() {
  if (!Slot())
    Slot() = std::make_unique<DesktopNotifications>(UserData::FilePath(DesktopNotifications::kFileName));
  return *Slot();
}

// Replacing or resetting destroys the old layer, so do not keep references from Instance; after
// Reset the next call builds a new desktop one.
void Notifications::SetInstance(std::unique_ptr<Notifications> notifications) { Slot() = std::move(notifications); }
void Notifications::Reset() { Slot().reset(); }

}  // namespace engine
