#pragma once
// The preferences store the whole game calls: a static facade over one PreferencesFile, by
// default "preferences.json" in the user data folder, opened at first use. Values set are held in
// memory until Save (the app saves on pause and quit).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/StaticState.hpp"
#include "engine/platform/PreferencesFile.hpp"

namespace engine {

class PreferencesStore {
 public:
  static constexpr const char* kFileName = "preferences.json";

  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetString(std::string_view key, std::string_view value);
  static void SetInt(std::string_view key, int value);
  static bool HasKey(std::string_view key);
  static bool HoldsString(std::string_view key);
  static bool CopyValue(std::string_view fromKey, std::string_view toKey);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static bool Save();
  // The same write on the background writer (PreferencesFile::SaveInBackground).
  static std::shared_ptr<const FileWrite> SaveInBackground();
  // Waits for the current file's background writes; false when one of them failed (logged).
  static bool WaitForWrites();

  // Switches to another file (loaded now); unsaved changes of the previous one are dropped, and its
  // background writes are waited for first.
  static void Open(const std::filesystem::path& file);
  static PreferencesFile& Current();
  // Forgets the instance without saving (after its background writes); the next use opens the
  // default file again.
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};
};

}  // namespace engine
