#pragma once
// Lenient reading of stored JSON records: a missing member gives the default, a member of the
// wrong type gives the default and counts as a problem, so one bad value never loses a record.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class JsonRead {
 public:
  JsonRead(const nlohmann::ordered_json& json, int* problems) : json_(json), problems_(problems) {}

  std::string String(std::string_view key, const std::string& fallback = {}) const;
  int Int(std::string_view key, int fallback) const;
  int64_t Int64(std::string_view key, int64_t fallback) const;
  float Float(std::string_view key, float fallback) const;
  std::vector<int> IntList(std::string_view key) const;
  // The member's entries when it is a list, else none.
  const std::vector<nlohmann::ordered_json>& List(std::string_view key) const;

 private:
  const nlohmann::ordered_json* Member(std::string_view key) const;
  void Problem() const {
    if (problems_) ++*problems_;
  }

  const nlohmann::ordered_json& json_;
  int* problems_;
};

}  // namespace game
