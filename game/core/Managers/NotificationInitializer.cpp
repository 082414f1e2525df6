/*
 * Ensures a reminder manager exists; repeated calls add nothing.
 */
#include "game/core/Managers/NotificationInitializer.hpp"

#include "engine/core/World.hpp"
#include "game/core/Managers/MobileNotificationManager.hpp"

namespace game {

void NotificationInitializer::InitializeMobileNotificationManager(engine::World& world) {
  // A manager found in the world counts too, even if it has not claimed the instance.
  if (MobileNotificationManager::Instance() || world.FindFirst<MobileNotificationManager>(true)) return;
  world.CreateObject("MobileNotificationManager")->AddComponent<MobileNotificationManager>();
}

}  // namespace game
