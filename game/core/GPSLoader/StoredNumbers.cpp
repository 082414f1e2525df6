#include "game/core/GPSLoader/StoredNumbers.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"

namespace game {

namespace {

constexpr StoredNumbers::Rule kRules[] = {
    {"gold", 0, StoredNumbers::kMaxAmount},
    {"arenaTickets", 0, StoredNumbers::kMaxAmount},
    {"talentPoints", 0, StoredNumbers::kMaxAmount},
    {"PlayerLevel", 1, StoredNumbers::kMaxLevel},
    {"maxLevelNormalMode", 0, StoredNumbers::kMaxLevel},
    // The hero's experience and the threshold of its next level. The thresholds grow by a tenth
    // per level from 150 and stop at int's end; below 150 they would stop growing, and with a huge
    // experience every gain would level up without end.
    {"PlayerCurrentXP", 0, StoredNumbers::kMaxAmount, false},
    {"PlayerXPToNextLevel", 150, 2'147'483'647, false},
};

// The stored text as a number: whole numbers exactly, anything else numeric (a fraction, an
// exponent, a number past int64) as a double. None for a text that is no number.
std::optional<double> Numeric(const std::string& text) {
  if (auto whole = engine::ParseInt64(text)) return static_cast<double>(*whole);
  auto any = engine::ParseDouble(text);
  if (!any || std::isnan(*any)) return std::nullopt;
  return *any;
}

int InRange(double v, const StoredNumbers::Rule& rule) {
  if (!(v >= rule.min)) return rule.min;
  if (v > rule.max) return rule.max;
  return static_cast<int>(v);  // a fraction stored for a whole number: its whole part
}

}  // namespace

std::span<const StoredNumbers::Rule> StoredNumbers::Rules() { return kRules; }

int StoredNumbers::AddSaturated(int value, int amount, int lo, int hi) {
  const long long sum = static_cast<long long>(value) + amount;
  return static_cast<int>(std::clamp<long long>(sum, lo, hi));
}

int StoredNumbers::Clamp(DataState& record, std::string_view source) {
  int changed = 0;
  const std::string where(source);
  if (!PlayTimeInRange(record.playTime)) {
    const float held = record.playTime > kMaxPlayTimeSeconds ? kMaxPlayTimeSeconds : 0.0f;
    engine::Log::Warning(where + ": play time " + engine::ToRoundTrip(record.playTime) + " is out of range; using " +
                         engine::ToRoundTrip(held));
    record.playTime = held;
    ++changed;
  }
  for (SaveData& item : record.items) {
    for (const Rule& rule : kRules) {
      if (item.Key != rule.key) continue;
      auto whole = engine::ParseInt(item.Value);
      if (whole && *whole >= rule.min && *whole <= rule.max) break;
      auto number = Numeric(item.Value);
      if (number && !rule.whole && *number >= rule.min && *number <= rule.max) break;
      if (!number) {
        // Not ours to guess at: the reader falls back to its default, as for any unreadable value.
        engine::Log::Warning(where + ": '" + item.Key + "' holds \"" + item.Value + "\", which is no number; the game uses its default");
        break;
      }
      const int held = InRange(*number, rule);
      engine::Log::Warning(where + ": '" + item.Key + "' = " + item.Value + " is outside " + std::to_string(rule.min) +
                           ".." + std::to_string(rule.max) + "; using " + std::to_string(held));
      item.Value = std::to_string(held);
      ++changed;
      break;
    }
  }
  return changed;
}

}  // namespace game
