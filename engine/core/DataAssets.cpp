/*
 * Turns JSON files on disk into parsed documents and typed values, and decides which folders they
 * come from. Three root folders sit in function-local statics shared by DataAssets and AssetPaths,
 * so switching to an installed layout moves the data, generated and authored roots together. A
 * relative name passes a path check first, then the file is read and parsed; a failure at either
 * step is logged and becomes an empty result. A DataReader then picks fields out of a parsed
 * entry: an absent field quietly yields the fallback, while a present one of the wrong kind also
 * counts as an error.
 */
#include "engine/core/DataAssets.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/core/Log.hpp"
#include "engine/platform/AtomicFile.hpp"
#include "engine/platform/Json.hpp"

namespace fs = std::filesystem;

namespace engine {

namespace {
// The root lives inside a function so that it is built on first use; code running during static
// initialisation elsewhere cannot meet it unbuilt. Callers get a mutable reference, and the
// setters assign through it.
std::string& DataRoot() {
  static std::string root = std::string(RIFTWARDEN_DATA_DIR) + "/data";
  return root;
}
std::string& GeneratedRootRef() {
  static std::string root = RIFTWARDEN_GENERATED_DIR;
  return root;
}
std::string& SourceRootRef() {
  static std::string root = RIFTWARDEN_DATA_DIR;
  return root;
}

std::optional<OrderedJson> ParseFile(const fs::path& path, const std::string& name) {
  auto bytes = AtomicFile::Read(path);
  if (!bytes) {
    Log::Error("Data asset '" + name + "' cannot be read: " + bytes.Error());
    return std::nullopt;
  }
  auto json = JsonText::Parse(bytes.Value());
  if (!json) {
    Log::Error("Data asset '" + name + "' (" + path.string() + ") is not valid JSON: " + json.Error());
    return std::nullopt;
  }
  return std::move(json).Value();
}

// A purely lexical test that does not touch the disk. A ".." part is refused even where the path
// would end up inside again ("a/../b"), while "a..b" is an ordinary name. The empty string passes,
// which lets LoadFolder("") read the whole data folder.
bool SafeRelative(std::string_view name) {
  fs::path p{std::string(name)};
  // The two root tests matter on Windows, where "C:x" and "/x" are not absolute yet would still
  // replace the folder they are joined to.
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  for (auto& part : p)
    if (part == "..") return false;
  return true;
}
}  // namespace

void DataAssets::SetRoot(std::string root) { DataRoot() = std::move(root); }
const std::string& DataAssets::Root() { return DataRoot(); }
void DataAssets::Reset() { DataRoot() = std::string(RIFTWARDEN_DATA_DIR) + "/data"; }

std::optional<OrderedJson> DataAssets::Load(std::string_view name) {
  if (!SafeRelative(name)) {
    Log::Error("Data asset name '" + std::string(name) + "' leaves the data folder");
    return std::nullopt;
  }
  // The extension is appended as text rather than with replace_extension, so a dot in the name
  // survives: "v1.2" becomes "v1.2.json".
  fs::path path = fs::path(DataRoot()) / (std::string(name) + ".json");
  if (!fs::exists(path)) {
    Log::Error("Data asset '" + std::string(name) + "' not found (" + path.string() + ")");
    return std::nullopt;
  }
  return ParseFile(path, std::string(name));
}

std::vector<DataAsset> DataAssets::LoadFolder(std::string_view folder) {
  std::vector<DataAsset> out;
  if (!SafeRelative(folder)) {
    Log::Error("Data folder '" + std::string(folder) + "' leaves the data folder");
    return out;
  }
  fs::path dir = fs::path(DataRoot()) / std::string(folder);
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    Log::Warning("Data folder '" + std::string(folder) + "' not found (" + dir.string() + ")");
    return out;
  }
  std::vector<fs::path> files;
  for (auto& e : fs::recursive_directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  // Directory iteration has no specified order; sorting makes the load order the same on each run
  // and machine.
  std::sort(files.begin(), files.end());
  for (auto& f : files) {
    // The name is relative to the data root, not to `folder`, so it can be handed back to Load.
    // generic_string gives forward slashes on Windows too.
    std::string name = fs::relative(f, DataRoot()).replace_extension().generic_string();
    if (auto json = ParseFile(f, name)) out.push_back({name, std::move(*json)});
  }
  return out;
}

// ---------------------------------------------------------------- DataReader

DataReader::DataReader(const OrderedJson& json, std::string file, std::string entry)
    : json_(json), file_(std::move(file)), entry_(std::move(entry)) {}

// Const so that the const readers can report; the count is mutable. A reader made by Child starts
// its own count at zero, so its errors do not show up in the parent's ErrorCount.
void DataReader::Error(std::string_view field, std::string_view problem) const {
  ++errors_;
  std::string where = "Data '" + file_ + "'";
  if (!entry_.empty()) where += ", entry '" + entry_ + "'";
  where += ", field '" + std::string(field) + "': " + std::string(problem);
  Log::Error(where);
}

// The pointer leads into the document the reader was given by reference, so that document must
// outlive both. An entry that is not an object acts as one without fields: the readers return
// their fallbacks and log nothing.
const OrderedJson* DataReader::Field(std::string_view field) const {
  if (!json_.is_object()) return nullptr;
  auto it = json_.find(field);
  return it == json_.end() ? nullptr : &*it;
}

bool DataReader::Has(std::string_view field) const { return Field(field) != nullptr; }

int DataReader::Int(std::string_view field, int fallback) const {
  const OrderedJson* v = Field(field);
  if (!v) return fallback;
  if (v->is_number_integer()) {
    // Read at 64 bits first, so that 3000000000 is reported as out of range instead of being cut
    // down to some other int.
    int64_t x = v->get<int64_t>();
    if (x < INT32_MIN || x > INT32_MAX) {
      Error(field, "number out of range");
      return fallback;
    }
    return static_cast<int>(x);
  }
  // JSON text such as 3.0 parses as a floating number, so it is refused here even though its value
  // is whole.
  if (v->is_number_float()) {
    Error(field, "expected a whole number");
    return fallback;
  }
  Error(field, "expected a number");
  return fallback;
}

int64_t DataReader::Int64(std::string_view field, int64_t fallback) const {
  const OrderedJson* v = Field(field);
  if (!v) return fallback;
  if (v->is_number_integer()) return v->get<int64_t>();
  Error(field, "expected a whole number");
  return fallback;
}

float DataReader::Float(std::string_view field, float fallback) const {
  const OrderedJson* v = Field(field);
  if (!v) return fallback;
  if (v->is_number()) {
    // Past float's range the conversion is undefined: such a number counts as unreadable.
    const double d = v->get<double>();
    if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) return static_cast<float>(d);
    Error(field, "number out of range");
    return fallback;
  }
  Error(field, "expected a number");
  return fallback;
}

bool DataReader::Bool(std::string_view field, bool fallback) const {
  const OrderedJson* v = Field(field);
  if (!v) return fallback;
  if (v->is_boolean()) return v->get<bool>();
  if (v->is_number_integer()) return v->get<int64_t>() != 0;
  Error(field, "expected true or false");
  return fallback;
}

// A null counts as absent here, unlike in the number and boolean readers, which report it as the
// wrong kind.
std::string DataReader::String(std::string_view field, const std::string& fallback) const {
  const OrderedJson* v = Field(field);
  if (!v || v->is_null()) return fallback;
  if (v->is_string()) return v->get<std::string>();
  Error(field, "expected a text");
  return fallback;
}

int DataReader::Enum(std::string_view field, int minValue, int maxValue, int fallback) const {
  // Tested first so that a missing field may return a fallback outside the range, such as -1,
  // without failing the check below.
  if (!Has(field)) return fallback;
  int v = Int(field, fallback);
  if (v < minValue || v > maxValue) {
    Error(field, "value " + std::to_string(v) + " is not one of " + std::to_string(minValue) + ".." +
                     std::to_string(maxValue));
    return fallback;
  }
  return v;
}

const OrderedJson* DataReader::Array(std::string_view field) const {
  const OrderedJson* v = Field(field);
  if (!v) return nullptr;
  if (!v->is_array()) {
    Error(field, "expected a list");
    return nullptr;
  }
  return v;
}

const OrderedJson* DataReader::Object(std::string_view field) const {
  const OrderedJson* v = Field(field);
  if (!v) return nullptr;
  if (!v->is_object()) {
    Error(field, "expected an object");
    return nullptr;
  }
  return v;
}

// ---------------------------------------------------------------- AssetPaths

void AssetPaths::SetGeneratedRoot(std::string root) { GeneratedRootRef() = std::move(root); }
const std::string& AssetPaths::GeneratedRoot() { return GeneratedRootRef(); }
const std::string& AssetPaths::SourceRoot() { return SourceRootRef(); }

bool AssetPaths::UseInstalledAssets(const std::string& programFolder) {
  // With an empty folder the path below would be relative and would be looked up in the working
  // directory.
  if (programFolder.empty()) return false;
  std::error_code ec;
  const fs::path installed = (fs::path(programFolder) / RIFTWARDEN_INSTALLED_ASSETS).lexically_normal();
  // Tested before a root is assigned, so a false return leaves the three roots as they were.
  if (!fs::is_directory(installed / "data", ec)) return false;
  SourceRootRef() = installed.string();
  DataRoot() = (installed / "data").string();
  GeneratedRootRef() = (installed / "generated").string();
  Log::Info("Assets: " + installed.string());
  return true;
}

std::string AssetPaths::Resolve(std::string_view relative) {
  if (!SafeRelative(relative)) {
    Log::Error("Asset path '" + std::string(relative) + "' leaves the asset folders");
    return {};
  }
  std::error_code ec;
  // The generated folder comes first, so a generated file hides an authored one with the same
  // relative path.
  const std::string* roots[] = {&GeneratedRootRef(), &SourceRoot()};
  for (const std::string* root : roots) {
    fs::path p = fs::path(*root) / std::string(relative);
    if (fs::exists(p, ec)) return p.string();
  }
  return {};
}

std::optional<OrderedJson> AssetPaths::LoadJson(std::string_view relative, std::string_view owner, std::string* path) {
  const std::string file = Resolve(relative);
  // Written before the check, so on failure the caller's string is emptied rather than left with
  // an old path.
  if (path) *path = file;
  if (file.empty()) {
    Log::Error(std::string(owner) + ": " + std::string(relative) + " not found in the generated or authored assets");
    return std::nullopt;
  }
  return ReadJson(file, owner);
}

std::optional<OrderedJson> AssetPaths::ReadJson(const std::string& path, std::string_view owner) {
  auto bytes = AtomicFile::Read(path);
  if (!bytes) {
    Log::Error(std::string(owner) + ": " + bytes.Error());
    return std::nullopt;
  }
  auto json = JsonText::Parse(bytes.Value());
  if (!json) {
    Log::Error(std::string(owner) + ": '" + path + "' is not valid JSON: " + json.Error());
    return std::nullopt;
  }
  return std::move(json).Value();
}

bool AssetPaths::IsInsideFolder(std::string_view relative) { return !relative.empty() && SafeRelative(relative); }

// Joining an absolute `relative` would drop `folder` altogether, so paths taken from data files
// should pass IsInsideFolder first.
std::string AssetPaths::Join(std::string_view folder, std::string_view relative) {
  return (fs::path(std::string(folder)) / std::string(relative)).string();
}

// A bare file name gives an empty string, and Join with an empty folder returns `relative`
// unchanged.
std::string AssetPaths::FolderOf(std::string_view file) { return fs::path(std::string(file)).parent_path().string(); }

// Leaves the data root alone; after UseInstalledAssets, DataAssets::Reset is needed as well to
// return to the build's folders.
void AssetPaths::Reset() {
  GeneratedRootRef() = RIFTWARDEN_GENERATED_DIR;
  SourceRootRef() = RIFTWARDEN_DATA_DIR;
}

}  // namespace engine
