#pragma once
// Builds the battle scene's attack and skill buttons in the bottom right corner: one large basic
// attack button showing the held weapon, and a row of six skill buttons (button frame, "AbilityIcon",
// "Overlay" for the radial cooldown and "CooldownText") handed to the hero by the ability-button
// manager. They belong to the battle scene and go with it.
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "game/characters/Player/WeaponType.hpp"

#include <string>

namespace engine {
class Image;
class Text;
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

  // ---- how a skill slot looks; the hero decides what each slot holds
  struct SlotParts {
    engine::Image* icon = nullptr;
    engine::Text* text = nullptr;
  };
  // A button's "AbilityIcon" image and "CooldownText" text (none for a missing button or child);
  // the text starts empty.
  static SlotParts FindSlotParts(engine::Image* button);
  // An empty slot: overlay, button and icon hidden with no picture, the countdown empty.
  static void ClearSlot(engine::Image* button, engine::Image* icon, engine::Image* overlay, engine::Text* text);
  // A slot showing an ability: the button, the icon at full opacity and, over it, the same picture
  // darkened as a clockwise radial fill from the top, empty. With no icon image or no picture the
  // icon and the overlay stay hidden.
  static void ShowAbility(engine::Image* button, engine::Image* icon, engine::Image& overlay,
                          const std::string& iconPicture);
  // The running cooldown: the overlay fills by the share still to run, the text counts down.
  static void ShowCooldown(engine::Image* overlay, engine::Text* text, float remaining, float cooldownTime);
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
