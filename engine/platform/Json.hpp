#pragma once
// JSON helpers over nlohmann's ordered_json, which keeps members in insertion order (save records
// and analytics parameters depend on that order).
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/platform/Result.hpp"

namespace engine {

// The same alias as engine/core/DataAssets.hpp.
using Json = nlohmann::ordered_json;

class JsonText {
 public:
  // Parses a whole text; the error names the position of the fault.
  static Result<Json> Parse(std::string_view text) {
    try {
      return Json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
      return Failure{e.what()};
    }
  }

  // Compact (indent < 0) or indented text. Invalid UTF-8 in strings becomes U+FFFD instead of
  // throwing.
  static std::string Dump(const Json& value, int indent = -1) {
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
