#pragma once
// The healers' ultimate button: a press fires divine protection through the game manager and,
// when it fired, greys the button and shows an overlay and the seconds left until it is ready.
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class GameManager;

class DivineProtectionButton : public engine::Component {
 public:
  static constexpr const char* OverlayChild = "CooldownOverlay";
  static constexpr const char* TextChild = "CooldownText";

  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> cooldownOverlay;
  engine::Ref<engine::Text> cooldownText;
  engine::Ref<GameManager> gameManager;
  engine::Color enabledColor{1, 1, 1, 1};
  engine::Color disabledColor{0.5f, 0.5f, 0.5f, 1};
  float cooldownTime = 90;
  float remainingCooldown = 0;
  bool isOnCooldown = false;

  void OnButtonClick();
  void SetCooldownActive(bool active);
  void UpdateCooldownVisual();
  void StartCooldown();
  void ResetCooldown();

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace game
