/*
 * Reads typed values from a JSON object, looking each one up through Member. A missing or null
 * member gives the fallback quietly, while a wrong type or an out-of-range number also raises the
 * caller's problem count.
 */
#include "game/core/Utils/JsonRead.hpp"

#include <cmath>
#include <limits>

namespace game {

using nlohmann::ordered_json;

const ordered_json* JsonRead::Member(std::string_view key) const {
  // Anything but an object has no members, so reads on it give fallbacks without counting a
  // problem.
  if (!json_.is_object()) return nullptr;
  auto it = json_.find(key);
  if (it == json_.end() || it->is_null()) return nullptr;
  return &*it;
}

std::string JsonRead::String(std::string_view key, const std::string& fallback) const {
  const ordered_json* m = Member(key);
  if (!m) return fallback;
  if (m->is_string()) return m->get<std::string>();
  Problem();
  return fallback;
}

int JsonRead::Int(std::string_view key, int fallback) const {
  const ordered_json* m = Member(key);
  if (!m) return fallback;
  // A number written as 2.0 is not an integer here and counts as a problem.
  if (m->is_number_integer()) {
    int64_t v = m->get<int64_t>();
    // Tested at 64 bits before narrowing: 3000000000 gives the fallback, not a wrapped value.
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return static_cast<int>(v);
  }
  Problem();
  return fallback;
}

int64_t JsonRead::Int64(std::string_view key, int64_t fallback) const {
  const ordered_json* m = Member(key);
  if (!m) return fallback;
  if (m->is_number_integer()) return m->get<int64_t>();
  Problem();
  return fallback;
}

float JsonRead::Float(std::string_view key, float fallback) const {
  const ordered_json* m = Member(key);
  if (!m) return fallback;
  if (m->is_number()) {
    double v = m->get<double>();
    // Past float's range the conversion is undefined: such a number counts as wrong.
    if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max()) return static_cast<float>(v);
  }
  Problem();
  return fallback;
}

std::vector<int> JsonRead::IntList(std::string_view key) const {
  std::vector<int> out;
  // A bad entry is left out and counted, so later ones move up: [1, "x", 3] gives 1, 3 and one
  // problem.
  for (const ordered_json& v : List(key)) {
    if (v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int>::min() &&
        v.get<int64_t>() <= std::numeric_limits<int>::max())
      out.push_back(static_cast<int>(v.get<int64_t>()));
    else
      Problem();
  }
  return out;
}

const std::vector<ordered_json>& JsonRead::List(std::string_view key) const {
  // Static because the caller receives a reference that must outlive this call.
  static const std::vector<ordered_json> none;
  const ordered_json* m = Member(key);
  if (!m) return none;
  if (!m->is_array()) {
    Problem();
    return none;
  }
  // No copy is made: the reference points into the JSON itself and holds only while that stays
  // alive and unchanged.
  return m->get_ref<const ordered_json::array_t&>();
}

}  // namespace game
