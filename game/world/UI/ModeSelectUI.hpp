#pragma once
// The hub's mode window: an expedition location level, an arena run with a chosen start wave, or a
// rift run opened with a key from the inventory. It holds the choice; the hub's level manager turns
// it into a battle. The arena and rift buttons and two of the close controls are feature-gated.
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/StaticState.hpp"
#include "game/world/UI/LevelButtonElements.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class FeatureUnlockManager;
class InventoryItemInstance;
class LevelManager;

class ModeSelectUI : public engine::Component {
 public:
  static constexpr const char* ArenaModeFeatureID = "FEATURE_ARENA_MODE";
  static constexpr const char* RiftModeFeatureID = "FEATURE_RIFT_MODE";
  static constexpr const char* CloseModeSelectButtonFeatureID = "FEATURE_MODE_SELECT_CLOSE_BUTTON";
  static constexpr const char* ExpeditionPanelBackButtonFeatureID = "FEATURE_EXPEDITION_PANEL_BACK_BUTTON";
  static constexpr int LevelsPerPage = 5;

  // The last window created.
  static ModeSelectUI* instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  engine::Ref<FeatureUnlockManager> featureUnlockManager;
  engine::Ref<engine::Text> maxLevelNormalModeText;
  engine::Ref<engine::Text> maxArenaModeText;
  engine::Ref<LevelManager> levelManager;
  engine::Ref<engine::GameObject> modeSelectPanel;
  engine::Ref<engine::GameObject> expeditionModePanel;
  engine::Ref<engine::GameObject> arenaModePanel;
  engine::Ref<engine::GameObject> keyModePanel;
  engine::Ref<engine::GameObject> lockArena;
  engine::Ref<engine::GameObject> lockRift;
  engine::Ref<engine::Button> buttonRift;
  engine::Ref<engine::Button> buttonArena;
  engine::Ref<engine::Button> buttonExpedition;
  engine::Ref<engine::Button> buttonCloseSelectMode;
  engine::Ref<engine::Button> buttonBackExpedition;
  engine::Ref<engine::Button> buttonStartExpedition;
  std::vector<LevelButtonElements> levelButtons;
  engine::Ref<engine::Button> prevPageButton;
  engine::Ref<engine::Button> nextPageButton;
  std::vector<LevelButtonElements> arenaLevelButtons;
  engine::Ref<engine::Button> arenaPrevPageButton;
  engine::Ref<engine::Button> arenaNextPageButton;
  engine::Ref<engine::Button> startArenaButton;
  // Template path of one key row.
  std::string keyListItemPrefab;
  engine::Ref<engine::GameObject> keyListContentTransform;
  engine::Ref<engine::Text> positiveAffixesText;
  engine::Ref<engine::Text> negativeAffixesText;
  engine::Ref<engine::Button> activateKeyButton;
  engine::Ref<engine::Button> keyModeBackButton;
  engine::Ref<engine::Button> expeditionLeaderboardButton;
  engine::Ref<engine::Button> arenaLeaderboardButton;
  engine::Ref<engine::Button> keyModeLeaderboardButton;
  int currentPage = 0;
  int totalPages = 1;
  int selectedLevelIndex = -1;  // level number minus 1; -1 is no selection
  std::vector<int> availableLevels;
  int arenaCurrentPage = 0;
  int arenaTotalPages = 1;
  int selectedArenaLevelNumber = 1;
  std::vector<int> availableArenaLevels;
  // Owned by the inventory; looked up again before use.
  std::vector<InventoryItemInstance*> availableKeys;
  InventoryItemInstance* selectedKeyInstance = nullptr;

  void ShowModeSelectPanel();
  void HideModeSelectPanel();
  void HideExpeditionModePanel();
  void HideArenaModePanel();
  void HideKeyModePanel();

  void ShowExpeditionModePanel();
  void SelectLevel(int levelIndex);
  void GoToNextPage();
  void GoToPrevPage();
  void UpdatePageDisplay();
  void UpdateHighlights();

  void ShowArenaModePanel();
  void SelectArenaLevel(int arenaLevelNumber);
  void GoToNextArenaPage();
  void GoToPrevArenaPage();
  void UpdateArenaPageDisplay();
  void UpdateArenaHighlights();
  void StartSelectedArenaLevel();

  void ShowKeyModePanel();
  void PopulateKeyList();
  void SelectKey(InventoryItemInstance* keyInstance);
  void UpdateKeyInfoDisplay();
  void UpdateKeyHighlights();
  void ActivateSelectedKey();

  // The start controls of the expedition and arena panels.
  void StartSelectedLevel();

  void ShowExpeditionLeaderboard();
  void ShowArenaLeaderboard();
  void ShowKeyModeLeaderboard();

  void UpdateModeButtonsAndLocksState();
  void HandleFeatureLockStateChanged(const std::string& featureId, bool isUnlocked);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  engine::Routine StartSelectedLevelRoutine();
  bool IsShown(const engine::Ref<engine::GameObject>& panel) const;
  // Shows or hides one of the four panels and tells the open-window registry whether the window
  // now covers the hub.
  void ShowPanel(const engine::Ref<engine::GameObject>& panel, bool shown);
  void ShowOnly(const engine::Ref<engine::GameObject>& panel);
  // The selected key when the inventory still owns it.
  InventoryItemInstance* OwnedSelectedKey() const;
  void Wire(const engine::Ref<engine::Button>& button, void (ModeSelectUI::*action)());

  static inline engine::Ref<ModeSelectUI> instance_;
  engine::Ref<FeatureUnlockManager> listenedRegistry_;
  engine::EventToken lockToken_ = 0;
  // One press of the arena start buys one run.
  bool arenaStartPressed_ = false;
};

}  // namespace game
