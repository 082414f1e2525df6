/*
 * Assembles the brewing window as a tree of UI objects and hands the references to a
 * PotionCraftingUIController, which runs the window from then on. Build registers the resource row
 * template, creates the canvas inactive, fills in the controller's fields and recipes, and then
 * switches the canvas on with the inner panel hidden. Buildings receives the static Open, which
 * looks up the controller at the moment of the call. The sorted potion list ties the parts
 * together, since button, highlight and potion share one index.
 */
#include "game/items/UI/PotionCraftingWindow.hpp"

#include <algorithm>
#include <string>

#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"
#include "game/art/UiKit.hpp"
#include "game/items/Data/ItemDatabase.hpp"
#include "game/items/Data/PotionData.hpp"
#include "game/items/UI/PotionCraftingUIController.hpp"
#include "game/items/UI/RequiredResourceUI_PotionCrafting.hpp"
#include "game/quests/QuestTutorialSystem/TutorialTargetableElement.hpp"
#include "game/world/Buildings.hpp"

namespace game {

using engine::RectTransform;
using engine::TextAnchor;

namespace {

// Side of a square potion button and the space between two; the grid's size and the left edge of
// the details column are computed from both.
constexpr float kButton = 96;
constexpr float kGap = 10;

// Makes one resource row for the template registry. The object is inactive while its parts are
// added, so the row component does not come alive with unset references; its Setup does nothing
// unless icon, name and amount are all assigned.
engine::GameObject* BuildRow(engine::World& world) {
  RectTransform* rect = RectTransform::Create(world, "PotionResource");
  rect->sizeDelta = {360, 40};
  engine::GameObject& go = rect->gameObject();
  go.SetActive(false);
  RectTransform* icon = UiKit::Place(world, "Icon", &rect->transform(), {0, 0.5f}, {4, 0}, {34, 34});
  auto* iconImage = icon->gameObject().AddComponent<engine::Image>();
  iconImage->preserveAspect = true;
  iconImage->raycastTarget = false;
  RectTransform* name = UiKit::Place(world, "Name", &rect->transform(), {0, 0.5f}, {48, 0}, {200, 36});
  engine::Text* nameText = UiKit::Label(*name, "", 20, TextAnchor::MiddleLeft, UiKit::TextColor());
  RectTransform* amount = UiKit::Place(world, "Amount", &rect->transform(), {1, 0.5f}, {-4, 0}, {110, 36});
  engine::Text* amountText = UiKit::Label(*amount, "", 20, TextAnchor::MiddleRight, UiKit::TextColor());
  auto* row = go.AddComponent<RequiredResourceUI_PotionCrafting>();
  row->resourceIconImage = iconImage;
  row->resourceNameText = nameText;
  row->resourceAmountText = amountText;
  go.SetActive(true);
  return &go;
}

// The buff potions of the catalogue in its order: one row per kind, small to large.
std::vector<const PotionData*> Potions() {
  std::vector<const PotionData*> out;
  // Without a default database the list is empty and the window has no potion buttons. The cast
  // also yields null for a null entry, so such entries drop out.
  if (const ItemDatabase* items = ItemDatabase::Default())
    for (const ItemData* item : items->allItems)
      if (const auto* potion = dynamic_cast<const PotionData*>(item)) out.push_back(potion);
  // stable_sort leaves potions equal in kind and size in catalogue order. A grid row holds one
  // kind because a kind has three sizes; a missing size would shift the later potions by one cell.
  std::stable_sort(out.begin(), out.end(), [](const PotionData* a, const PotionData* b) {
    if (a->potionType != b->potionType) return a->potionType < b->potionType;
    return a->potionSize < b->potionSize;
  });
  return out;
}

}  // namespace

void PotionCraftingWindow::RegisterTemplates() {
  // Has keeps a repeated call from registering the path again.
  if (!engine::Templates::Has(RowTemplatePath))
    engine::Templates::Register(RowTemplatePath, [](engine::World& world) { return BuildRow(world); });
}

PotionCraftingUIController* PotionCraftingWindow::Build(engine::World& world) {
  RegisterTemplates();
  engine::Canvas* canvas = UiKit::MakeCanvas(world, "PotionCraftingCanvas", SortingOrder);
  engine::GameObject& root = canvas->gameObject();
  // Held inactive until the end of Build so that the controller starts with its references,
  // buttons and recipes in place.
  root.SetActive(false);
  auto* ui = root.AddComponent<PotionCraftingUIController>();
  RectTransform* window = UiKit::Fill(world, "PotionPanel", &canvas->transform());
  engine::Transform* frame = UiKit::MakeWindowFrame(world, *window, {0, -10}, {1060, 560}, 320, "Alchemist");
  ui->craftingPanel = &window->gameObject();

  RectTransform* body = UiKit::Fill(world, "Body", frame);
  body->Stretch({36, 36}, {36, 70});
  engine::Transform* t = &body->transform();

  // The potion buttons: a row per kind (vitality, precision, fury, swiftness), small to large.
  ui->potionDatas = Potions();
  // The 28 is a margin of 14 on both sides: 3 * 96 + 2 * 10 + 28 = 336 wide and 4 * 96 + 3 * 10 +
  // 28 = 442 high.
  RectTransform* grid = UiKit::Place(world, "Potions", t, {0, 1}, {0, 0}, {3 * kButton + 2 * kGap + 28, 4 * kButton + 3 * kGap + 28});
  UiKit::SkinImage(*grid, "UI/PanelDark");
  // Twelve cells fill the grid; further potions stay in potionDatas without a button. Each pass
  // must add exactly one button and one highlight, or their indices part from potionDatas. For i =
  // 7 the column is 1 and the row 2, giving x = 14 + 106 = 120 and y = -14 - 212 = -226, negative
  // because it runs down from the top edge.
  for (size_t i = 0; i < ui->potionDatas.size() && i < 12; ++i) {
    const PotionData* potion = ui->potionDatas[i];
    const float x = 14 + static_cast<float>(i % 3) * (kButton + kGap);
    const float y = -14 - static_cast<float>(i / 3) * (kButton + kGap);
    RectTransform* cell = UiKit::Place(world, "Potion_" + potion->itemID, &grid->transform(), {0, 1}, {x, y}, {kButton, kButton});
    UiKit::SkinImage(*cell, "UI/Frame");
    auto* button = cell->gameObject().AddComponent<engine::Button>();
    RectTransform* icon = UiKit::Place(world, "Icon", &cell->transform(), {0.5f, 0.5f}, {0, 0}, {64, 64});
    auto* image = icon->gameObject().AddComponent<engine::Image>();
    image->sprite = potion->itemIcon;
    image->preserveAspect = true;
    image->raycastTarget = false;
    RectTransform* ring = UiKit::SelectionRing(world, &cell->transform(), 4, 0.5f);
    ring->gameObject().SetActive(false);
    ui->potionButtons.emplace_back(button);
    ui->potionButtonHighlights.emplace_back(&ring->gameObject());
    TutorialTargetableElement::Tag(cell->gameObject(), PotionButtonIdPrefix + potion->itemID);
  }

  // The details column starts 20 past the grid: 336 + 20 = 356.
  const float left = 3 * kButton + 2 * kGap + 28 + 20;
  RectTransform* effect = UiKit::Place(world, "Effect", t, {0, 1}, {left, -2}, {630, 32});
  ui->potionTypeDescriptionText = UiKit::Label(*effect, "", 22, TextAnchor::MiddleLeft, UiKit::GoldColor());
  RectTransform* iconFrame = UiKit::Place(world, "SelectedFrame", t, {0, 1}, {left, -42}, {100, 100});
  UiKit::SkinImage(*iconFrame, "UI/Frame")->raycastTarget = false;
  RectTransform* icon = UiKit::Place(world, "SelectedIcon", &iconFrame->transform(), {0.5f, 0.5f}, {0, 0}, {72, 72});
  auto* iconImage = icon->gameObject().AddComponent<engine::Image>();
  iconImage->preserveAspect = true;
  iconImage->raycastTarget = false;
  ui->selectedPotionIconImage = iconImage;
  RectTransform* name = UiKit::Place(world, "Name", t, {0, 1}, {left + 116, -42}, {510, 36});
  ui->selectedPotionNameText = UiKit::Label(*name, "", 26, TextAnchor::MiddleLeft, UiKit::TextColor());
  RectTransform* description = UiKit::Place(world, "Description", t, {0, 1}, {left + 116, -82}, {510, 64});
  ui->selectedPotionDescriptionText = UiKit::Label(*description, "", 20, TextAnchor::UpperLeft, UiKit::TextColor());

  RectTransform* rowsArea = UiKit::Place(world, "Resources", t, {0, 1}, {left, -162}, {384, 176});
  UiKit::SkinImage(*rowsArea, "UI/PanelDark");
  RectTransform* rows = UiKit::Fill(world, "Rows", &rowsArea->transform());
  // Insets of 12 leave 384 - 24 = 360, the fixed width of a row. The layout places rows without
  // resizing them; three rows need 3 * 40 + 2 * 6 = 132 of the 152 in height.
  rows->Stretch({12, 12}, {12, 12});
  auto* layout = rows->gameObject().AddComponent<engine::VerticalLayoutGroup>();
  layout->spacing = 6;
  layout->childControlWidth = layout->childControlHeight = false;
  layout->childForceExpandWidth = layout->childForceExpandHeight = false;
  ui->requiredResourceContainer = &rows->gameObject();
  ui->requiredResourcePrefab = RowTemplatePath;

  RectTransform* coin = UiKit::Place(world, "Coin", t, {0, 1}, {left + 404, -174}, {36, 36});
  UiKit::SkinImage(*coin, "UI/CoinSmall")->raycastTarget = false;
  RectTransform* gold = UiKit::Place(world, "Gold", t, {0, 1}, {left + 448, -172}, {180, 40});
  ui->goldCostText = UiKit::Label(*gold, "Cost: -", 28, TextAnchor::MiddleLeft, UiKit::GoldColor());
  ui->craftButton = UiKit::MakeButton(world, "BrewButton", t, {1, 0}, {0, 10}, {200, 64}, "Brew", "Primary");
  TutorialTargetableElement::Tag(ui->craftButton->gameObject(), CraftButtonId);

  RectTransform* close = UiKit::Place(world, "Close", frame, {1, 1}, {-8, -8}, {48, 48});
  UiKit::SkinImage(*close, "UI/ButtonClose");
  ui->closeButton = close->gameObject().AddComponent<engine::Button>();
  TutorialTargetableElement::Tag(close->gameObject(), CloseButtonId);
  ui->potionRecipes = PotionCraftingUIController::LoadRecipes();
  // The panel is hidden before the root goes active, so the window starts closed while the
  // controller on the root is live; Open relies on that split.
  window->gameObject().SetActive(false);
  root.SetActive(true);
  Buildings::RegisterWindow(AlchemistBuildingName, &PotionCraftingWindow::Open);
  return ui;
}

// Returns false when no controller exists or it is not active, so the caller knows that nothing
// was opened.
bool PotionCraftingWindow::Open() {
  PotionCraftingUIController* window = PotionCraftingUIController::Instance();
  if (!window || !window->isActiveAndEnabled()) return false;
  window->OpenPanel();
  return true;
}

}  // namespace game
