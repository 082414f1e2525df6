#pragma once
// The analytics client: activated once, paused and resumed with the app, and fed named events
// with a JSON parameter text. Reporting is fire-and-forget: nothing comes back to the game.
#include <memory>
#include <string>

#include "engine/core/StaticState.hpp"

namespace engine {

class Analytics {
 public:
  virtual ~Analytics() = default;

  virtual void Activate(const std::string& apiKey, int sessionTimeoutSeconds, bool crashReporting, bool logging) = 0;
  virtual void PauseSession() = 0;
  virtual void ResumeSession() = 0;
  virtual void ReportEvent(const std::string& name, const std::string& jsonText) = 0;

  // The process-wide client; a FileAnalyticsReporter in the user data folder until replaced.
  static Analytics& Instance();
  static void SetInstance(std::unique_ptr<Analytics> analytics);
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};
};

}  // namespace engine
