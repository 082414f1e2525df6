/*
 * Holds the one shared client and the queue its results pass through. Implementations Post a
 * callback, and a later Pump runs it; Instance builds the desktop client on first use unless
 * SetInstance has supplied another.
 */
#include "engine/platform/GameServices.hpp"

#include "engine/platform/DesktopGameServices.hpp"

namespace engine {

namespace {
std::unique_ptr<GameServices>& Slot() {
  static std::unique_ptr<GameServices> instance;
  return instance;
}
}  // namespace

const char* ToString(SignInStatus status) {
  switch (status) {
    case SignInStatus::Success: return "Success";
    case SignInStatus::Canceled: return "Canceled";
    case SignInStatus::NotAvailable: return "NotAvailable";
    case SignInStatus::Failed: return "Failed";
  }
  return "?";
}

const char* ToString(SavedGameStatus status) {
  switch (status) {
    case SavedGameStatus::Success: return "Success";
    case SavedGameStatus::NotAuthenticated: return "NotAuthenticated";
    case SavedGameStatus::BadInput: return "BadInput";
    case SavedGameStatus::StorageError: return "StorageError";
  }
  return "?";
}

void GameServices::Pump() {
  // The queue is emptied into a local before anything runs: a callback that posts again grows
  // pending_, not the vector being looped over, and its result waits for the next Pump.
  std::vector<std::function<void()>> ready;
  ready.swap(pending_);
  for (auto& result : ready) result();
}

void GameServices::Post(std::function<void()> result) { pending_.push_back(std::move(result)); }

GameServices& GameServices::Instance() {
  if (!Slot()) Slot() = std::make_unique<DesktopGameServices>();
  return *Slot();
}

// The previous client is destroyed along with its queued results, so references taken from
// Instance earlier become invalid.
void GameServices::SetInstance(std::unique_ptr<GameServices> services) { Slot() = std::move(services); }
void GameServices::Reset() { Slot().reset(); }

}  // namespace engine
