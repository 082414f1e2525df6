/*
 * Builds the shop's objects in code: the slot template, the window's canvas, the new-item popup
 * and the shop manager behind them. Each hierarchy is put together under an inactive root that is
 * switched on only when its component's references are filled in, because the components use them
 * as soon as they wake. The slot template is merely registered here, and the window instantiates
 * it by path for each offer. The Shop building is given Open, which forwards to the live window.
 */
#include "game/items/UI/ShopWindow.hpp"

#include <string>

#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/art/UiKit.hpp"
#include "game/items/Data/ItemDatabase.hpp"
#include "game/items/Shop/ShopManager.hpp"
#include "game/items/UI/NewItemPopupController.hpp"
#include "game/items/UI/ShopUIManager.hpp"
#include "game/world/Buildings.hpp"

namespace game {

using engine::Color;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vector2;

namespace {


// The anchor is a fraction of the parent counted from its bottom left corner, so {0.5f, 1} is the
// middle of the top edge and a negative y offset moves down from there. The label starts empty,
// and the component that receives the pointer fills it later.
engine::Text* TextAt(engine::World& world, const std::string& name, engine::Transform* parent, Vector2 anchor,
                     Vector2 offset, Vector2 size, float fontSize, TextAnchor alignment, Color color) {
  RectTransform* rect = UiKit::Place(world, name, parent, anchor, offset, size);
  return UiKit::Label(*rect, "", fontSize, alignment, color);
}

engine::GameObject* BuildSlot(engine::World& world) {
  RectTransform* rect = RectTransform::Create(world, "ShopSlot");
  rect->sizeDelta = {300, 400};
  engine::GameObject& go = rect->gameObject();
  go.SetActive(false);
  // This is the root's own image, which DisplayItem tints by rarity. The Inner panel covers all
  // but a rim 8 wide, 284 by 384 within the 300 by 400 slot, so the colour shows as a border.
  engine::Image* frame = UiKit::SkinImage(*rect, "UI/Frame");
  frame->pixelsPerUnitMultiplier = 1.0f / 2;
  // The frame's tint carries the rarity, so the button must not recolour it on hover, press or
  // disable.
  go.AddComponent<engine::Button>()->transition = engine::Selectable::Transition::None;
  RectTransform* inner = UiKit::Fill(world, "Inner", &rect->transform());
  inner->Stretch({8, 8}, {8, 8});
  // Decorative images are taken out of raycasting so that clicks on them reach the button on the
  // root.
  UiKit::SkinImage(*inner, "UI/PanelDark")->raycastTarget = false;
  engine::Transform* t = &rect->transform();
  // Has to sit on the root beside the Button: UpdateShopDisplay looks for it on the instantiated
  // object itself, and its Awake looks for the Button there.
  auto* slot = go.AddComponent<ShopSlotUI>();
  slot->frameImage = frame;
  slot->nameText = TextAt(world, "Name", t, {0.5f, 1}, {0, -24}, {270, 60}, 24, TextAnchor::MiddleCenter, UiKit::GoldColor());
  slot->nameText->fontStyle = engine::FontStyle::Bold;
  slot->subtitleText = TextAt(world, "Subtitle", t, {0.5f, 1}, {0, -82}, {260, 28}, 20, TextAnchor::MiddleCenter,
                              UiKit::TextColor());
  RectTransform* icon = UiKit::Place(world, "Icon", t, {0.5f, 0.5f}, {0, 16}, {64, 64});
  auto* iconImage = icon->gameObject().AddComponent<engine::Image>();
  iconImage->preserveAspect = true;
  iconImage->raycastTarget = false;
  slot->itemIcon = iconImage;
  slot->quantityText = TextAt(world, "Quantity", t, {0.5f, 0.5f}, {60, -40}, {90, 30}, 24, TextAnchor::MiddleRight, UiKit::GoldColor());
  RectTransform* coin = UiKit::Place(world, "Coin", t, {0.5f, 0}, {-44, 102}, {32, 32});
  UiKit::SkinImage(*coin, "UI/CoinSmall")->raycastTarget = false;
  slot->priceText = TextAt(world, "Price", t, {0.5f, 0}, {28, 100}, {110, 36}, 26, TextAnchor::MiddleLeft, UiKit::GoldColor());
  slot->buyButton = UiKit::MakeButton(world, "BuyButton", t, {0.5f, 0}, {0, 24}, {200, 60}, "Buy", "Primary");
  // Created last so that it is drawn over the rest of the slot and dims it.
  RectTransform* sold = UiKit::Fill(world, "SoldOut", t);
  UiKit::Tint(*sold, Color(0.02f, 0.01f, 0.04f, 0.55f))->raycastTarget = false;
  RectTransform* mark = UiKit::Place(world, "Checkmark", &sold->transform(), {0.5f, 0.5f}, {0, 16}, {96, 96});
  UiKit::SkinImage(*mark, "UI/Checkmark")->raycastTarget = false;
  RectTransform* soldLabel = UiKit::Place(world, "Label", &sold->transform(), {0.5f, 0.5f}, {0, -56}, {240, 36});
  UiKit::Label(*soldLabel, "Sold out", 26, TextAnchor::MiddleCenter, UiKit::TextColor());
  // The reference goes to the whole overlay and not just the mark, so one SetActive shows or hides
  // the dimming, the mark and the label together.
  slot->checkMark = &sold->gameObject();
  go.SetActive(true);
  return &go;
}

void BuildShopCanvas(engine::World& world) {
  engine::Canvas* canvas = UiKit::MakeCanvas(world, "ShopCanvas", ShopWindow::SortingOrder);
  engine::GameObject& root = canvas->gameObject();
  root.SetActive(false);
  // The component sits on the canvas root while shopPanel is a child. Closing the window hides
  // only the child, so the stock subscription lives on and Open still finds the component active.
  auto* ui = root.AddComponent<ShopUIManager>();
  RectTransform* window = UiKit::Fill(world, "ShopPanel", &canvas->transform());
  engine::Transform* frame = UiKit::MakeWindowFrame(world, *window, {0, -10}, {1080, 600}, 320, "Shop");

  RectTransform* items = UiKit::Place(world, "Items", frame, {0.5f, 1}, {0, -56}, {960, 400});
  auto* row = items->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
  row->spacing = 30;
  row->childAlignment = TextAnchor::MiddleCenter;
  // Slots keep their own 300 by 400 size. Three of them with two gaps of 30 take 3 * 300 + 2 * 30
  // = 960, exactly the width of the row; a fourth would stick out at both sides, since the row is
  // centred.
  row->childControlWidth = row->childControlHeight = false;
  row->childForceExpandWidth = row->childForceExpandHeight = false;

  RectTransform* coin = UiKit::Place(world, "GoldIcon", frame, {0, 0}, {48, 44}, {36, 36});
  UiKit::SkinImage(*coin, "UI/CoinSmall")->raycastTarget = false;
  ui->goldText = TextAt(world, "Gold", frame, {0, 0}, {92, 42}, {220, 40}, 28, TextAnchor::MiddleLeft, UiKit::GoldColor());
  ui->refreshTimerText =
      TextAt(world, "RefreshTimer", frame, {1, 0}, {-48, 42}, {420, 40}, 26, TextAnchor::MiddleRight, UiKit::TextColor());
  RectTransform* close = UiKit::Place(world, "Close", frame, {1, 1}, {-8, -8}, {48, 48});
  UiKit::SkinImage(*close, "UI/ButtonClose");
  ui->closeButton = close->gameObject().AddComponent<engine::Button>();
  ui->shopPanel = &window->gameObject();
  // UpdateShopDisplay draws nothing unless both the container and the template path are set.
  ui->itemsContainer = &items->gameObject();
  ui->shopSlotPrefab = ShopWindow::SlotTemplatePath;
  root.SetActive(true);
}

// Built like the shop canvas, with the controller on the root and the visible panel below it. Its
// sorting order of 160 against the shop's 145 puts it on top of an open shop window.
void BuildPopup(engine::World& world) {
  engine::Canvas* canvas = UiKit::MakeCanvas(world, "NewItemCanvas", ShopWindow::PopupSortingOrder);
  engine::GameObject& root = canvas->gameObject();
  root.SetActive(false);
  auto* popup = root.AddComponent<NewItemPopupController>();
  RectTransform* panel = UiKit::Fill(world, "NewItemPopup", &canvas->transform());
  // Unlike the sold-out overlay, this backdrop remains a raycast target, so it catches clicks
  // meant for what lies behind the popup.
  UiKit::Tint(*panel, Color(0.02f, 0.01f, 0.04f, 0.6f));
  RectTransform* box = UiKit::Place(world, "Box", &panel->transform(), {0.5f, 0.5f}, {}, {520, 470});
  UiKit::SkinImage(*box, "UI/Panel");
  engine::Transform* b = &box->transform();
  popup->titleText = TextAt(world, "Title", b, {0.5f, 1}, {0, -28}, {440, 44}, 34, TextAnchor::MiddleCenter, UiKit::GoldColor());
  popup->titleText->fontStyle = engine::FontStyle::Bold;
  RectTransform* iconBack = UiKit::Place(world, "IconBackground", b, {0.5f, 1}, {0, -88}, {120, 120});
  popup->itemIconBackground = iconBack->gameObject().AddComponent<engine::Image>();
  popup->itemIconBackground->raycastTarget = false;
  RectTransform* inner = UiKit::Fill(world, "Inner", &iconBack->transform());
  // Leaves a rim 5 wide around a dark 110 by 110 centre, where the colour of itemIconBackground
  // shows. The icon is added after this panel and so is drawn over it.
  inner->Stretch({5, 5}, {5, 5});
  UiKit::Tint(*inner, Color(0.08f, 0.06f, 0.12f, 1))->raycastTarget = false;
  RectTransform* icon = UiKit::Place(world, "Icon", &iconBack->transform(), {0.5f, 0.5f}, {}, {96, 96});
  popup->itemIconImage = icon->gameObject().AddComponent<engine::Image>();
  popup->itemIconImage->preserveAspect = true;
  popup->itemIconImage->raycastTarget = false;
  popup->itemNameText = TextAt(world, "Name", b, {0.5f, 1}, {0, -220}, {460, 40}, 28, TextAnchor::MiddleCenter, UiKit::GoldColor());
  popup->descriptionOrLevelText =
      TextAt(world, "Description", b, {0.5f, 1}, {0, -266}, {440, 110}, 22, TextAnchor::UpperCenter, UiKit::TextColor());
  popup->closeButton = UiKit::MakeButton(world, "CloseButton", b, {0.5f, 0}, {0, 24}, {200, 60}, "OK", "Primary");
  popup->popupPanel = &panel->gameObject();
  root.SetActive(true);
}

}  // namespace

void ShopWindow::RegisterTemplates() {
  // Checked first because Build runs this each time, and the path may be registered already.
  if (!engine::Templates::Has(SlotTemplatePath))
    engine::Templates::Register(SlotTemplatePath, [](engine::World& world) { return BuildSlot(world); });
}

ShopManager* ShopWindow::Build(engine::World& world) {
  const ItemDatabase* items = ItemDatabase::Default();
  // Loading the pool needs a database to refer to. Without a default one the shop is still built,
  // with an empty pool.
  return Build(world, items, items ? ShopItemData::LoadPool(PoolAsset, *items) : std::vector<std::shared_ptr<ShopItemData>>{});
}

ShopManager* ShopWindow::Build(engine::World& world, const ItemDatabase* items,
                               std::vector<std::shared_ptr<ShopItemData>> pool) {
  RegisterTemplates();
  engine::GameObject* go = world.CreateObject("ShopManager");
  // Switched off while the database and the pool are assigned, so the manager does not wake
  // without them.
  go->SetActive(false);
  auto* shop = go->AddComponent<ShopManager>();
  shop->itemDatabase = items;
  shop->availableItemsPool = std::move(pool);
  go->SetActive(true);
  BuildShopCanvas(world);
  BuildPopup(world);
  // Only the function is registered, not a window. Open looks the window up at each call, so the
  // building never holds a pointer to one that is gone.
  Buildings::RegisterWindow(ShopBuildingName, &ShopWindow::Open);
  return shop;
}

bool ShopWindow::Open() {
  ShopUIManager* window = ShopUIManager::Instance();
  // A missing or disabled window gives false, which tells the caller that nothing was opened.
  if (!window || !window->isActiveAndEnabled()) return false;
  window->OpenShop();
  return true;
}

}  // namespace game
