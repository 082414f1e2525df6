/*
 * Gives the whole process one PreferencesFile through static calls. Most calls go through Current,
 * which opens the default file in the user data folder when none is open; Open switches to another
 * file. Changes reach the disk only through the save calls, as in the class behind it.
 */
#include "engine/platform/PreferencesStore.hpp"

#include <memory>

#include "engine/platform/UserData.hpp"

namespace engine {

namespace {
std::unique_ptr<PreferencesFile>& Instance() {
  static std::unique_ptr<PreferencesFile> instance;
  return instance;
}
}  // namespace

PreferencesFile& PreferencesStore::Current() {
  auto& instance = Instance();
  if (!instance) instance = std::make_unique<PreferencesFile>(UserData::FilePath(kFileName));
  return *instance;
}

void PreferencesStore::Open(const std::filesystem::path& file) {
  // Assigning directly would construct the new store first and destroy the old one afterwards.
  Instance().reset();  // its writes land before the new file is read (it may be the same one)
  Instance() = std::make_unique<PreferencesFile>(file);
}
// Unsaved changes are dropped, and references from Current become invalid. The next call that
// needs a store opens the default file, even if Open had chosen another.
void PreferencesStore::Reset() { Instance().reset(); }

std::string PreferencesStore::GetString(std::string_view key, std::string_view defaultValue) {
  return Current().GetString(key, defaultValue);
}
int PreferencesStore::GetInt(std::string_view key, int defaultValue) { return Current().GetInt(key, defaultValue); }
void PreferencesStore::SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }
void PreferencesStore::SetInt(std::string_view key, int value) { Current().SetInt(key, value); }
bool PreferencesStore::HasKey(std::string_view key) { return Current().HasKey(key); }
bool PreferencesStore::HoldsString(std::string_view key) { return Current().HoldsString(key); }
bool PreferencesStore::CopyValue(std::string_view fromKey, std::string_view toKey) {
  return Current().CopyValue(fromKey, toKey);
}
void PreferencesStore::DeleteKey(std::string_view key) { Current().DeleteKey(key); }
void PreferencesStore::DeleteAll() { Current().DeleteAll(); }
bool PreferencesStore::Save() { return Current().Save(); }
std::shared_ptr<const FileWrite> PreferencesStore::SaveInBackground() { return Current().SaveInBackground(); }
// With no store open there is nothing to wait for, so this returns true without creating one and
// reading the file.
bool PreferencesStore::WaitForWrites() { return !Instance() || Instance()->WaitForWrites(); }

}  // namespace engine
