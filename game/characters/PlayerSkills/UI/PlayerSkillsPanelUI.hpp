#pragma once
// The skills window: one tab per weapon type listing the hero's attacks and abilities (icon, name,
// lock), and a details pane with the description filled from the hero's current numbers. Its open
// button follows the feature "OpenSkillsPanelFeature". The hero is looked up at every request, so
// the hero of a newly loaded scene is the one shown.
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Sprite.hpp"
#include "game/characters/Player/WeaponType.hpp"
#include "game/characters/PlayerSkills/DisplayableAbilityData.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class AbilityFrameUI;
class CharacterControls;

class PlayerSkillsPanelUI : public engine::Component {
 public:
  static constexpr const char* OpenSkillsPanelFeatureID = "OpenSkillsPanelFeature";

  engine::Ref<CharacterControls> playerCharacterControls;
  engine::Ref<engine::Button> buttonOpenPanel;
  engine::Ref<engine::GameObject> visualPanelRoot;
  engine::Ref<engine::Button> swordSkillsButton;
  engine::Ref<engine::Button> bowSkillsButton;
  engine::Ref<engine::Button> staffSkillsButton;
  engine::SpritePtr categoryButtonNormalSprite;
  engine::SpritePtr categoryButtonPressedSprite;
  std::string abilityFramePrefab;  // template path of one list entry
  engine::Ref<engine::GameObject> abilityListContainer;
  engine::Ref<engine::Image> selectedAbilityIcon;
  engine::Ref<engine::Text> selectedAbilityNameText;
  engine::Ref<engine::Text> selectedAbilityDescriptionText;
  engine::Ref<engine::GameObject> selectedAbilityDetailsPanel;
  engine::Ref<engine::GameObject> selectAbilityPromptPanel;

  void ShowPanel();
  void HidePanel();
  void TogglePanel();
  void SelectWeaponType(WeaponType weaponType);
  // With no frame the current selection is cleared; with no data the details close.
  void OnAbilityFrameSelected(AbilityFrameUI* frame, const DisplayableAbilityData* data);

  WeaponType currentSelectedWeaponType() const { return _currentSelectedWeaponType; }
  std::vector<AbilityFrameUI*> currentAbilityFrames() const;
  AbilityFrameUI* currentlySelectedFrame() const { return _currentlySelectedFrame.Get(); }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The hero present in the scene now (the stored one while it lives).
  CharacterControls* FindPlayer();
  void UpdateOpenButtonState();
  void ClearFrames();
  void ShowPrompt();

  std::vector<engine::Ref<AbilityFrameUI>> _currentAbilityFrames;
  WeaponType _currentSelectedWeaponType = WeaponType::Sword;
  engine::Ref<AbilityFrameUI> _currentlySelectedFrame;
  engine::EventToken featureToken_ = 0;
  bool listening_ = false;
};

}  // namespace game
