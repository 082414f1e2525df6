#pragma once
// The hazards' per-character clock: when each character standing in a patch, pool or cloud is
// next hurt. Kept by character rather than by collider, so a character with two colliders is hit
// once per tick; entries of removed characters are dropped as they are found.
#include <cstddef>
#include <vector>

#include "engine/core/Ref.hpp"

namespace engine {
class Collider2D;
}

namespace game {

class BaseCharacterController;

class CharacterTicks {
 public:
  struct Entry {
    engine::Ref<BaseCharacterController> character;
    double nextTime = 0;
  };

  // The entry of `character`, none when it has none.
  Entry* Find(const BaseCharacterController* character);
  Entry& Add(BaseCharacterController* character, double nextTime);
  void Remove(const BaseCharacterController* character);
  // The character that leaves with this collider is forgotten.
  void Forget(const engine::Collider2D* leaving);

  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace game
