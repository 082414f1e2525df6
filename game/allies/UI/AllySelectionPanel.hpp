#pragma once
// The Barracks' window listing the five ally classes: each slot says whether its class is open and
// at which level, and a press opens the details window of that class in its place. Which slots can
// be pressed and whether the window can be closed are feature gates the tutorial controls; the
// window reports its opening and every slot press to the tutorial.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class AllyDetailsPanel;
class AllyProgressionManager;
class FeatureUnlockManager;

struct AllyUIElements {
  std::string allyId;
  engine::Ref<engine::Button> selectButton;
  engine::Ref<engine::Text> levelText;
};

class AllySelectionPanel : public engine::Component {
 public:
  static constexpr const char* AllyPanelCanCloseFeatureID = "FEATURE_ALLY_PANEL_CAN_CLOSE";
  static constexpr const char* SelectFeaturePrefix = "FEATURE_ALLY_SELECT_";
  static constexpr const char* PanelOpenedId = "AllySelectionPanel";
  static constexpr const char* NotOpenText = "<color=#FF0000>NOT OPEN</color>";
  static constexpr const char* LevelFormat = "LEVEL: <color=green>{0}</color>";

  engine::Ref<engine::Button> closeButton;
  engine::Ref<FeatureUnlockManager> featureUnlockManager;
  engine::Ref<AllyProgressionManager> progressionManager;
  AllyUIElements tankUI, healerUI, archerUI, rogueUI, mageUI;
  std::vector<AllyUIElements> allAllyUI;
  std::map<std::string, AllyUIElements> allyUiMap;
  std::map<std::string, std::string> allyFeatureIds;
  std::string tutorialForcedAllyId;
  engine::Ref<AllyDetailsPanel> detailsPanel;
  engine::Ref<engine::GameObject> selectionPanelRoot;

  // "FEATURE_ALLY_SELECT_" + the id in capitals, every blank as "_".
  static std::string FeatureIdFor(const std::string& allyId);

  void ShowPanel();
  void RefreshAllVisuals();
  void UpdateCloseButtonState();
  void SetTutorialForcedAlly(const std::string& allyId);
  void ClearTutorialForcedAlly();
  void SelectAlly(const std::string& allyId);
  void ClosePanel();
  void UpdateAllyVisuals(const AllyUIElements& ui);
  void HandleFeatureLockStateChanged(const std::string& featureId, bool isUnlocked);
  bool IsShown() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Subscribe();
  void Unsubscribe();
  engine::Ref<FeatureUnlockManager> subscribedTo_;
  engine::EventToken lockToken_ = 0;
  bool slotsReady_ = false;
};

}  // namespace game
