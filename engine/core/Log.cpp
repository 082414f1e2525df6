/*
 * Filters log messages by a minimum level, turns each one that passes into an entry, and hands it
 * either to one installed sink or to stderr. The level and sink are file-wide state shared by all
 * callers. A LogCapture works by occupying that single sink slot, so while it is installed nothing
 * is printed, and messages below the minimum never reach it.
 */
#include "engine/core/Log.hpp"

#include <cstdio>

#include "engine/core/GameObject.hpp"

namespace engine {

namespace {
LogLevel gMinimum = LogLevel::Info;
std::function<void(const LogEntry&)> gSink;
const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

void Log::Info(std::string_view m, const GameObject* c) { Write(LogLevel::Info, m, c); }
void Log::Warning(std::string_view m, const GameObject* c) { Write(LogLevel::Warning, m, c); }
void Log::Error(std::string_view m, const GameObject* c) { Write(LogLevel::Error, m, c); }

void Log::Write(LogLevel level, std::string_view message, const GameObject* context) {
  // Relies on the enum's numeric order: with the minimum at Warning (1), Info (0) stops here,
  // before any string is built.
  if (level < gMinimum) return;
  // The entry owns copies of the message text and the object's name, so a sink may keep it after
  // the caller's view has expired.
  LogEntry entry{level, std::string(message), context ? context->name : std::string()};
  if (gSink) {
    gSink(entry);
    return;
  }
  if (entry.context.empty())
    std::fprintf(stderr, "[%s] %s\n", LevelName(level), entry.message.c_str());
  else
    std::fprintf(stderr, "[%s] %s (%s)\n", LevelName(level), entry.message.c_str(), entry.context.c_str());
}

void Log::SetMinimumLevel(LogLevel level) { gMinimum = level; }
void Log::SetSink(std::function<void(const LogEntry&)> sink) { gSink = std::move(sink); }
void Log::Reset() {
  gMinimum = LogLevel::Info;
  gSink = nullptr;
}

LogCapture::LogCapture() {
  // The lambda holds this object's address, so the capture must stay in place until its destructor
  // clears the sink.
  Log::SetSink([this](const LogEntry& e) { entries_.push_back(e); });
}
LogCapture::~LogCapture() { Log::SetSink(nullptr); }

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
  for (auto& e : entries_)
    if (e.level == level && e.message.find(text) != std::string::npos) return true;
  return false;
}
bool LogCapture::Contains(std::string_view text) const {
  for (auto& e : entries_)
    if (e.message.find(text) != std::string::npos) return true;
  return false;
}
int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (auto& e : entries_) n += e.level == level;
  return n;
}

}  // namespace engine
