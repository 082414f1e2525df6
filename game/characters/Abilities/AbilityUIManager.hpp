#pragma once
// The ability-button manager as the input reader sees it: one live instance whose button clicks
// reach the hero's skill slots. The skill buttons come with the ability slots; until then no
// scene places a manager and the number keys do nothing.
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/World.hpp"

namespace game {

class AbilityUIManager : public engine::Component {
 public:
  static AbilityUIManager* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }

  // A skill button was pressed: slot index 0 is the first button.
  virtual void OnAbilityButtonClicked(int /*buttonIndex*/) {}

 protected:
  void Awake() override {
    if (instance_ && instance_.Get() != this) {
      world().Destroy(&gameObject());
      return;
    }
    instance_ = this;
  }

  static inline engine::Ref<AbilityUIManager> instance_;
};

}  // namespace game
