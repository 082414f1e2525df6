/*
 * Builds the key window's widgets in code and hands them to a KeyCraftingUIController, which
 * drives them from then on. Build registers the templates the controller spawns from, lays out the
 * frame, fills the controller's fields and then activates the root. It also places the hub button,
 * on a canvas of its own, whose click calls OpenPanel.
 */
#include "game/items/UI/KeyCraftingWindow.hpp"

#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSkin.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"
#include "game/art/UiKit.hpp"
#include "game/items/Data/ItemDatabase.hpp"
#include "game/items/UI/CraftingWindow.hpp"
#include "game/items/UI/KeyCraftingUIController.hpp"

namespace game {

using engine::Color;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vector2;

namespace {


// The label starts empty because one template serves the different tiers. At 420 wide the button
// fits the tier column, whose 460 less 14 on both sides leaves 432.
engine::GameObject* BuildTierButton(engine::World& world) {
  RectTransform* rect = RectTransform::Create(world, "KeyTier");
  rect->sizeDelta = {420, 56};
  engine::GameObject& go = rect->gameObject();
  UiKit::SkinImage(*rect, "UI/Button");
  go.AddComponent<engine::Button>();
  RectTransform* label = UiKit::Fill(world, "Label", &rect->transform());
  label->SetOffsetMin({0, 3});
  UiKit::Label(*label, "", 22);
  return &go;
}

// Returns the inner list, not the dark panel around it, so rows spawned into the result are inset
// by 14 and stacked 8 apart.
engine::GameObject* Column(engine::World& world, engine::Transform* parent, const char* name, Vector2 offset, Vector2 size) {
  RectTransform* area = UiKit::Place(world, name, parent, {0, 1}, offset, size);
  UiKit::SkinImage(*area, "UI/PanelDark");
  RectTransform* list = UiKit::Fill(world, "List", &area->transform());
  list->Stretch({14, 14}, {14, 14});
  auto* layout = list->gameObject().AddComponent<engine::VerticalLayoutGroup>();
  layout->spacing = 8;
  // With control and expansion off the group places its children but leaves their size alone, so a
  // tier button keeps the 420 by 56 of its template.
  layout->childControlWidth = layout->childControlHeight = false;
  layout->childForceExpandWidth = layout->childForceExpandHeight = false;
  return &list->gameObject();
}

}  // namespace

// Can run again for a second Build, as Has keeps the tier path from being registered twice.
// CraftingWindow's templates are needed too: the resource rows come from its RowTemplatePath.
void KeyCraftingWindow::RegisterTemplates() {
  CraftingWindow::RegisterTemplates();
  if (!engine::Templates::Has(TierButtonTemplatePath))
    engine::Templates::Register(TierButtonTemplatePath, [](engine::World& world) { return BuildTierButton(world); });
}

KeyCraftingUIController* KeyCraftingWindow::Build(engine::World& world) {
  RegisterTemplates();
  engine::Canvas* canvas = UiKit::MakeCanvas(world, "KeyCraftingCanvas", SortingOrder);
  engine::GameObject& root = canvas->gameObject();
  // Inactive until the fields below are set, so that what the controller does on activation finds
  // its panel, buttons and tiers in place. A new field belongs before SetActive(true).
  root.SetActive(false);
  auto* ui = root.AddComponent<KeyCraftingUIController>();
  RectTransform* window = UiKit::Fill(world, "KeyCraftingPanel", &canvas->transform());
  engine::Transform* frame = UiKit::MakeWindowFrame(world, *window, {0, -10}, {1000, 540}, 320, "Rift Keys");

  ui->tierButtonsContainer = Column(world, frame, "Tiers", {36, -50}, {460, 400});
  RectTransform* range = UiKit::Place(world, "LevelRange", frame, {0, 1}, {524, -56}, {420, 40});
  ui->keyLevelRangeText = UiKit::Label(*range, "", 26, TextAnchor::MiddleLeft, UiKit::GoldColor());
  ui->keyRequiredResourcesContainer = Column(world, frame, "Resources", {524, -104}, {440, 210});
  RectTransform* coin = UiKit::Place(world, "Coin", frame, {0, 1}, {530, -336}, {36, 36});
  UiKit::SkinImage(*coin, "UI/CoinSmall")->raycastTarget = false;
  RectTransform* gold = UiKit::Place(world, "Gold", frame, {0, 1}, {576, -334}, {200, 40});
  ui->keyCraftGoldCostText = UiKit::Label(*gold, "", 28, TextAnchor::MiddleLeft, UiKit::GoldColor());
  ui->craftKeyButton = UiKit::MakeButton(world, "CraftKeyButton", frame, {0, 1}, {704, -390}, {240, 64}, "Craft Key", "Primary");
  RectTransform* close = UiKit::Place(world, "Close", frame, {1, 1}, {-8, -8}, {48, 48});
  UiKit::SkinImage(*close, "UI/ButtonClose");
  ui->closeKeyCraftingButton = close->gameObject().AddComponent<engine::Button>();

  ui->keyCraftingPanel = &window->gameObject();
  ui->tierButtonPrefab = TierButtonTemplatePath;
  ui->requiredResourcePrefab = CraftingWindow::RowTemplatePath;
  ui->normalButtonSprite = engine::UiSkin::Get("UI/Button");
  ui->selectedButtonSprite = engine::UiSkin::Get("UI/ButtonSelected");
  ui->availableKeyTiers = KeyCraftingUIController::LoadTiers();
  ui->itemDatabase = ItemDatabase::Default();
  root.SetActive(true);

  // The hub's control: a button under the inventory button.
  engine::Canvas* controls = UiKit::MakeCanvas(world, "KeyButtonCanvas", 115);
  // This canvas sorts at 115, under the window's 143, so an open window is drawn over the button.
  engine::Button* open =
      UiKit::MakeButton(world, "RiftKeysButton", &controls->transform(), {1, 1}, {-16, -182}, {168, 56}, "Keys");
  // The button sits outside the controller's canvas and could outlast it, so the listener holds a
  // Ref and checks it on the click.
  engine::Ref<KeyCraftingUIController> ref(ui);
  open->onClick.AddListener([ref] {
    if (KeyCraftingUIController* k = ref.Get()) k->OpenPanel();
  });
  return ui;
}

}  // namespace game
