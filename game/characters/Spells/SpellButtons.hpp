#pragma once
// The on-screen spell buttons: each asks the hero for an attack request of its index (0 is the
// basic attack).
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class CharacterControls;

class SpellButtons : public engine::Component {
 public:
  void SpellButton(int index);
  CharacterControls* Hero();

 protected:
  void Start() override;

 private:
  engine::Ref<CharacterControls> hero_;
};

}  // namespace game
