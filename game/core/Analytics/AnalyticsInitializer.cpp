/*
 * Keeps one component alive across scene changes that passes the app's pause state to the
 * analytics session and activates the client when a key is configured.
 */
#include "game/core/Analytics/AnalyticsInitializer.hpp"

#include "engine/core/DataAssets.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Analytics.hpp"
#include "engine/platform/EnvironmentOverrides.hpp"
#include "game/core/Utils/DevelopmentBuild.hpp"

namespace game {

std::string AnalyticsInitializer::ConfiguredApiKey() {
  // The variable is tried first, so when it is present the asset is not loaded at all.
  if (auto env = engine::EnvironmentOverrides::Get(KeyEnvironmentVariable)) return *env;
  auto json = engine::DataAssets::Load(SettingsAsset);
  if (!json) return {};
  return engine::DataReader(*json, SettingsAsset).String("apiKey", "");
}

void AnalyticsInitializer::Awake() {
  // This component is in the count too, so 1 means it is alone; a duplicate leaves here before it
  // subscribes, or each pause would be forwarded twice.
  if (world().FindAll<AnalyticsInitializer>(true).size() > 1) {
    world().Destroy(&gameObject());
    return;
  }
  world().DontDestroyOnLoad(&gameObject());
  // Subscribed before the key check, so pauses are forwarded without a key too.
  pauseToken_ = world().applicationPause.Add([](bool paused) {
    if (paused)
      engine::Analytics::Instance().PauseSession();
    else
      engine::Analytics::Instance().ResumeSession();
  });
  std::string key = ConfiguredApiKey();
  if (key.empty()) {
    engine::Log::Info("Analytics: no API key is configured; events are kept in the local file only.");
    return;
  }
  engine::Analytics::Instance().Activate(key, SessionTimeoutSeconds, true, DevelopmentBuild::enabled);
  activated_ = true;
}

void AnalyticsInitializer::OnDestroy() { world().applicationPause.Remove(pauseToken_); }

}  // namespace game
