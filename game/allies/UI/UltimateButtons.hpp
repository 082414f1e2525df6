#pragma once
// Makes each class's ultimate button usable only while a live ally of that class is registered:
// present, it is pressable and drawn at full alpha; absent, it is not and drawn at 0.3. It knows
// nothing of the buttons' cooldowns.
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class BaseCalledMob;
class SummonCommandManager;

class UltimateButtons : public engine::Component {
 public:
  static constexpr float AbsentAlpha = 0.3f;

  engine::Ref<engine::Button> tankButton, mageButton, archerButton, healerButton, rogueButton;
  engine::Ref<engine::Image> tankButtonImage, mageButtonImage, archerButtonImage, healerButtonImage, rogueButtonImage;
  engine::Ref<engine::Image> tankCooldownOverlay, mageCooldownOverlay, archerCooldownOverlay, healerCooldownOverlay,
      rogueCooldownOverlay;
  engine::Ref<engine::Text> tankCooldownText, mageCooldownText, archerCooldownText, healerCooldownText,
      rogueCooldownText;

  void UpdateAllButtonStates();
  void SetAllButtonsState(bool state);
  void UpdateButtonState(engine::Button* button, engine::Image* buttonImage, engine::Image* cooldownOverlay,
                         engine::Text* cooldownText, bool allyExists);
  void HandleSummonListChanged(BaseCalledMob* changedMob);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Ref<SummonCommandManager> summons_;
  engine::EventToken registered_ = 0, unregistered_ = 0;
};

}  // namespace game
