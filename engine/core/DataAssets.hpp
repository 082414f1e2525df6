#pragma once
// Authored data assets: JSON files under assets/data, loaded by name ("Talents/Sword01") or by
// folder ("Talents"). Readers name the file, the entry and the field in every error they log.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/StaticState.hpp"

namespace engine {

using Json = nlohmann::ordered_json;
using OrderedJson = nlohmann::ordered_json;

struct DataAsset {
  std::string name;  // path under the data folder without ".json"
  OrderedJson json;
};

class DataAssets {
 public:
  // The data folder; defaults to the build's assets/data. Tests point it elsewhere.
  static void SetRoot(std::string root);
  static const std::string& Root();
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};

  // None (and an error logged) when missing or not valid JSON.
  static std::optional<OrderedJson> Load(std::string_view name);
  // Every asset in the folder and below, sorted by name; bad files are logged and skipped.
  static std::vector<DataAsset> LoadFolder(std::string_view folder);
};

// Reads fields of one entry with typed defaults; each problem is logged once with its place.
class DataReader {
 public:
  DataReader(const OrderedJson& json, std::string file, std::string entry = {});

  bool Has(std::string_view field) const;
  int Int(std::string_view field, int fallback = 0) const;
  int64_t Int64(std::string_view field, int64_t fallback = 0) const;
  float Float(std::string_view field, float fallback = 0) const;
  bool Bool(std::string_view field, bool fallback = false) const;
  std::string String(std::string_view field, const std::string& fallback = {}) const;
  // An enum stored as its number, checked against [minValue, maxValue].
  int Enum(std::string_view field, int minValue, int maxValue, int fallback) const;
  const OrderedJson* Array(std::string_view field) const;
  const OrderedJson* Object(std::string_view field) const;
  DataReader Child(const OrderedJson& json, std::string entry) const { return DataReader(json, file_, std::move(entry)); }

  const std::string& file() const { return file_; }
  const std::string& entry() const { return entry_; }
  int ErrorCount() const { return errors_; }
  void Error(std::string_view field, std::string_view problem) const;

 private:
  const OrderedJson* Field(std::string_view field) const;

  const OrderedJson& json_;
  std::string file_;
  std::string entry_;
  mutable int errors_ = 0;
};

// Generated pictures and sounds live in the build tree, authored ones under assets/. An installed
// game carries both in one folder beside its program, so it runs wherever it is moved.
class AssetPaths {
 public:
  // When the install layout's asset folder (fixed at configure time, relative to the program's
  // folder) exists under `programFolder`, the data, authored and generated roots all point into it
  // and true is returned; otherwise the build's own folders stay in use.
  static bool UseInstalledAssets(const std::string& programFolder);
  static void SetGeneratedRoot(std::string root);
  static const std::string& GeneratedRoot();
  static const std::string& SourceRoot();
  // First existing of generated/<relative> and assets/<relative>; empty when neither exists.
  static std::string Resolve(std::string_view relative);

  // Game code reads its JSON files through these rather than opening files itself.
  // The file at Resolve(relative), read and parsed; none, with an error that names `owner` and the
  // file, when it is missing, unreadable or not valid JSON. `path` receives the file found.
  static std::optional<OrderedJson> LoadJson(std::string_view relative, std::string_view owner,
                                             std::string* path = nullptr);
  // A JSON file by its full path, with the same errors.
  static std::optional<OrderedJson> ReadJson(const std::string& path, std::string_view owner);
  // A path written inside a data file must stay inside that file's folder: relative, no "..".
  static bool IsInsideFolder(std::string_view relative);
  // `relative` under `folder`, and the folder a file lies in.
  static std::string Join(std::string_view folder, std::string_view relative);
  static std::string FolderOf(std::string_view file);
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};
};

}  // namespace engine
