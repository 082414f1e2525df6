#pragma once
// The ability-button manager: one live instance that hands the skill buttons and their cooldown
// overlays to the hero and forwards button clicks (and the number keys) to the hero's slots.
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"
#include "engine/core/World.hpp"
#include "game/core/Utils/FirstInstance.hpp"

namespace engine {
class Image;
}

namespace game {

class CharacterControls;

class AbilityUIManager : public engine::Component {
 public:
  static AbilityUIManager* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  std::vector<engine::Ref<engine::Image>> abilityButtonImages;
  std::vector<engine::Ref<engine::Image>> cooldownOverlays;
  bool dontDestroyOnLoad = true;

  // Gives the hero the button lists and asks it to refill its buttons; nothing for no hero.
  void AssignPlayer(CharacterControls* player);
  CharacterControls* Player() const;

  // A skill button was pressed: slot index 0 is the first button.
  virtual void OnAbilityButtonClicked(int buttonIndex);
  virtual void OnBasicAttackButtonClicked();

 protected:
  void Awake() override;

  static inline FirstInstance<AbilityUIManager> instance_;

 private:
  engine::Ref<CharacterControls> _playerCharacter;
};

}  // namespace game
