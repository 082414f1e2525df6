/*
 * Keeps each call in plain public members so a test can read back what was reported; only the
 * event list keeps history.
 */
#pragma once
// Analytics for tests: remembers activations, pauses and every event in order.
#include <string>
#include <vector>

#include "engine/platform/Analytics.hpp"

namespace engine {

class RecordingAnalytics : public Analytics {
 public:
  struct Event {
    std::string name;
    std::string json;
  };

  int activations = 0;
  std::string apiKey;
  int sessionTimeoutSeconds = 0;
  bool crashReporting = false;
  bool logging = false;
  int pauses = 0;
  int resumes = 0;
  std::vector<Event> events;

  // The count rises with each activation while the key, timeout and flags hold the last call's
  // values, so a second activation overwrites the first.
  void Activate(const std::string& key, int timeoutSeconds, bool crashes, bool log) override {
    ++activations;
    apiKey = key;
    sessionTimeoutSeconds = timeoutSeconds;
    crashReporting = crashes;
    logging = log;
  }
  void PauseSession() override { ++pauses; }
  void ResumeSession() override { ++resumes; }
  void ReportEvent(const std::string& name, const std::string& jsonText) override { events.push_back({name, jsonText}); }
};

}  // namespace engine
