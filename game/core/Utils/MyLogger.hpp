#pragma once
// A logging wrapper for development builds: every call forwards to the engine log at its level
// while the development tools are on (see DevelopmentBuild) and does nothing otherwise.
#include <string_view>

#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "game/core/Utils/DevelopmentBuild.hpp"

namespace game {

class MyLogger {
 public:
  static constexpr const char* LOG_CONDITION_SYMBOL = "RIFTWARDEN_DEV_BUILD";

  static bool Enabled() { return DevelopmentBuild::enabled; }

  static void Log(std::string_view message, const engine::GameObject* context = nullptr) {
    if (Enabled()) engine::Log::Info(message, context);
  }
  static void LogWarning(std::string_view message, const engine::GameObject* context = nullptr) {
    if (Enabled()) engine::Log::Warning(message, context);
  }
  static void LogError(std::string_view message, const engine::GameObject* context = nullptr) {
    if (Enabled()) engine::Log::Error(message, context);
  }
  template <class... Args>
  static void LogFormat(std::string_view format, const Args&... args) {
    if (Enabled()) engine::Log::Info(engine::Format(format, args...));
  }
  template <class... Args>
  static void LogWarningFormat(std::string_view format, const Args&... args) {
    if (Enabled()) engine::Log::Warning(engine::Format(format, args...));
  }
  template <class... Args>
  static void LogErrorFormat(std::string_view format, const Args&... args) {
    if (Enabled()) engine::Log::Error(engine::Format(format, args...));
  }
};

}  // namespace game
