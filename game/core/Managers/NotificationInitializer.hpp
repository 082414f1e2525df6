#pragma once

namespace engine {
class World;
}

namespace game {

// Creates the reminder manager when the app starts, before any scene needs it.
class NotificationInitializer {
 public:
  // Creates an object "MobileNotificationManager" carrying one, when none exists.
  static void InitializeMobileNotificationManager(engine::World& world);
};

}  // namespace game
