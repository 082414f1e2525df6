#pragma once
// The battle HUD block the player summons allies from: one button per class with its live count
// against the class limit, the total against the cap, the charges, the fill of the charge being
// regenerated and the seconds until it comes. It only shows state and enables the buttons (a
// press goes to the spawner's summon, bound by the scene); the class lock and the total cap are
// enforced here, by the buttons' enabled state.
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class AllyProgressionManager;
class BaseCalledMob;
class SummonCommandManager;

class CallMobsUI : public engine::Component {
 public:
  static constexpr const char* CountTextChild = "Text (TMP)";
  static constexpr const char* ButtonChild = "Button";

  engine::Ref<engine::GameObject> ObjectRogue, ObjectMage, ObjectArcher, ObjectHealer, ObjectTank;
  engine::Ref<engine::Text> textRogue, textMage, textArcher, textHealer, textTank;
  engine::Ref<engine::Button> buttonRogue, buttonMage, buttonTank, buttonArcher, buttonHealer;
  engine::Ref<SummonCommandManager> summonManager;
  engine::Ref<engine::Text> textCountAllies;
  engine::Ref<engine::Text> textSummonCharges;
  engine::Ref<engine::Image> chargeFillIndicator;
  engine::Ref<engine::Text> chargeTimerText;

  void UpdateAllSummonButtons();
  void UpdateButtonState(engine::Button* button, engine::Text* text, const std::string& allyTypeId, int currentCount,
                         int totalCurrentMobs, int currentCharges);
  void UpdateChargeText(int current, int max);
  void SetAllButtonsInteractable(bool interactable);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Unsubscribe();
  engine::Ref<AllyProgressionManager> progression_;
  engine::EventToken registered_ = 0, unregistered_ = 0, chargesText_ = 0, charges_ = 0, level_ = 0, maxCount_ = 0;
  bool subscribed_ = false;
};

}  // namespace game
