#pragma once
// Activates the analytics client once per app run and pauses and resumes its session with the app.
// The API key is configuration: the environment variable RIFTWARDEN_ANALYTICS_KEY, else "apiKey" in
// assets/data/Settings/Analytics.json. With no key the client is not activated and events stay in
// the desktop reporter's local file.
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"

namespace game {

class AnalyticsInitializer : public engine::Component {
 public:
  static constexpr int SessionTimeoutSeconds = 10;
  static constexpr const char* SettingsAsset = "Settings/Analytics";
  static constexpr const char* KeyEnvironmentVariable = "RIFTWARDEN_ANALYTICS_KEY";

  // The configured key, empty when none is set. Never logged.
  static std::string ConfiguredApiKey();
  bool activated() const { return activated_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::EventToken pauseToken_ = 0;
  bool activated_ = false;
};

}  // namespace game
