#pragma once
// Desktop stand-in for phone notifications: permission is always granted, nothing pops up, and
// the channels and pending reminders are recorded in a small JSON file (so the record survives a
// restart) and logged. A reminder whose time has passed counts as displayed.
#include <filesystem>
#include <vector>

#include "engine/platform/Json.hpp"
#include "engine/platform/Notifications.hpp"

namespace engine {

class DesktopNotifications : public Notifications {
 public:
  static constexpr const char* kFileName = "notifications.json";

  struct Channel {
    std::string id, name, description;
    int importance = kDefaultImportance;
  };
  struct Scheduled {
    int id = 0;
    LocalNotification notification;
  };

  explicit DesktopNotifications(std::filesystem::path file);

  void RegisterChannel(const std::string& id, const std::string& name, const std::string& description,
                       int importance = kDefaultImportance) override;
  bool HasPermission(const std::string&) const override { return true; }
  void RequestPermission(const std::string& permission) override;
  int Schedule(const LocalNotification& notification) override;
  void Cancel(int id) override;
  void RemoveDisplayed(int id) override;

  const std::vector<Channel>& Channels() const { return channels_; }
  const std::vector<Scheduled>& Pending() const { return scheduled_; }

 private:
  void Load();
  void Persist();

  std::filesystem::path file_;
  std::vector<Channel> channels_;
  std::vector<Scheduled> scheduled_;
  int nextId_ = 1;
};

}  // namespace engine
