#pragma once
// The battle HUD's ultimate buttons of the archers, mages, tanks and rogues: a press fires the
// class's ultimate and, when it fired anywhere, runs the button's own cooldown with a fill and a
// seconds text. The cooldown is the button's, apart from the ultimate's own inside the class.
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class GameManager;

class AllyUltimateButton : public engine::Component {
 public:
  engine::Ref<engine::Image> cooldownFill;
  engine::Ref<engine::Text> cooldownText;
  float cooldownTime = 90;
  float currentCooldown = 0;
  engine::Ref<engine::Button> button;
  engine::Ref<GameManager> gameManager;

  void UpdateCooldownVisuals();
  void EnableButton();
  void DisableButton();
  // For scene events; nothing else calls it.
  void ResetCooldown();
  // The fill's value for the cooldown left: 1 when ready for the buttons that fill up.
  float FillAmount() const;

 protected:
  void Start() override;
  void Update() override;
  // The press: fires the ultimate unless the button refuses; a firing starts the cooldown.
  void Press();
  // True when the ultimate was carried out somewhere.
  virtual bool Fire() = 0;
  virtual bool Refuses() const { return false; }
  // The ice storm's fill shrinks from 1 to 0 as its cooldown runs; the others fill up.
  virtual bool FillShrinks() const { return false; }
};

class ArcherBarrageButton : public AllyUltimateButton {
 public:
  void ActivateUltimateAbility() { Press(); }

 protected:
  bool Fire() override;
};

class IceStormButton : public AllyUltimateButton {
 public:
  void ActivateUltimateAbility() { Press(); }

 protected:
  bool Fire() override;
  bool FillShrinks() const override { return true; }
};

class TitanChainsButton : public AllyUltimateButton {
 public:
  void ActivateUltimateAbility() { Press(); }

 protected:
  bool Fire() override;
  bool Refuses() const override;
};

class RogueFlurryButton : public AllyUltimateButton {
 public:
  RogueFlurryButton() { cooldownTime = 120; }
  void TryActivateAbility() { Press(); }

 protected:
  void Start() override;
  bool Fire() override;
  bool Refuses() const override;
};

}  // namespace game
