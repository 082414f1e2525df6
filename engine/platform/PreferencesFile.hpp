#pragma once
// One preferences file: strings and integers by key, kept as a JSON object. Changes stay in
// memory until Save, which writes the whole file atomically. A file that cannot be read or parsed
// is logged and set aside as "<file>.corrupt-<n>", and the store starts empty.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/Json.hpp"

namespace engine {

class PreferencesFile {
 public:
  explicit PreferencesFile(std::filesystem::path file);

  // A key holding the other kind of value reads as the default.
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, int value);
  bool HasKey(std::string_view key) const;
  // True when the key holds a text (false when missing or of another kind).
  bool HoldsString(std::string_view key) const;
  // The key's value written as JSON ("12345", "null", "{...}"), for log lines; empty when missing.
  std::string RawText(std::string_view key) const;
  // Copies the key's value as it stands, whatever its kind, under another key; false when the
  // key is missing.
  bool CopyValue(std::string_view fromKey, std::string_view toKey);
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Writes pending changes; true when the file holds them. Failures are logged.
  bool Save();

  bool HasUnsavedChanges() const { return dirty_; }
  const std::filesystem::path& FilePath() const { return file_; }

 private:
  void Load();

  std::filesystem::path file_;
  Json values_ = Json::object();
  bool dirty_ = false;
  // Set when an unreadable file could not be moved aside: saving would destroy it.
  bool saveBlocked_ = false;
};

}  // namespace engine
