#pragma once
// JSON helpers over nlohmann's ordered_json, which keeps members in insertion order (save records
// and analytics parameters depend on that order).
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/platform/Result.hpp"

namespace engine {

// The same alias as engine/core/DataAssets.hpp.
using Json = nlohmann::ordered_json;

class JsonText {
 public:
  // Arrays and objects nested deeper than this are refused when read and never written: nothing we
  // store comes near it, and the writer recurses once per level.
  static constexpr int kMaxDepth = 64;

  // How deep arrays and objects nest in a text, counted without parsing it (brackets inside
  // strings do not count). Counting stops once past `stopAbove`.
  static int NestingDepth(std::string_view text, int stopAbove = kMaxDepth) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
      if (inString) {
        if (escaped)
          escaped = false;
        else if (c == '\\')
          escaped = true;
        else if (c == '"')
          inString = false;
        continue;
      }
      if (c == '"') {
        inString = true;
      } else if (c == '[' || c == '{') {
        if (++depth > deepest) deepest = depth;
        if (deepest > stopAbove) return deepest;
      } else if ((c == ']' || c == '}') && depth > 0) {
        --depth;
      }
    }
    return deepest;
  }

  // How deep arrays and objects nest in a value, walked without recursion.
  static int Depth(const Json& value) {
    int deepest = 0;
    std::vector<std::pair<const Json*, int>> pending{{&value, 0}};
    while (!pending.empty()) {
      auto [v, level] = pending.back();
      pending.pop_back();
      if (!v->is_structured()) continue;
      if (++level > deepest) deepest = level;
      for (const Json& child : *v) pending.push_back({&child, level});
    }
    return deepest;
  }

  // Parses a whole text; the error names the position of the fault. A text nested deeper than
  // kMaxDepth is refused like any other unreadable one.
  static Result<Json> Parse(std::string_view text) {
    if (int depth = NestingDepth(text); depth > kMaxDepth)
      return Failure{"nested deeper than " + std::to_string(kMaxDepth) + " levels"};
    try {
      return Json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
      return Failure{e.what()};
    }
  }

  // Compact (indent < 0) or indented text. Invalid UTF-8 in strings becomes U+FFFD instead of
  // throwing. A value nested deeper than kMaxDepth (only code could build one, Parse refuses it)
  // writes as null instead of recursing without bound; writers that must not lose data check
  // Depth first.
  static std::string Dump(const Json& value, int indent = -1) {
    if (Depth(value) > kMaxDepth) return "null";
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
  }

  // A string-keyed object written in the order members were first set, with no whitespace:
  // whole numbers as numbers, texts as strings, a missing text as null.
  class ObjectWriter {
   public:
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    ObjectWriter& Set(std::string_view key, T value) {
      object_[std::string(key)] = value;
      return *this;
    }
    ObjectWriter& Set(std::string_view key, bool value) {
      object_[std::string(key)] = value;
      return *this;
    }
    ObjectWriter& Set(std::string_view key, std::string_view value) {
      object_[std::string(key)] = std::string(value);
      return *this;
    }
    ObjectWriter& Set(std::string_view key, const std::string& value) { return Set(key, std::string_view(value)); }
    // A null pointer is a missing text and writes null.
    ObjectWriter& Set(std::string_view key, const char* value) {
      if (value == nullptr) return SetNull(key);
      return Set(key, std::string_view(value));
    }
    ObjectWriter& Set(std::string_view key, const std::optional<std::string>& value) {
      if (!value) return SetNull(key);
      return Set(key, std::string_view(*value));
    }
    ObjectWriter& SetNull(std::string_view key) {
      object_[std::string(key)] = nullptr;
      return *this;
    }

    std::string ToString() const { return Dump(object_); }
    const Json& Object() const { return object_; }

   private:
    Json object_ = Json::object();
  };
};

}  // namespace engine
