/*
 * Keeps preferences as one JSON object in memory and writes it back whole. Load fills values_, the
 * setters change it and raise dirty_, and the two save calls clear dirty_ once the values are
 * written or handed over. Background writes stay listed in writes_ until CollectFinishedWrites
 * looks at their outcome, and a failed one raises dirty_ again, so both save calls settle that
 * list before they trust the flag.
 */
#include "engine/platform/PreferencesFile.hpp"

#include <climits>

#include "engine/core/Log.hpp"
#include "engine/platform/AtomicFile.hpp"

namespace engine {

PreferencesFile::PreferencesFile(std::filesystem::path file) : file_(std::move(file)) {
  // Another instance's write of the same file may still be under way: read what it leaves.
  BackgroundFileWriter::WaitFor(file_);
  Load();
}

// Only writes already handed over are waited for; changes still unsaved are not written here.
PreferencesFile::~PreferencesFile() { WaitForWrites(); }

void PreferencesFile::Load() {
  values_ = Json::object();
  dirty_ = false;
  // A temp file left behind is a write that never finished; the real file is still whole.
  std::error_code ec;
  std::filesystem::remove(AtomicFile::TempPathFor(file_), ec);
  if (!AtomicFile::Exists(file_)) return;

  std::string problem;
  auto text = AtomicFile::Read(file_);
  if (!text) {
    problem = "cannot be read (" + text.Error() + ")";
  } else {
    auto parsed = JsonText::Parse(text.Value());
    if (!parsed)
      problem = "is not valid JSON (" + parsed.Error() + ")";
    else if (!parsed.Value().is_object())
      problem = "does not hold a JSON object";
    else
      values_ = std::move(parsed).Value();
  }
  if (!problem.empty()) {
    // values_ is still the empty object at this point, so both outcomes start empty. Moving the
    // bad file away frees its path for later saves.
    auto aside = AtomicFile::SetAside(file_);
    if (aside) {
      Log::Error("Preferences: \"" + file_.string() + "\" " + problem + "; kept as \"" + aside.Value().string() +
                 "\", starting with empty preferences.");
    } else {
      saveBlocked_ = true;
      Log::Error("Preferences: \"" + file_.string() + "\" " + problem + " and " + aside.Error() +
                 "; starting with empty preferences and not saving over it.");
    }
    return;
  }
  // Odd values are reported but left in values_, so the next save writes them back unchanged.
  for (auto it = values_.begin(); it != values_.end(); ++it)
    if (!it.value().is_string() && !it.value().is_number_integer())
      Log::Warning("Preferences: key \"" + it.key() + "\" in \"" + file_.string() +
                   "\" is neither text nor a whole number; it is kept but reads as the default.");
}

std::string PreferencesFile::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(std::string(key));
  if (it == values_.end() || !it->is_string()) return std::string(defaultValue);
  return it->get<std::string>();
}

int PreferencesFile::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(std::string(key));
  if (it == values_.end()) return defaultValue;
  // Unsigned comes first because is_number_integer is also true for unsigned values. Read as
  // int64_t, 18446744073709551615 would turn into -1 and pass the range check; here it exceeds
  // INT_MAX and gives the default, as 3000000000 does.
  if (it->is_number_unsigned()) {
    auto v = it->get<uint64_t>();
    return v <= static_cast<uint64_t>(INT_MAX) ? static_cast<int>(v) : defaultValue;
  }
  if (it->is_number_integer()) {
    auto v = it->get<int64_t>();
    return v >= INT_MIN && v <= INT_MAX ? static_cast<int>(v) : defaultValue;
  }
  return defaultValue;
}

void PreferencesFile::SetString(std::string_view key, std::string_view value) {
  values_[std::string(key)] = std::string(value);
  dirty_ = true;
}

void PreferencesFile::SetInt(std::string_view key, int value) {
  values_[std::string(key)] = value;
  dirty_ = true;
}

bool PreferencesFile::HasKey(std::string_view key) const { return values_.contains(std::string(key)); }

bool PreferencesFile::HoldsString(std::string_view key) const {
  auto it = values_.find(std::string(key));
  return it != values_.end() && it->is_string();
}

std::string PreferencesFile::RawText(std::string_view key) const {
  auto it = values_.find(std::string(key));
  return it == values_.end() ? std::string() : JsonText::Dump(*it);
}

bool PreferencesFile::CopyValue(std::string_view fromKey, std::string_view toKey) {
  auto it = values_.find(std::string(fromKey));
  if (it == values_.end()) return false;
  // The copy is made before the target key is touched: ordered_json keeps its members in a vector,
  // so adding a key may reallocate it and leave the iterator dangling.
  Json copy = *it;
  values_[std::string(toKey)] = std::move(copy);
  dirty_ = true;
  return true;
}

void PreferencesFile::DeleteKey(std::string_view key) {
  // Deleting a missing key leaves the store clean and causes no write.
  if (values_.erase(std::string(key)) > 0) dirty_ = true;
}

void PreferencesFile::DeleteAll() {
  if (!values_.empty()) dirty_ = true;
  values_ = Json::object();
}

bool PreferencesFile::MayWrite() const {
  if (saveBlocked_) {
    Log::Error("Preferences: not saving over the unreadable \"" + file_.string() + "\"; changes stay in memory.");
    return false;
  }
  // Dump would turn such a value into "null", and saving that would replace every stored
  // preference.
  if (JsonText::Depth(values_) > JsonText::kMaxDepth) {
    Log::Error("Preferences: the values for \"" + file_.string() + "\" nest too deep to write; changes stay in memory.");
    return false;
  }
  return true;
}

bool PreferencesFile::CollectFinishedWrites() {
  bool allLanded = true;
  size_t finished = 0;
  // Stops at the first write still running. With one landed, one failed and one running, the first
  // two are dropped from the list, dirty_ is set and the result is false; the third stays for a
  // later call.
  while (finished < writes_.size() && writes_[finished]->Done()) {
    const FileWrite& write = *writes_[finished++];
    if (write.Succeeded()) continue;
    allLanded = false;
    dirty_ = true;
    Log::Error("Preferences: cannot save " + write.Error() + "; changes stay in memory.");
  }
  writes_.erase(writes_.begin(), writes_.begin() + static_cast<std::ptrdiff_t>(finished));
  return allLanded;
}

bool PreferencesFile::WaitForWrites() {
  // Writes of one file finish in order: once the newest is done, all are.
  if (!writes_.empty()) writes_.back()->Wait();
  return CollectFinishedWrites();
}

std::shared_ptr<const FileWrite> PreferencesFile::SaveInBackground() {
  // Must come before the dirty_ test: a failed write found here sets the flag, so its changes go
  // out again with this call.
  CollectFinishedWrites();
  // With nothing new to write, the newest write still under way already carries the current
  // values, so its outcome is the one to return.
  if (!dirty_) return writes_.empty() ? FileWrite::AlreadyWritten() : writes_.back();
  if (!MayWrite()) return nullptr;
  if (auto folder = AtomicFile::PrepareFolder(file_); !folder) {
    Log::Error("Preferences: cannot save " + folder.Error() + "; changes stay in memory.");
    return nullptr;
  }
  // The writer gets its own copy of the values and writes the text on its thread.
  auto write = BackgroundFileWriter::Write(file_, [values = values_]() -> Result<std::string> { return JsonText::Dump(values); });
  writes_.push_back(write);
  // Cleared at hand-over, not on landing, so changes made meanwhile count as new.
  dirty_ = false;
  return write;
}

bool PreferencesFile::Save() {
  // The result can be ignored: a failure sets dirty_, and the write below then carries all the
  // values.
  WaitForWrites();
  if (!dirty_) return true;
  if (!MayWrite()) return false;
  auto written = AtomicFile::Write(file_, JsonText::Dump(values_));
  if (!written) {
    Log::Error("Preferences: cannot save " + written.Error() + "; changes stay in memory.");
    return false;
  }
  dirty_ = false;
  return true;
}

}  // namespace engine
