#pragma once
// Authored data assets: JSON files under assets/data, loaded by name ("Talents/Sword01") or by
// folder ("Talents"). Readers name the file, the entry and the field in every error they log.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Generated pictures and sounds live in the build tree, authored ones under assets/.
class AssetPaths {
 public:
  static void SetGeneratedRoot(std::string root);
  static const std::string& GeneratedRoot();
  static const std::string& SourceRoot();
  // First existing of generated/<relative> and assets/<relative>; empty when neither exists.
  static std::string Resolve(std::string_view relative);
  static void Reset();
};

}  // namespace engine
