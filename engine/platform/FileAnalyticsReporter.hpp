#pragma once
// Desktop analytics: one JSON line per event appended to a file,
// {"event":name,"params":<the parameter JSON, or the raw text when it does not parse>,"time":unix}.
// The API key is only checked for its form; it is never written to the file or the log.
#include <filesystem>

#include "engine/platform/Analytics.hpp"

namespace engine {

class FileAnalyticsReporter : public Analytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  explicit FileAnalyticsReporter(std::filesystem::path file);

  void Activate(const std::string& apiKey, int sessionTimeoutSeconds, bool crashReporting, bool logging) override;
  void PauseSession() override;
  void ResumeSession() override;
  void ReportEvent(const std::string& name, const std::string& jsonText) override;

  bool IsActivated() const { return activated_; }
  bool IsPaused() const { return paused_; }
  const std::filesystem::path& FilePath() const { return file_; }

 private:
  std::filesystem::path file_;
  bool activated_ = false;
  bool paused_ = false;
  bool logging_ = false;
  bool writeFailureLogged_ = false;
};

}  // namespace engine
