/*
 * Holds timed multipliers keyed by source pointer. Ended entries still count in the product until
 * RemoveEnded is called.
 */
#include "game/enemies/DamageAmpList.hpp"

#include <algorithm>

namespace game {

bool DamageAmpList::Apply(float multiplier, double endTime, const void* source) {
  if (multiplier <= 1) return false;
  for (DamageAmpEffect& amp : entries_)
    if (amp.Source == source) {
      amp.Multiplier = multiplier;
      // A shorter reapplication cannot cut the time: end 10 reapplied with 8 stays 10.
      amp.EndTime = std::max(amp.EndTime, endTime);
      return true;
    }
  entries_.push_back({multiplier, endTime, source});
  return true;
}

void DamageAmpList::RemoveEnded(double now) {
  std::erase_if(entries_, [&](const DamageAmpEffect& amp) { return now >= amp.EndTime; });
}

// Entries multiply rather than add: 1.5 and 1.2 give 1.8.
float DamageAmpList::Product() const {
  float product = 1;
  for (const DamageAmpEffect& amp : entries_) product *= amp.Multiplier;
  return product;
}

}  // namespace game
