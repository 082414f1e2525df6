/*
 * Turns analytics calls into lines of a local file. ReportEvent builds one JSON object, dumps it
 * compactly and appends it, opening and closing the file each time so that no handle is held
 * between events. The first activation decides whether calls are also logged; write failures reach
 * the log either way.
 */
#include "engine/platform/FileAnalyticsReporter.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.hpp"
#include "engine/platform/Clock.hpp"
#include "engine/platform/Json.hpp"

namespace engine {

namespace {
// 8-4-4-4-12 hexadecimal digits.
bool LooksLikeUuid(const std::string& key) {
  // 36 is 32 hexadecimal digits plus 4 dashes. The first dash follows 8 digits, the others come 5
  // further on each time: 8, 13, 18, 23, which leaves 24 to 35 for the last twelve digits.
  if (key.size() != 36) return false;
  for (size_t i = 0; i < key.size(); ++i) {
    char c = key[i];
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (dash ? c != '-' : !hex) return false;
  }
  return true;
}
}  // namespace

FileAnalyticsReporter::FileAnalyticsReporter(std::filesystem::path file) : file_(std::move(file)) {}

void FileAnalyticsReporter::Activate(const std::string& apiKey, int sessionTimeoutSeconds, bool crashReporting,
                                     bool logging) {
  if (activated_) {
    Log::Warning("Analytics: already activated; the second activation is ignored.");
    return;
  }
  activated_ = true;
  logging_ = logging;
  // A malformed key only warns: activation has already taken effect and nothing later depends on
  // the key.
  if (!LooksLikeUuid(apiKey)) Log::Warning("Analytics: the API key is not in the 8-4-4-4-12 form.");
  if (logging_)
    Log::Info("Analytics: activated (session timeout " + std::to_string(sessionTimeoutSeconds) + " s, crash reporting " +
              (crashReporting ? "on" : "off") + "), events go to \"" + file_.string() + "\".");
}

void FileAnalyticsReporter::PauseSession() {
  paused_ = true;
  if (logging_) Log::Info("Analytics: session paused.");
}

void FileAnalyticsReporter::ResumeSession() {
  paused_ = false;
  if (logging_) Log::Info("Analytics: session resumed.");
}

void FileAnalyticsReporter::ReportEvent(const std::string& name, const std::string& jsonText) {
  auto params = JsonText::Parse(jsonText);
  Json line = Json::object();
  line["event"] = name;
  line["params"] = params ? std::move(params).Value() : Json(jsonText);
  line["time"] = Clock::UtcNowUnixSeconds();
  std::string text = JsonText::Dump(line) + "\n";

  std::error_code ec;
  // The error code is not looked at: when the folder cannot be made, the fopen below fails and
  // takes the logging path.
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  FILE* out = std::fopen(file_.c_str(), "ab");
  bool ok = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
  int err = errno;
  // Closing flushes buffered text, so a full disk may show only here. fclose stands left of && so
  // that the file is closed even after a short write.
  if (out) ok = std::fclose(out) == 0 && ok;
  // Only the first failure is logged, so a lasting one does not flood the log; later events still
  // try to write.
  if (!ok && !writeFailureLogged_) {
    writeFailureLogged_ = true;
    Log::Error("Analytics: cannot append to \"" + file_.string() + "\" (" + std::strerror(err) +
               "); events are dropped.");
  }
  if (logging_) Log::Info("Analytics: event " + name);
}

}  // namespace engine
