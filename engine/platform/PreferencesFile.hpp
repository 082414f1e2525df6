#pragma once
// One preferences file: strings and integers by key, kept as a JSON object. Changes stay in
// memory until Save, which writes the whole file atomically, or SaveInBackground, which hands the
// same write to the background writer. A file that cannot be read or parsed is logged and set
// aside as "<file>.corrupt-<n>", and the store starts empty.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/BackgroundFileWriter.hpp"
#include "engine/platform/Json.hpp"

namespace engine {

class PreferencesFile {
 public:
  // Reads the file, after any background write of it still under way.
  explicit PreferencesFile(std::filesystem::path file);
  // Waits for the background writes handed over (their failures are logged).
  ~PreferencesFile();
  PreferencesFile(const PreferencesFile&) = delete;
  PreferencesFile& operator=(const PreferencesFile&) = delete;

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
  // Writes pending changes; true when the file holds them. Failures are logged. Background writes
  // handed over before are waited for first, so the file never goes back to older values.
  bool Save();
  // Hands pending changes to the background writer and returns at once with the outcome to come
  // (one already done when there was nothing to write). None, logged, when they cannot be written
  // at all: the file was unreadable and kept, the values nest too deep, or the folder cannot be
  // made or written to. A write that fails later is logged when a later call here finds it, and
  // the changes count as unsaved again.
  std::shared_ptr<const FileWrite> SaveInBackground();
  // Waits for the background writes handed over so far; false when one of them failed (logged).
  bool WaitForWrites();

  bool HasUnsavedChanges() const { return dirty_; }
  const std::filesystem::path& FilePath() const { return file_; }

 private:
  void Load();
  // Refuses a write that cannot be made (logged); true when one may go ahead.
  bool MayWrite() const;
  // Logs the background writes that failed since the last call and marks the changes unsaved
  // again; false when one had failed.
  bool CollectFinishedWrites();

  std::filesystem::path file_;
  Json values_ = Json::object();
  bool dirty_ = false;
  // Set when an unreadable file could not be moved aside: saving would destroy it.
  bool saveBlocked_ = false;
  // Background writes handed over whose outcome has not been looked at, oldest first.
  std::vector<std::shared_ptr<const FileWrite>> writes_;
};

}  // namespace engine
