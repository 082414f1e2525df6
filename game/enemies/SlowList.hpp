#pragma once
// The slows on one enemy: one entry per source (entries without a source never merge), each with
// its factor, its end in game time and the visual it shows. The enemy moves at its base speed
// times the strongest factor; removing an entry also removes its visual.
#include <cstddef>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class World;
}

namespace game {

// One active slow. Source is an identity only (compared, never read).
struct SlowEffect {
  float Factor = 1;
  double EndTime = 0;
  const void* Source = nullptr;
  engine::Ref<engine::GameObject> EffectInstance;
};

class SlowList {
 public:
  using iterator = std::vector<SlowEffect>::iterator;
  using const_iterator = std::vector<SlowEffect>::const_iterator;

  // Adds a slow ending at `endTime`. A stronger slow of a source already listed takes over, end
  // time included (even an earlier one), and its old visual goes; a weaker or equal one only
  // extends the end. Answers the entry that wants a new visual, none when only the end moved.
  SlowEffect* Apply(float factor, double endTime, const void* source, engine::World& world);
  // Both answer how many entries went.
  std::size_t RemoveBySource(const void* source, engine::World& world);
  std::size_t RemoveEnded(double now, engine::World& world);
  void Clear(engine::World& world);

  // The smallest factor; 1 when nothing slows.
  float Strongest() const;

  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  const SlowEffect& operator[](std::size_t i) const { return entries_[i]; }
  // Writable entries, so an ability can hand its own visual to its entry.
  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

 private:
  template <class Pred>
  std::size_t RemoveIf(Pred pred, engine::World& world);

  std::vector<SlowEffect> entries_;
};

}  // namespace game
