#pragma once
// Local notifications: a channel, the permission to post, and reminders scheduled for a local
// time, cancelled by the id the platform gave them.
#include <memory>
#include <string>

#include "engine/core/StaticState.hpp"
#include "engine/platform/Clock.hpp"

namespace engine {

struct LocalNotification {
  std::string channelId;
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  DateTime fireTimeLocal;
  bool bigTextStyle = false;
  bool autoCancel = false;  // removed from the tray when tapped
};

class Notifications {
 public:
  static constexpr int kDefaultImportance = 3;

  virtual ~Notifications() = default;

  virtual void RegisterChannel(const std::string& id, const std::string& name, const std::string& description,
                               int importance = kDefaultImportance) = 0;
  virtual bool HasPermission(const std::string& permission) const = 0;
  virtual void RequestPermission(const std::string& permission) = 0;
  // Returns the id of the scheduled notification.
  virtual int Schedule(const LocalNotification& notification) = 0;
  virtual void Cancel(int id) = 0;
  virtual void RemoveDisplayed(int id) = 0;

  // The process-wide layer; DesktopNotifications in the user data folder until replaced.
  static Notifications& Instance();
  static void SetInstance(std::unique_ptr<Notifications> notifications);
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};
};

}  // namespace engine
