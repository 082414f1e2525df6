#pragma once
// One entry of the skills panel's list: icon, name, lock and selection overlays. Only an unlocked
// entry can be pressed; pressing it shows its details in the panel.
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/characters/PlayerSkills/DisplayableAbilityData.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class PlayerSkillsPanelUI;

class AbilityFrameUI : public engine::Component {
 public:
  engine::Ref<engine::Image> abilityIconImage;
  engine::Ref<engine::Text> abilityNameText;
  engine::Ref<engine::Button> selectAbilityButton;
  engine::Ref<engine::GameObject> lockOverlay;
  engine::Ref<engine::GameObject> highlightOverlay;

  void Setup(const DisplayableAbilityData& data, PlayerSkillsPanelUI* panel);
  void Select();
  void Deselect();
  const DisplayableAbilityData& data() const { return _abilityData; }

 private:
  void OnClicked();

  DisplayableAbilityData _abilityData;
  engine::Ref<PlayerSkillsPanelUI> _panelManager;
};

}  // namespace game
