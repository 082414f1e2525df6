#pragma once
// The battle HUD: one persistent overlay shared by the hub and the battle scenes. It shows the
// hero's level and experience bar with a level-up toast, a badge with the unspent talent points,
// the level's clear progress and the pickup button for the ground item the hero stands next to.
// The widgets are built by HudLayout (or by hand in tests) and handed over before activation.
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"
#include "game/characters/Interfaces/PickupRef.hpp"
#include "game/core/Utils/FirstInstance.hpp"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace game {

class CanvasScript : public engine::Component {
 public:
  static CanvasScript* instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  // ---- widgets
  engine::Ref<engine::GameObject> sliderProgressObject;
  engine::Ref<engine::Slider> dungeonProgressSlider;
  engine::Ref<engine::Text> dungeonProgressText;
  engine::Ref<engine::Button> buttonPickup;
  engine::Ref<engine::Image> iconPickup;
  engine::Ref<engine::GameObject> talentObj;
  engine::Ref<engine::Text> textTalent;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Image> experienceBar;  // filled horizontally
  engine::Ref<engine::Text> experienceText;
  engine::Ref<engine::GameObject> levelUpPanel;
  engine::Ref<engine::CanvasGroup> levelUpCanvasGroup;

  float levelUpVisibleDuration = 1.5f;
  float levelUpFadeDuration = 0.5f;
  engine::RoutineHandle levelUpCoroutine;
  PickupRef currentPickupTarget;

  // ---- level progress (level generator and game manager)
  virtual void SetSliderProgressActive(bool active);
  void InitializeSliderProgress(int totalEnemies);
  virtual void UpdateSliderProgress(int currentKills, int totalEnemies);

  // ---- level and experience (the hero's experience handling)
  void UpdateLevelDisplay(int level, float currentExp, float expToNext);
  void ShowLevelUpNotification();

  // ---- pickup prompt (prompt logic and ground items)
  void ShowPickupUI(IInteractivePickup* target);
  void HidePickupUI();
  bool IsPickupUIVisible() const;
  IInteractivePickup* GetCurrentPickupTarget() const { return currentPickupTarget.Get(); }
  void OnPickupButtonPressed();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  static inline FirstInstance<CanvasScript> instance_;

 private:
  engine::Routine LevelUpRoutine();
  void UpdateTalentBadge();

  bool isInstance_ = false;
};

}  // namespace game
