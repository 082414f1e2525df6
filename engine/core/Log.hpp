#pragma once
// The engine log: levels, an optional context object, and a capture hook for tests.
#include <functional>
#include <vector>
#include <string>
#include <string_view>

#include "engine/core/StaticState.hpp"

namespace engine {

class GameObject;

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
  LogLevel level;
  std::string message;
  std::string context;  // name of the context object, empty when none
};

class Log {
 public:
  static void Info(std::string_view message, const GameObject* context = nullptr);
  static void Warning(std::string_view message, const GameObject* context = nullptr);
  static void Error(std::string_view message, const GameObject* context = nullptr);
  static void Write(LogLevel level, std::string_view message, const GameObject* context = nullptr);

  // Entries below this level are dropped (player builds keep warnings and errors).
  static void SetMinimumLevel(LogLevel level);
  // A sink replaces printing to stderr; pass an empty function to restore it.
  static void SetSink(std::function<void(const LogEntry&)> sink);
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};
};

// Collects log entries while alive (tests use it to check what was logged).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return entries_; }
  bool Contains(std::string_view text, LogLevel level) const;
  bool Contains(std::string_view text) const;
  int Count(LogLevel level) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
};

}  // namespace engine
