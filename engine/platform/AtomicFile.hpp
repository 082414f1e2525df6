#pragma once
// Whole-file reads and crash-safe writes for the small files the platform layer keeps (preferences,
// the desktop cloud slot, leaderboards, reminders). A write goes to "<file>.tmp" in the same
// folder, is flushed and synced, then renamed over the file: a crash leaves the old or the new
// contents, never a mix.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/StaticState.hpp"
#include "engine/platform/Result.hpp"

namespace engine {

class AtomicFile {
 public:
  enum class Stage { TempWritten, Renamed };

  // Creates the folder when missing. On failure the error names the file and the cause.
  static Result<bool> Write(const std::filesystem::path& file, std::string_view bytes);
  // What a write can learn before writing anything: the folder exists (made when missing) and
  // may be written to. A caller that writes later (on another thread) reports these failures now.
  static Result<bool> PrepareFolder(const std::filesystem::path& file);
  // The whole file; a failure for a missing or unreadable file.
  static Result<std::string> Read(const std::filesystem::path& file);
  static bool Exists(const std::filesystem::path& file);
  static std::filesystem::path TempPathFor(const std::filesystem::path& file);
  // Renames a bad file to "<file>.corrupt-<n>" (first free n from 1) so nothing is lost; returns
  // the new name, or a failure when it could not be moved.
  static Result<std::filesystem::path> SetAside(const std::filesystem::path& file);

  // Called at each stage of a write; crash tests kill the process from here.
  static void SetStageHookForTests(std::function<void(Stage)> hook);
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};
};

}  // namespace engine
