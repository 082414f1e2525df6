/*
 * Builds the crafting window out of UiKit pieces and hands the created objects to one
 * CraftingUIController, which is the state the helpers share. Build registers the templates, makes
 * an inactive canvas with the controller on it, fills the controller's references panel by panel,
 * then activates the canvas with the window itself hidden. Rows and stars are not built with the
 * window: they are registered as factories, and the controller receives their template paths. Open
 * reaches the controller through its Instance, and Build registers Open with Buildings under the
 * forge's name.
 */
#include "game/items/UI/CraftingWindow.hpp"

#include <string>

#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/GridLayoutGroup.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"
#include "game/art/UiKit.hpp"
#include "game/items/UI/CraftingUIController.hpp"
#include "game/items/UI/InventoryWindow.hpp"
#include "game/items/UI/RequiredResourceUI.hpp"
#include "game/quests/QuestTutorialSystem/TutorialTargetableElement.hpp"
#include "game/world/Buildings.hpp"

namespace game {

using engine::Color;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vector2;

namespace {


// Factory behind RowTemplatePath: one resource line of 360 by 40 with the icon at the left, the
// name beside it and the amount against the right edge. The width matches the inner width of the
// upgrade panel's resource box, so changing one means changing the other.
engine::GameObject* BuildRow(engine::World& world) {
  RectTransform* rect = RectTransform::Create(world, "RequiredResource");
  rect->sizeDelta = {360, 40};
  engine::GameObject& go = rect->gameObject();
  // The row stays inactive until its component holds all three references, so RequiredResourceUI
  // is never active with them unset.
  go.SetActive(false);
  RectTransform* icon = UiKit::Place(world, "Icon", &rect->transform(), {0, 0.5f}, {4, 0}, {34, 34});
  auto* iconImage = icon->gameObject().AddComponent<engine::Image>();
  iconImage->preserveAspect = true;
  // The icon is decoration and must not catch pointer hits.
  iconImage->raycastTarget = false;
  RectTransform* name = UiKit::Place(world, "Name", &rect->transform(), {0, 0.5f}, {48, 0}, {200, 36});
  engine::Text* nameText = UiKit::Label(*name, "", 20, TextAnchor::MiddleLeft, UiKit::TextColor());
  RectTransform* amount = UiKit::Place(world, "Amount", &rect->transform(), {1, 0.5f}, {-4, 0}, {110, 36});
  engine::Text* amountText = UiKit::Label(*amount, "", 20, TextAnchor::MiddleRight, UiKit::TextColor());
  // Added while the object is inactive; the three assignments below have to come before
  // SetActive(true).
  auto* row = go.AddComponent<RequiredResourceUI>();
  row->resourceIcon = iconImage;
  row->resourceNameText = nameText;
  row->amountText = amountText;
  go.SetActive(true);
  return &go;
}

// A choice button with its highlight ring; the ring is returned.
engine::GameObject* Choice(engine::World& world, engine::Transform* parent, const std::string& label, Vector2 offset,
                           Vector2 size, engine::Ref<engine::Button>* out) {
  // The object is named after its label, so "Sword" gives "SwordButton". The anchor is the
  // parent's top left corner, which is why callers pass negative y offsets to move down.
  engine::Button* button = UiKit::MakeButton(world, label + "Button", parent, {0, 1}, offset, size, label);
  // The font size is changed on the child named "Label"; if there is no such child or it has no
  // Text, the button keeps its default size.
  if (engine::Transform* l = button->transform().Find("Label"))
    if (auto* text = l->gameObject().GetComponent<engine::Text>()) text->fontSize = 22;
  RectTransform* ring = UiKit::SelectionRing(world, &button->transform(), 5, 0.5f);
  // Each choice starts unselected. The caller stores the returned ring so that it can be shown
  // later.
  ring->gameObject().SetActive(false);
  *out = button;
  return &ring->gameObject();
}

// Factory behind StarTemplatePath. The size set here is the size shown, because the star row does
// not control its children's size.
engine::GameObject* BuildStar(engine::World& world) {
  RectTransform* rect = RectTransform::Create(world, "EnhancementStar");
  rect->sizeDelta = {30, 30};
  UiKit::SkinImage(*rect, "UI/Star")->raycastTarget = false;
  return &rect->gameObject();
}

// A tab of the window's top edge with its highlight; the button is returned.
engine::Button* Tab(engine::World& world, engine::Transform* frame, const std::string& name, const std::string& label,
                    float x, engine::Ref<engine::GameObject>* highlight) {
  // The tab spans 38 to 90 units below the frame's top (38 + 52), which is why the panels leave 90
  // free there. At 180 wide, the tabs at x 36 and 226 stand 10 apart.
  RectTransform* tab = UiKit::Place(world, name, frame, {0, 1}, {x, -38}, {180, 52});
  UiKit::SkinImage(*tab, "UI/TabOff");
  auto* button = tab->gameObject().AddComponent<engine::Button>();
  // The highlight covers the whole tab, so its raycasts are switched off and presses reach the tab
  // underneath.
  RectTransform* on = UiKit::Fill(world, "Highlight", &tab->transform());
  UiKit::SkinImage(*on, "UI/TabOn")->raycastTarget = false;
  *highlight = &on->gameObject();
  RectTransform* text = UiKit::Fill(world, "Label", &tab->transform());
  // Raises the lower edge of the label area by 3, which moves the centred text slightly up.
  text->SetOffsetMin({0, 3});
  UiKit::Label(*text, label, 24);
  return button;
}

// The Upgrade tab: the list of enhanceable items on the left, the chosen one's details on the right.
void UpgradePanel(engine::World& world, CraftingUIController& ui, engine::Transform* frame) {
  RectTransform* panel = UiKit::Fill(world, "UpgradePanel", frame);
  // Insets from the frame: 36 at the left, right and bottom, 90 at the top for the tabs. A frame
  // of 1060 by 560 leaves 988 by 434, and the fixed offsets below are worked out for that area.
  panel->Stretch({36, 36}, {36, 90});
  engine::Transform* t = &panel->transform();
  ui.upgradePanel = &panel->gameObject();

  // Takes the full height of 434 on the left; the details start at x 412, 20 past its right edge.
  RectTransform* listArea = UiKit::Place(world, "Items", t, {0, 1}, {0, 0}, {392, 434});
  UiKit::SkinImage(*listArea, "UI/PanelDark");
  // Clips slots that run past the dark box, since the grid grows downwards with the number of
  // items.
  listArea->gameObject().AddComponent<engine::RectMask2D>();
  RectTransform* list = UiKit::Fill(world, "Content", &listArea->transform());
  list->Stretch({16, 14}, {16, 14});
  // Four columns fill the content width exactly: 4 * 84 + 3 * 8 = 360, which is the box's 392 less
  // 16 on both sides. Changing the cell size, spacing or insets breaks that fit.
  auto* grid = list->gameObject().AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = {84, 84};
  grid->spacing = {8, 8};
  grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 4;
  ui.upgradeScrollViewContent = &list->gameObject();
  // The list reuses the inventory's slot template, so RegisterTemplates also has to register the
  // inventory's templates.
  ui.upgradeItemSlotPrefab = InventoryWindow::SlotTemplatePath;

  RectTransform* iconFrame = UiKit::Place(world, "SelectedFrame", t, {0, 1}, {412, -6}, {100, 100});
  UiKit::SkinImage(*iconFrame, "UI/Frame")->raycastTarget = false;
  RectTransform* icon = UiKit::Place(world, "SelectedIcon", &iconFrame->transform(), {0.5f, 0.5f}, {0, 0}, {76, 76});
  auto* iconImage = icon->gameObject().AddComponent<engine::Image>();
  iconImage->preserveAspect = true;
  iconImage->raycastTarget = false;
  // Has no sprite yet, so the image is disabled and nothing is drawn inside the frame.
  iconImage->SetEnabled(false);
  ui.selectedItemIcon = iconImage;
  RectTransform* name = UiKit::Place(world, "SelectedName", t, {0, 1}, {528, -6}, {460, 36});
  ui.selectedItemNameLevelText = UiKit::Label(*name, "", 26, TextAnchor::MiddleLeft, UiKit::TextColor());
  RectTransform* level = UiKit::Place(world, "UpgradeLevel", t, {0, 1}, {528, -44}, {460, 30});
  ui.selectedItemEnhancementText = UiKit::Label(*level, "", 22, TextAnchor::MiddleLeft, UiKit::TextColor());
  RectTransform* stars = UiKit::Place(world, "Stars", t, {0, 1}, {528, -76}, {200, 30});
  // At 30 wide with 4 between them, six stars fill the 200 units exactly: 6 * 30 + 5 * 4.
  auto* starRow = stars->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
  starRow->spacing = 4;
  // With control and expansion off, the layout only positions the stars and leaves the size from
  // BuildStar alone.
  starRow->childControlWidth = starRow->childControlHeight = false;
  starRow->childForceExpandWidth = starRow->childForceExpandHeight = false;
  ui.enhancementStarsContainer = &stars->gameObject();
  ui.enhancementStarPrefab = CraftingWindow::StarTemplatePath;

  // Ends at 116 + 132 = 248 below the panel's top, 10 above the resource box, and reaches the
  // right edge at 412 + 576 = 988.
  RectTransform* statsArea = UiKit::Place(world, "Stats", t, {0, 1}, {412, -116}, {576, 132});
  UiKit::SkinImage(*statsArea, "UI/PanelDark");
  RectTransform* statsText = UiKit::Fill(world, "Text", &statsArea->transform());
  statsText->Stretch({16, 8}, {16, 14});
  ui.statsComparisonText = UiKit::Label(*statsText, "", 22, TextAnchor::UpperLeft, UiKit::TextColor());

  RectTransform* rowsArea = UiKit::Place(world, "Resources", t, {0, 1}, {412, -258}, {384, 176});
  UiKit::SkinImage(*rowsArea, "UI/PanelDark");
  RectTransform* rows = UiKit::Fill(world, "Rows", &rowsArea->transform());
  rows->Stretch({12, 12}, {12, 12});
  // The box is 384 by 176 and the insets take 24 both ways, leaving 360 by 152. That is one row's
  // width and room for three rows (3 * 40 + 2 * 6 = 132); a fourth would need 178, and this box
  // has no mask.
  auto* layout = rows->gameObject().AddComponent<engine::VerticalLayoutGroup>();
  layout->spacing = 6;
  layout->childControlWidth = layout->childControlHeight = false;
  layout->childForceExpandWidth = layout->childForceExpandHeight = false;
  ui.upgradeResourcesContainer = &rows->gameObject();

  // The coin and cost stand to the right of the resource box, which ends at x 796; the cost label
  // ends at the panel's edge, 856 + 132 = 988.
  RectTransform* coin = UiKit::Place(world, "Coin", t, {0, 1}, {812, -270}, {36, 36});
  UiKit::SkinImage(*coin, "UI/CoinSmall")->raycastTarget = false;
  RectTransform* gold = UiKit::Place(world, "Gold", t, {0, 1}, {856, -268}, {132, 40});
  ui.upgradeGoldCostText = UiKit::Label(*gold, "", 28, TextAnchor::MiddleLeft, UiKit::GoldColor());
  ui.upgradeButton = UiKit::MakeButton(world, "UpgradeButton", t, {1, 0}, {0, 10}, {184, 64}, "Upgrade", "Primary");
  // Gives the button the id under which the tutorial can target it.
  TutorialTargetableElement::Tag(ui.upgradeButton->gameObject(), CraftingUIController::UpgradeItemButtonID);
}

// Both members belong to the same object: the root goes to the controller, the transform is the
// parent for the panel's contents.
struct Panel {
  engine::GameObject* root;
  engine::Transform* t;
};

// Uses the same insets as the upgrade and category panels, so they all occupy the same area under
// the tabs.
Panel CraftPanel(engine::World& world, engine::Transform* frame, const std::string& name) {
  RectTransform* rect = UiKit::Fill(world, name, frame);
  rect->Stretch({36, 36}, {36, 90});
  return {&rect->gameObject(), &rect->transform()};
}

// Adds the four rarity choices below the type row and stores them in the controller's weapon or
// armour maps, depending on the flag.
void RarityRow(engine::World& world, CraftingUIController& ui, engine::Transform* panel, bool weapon) {
  // The order must follow the Rarity enumerators from value 0, because the loop index is cast to
  // Rarity. A name out of place would label a button with the wrong rarity.
  const char* names[] = {"Common", "Uncommon", "Rare", "Legendary"};
  for (int r = 0; r < 4; ++r) {
    const auto rarity = static_cast<Rarity>(r);
    engine::Ref<engine::Button> button;
    // Steps of 150 leave 10 between buttons 140 wide: x is 16, 166, 316 and 466.
    engine::GameObject* ring = Choice(world, panel, names[r], {16.0f + 150.0f * r, -96}, {140, 52}, &button);
    (weapon ? ui.weaponRarityButtons : ui.armorRarityButtons)[rarity] = button;
    (weapon ? ui.weaponRarityHighlights : ui.armorRarityHighlights)[rarity] = ring;
  }
}

// The result lines, the rows, the gold and the craft and back buttons of a panel.
void PanelFooter(engine::World& world, engine::Transform* panel, engine::Ref<engine::Text>* result,
                 engine::Ref<engine::GameObject>* rows, engine::Ref<engine::Text>* gold, engine::Ref<engine::Button>* craft,
                 engine::Ref<engine::Button>* back) {
  // Serves both craft panels and writes the created parts through the out parameters, so the
  // caller decides which controller fields they fill. The upper boxes hang from the panel's top,
  // while the gold and buttons are anchored to its bottom.
  RectTransform* resultArea = UiKit::Place(world, "Result", panel, {0, 1}, {16, -172}, {520, 150});
  UiKit::SkinImage(*resultArea, "UI/PanelDark");
  RectTransform* resultText = UiKit::Fill(world, "Text", &resultArea->transform());
  resultText->Stretch({18, 12}, {18, 12});
  *result = UiKit::Label(*resultText, "", 24, TextAnchor::UpperLeft, UiKit::TextColor());
  RectTransform* rowsArea = UiKit::Place(world, "Resources", panel, {0, 1}, {560, -172}, {400, 160});
  UiKit::SkinImage(*rowsArea, "UI/PanelDark");
  RectTransform* list = UiKit::Fill(world, "Rows", &rowsArea->transform());
  list->Stretch({16, 12}, {16, 12});
  // The insets leave 368 by 136, enough for three rows of 40 with 6 between them (132).
  auto* layout = list->gameObject().AddComponent<engine::VerticalLayoutGroup>();
  layout->spacing = 6;
  layout->childControlWidth = layout->childControlHeight = false;
  layout->childForceExpandWidth = layout->childForceExpandHeight = false;
  *rows = &list->gameObject();
  RectTransform* coin = UiKit::Place(world, "Coin", panel, {0, 0}, {24, 34}, {36, 36});
  UiKit::SkinImage(*coin, "UI/CoinSmall")->raycastTarget = false;
  RectTransform* goldRect = UiKit::Place(world, "Gold", panel, {0, 0}, {70, 32}, {160, 40});
  *gold = UiKit::Label(*goldRect, "", 28, TextAnchor::MiddleLeft, UiKit::GoldColor());
  *craft = UiKit::MakeButton(world, "CraftButton", panel, {1, 0}, {-16, 20}, {220, 64}, "Craft", "Primary");
  *back = UiKit::MakeButton(world, "BackButton", panel, {1, 0}, {-252, 20}, {160, 64}, "Back");
}

}  // namespace

// Can be called repeatedly: a path that is already registered is left as it is. The factories
// build nothing until a template is asked for, and then in the world they are given.
void CraftingWindow::RegisterTemplates() {
  if (!engine::Templates::Has(RowTemplatePath))
    engine::Templates::Register(RowTemplatePath, [](engine::World& world) { return BuildRow(world); });
  if (!engine::Templates::Has(StarTemplatePath))
    engine::Templates::Register(StarTemplatePath, [](engine::World& world) { return BuildStar(world); });
  InventoryWindow::RegisterTemplates();
}

// Returns the controller with its references filled and the window hidden. The steps from the
// inactive root to its activation must keep their order.
CraftingUIController* CraftingWindow::Build(engine::World& world) {
  RegisterTemplates();
  engine::Canvas* canvas = UiKit::MakeCanvas(world, "CraftingCanvas", SortingOrder);
  engine::GameObject& root = canvas->gameObject();
  // Keeps the controller inactive while its references are being filled; root.SetActive(true) near
  // the end is the counterpart.
  root.SetActive(false);
  auto* ui = root.AddComponent<CraftingUIController>();
  RectTransform* window = UiKit::Fill(world, "CraftingPanel", &canvas->transform());
  engine::Transform* frame = UiKit::MakeWindowFrame(world, *window, {0, -10}, {1060, 560}, 320, "Forge");
  ui->mainCraftingPanel = &window->gameObject();

  ui->craftTabButton = Tab(world, frame, "CraftTab", "Craft", 36, &ui->craftTabHighlight);
  ui->upgradeTabButton = Tab(world, frame, "UpgradeTab", "Upgrade", 226, &ui->upgradeTabHighlight);
  TutorialTargetableElement::Tag(ui->upgradeTabButton->gameObject(), CraftingUIController::UpgradeTabButtonID);

  RectTransform* categories = UiKit::Fill(world, "Categories", frame);
  categories->Stretch({36, 36}, {36, 90});
  ui->categorySelectionPanel = &categories->gameObject();
  // The buttons are 300 wide and centred 180 either side of the middle, leaving a gap of 60.
  ui->weaponCategoryButton =
      UiKit::MakeButton(world, "WeaponCategory", &categories->transform(), {0.5f, 0.5f}, {-180, 0}, {300, 120}, "Weapons", "Primary");
  ui->armorCategoryButton =
      UiKit::MakeButton(world, "ArmorCategory", &categories->transform(), {0.5f, 0.5f}, {180, 0}, {300, 120}, "Armour", "Primary");

  Panel weapon = CraftPanel(world, frame, "WeaponPanel");
  const std::pair<WeaponCategory, const char*> kinds[] = {
      {WeaponCategory::Sword, "Sword"}, {WeaponCategory::Bow, "Bow"}, {WeaponCategory::Staff, "Staff"}};
  for (int k = 0; k < 3; ++k) {
    engine::Ref<engine::Button> button;
    // Choice returns the ring and fills the local button reference, so both end up in maps under
    // the same category.
    ui->weaponCategoryHighlights[kinds[k].first] =
        Choice(world, weapon.t, kinds[k].second, {16.0f + 150.0f * k, -20}, {140, 52}, &button);
    ui->weaponCategoryButtons[kinds[k].first] = button;
  }
  // The shield takes the fourth place in the weapon row (x 466), but it is an equipment slot type
  // and not a WeaponCategory. Its ring therefore goes in a map keyed by slot type, and its button
  // in a field of its own.
  ui->weaponTypeHighlights[EquipmentSlotType::Shield] =
      Choice(world, weapon.t, "Shield", {16.0f + 450, -20}, {140, 52}, &ui->shieldTypeButton);
  RarityRow(world, *ui, weapon.t, true);
  PanelFooter(world, weapon.t, &ui->weaponResultInfoText, &ui->weaponNeededResourcesContainer,
              &ui->weaponCraftGoldCostText, &ui->weaponCraftButton, &ui->weaponBackButton);
  ui->weaponCraftingPanel = weapon.root;

  Panel armor = CraftPanel(world, frame, "ArmorPanel");
  const std::pair<EquipmentSlotType, const char*> types[] = {{EquipmentSlotType::Chest, "Chest"},
                                                             {EquipmentSlotType::Head, "Helmet"}};
  for (int k = 0; k < 2; ++k) {
    engine::Ref<engine::Button> button;
    // The maps are keyed by slot type, so the "Helmet" button is found under Head.
    ui->armorTypeHighlights[types[k].first] =
        Choice(world, armor.t, types[k].second, {16.0f + 150.0f * k, -20}, {140, 52}, &button);
    ui->armorTypeButtons[types[k].first] = button;
  }
  RarityRow(world, *ui, armor.t, false);
  // The armour cost label is held in craftGoldCostText, the weapon one in weaponCraftGoldCostText.
  PanelFooter(world, armor.t, &ui->armorResultInfoText, &ui->armorNeededResourcesContainer, &ui->craftGoldCostText,
              &ui->armorCraftButton, &ui->armorBackButton);
  ui->armorCraftingPanel = armor.root;

  UpgradePanel(world, *ui, frame);

  RectTransform* close = UiKit::Place(world, "Close", frame, {1, 1}, {-8, -8}, {48, 48});
  UiKit::SkinImage(*close, "UI/ButtonClose");
  ui->closeCraftingWindowButton = close->gameObject().AddComponent<engine::Button>();
  ui->requiredResourcePrefab = RowTemplatePath;
  // The window is hidden before the root goes active, so the controller can run without the forge
  // showing. Open depends on this split, as it needs an active controller.
  window->gameObject().SetActive(false);
  root.SetActive(true);
  Buildings::RegisterWindow(ForgeBuildingName, &CraftingWindow::Open);
  return ui;
}

// Returns false when there is no controller or it is not active and enabled, and true once the
// window has been told to open.
bool CraftingWindow::Open() {
  CraftingUIController* window = CraftingUIController::Instance();
  if (!window || !window->isActiveAndEnabled()) return false;
  window->OpenCraftingWindow();
  return true;
}

}  // namespace game
