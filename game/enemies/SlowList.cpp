/*
 * Keeps the list of slows and destroys an entry's visual whenever the entry is removed or
 * overridden. Removal by source and by time share RemoveIf, while Strongest reads the factor from
 * whatever is left.
 */
#include "game/enemies/SlowList.hpp"

#include <algorithm>

#include "engine/core/World.hpp"

namespace game {

namespace {
void DropVisual(SlowEffect& slow, engine::World& world) {
  if (slow.EffectInstance) world.Destroy(slow.EffectInstance.Get());
}
}  // namespace

template <class Pred>
std::size_t SlowList::RemoveIf(Pred pred, engine::World& world) {
  // The predicate has a side effect, which works because erase_if calls it exactly once per entry.
  return std::erase_if(entries_, [&](SlowEffect& slow) {
    if (!pred(slow)) return false;
    DropVisual(slow, world);
    return true;
  });
}

// With 0.5 until 10 listed, 0.7 until 12 keeps 0.5 and moves the end to 12; 0.3 until 8 instead
// gives 0.3 until 8. The returned pointer goes into the vector, so use it before the list changes
// again.
SlowEffect* SlowList::Apply(float factor, double endTime, const void* source, engine::World& world) {
  if (source)
    for (SlowEffect& slow : entries_) {
      if (slow.Source != source) continue;
      if (factor < slow.Factor) {
        slow.Factor = factor;
        slow.EndTime = endTime;
        DropVisual(slow, world);
        slow.EffectInstance = nullptr;
        return &slow;
      }
      slow.EndTime = std::max(slow.EndTime, endTime);
      return nullptr;
    }
  entries_.push_back({factor, endTime, source, {}});
  return &entries_.back();
}

std::size_t SlowList::RemoveBySource(const void* source, engine::World& world) {
  // A null source would otherwise match every entry without one.
  if (!source) return 0;
  return RemoveIf([&](const SlowEffect& slow) { return slow.Source == source; }, world);
}

std::size_t SlowList::RemoveEnded(double now, engine::World& world) {
  return RemoveIf([&](const SlowEffect& slow) { return now >= slow.EndTime; }, world);
}

void SlowList::Clear(engine::World& world) {
  for (SlowEffect& slow : entries_) DropVisual(slow, world);
  entries_.clear();
}

float SlowList::Strongest() const {
  float strongest = 1;
  if (!entries_.empty()) strongest = entries_.front().Factor;
  for (const SlowEffect& slow : entries_) strongest = std::min(strongest, slow.Factor);
  return strongest;
}

}  // namespace game
