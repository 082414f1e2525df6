#pragma once
// The damage-taken amplifications on one enemy (the hunter mark, the lightning storm): one entry
// per source, all applications without a source sharing one. The enemy takes damage times the
// product of every entry's multiplier.
#include <cstddef>
#include <vector>

namespace game {

// One active damage-taken amplification.
struct DamageAmpEffect {
  float Multiplier = 1;
  double EndTime = 0;
  const void* Source = nullptr;
};

class DamageAmpList {
 public:
  using const_iterator = std::vector<DamageAmpEffect>::const_iterator;

  // A multiplier of 1 or less does nothing. A source already listed takes the new multiplier and
  // keeps the later end. Answers whether anything was applied.
  bool Apply(float multiplier, double endTime, const void* source);
  void RemoveEnded(double now);
  void clear() { entries_.clear(); }

  // 1 when nothing amplifies.
  float Product() const;

  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  const DamageAmpEffect& operator[](std::size_t i) const { return entries_[i]; }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

 private:
  std::vector<DamageAmpEffect> entries_;
};

}  // namespace game
