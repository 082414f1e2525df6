#pragma once
// Builds the battle scene's attack and skill buttons in the bottom right corner: one large basic
// attack button showing the held weapon, and a row of six skill buttons (button frame, "AbilityIcon",
// "Overlay" for the radial cooldown and "CooldownText") handed to the hero by the ability-button
// manager. They belong to the battle scene and go with it.
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "game/characters/Player/WeaponType.hpp"

namespace engine {
class Image;
class World;
}  // namespace engine

namespace game {

class AbilityUIManager;
class CharacterControls;

class SkillButtonsLayout {
 public:
  static constexpr const char* RootName = "SkillButtonsCanvas";
  static constexpr int SlotCount = 6;
  // Above the HUD (10), below windows and the loading screen.
  static constexpr int SortingOrder = 12;

  static constexpr float AttackSize = 136;
  static constexpr float SkillSize = 88;

  static AbilityUIManager* Build(engine::World& world);
  // Centre of a skill slot in canvas units, from the canvas's bottom-right corner (x negative).
  static engine::Vector2 SlotCentre(int slot);
};

// Keeps the basic attack button's picture on the weapon the hero holds.
class BasicAttackIcon : public engine::Component {
 public:
  engine::Ref<engine::Image> icon;

 protected:
  void Update() override;

 private:
  engine::Ref<CharacterControls> hero_;
  bool shown_ = false;
  WeaponType shownWeapon_ = WeaponType::Sword;
};

}  // namespace game
