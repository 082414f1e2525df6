#pragma once
// The Barracks' window of one ally class: its portrait, texts and stats at the class's level, the
// unlock or upgrade button with its price, the ultimate and the first two level abilities as icon
// buttons, and a list of everything the class gains level by level. Every ability entry opens a
// popup with the ability's name, icon and description, which grows from nothing to full size.
// The back and close buttons are feature gates the tutorial controls.
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class AllyClassData;
class AllyDatabase;
class AllyProgressionManager;
class AllySelectionPanel;
class FeatureUnlockManager;
struct AllyAbilitySO;

struct AbilityLevelEvent {
  int level = 0;
  const AllyAbilitySO* abilityData = nullptr;
  bool isUnlock = false;
  std::string description;
};

class AllyDetailsPanel : public engine::Component {
 public:
  static constexpr const char* AllyDetailsCanGoBackFeatureID = "FEATURE_ALLY_DETAILS_CAN_GO_BACK";
  static constexpr const char* AllyDetailsCanCloseFeatureID = "FEATURE_ALLY_DETAILS_CAN_CLOSE";
  static constexpr const char* UnlockButtonReport = "ALLY_DETAILS_UNLOCK_BUTTON";
  static constexpr const char* CloseButtonReport = "ALLY_DETAILS_CLOSE_BUTTON";
  static constexpr const char* UnlockCaption = "UNLOCK";
  static constexpr const char* UpgradeCaption = "UPGRADE";

  engine::Ref<FeatureUnlockManager> featureUnlockManager;
  engine::Ref<engine::Text> titleText, descriptionText;
  engine::Ref<engine::Image> portraitImage, classIconImage;
  engine::Ref<engine::Text> levelTextDetails;
  engine::Ref<engine::Text> damageText, healthText, attackSpeedText;
  engine::Ref<engine::Button> upgradeUnlockButton;
  engine::Ref<engine::Text> upgradeUnlockButtonText, upgradeUnlockCostText;
  engine::Ref<engine::GameObject> detailsPanelRoot;
  engine::Ref<engine::Button> closeButtonDetails, backButtonDetails;
  std::string abilityListItemPrefab;  // template path of a level-list row
  engine::Ref<engine::GameObject> abilitiesListContainer;
  engine::Ref<engine::GameObject> abilityDetailsPopup;
  float popupAnimationDuration = 0.2f;
  engine::RoutineHandle popupAnimationCoroutine;
  engine::Ref<engine::Image> popupAbilityIcon;
  engine::Ref<engine::Text> popupAbilityNameText, popupAbilityDescriptionText;
  engine::Ref<engine::Button> popupCloseButton;
  engine::Ref<engine::GameObject> ultimateAbilitySection;
  engine::Ref<engine::Image> ultimateAbilityIconImage;
  engine::Ref<engine::Text> ultimateAbilityNameText;
  engine::Ref<engine::Button> ultimateAbilityIconButton;
  engine::Ref<engine::Button> ability1Button;
  engine::Ref<engine::Image> ability1IconImage;
  engine::Ref<engine::Button> ability2Button;
  engine::Ref<engine::Image> ability2IconImage;
  engine::Ref<engine::GameObject> ability1LockIcon, ability2LockIcon;
  const AllyDatabase* allyDatabase = nullptr;
  engine::Ref<AllyProgressionManager> progressionManager;
  engine::Ref<AllySelectionPanel> selectionPanel;
  const AllyClassData* currentAllyData = nullptr;
  std::string currentAllyId;
  int currentAllyLevel = 0;
  const AllyAbilitySO* ability1SO = nullptr;
  const AllyAbilitySO* ability2SO = nullptr;

  void ShowAllyDetails(const std::string& allyId);
  void HidePanel();
  void ShowAbilityDetailsPopup(const AllyAbilitySO* abilityData, const std::string& description);
  bool IsShown() const;

  // The rows of the level list, in the order they are shown.
  std::vector<AbilityLevelEvent> LevelEvents() const;
  // "#.#": at most one decimal, no trailing zero, no leading zero below 1, nothing for 0.
  static std::string FormatStat(float value);

  // The growth's ease: 3t^2 - 2t^3 of t limited to 0..1.
  static float Ease(float t);

  void HandleUpgradeUnlockClick();
  void GoBackToSelection();
  void HandleUltimateAbilityClick();
  void HandleRegularAbilityClick(const AllyAbilitySO* abilitySO);
  void HandleAllyLevelChanged(const std::string& allyId, int newLevel);
  void HandleFeatureLockStateChanged(const std::string& featureId, bool isUnlocked);
  void UpdateAllButtonStates();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void UpdateAllyDetails();
  void ConfigureUpgradeUnlockButton();
  void ConfigureUltimateAbilitySection();
  void ConfigureRegularAbilitiesSection();
  void UpdateAbilitiesList();
  engine::Routine AnimatePopupScale(engine::Vector3 targetScale, float duration);
  void StopPopupAnimation();
  void UpdateSpecificButtonState(engine::Button* button, const char* featureID);
  void SubscribeFeatures();
  void UnsubscribeFeatures();
  const AllyDatabase* Database() const;

  engine::Ref<AllyProgressionManager> levelSource_;
  engine::EventToken levelToken_ = 0;
  engine::Ref<FeatureUnlockManager> featureSource_;
  engine::EventToken featureToken_ = 0;
  engine::EventToken unlockListener_ = 0, ultimateListener_ = 0;
};

// A row of the level list: the ability's icon, the level it comes at, a check once reached and
// an upgrade mark on upgrade rows; a press opens the ability's popup.
class AbilityListItemUI : public engine::Component {
 public:
  engine::Ref<engine::Image> abilityIconImage;
  engine::Ref<engine::GameObject> levelRequirementGroup;
  engine::Ref<engine::Text> levelRequiredText;
  engine::Ref<engine::Image> checkmarkImage;
  engine::Ref<engine::Button> itemButton;
  engine::Ref<engine::Image> upgradeIndicatorImage;
  engine::Ref<engine::Text> abilityNameText;  // optional: the ability's name beside its icon
  const AllyAbilitySO* currentAbilityData = nullptr;
  std::string currentDescription;
  engine::Ref<AllyDetailsPanel> detailsPanel;
  int requiredLevel = 0;
  bool isUnlockRow = true;

  void Setup(const AllyAbilitySO* abilityData, int requiredLevel, bool isUnlocked, const std::string& description,
             AllyDetailsPanel* panel, bool isNewAbilityUnlock);
  void OnItemClick();
};

}  // namespace game
