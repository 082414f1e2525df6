#pragma once
// The talent window: two categories (Combat with one branch panel per weapon, Allies with one
// general panel), the talent buttons placed in those panels, the info pane of the selected talent
// with its buy button, the points counter and the reset bought with gold. Every rule belongs to the
// talent manager; the window shows its answers and follows its events. It also answers the
// external unlock conditions the talent manager asks about.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"
#include "engine/render/Sprite.hpp"
#include "game/characters/TalentSystem/Data/TalentCategoryType.hpp"
#include "game/characters/TalentSystem/Data/TalentWeaponFilterType.hpp"
#include "game/core/Utils/FirstInstance.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

struct TalentData;
class AllyProgressionManager;
class TalentManager;

class TalentUIManager : public engine::Component {
 public:
  static constexpr const char* TALENT_PANEL_OPENED_ID = "TalentPanelOpened";
  static constexpr const char* TALENT_PANEL_CLOSED_BY_BUTTON_ID = "TALENT_PANEL_CLOSED_BY_BUTTON_ID";

  static TalentUIManager* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  // ---- scene references
  engine::Ref<engine::Button> openResetConfirmationButton;
  engine::Ref<engine::GameObject> panelReset;
  engine::Ref<engine::Text> textCostReset;
  engine::Ref<engine::Button> buttonReset;
  engine::Ref<engine::Text> talentPointsText;
  engine::Ref<engine::GameObject> talentPanel;
  engine::Ref<engine::Button> buttonClose;

  engine::Ref<engine::Button> combatCategoryButton;
  engine::Ref<engine::Button> alliesCategoryButton;
  engine::SpritePtr categoryButtonNormalSprite;
  engine::SpritePtr categoryButtonSelectedSprite;

  engine::Ref<engine::GameObject> combatSubCategoryContainer;
  engine::Ref<engine::Button> swordSubCategoryButton;
  engine::Ref<engine::Button> bowSubCategoryButton;
  engine::Ref<engine::Button> wandSubCategoryButton;
  engine::SpritePtr subCategoryButtonNormalSprite;
  engine::SpritePtr subCategoryButtonSelectedSprite;
  engine::Color subCategoryNormalColor{1, 1, 1, 1};
  engine::Color subCategorySelectedColor{0.804f, 0.788f, 0.788f, 1};

  engine::Ref<engine::GameObject> swordTalentsPanel;
  engine::Ref<engine::GameObject> bowTalentsPanel;
  engine::Ref<engine::GameObject> wandTalentsPanel;
  engine::Ref<engine::GameObject> alliesGeneralTalentsPanel;

  engine::Ref<engine::GameObject> talentInfoPanel;
  engine::Ref<engine::Image> talentInfoIcon;
  engine::Ref<engine::Text> talentInfoNameText;
  engine::Ref<engine::Text> talentInfoLevelText;
  engine::Ref<engine::Text> talentInfoDescriptionText;
  engine::Ref<engine::Text> talentInfoCostText;
  engine::Ref<engine::Text> talentInfoRequirementsText;
  engine::Ref<engine::Button> talentInfoUpgradeButton;
  engine::Ref<engine::Text> talentInfoUpgradeButtonText;
  engine::Ref<engine::GameObject> talentInfoCostIcon;

  // Raised with the selected talent's id, or none when the selection is cleared.
  engine::Event<const std::optional<std::string>&> OnSelectedTalentChanged;

  std::optional<std::string> CurrentlySelectedTalentID() const;
  bool HasSelection() const { return selectedTalentId_.has_value(); }

  void ShowPanel(bool show);
  void OnCloseButtonClicked();
  void SelectCategory(TalentCategoryType category);
  void SelectCombatCategoryAndEquippedWeaponSubCategory() { SelectCategory(TalentCategoryType::Combat); }
  void OnTalentButtonSelected(const TalentData* talentData);
  void DisplayTalentInfo(const TalentData* talentData);
  void OnUpgradeSelectedTalentClicked();
  void OpenResetConfirmationPanel();
  void RefreshUIOnTalentReset();
  bool CheckExternalCondition(const std::string& conditionID) const;
  void UpdateTalentPointsDisplay();
  void UpdateOpenResetPanelButtonState();

  // The level text of a button or the info pane: "0/N" coloured, or "L/N".
  static std::string LevelText(int level, int levels);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static inline FirstInstance<TalentUIManager> instance_;

 private:
  void SelectSubCategory(engine::GameObject* panel, std::optional<TalentWeaponFilterType> filter);
  void ClearSelection();
  void HideInfoPanel();
  void SetCategoryLook(engine::Button* button, bool selected);
  void SetWeaponTabLook(engine::Button* button, bool selected);
  void RefreshButtonsUnder(engine::GameObject& panel);
  void RefreshAllActiveButtons();
  void ShowInitialState();
  void PlayClick() const;
  const TalentData* SelectedTalent() const;
  void Unsubscribe();

  std::vector<engine::Ref<engine::GameObject>> _allTalentBranchPanels;
  engine::Ref<TalentManager> _talentManager;
  // The selection by id: the catalogue owns the assets, so the window never keeps a pointer.
  std::optional<std::string> selectedTalentId_;
  bool isInstance_ = false;
  bool subscribed_ = false;
  engine::EventToken pointsToken_ = 0, upgradedToken_ = 0, initializedToken_ = 0, resetToken_ = 0;
  engine::EventToken allyUnlockedToken_ = 0;
  engine::Ref<AllyProgressionManager> allyProgression_;
};

}  // namespace game
