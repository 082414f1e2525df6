/*
 * Builds the item UI in code, widget by widget, and leaves it hidden and ready for use. Build
 * registers the slot and row templates, then runs the side builders, which create widgets through
 * UiKit and store handles to them in the InventoryManager or in panel components. Components that
 * receive such handles are added to inactive objects, wired, and then activated, so that their
 * start-up code finds the fields filled. A non-null inventoryPanel marks the work as done, which
 * makes repeated calls to Build cheap. The inventory button is separate: a scene asks for it on a
 * canvas of its own.
 */
#include "game/items/UI/InventoryWindow.hpp"

#include <memory>
#include <string>

#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/GridLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSkin.hpp"
#include "game/art/UiKit.hpp"
#include "game/characters/TalentSystem/UI/TalentIcons.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/items/UI/CharacterEquipmentPanelUI.hpp"
#include "game/items/UI/CharacterPreviewUpdater.hpp"
#include "game/items/UI/ConfirmDropPanelUI.hpp"
#include "game/items/UI/EquipmentSlotUI.hpp"
#include "game/items/UI/InventorySlotUI.hpp"
#include "game/items/UI/ItemInfoPanelUI.hpp"
#include "game/items/UI/ResourceUIManager.hpp"
#include "game/items/ResourceManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialTargetableElement.hpp"

namespace game {

using engine::Color;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vector2;

namespace {

// Both halves of the window are laid out by hand against this size. Measured from the left edge,
// the equipment panel covers 36 to 516 and the grid 536 to 1212, which leaves 36 free on the right
// as well. A new width needs new offsets in both side builders.
constexpr Vector2 kFrameSize{1248, 672};
// Side of a square slot, shared by the grid template, the grid's cells and the equipment slots.
// Offsets elsewhere are worked out from it by hand: equipment slots stand 98 apart, which leaves
// 14 between them.
constexpr float kSlot = 84;
const Color kDim{0.02f, 0.01f, 0.04f, 0.6f};


// The label starts with no text. The component or manager that receives the pointer has to write
// it before anything is visible.
engine::Text* TextAt(engine::World& world, const std::string& name, engine::Transform* parent, Vector2 anchor,
                     Vector2 offset, Vector2 size, float fontSize, TextAnchor alignment, Color color) {
  RectTransform* rect = UiKit::Place(world, name, parent, anchor, offset, size);
  return UiKit::Label(*rect, "", fontSize, alignment, color);
}

// Relies on the button's text child being named "Label". A null button, a missing child or a child
// without a Text gives null, so callers check the result or must accept an empty handle.
engine::Text* LabelOf(engine::Button* button) {
  engine::Transform* label = button ? button->transform().Find("Label") : nullptr;
  return label ? label->gameObject().GetComponent<engine::Text>() : nullptr;
}

// A framed window with its title plate; returns the frame.
engine::Transform* Frame(engine::World& world, engine::Transform* parent, const std::string& name, Vector2 size,
                         const std::string& title, engine::GameObject** rootOut) {
  // The root fills the parent and carries the shade, with the frame as its child, so switching the
  // root off hides both. Callers add content to the returned frame but show and hide the window
  // through rootOut.
  RectTransform* root = UiKit::Fill(world, name, parent);
  UiKit::Tint(*root, kDim);
  RectTransform* frame = UiKit::Place(world, "Frame", &root->transform(), {0.5f, 0.5f}, {0, -10}, size);
  UiKit::SkinImage(*frame, "UI/Panel");
  // The plate hangs on the frame's top edge and is raised by 26, so it overlaps the border and
  // sticks out above it.
  RectTransform* header = UiKit::Place(world, "Header", &frame->transform(), {0.5f, 1}, {0, 26}, {320, 60});
  UiKit::SkinImage(*header, "UI/PanelHeader");
  RectTransform* titleRect = UiKit::Fill(world, "Title", &header->transform());
  // Lifting the lower edge by 4 moves the middle of the title area up by 2 within the plate.
  titleRect->SetOffsetMin({0, 4});
  UiKit::Label(*titleRect, title, 28);
  *rootOut = &root->gameObject();
  return &frame->transform();
}

// Adds no click listener. Build attaches one for the inventory window, and ItemInfoPanelUI::Awake
// does so for the item panel.
engine::Button* CloseButton(engine::World& world, engine::Transform* frame) {
  RectTransform* close = UiKit::Place(world, "Close", frame, {1, 1}, {-8, -8}, {48, 48});
  UiKit::SkinImage(*close, "UI/ButtonClose");
  return close->gameObject().AddComponent<engine::Button>();
}

// Factory behind SlotTemplatePath. The slot it returns has no parent and shows empty texts;
// InventorySlotUI gets handles to the parts that change with the item.
engine::GameObject* BuildSlot(engine::World& world) {
  RectTransform* rect = RectTransform::Create(world, "InventorySlot");
  rect->sizeDelta = {kSlot, kSlot};
  engine::GameObject& go = rect->gameObject();
  // The slot stays inactive until the end, so that InventorySlotUI wakes with its handles set. If
  // it were active here, its start-up code would run as soon as the component is added, on empty
  // fields.
  go.SetActive(false);
  engine::Image* back = UiKit::SkinImage(*rect, "UI/Frame");
  back->pixelsPerUnitMultiplier = 1;
  auto* button = go.AddComponent<engine::Button>();
  button->colors.highlightedColor = Color(1.1f, 1.1f, 1.1f, 1);
  RectTransform* icon = UiKit::Place(world, "Icon", &rect->transform(), {0.5f, 0.5f}, {0, 2}, {64, 64});
  auto* iconImage = icon->gameObject().AddComponent<engine::Image>();
  iconImage->preserveAspect = true;
  // Takes the icon out of hit testing, so the pointer lands on the slot's background, where the
  // button sits.
  iconImage->raycastTarget = false;
  RectTransform* level = UiKit::Place(world, "Level", &rect->transform(), {0, 0}, {6, 2}, {72, 22});
  engine::Text* levelText = UiKit::Label(*level, "", 16, TextAnchor::LowerLeft, UiKit::TextColor());
  // Lets a long level text run past its 72-wide box instead of wrapping onto a second line that
  // the 22-high box cannot hold.
  levelText->horizontalOverflow = engine::Text::HorizontalOverflow::Overflow;
  RectTransform* quantity = UiKit::Place(world, "Quantity", &rect->transform(), {1, 1}, {-6, -4}, {60, 22});
  engine::Text* quantityText = UiKit::Label(*quantity, "", 18, TextAnchor::UpperRight, UiKit::GoldColor());
  quantityText->fontStyle = engine::FontStyle::Bold;
  RectTransform* highlight = UiKit::SelectionRing(world, &rect->transform(), 4, 0.5f);
  // The ring starts hidden, and the slot gets it as a whole object, so that it can be switched on
  // and off without touching the frame.
  highlight->gameObject().SetActive(false);
  auto* linker = go.AddComponent<InventorySlotTutorialLinker>();
  auto* slot = go.AddComponent<InventorySlotUI>();
  slot->itemIconImage = iconImage;
  slot->levelText = levelText;
  slot->quantityText = quantityText;
  slot->slotBackground = back;
  slot->highlightOverlay = &highlight->gameObject();
  slot->tutorialLinker = linker;
  slot->slotButton = button;
  go.SetActive(true);
  return &go;
}

// Factory behind ResourceRowTemplatePath. Unlike the slot, the row has no component holding
// handles to its parts, so code that fills it has to find them in the hierarchy. Treat the child
// names and their order as part of the template's contract.
engine::GameObject* BuildResourceRow(engine::World& world) {
  RectTransform* rect = RectTransform::Create(world, "ResourceRow");
  // Icon and name hang on the left edge, amount and info button on the right. The row can
  // therefore be widened to the 300-wide cells of the resource grid without its parts leaving
  // their edges.
  rect->sizeDelta = {260, 44};
  engine::GameObject& go = rect->gameObject();
  UiKit::Tint(*rect, Color(1, 1, 1, 0.9f))->raycastTarget = false;
  // The dark inner plate is inset by 2 on each side of the light one, and the strip left uncovered
  // forms the row's border.
  RectTransform* inner = UiKit::Fill(world, "Inner", &rect->transform());
  inner->Stretch({2, 2}, {2, 2});
  UiKit::Tint(*inner, Color(0.08f, 0.06f, 0.12f, 0.92f))->raycastTarget = false;
  RectTransform* icon = UiKit::Place(world, "Icon", &rect->transform(), {0, 0.5f}, {6, 0}, {36, 36});
  auto* iconImage = icon->gameObject().AddComponent<engine::Image>();
  iconImage->preserveAspect = true;
  iconImage->raycastTarget = false;
  RectTransform* name = UiKit::Place(world, "Name", &rect->transform(), {0, 0.5f}, {48, 0}, {150, 40});
  UiKit::Label(*name, "", 18, TextAnchor::MiddleLeft, UiKit::TextColor());
  RectTransform* amount = UiKit::Place(world, "Amount", &rect->transform(), {1, 0.5f}, {-44, 0}, {60, 40});
  UiKit::Label(*amount, "0", 20, TextAnchor::MiddleRight, UiKit::GoldColor());
  RectTransform* info = UiKit::Place(world, "InfoButton", &rect->transform(), {1, 0.5f}, {-6, 0}, {32, 32});
  UiKit::SkinImage(*info, "UI/Button");
  info->gameObject().AddComponent<engine::Button>();
  RectTransform* mark = UiKit::Fill(world, "Label", &info->transform());
  UiKit::Label(*mark, "?", 20);
  return &go;
}

// One equipment slot with its ghost picture.
EquipmentSlotUI* EquipmentSlot(engine::World& world, engine::Transform* parent, EquipmentSlotType type,
                               const char* ghost, Vector2 offset) {
  // The ghost string is used twice: as part of the object's name and, further down, as the file
  // name of the empty-slot icon. It must therefore match a picture under Icons/Slots.
  RectTransform* rect = UiKit::Place(world, std::string("Slot_") + ghost, parent, {0, 1}, offset, {kSlot, kSlot});
  engine::GameObject& go = rect->gameObject();
  // Inactive until slotType and the handles are set, as in BuildSlot; the slot must not wake
  // without knowing its type.
  go.SetActive(false);
  engine::Image* back = UiKit::SkinImage(*rect, "UI/Frame");
  back->pixelsPerUnitMultiplier = 1;
  auto* button = go.AddComponent<engine::Button>();
  RectTransform* icon = UiKit::Place(world, "Icon", &rect->transform(), {0.5f, 0.5f}, {}, {40, 40});
  auto* iconImage = icon->gameObject().AddComponent<engine::Image>();
  iconImage->preserveAspect = true;
  iconImage->raycastTarget = false;
  auto* slot = go.AddComponent<EquipmentSlotUI>();
  slot->slotType = type;
  slot->itemIconImage = iconImage;
  slot->slotBackground = back;
  slot->slotButton = button;
  slot->defaultIconSprite = TalentIcons::Load(std::string("Icons/Slots/") + ghost);
  // The ghost stays readable on the dark slot.
  slot->emptySlotColor = Color(0.55f, 0.55f, 0.62f, 1);
  go.SetActive(true);
  return slot;
}

// Fills the left half with the slots, the hero's picture and six stat lines, and creates the
// preview camera outside the canvas. Both components sit on the area object, which stays inactive
// until they are wired.
void BuildEquipmentSide(engine::World& world, engine::Transform* frame, InventoryManager& inventory) {
  RectTransform* area = UiKit::Place(world, "EquipmentPanel", frame, {0, 1}, {36, -38}, {480, 598});
  UiKit::SkinImage(*area, "UI/PanelDark");
  engine::Transform* a = &area->transform();
  area->gameObject().SetActive(false);

  // The hero's picture between the two columns of slots.
  RectTransform* pictureRect = UiKit::Place(world, "Preview", a, {0, 1}, {120, -24}, {240, 282});
  UiKit::Tint(*pictureRect, Color(0.05f, 0.04f, 0.08f, 1))->raycastTarget = false;
  // The picture is square like the 96 by 96 texture shown in it, so the hero is enlarged 2.5 times
  // without distortion.
  RectTransform* pictureInner = UiKit::Place(world, "Picture", &pictureRect->transform(), {0.5f, 0.5f}, {}, {240, 240});
  auto* picture = pictureInner->gameObject().AddComponent<engine::RawImage>();
  picture->raycastTarget = false;
  // The picture starts disabled, so no blank square shows before the preview is running. It has to
  // be enabled for the hero to appear.
  picture->SetEnabled(false);

  RectTransform* slots = UiKit::Fill(world, "Slots", a);
  // Two columns of three with a pitch of 98 downwards. The left column covers x 24 to 108 and the
  // right one 372 to 456, so the picture at 120 to 360 keeps 12 free on both sides.
  EquipmentSlot(world, &slots->transform(), EquipmentSlotType::Head, "Head", {24, -24});
  EquipmentSlot(world, &slots->transform(), EquipmentSlotType::Chest, "Chest", {24, -122});
  EquipmentSlot(world, &slots->transform(), EquipmentSlotType::Cape, "Cape", {24, -220});
  EquipmentSlot(world, &slots->transform(), EquipmentSlotType::Weapon, "Weapon", {372, -24});
  EquipmentSlot(world, &slots->transform(), EquipmentSlotType::Shield, "Shield", {372, -122});
  EquipmentSlot(world, &slots->transform(), EquipmentSlotType::Back, "Back", {372, -220});

  auto* panel = area->gameObject().AddComponent<CharacterEquipmentPanelUI>();
  // The panel receives the parent of the slots instead of the slots themselves, so an equipment
  // slot added later belongs under this object.
  panel->slotParents.emplace_back(&slots->gameObject());
  // This array and the names below run in parallel: entry i of one belongs to entry i of the
  // other. A new stat line needs an entry in both and a higher loop bound.
  engine::Ref<engine::Text>* lines[] = {&panel->healthText,     &panel->weaponDamageText, &panel->blockChanceText,
                                        &panel->critChanceText, &panel->critDamageText,   &panel->attackSpeedText};
  const char* names[] = {"Health", "Damage", "Block", "CritChance", "CritDamage", "AttackSpeed"};
  // For i = 2 the object is called "BlockText", sits at y -330 - 80 = -410 and is stored in
  // blockChanceText. The sixth line starts at -530 and ends at -566, inside the panel's height of
  // 598.
  for (int i = 0; i < 6; ++i) {
    engine::Text* t = TextAt(world, std::string(names[i]) + "Text", a, {0, 1}, {32, -330.0f - 40.0f * i}, {420, 36}, 22,
                             TextAnchor::MiddleLeft, UiKit::TextColor());
    *lines[i] = t;
  }

  // The camera that draws the hero into the picture; kept for the run beside the canvas.
  engine::GameObject* cameraObject = world.CreateObject("InventoryPreviewCamera");
  // The preview component lives on the persistent canvas and points to this camera. A scene load
  // would otherwise destroy the camera and leave the preview without one.
  world.DontDestroyOnLoad(cameraObject);
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->targetTexture = std::make_shared<engine::RenderTexture>(96, 96, "InventoryPreview");
  camera->backgroundColor = Color(0.05f, 0.04f, 0.08f, 1);
  // Camera and picture share one texture, so whatever the camera draws appears in the window
  // without a copy. Replacing the texture on one side alone would break the link.
  picture->texture = camera->targetTexture;
  // An inactive camera draws nothing, so the preview costs no rendering until the camera is
  // switched on.
  cameraObject->SetActive(false);

  auto* preview = area->gameObject().AddComponent<CharacterPreviewUpdater>();
  preview->previewCamera = camera;
  preview->targetRawImage = picture;
  preview->cameraOffset = {0, 0.7f, -10};
  inventory.characterPreviewUpdaterInstance = preview;
  inventory.equipmentPanelUI = panel;
  // Switching on and straight off again lets both components wake now, with their fields filled.
  // It works because the window above is still active at this point; Build hides the window only
  // after the sides are done.
  area->gameObject().SetActive(true);
  area->gameObject().SetActive(false);  // shown with the window
}

void BuildGridSide(engine::World& world, engine::Transform* frame, InventoryManager& inventory) {
  // Left edge of the right half, 20 past the equipment panel, which ends at 516. The tabs, the
  // grid and the wallet row are placed relative to it.
  const float left = 536;
  // The order here must match the highlights array and the numeric values of InventoryTabType,
  // because the tab's type is cast from the loop index. With k = 2 the "Potions" tab takes
  // highlightPotionsTab and the enum value 2.
  const char* tabNames[] = {"All", "Equipment", "Potions", "Keys"};
  engine::Ref<engine::GameObject>* highlights[] = {&inventory.highlightAllTab, &inventory.highlightEquipmentTab,
                                                   &inventory.highlightPotionsTab, &inventory.highlightKeysTab};
  // The listeners hold a Ref and not a bare pointer. They live as long as the canvas, and a click
  // after the manager is gone then finds null and does nothing.
  engine::Ref<InventoryManager> ref(&inventory);
  for (int k = 0; k < 4; ++k) {
    RectTransform* tab = UiKit::Place(world, std::string(tabNames[k]) + "Tab", frame, {0, 1},
                                      {left + 168.0f * k, -38}, {160, 52});
    UiKit::SkinImage(*tab, "UI/TabOff");
    auto* button = tab->gameObject().AddComponent<engine::Button>();
    // The selected look is a separate child laid over the "off" picture. It is created before the
    // label, so the tab's text is drawn on top of it.
    RectTransform* on = UiKit::Fill(world, "Highlight", &tab->transform());
    UiKit::SkinImage(*on, "UI/TabOn")->raycastTarget = false;
    on->gameObject().SetActive(false);
    RectTransform* label = UiKit::Fill(world, "Label", &tab->transform());
    label->SetOffsetMin({0, 3});
    UiKit::Label(*label, tabNames[k], 24);
    *highlights[k] = &on->gameObject();
    const auto type = static_cast<InventoryTabType>(k);
    button->onClick.AddListener([ref, type] {
      if (InventoryManager* m = ref.Get()) m->SetCurrentTab(type);
    });
  }

  RectTransform* gridArea = UiKit::Place(world, "GridArea", frame, {0, 1}, {left, -96}, {676, 476});
  UiKit::SkinImage(*gridArea, "UI/PanelDark");
  RectTransform* grid = UiKit::Fill(world, "ItemGrid", &gridArea->transform());
  grid->Stretch({16, 16}, {16, 16});
  auto* layout = grid->gameObject().AddComponent<engine::GridLayoutGroup>();
  layout->cellSize = {kSlot, kSlot};
  layout->spacing = {8, 8};
  layout->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  // The inner width is 676 - 32 = 644. Seven columns need 7 * 84 + 6 * 8 = 636 and fit; an eighth
  // would need 728.
  layout->constraintCount = 7;
  inventory.itemSlotContainer = &grid->gameObject();
  // A template path, not an object. It resolves only once RegisterTemplates has run, which Build
  // does first.
  inventory.itemSlotPrefab = InventoryWindow::SlotTemplatePath;

  // The wallet and the resources toggle under the grid.
  RectTransform* coin = UiKit::Place(world, "GoldIcon", frame, {0, 1}, {left + 4, -586}, {36, 36});
  UiKit::SkinImage(*coin, "UI/CoinSmall")->raycastTarget = false;
  inventory.textGold = TextAt(world, "Gold", frame, {0, 1}, {left + 48, -584}, {170, 40}, 26, TextAnchor::MiddleLeft, UiKit::GoldColor());
  RectTransform* ticket = UiKit::Place(world, "TicketIcon", frame, {0, 1}, {left + 226, -584}, {40, 40});
  auto* ticketImage = ticket->gameObject().AddComponent<engine::Image>();
  ticketImage->sprite = TalentIcons::Load("Icons/Rewards/ArenaTickets");
  ticketImage->preserveAspect = true;
  ticketImage->raycastTarget = false;
  inventory.textArenaTickets =
      TextAt(world, "ArenaTickets", frame, {0, 1}, {left + 272, -584}, {120, 40}, 26, TextAnchor::MiddleLeft, UiKit::GoldColor());
  engine::Button* resources =
      UiKit::MakeButton(world, "ResourcesButton", frame, {0, 1}, {left + 436, -580}, {240, 52}, "Resources");
  // The size is changed only if the button really has a label, since LabelOf may return null.
  if (engine::Text* label = LabelOf(resources)) label->fontSize = 24;
  // The panel is looked up at the moment of the click because it does not exist yet here: Build
  // creates the resource panel after the grid side.
  resources->onClick.AddListener([] {
    if (ResourceUIManager* panel = ResourceUIManager::Instance()) panel->ToggleResourcesPanel();
  });
}

// Builds the item panel and the drop confirmation in the same shape: an active holder that carries
// the component, and a child that is shown and hidden. The component thus stays enabled and keeps
// its subscriptions while nothing is on screen.
void BuildItemPanel(engine::World& world, engine::Transform* canvas, InventoryManager& inventory) {
  RectTransform* holder = UiKit::Fill(world, "ItemInfoPanel", canvas);
  engine::GameObject& go = holder->gameObject();
  go.SetActive(false);
  // This child, not the holder, becomes panelContentRoot. ItemInfoPanelUI refuses to switch off
  // its own object, so without a separate child the panel could not be hidden.
  RectTransform* content = UiKit::Fill(world, "Content", &holder->transform());
  UiKit::Tint(*content, Color(0.02f, 0.01f, 0.04f, 0.45f));
  RectTransform* box = UiKit::Place(world, "Box", &content->transform(), {0.5f, 0.5f}, {0, -6}, {560, 600});
  UiKit::SkinImage(*box, "UI/Panel");
  engine::Transform* b = &box->transform();

  RectTransform* iconBack = UiKit::Place(world, "IconBackground", b, {0, 1}, {32, -32}, {112, 112});
  auto* background = iconBack->gameObject().AddComponent<engine::Image>();
  background->raycastTarget = false;
  // The inner plate leaves a 4-wide rim of the background uncovered. ItemInfoPanelUI::Populate
  // colours that background by rarity, so the rim becomes the item's rarity border.
  RectTransform* iconInner = UiKit::Fill(world, "Inner", &iconBack->transform());
  iconInner->Stretch({4, 4}, {4, 4});
  UiKit::Tint(*iconInner, Color(0.08f, 0.06f, 0.12f, 1))->raycastTarget = false;
  RectTransform* icon = UiKit::Place(world, "Icon", &iconBack->transform(), {0.5f, 0.5f}, {}, {96, 96});
  auto* iconImage = icon->gameObject().AddComponent<engine::Image>();
  iconImage->preserveAspect = true;
  iconImage->raycastTarget = false;

  auto* panel = go.AddComponent<ItemInfoPanelUI>();
  panel->panelContentRoot = &content->gameObject();
  panel->itemIconImage = iconImage;
  panel->itemIconBackground = background;
  panel->itemNameText = TextAt(world, "Name", b, {0, 1}, {160, -32}, {340, 60}, 26, TextAnchor::MiddleLeft, UiKit::GoldColor());
  panel->itemNameText->fontStyle = engine::FontStyle::Bold;
  panel->itemDescriptionText =
      TextAt(world, "Description", b, {0, 1}, {160, -92}, {370, 150}, 20, TextAnchor::UpperLeft, UiKit::TextColor());
  RectTransform* statsArea = UiKit::Place(world, "StatsArea", b, {0, 1}, {32, -250}, {496, 230});
  UiKit::SkinImage(*statsArea, "UI/PanelDark");
  RectTransform* stats = UiKit::Fill(world, "Stats", &statsArea->transform());
  stats->Stretch({18, 14}, {18, 14});
  panel->itemStatsText = UiKit::Label(*stats, "", 22, TextAnchor::UpperLeft, UiKit::TextColor());

  // The three buttons share one row of the 560-wide box: equip covers x 32 to 208, sell 220 to 396
  // and drop 408 to 528, with gaps of 12 and a margin of 32 at both ends.
  engine::Button* equip = UiKit::MakeButton(world, "EquipButton", b, {0, 0}, {32, 28}, {176, 64}, "Equip", "Primary");
  panel->equipButton = equip;
  panel->equipButtonText = LabelOf(equip);
  // One button serves three actions. ConfigureEquipButton swaps these faces along with the label.
  panel->equipSprite = engine::UiSkin::Get("UI/ButtonPrimary");
  panel->unequipSprite = engine::UiSkin::Get("UI/Button");
  panel->useSprite = engine::UiSkin::Get("UI/ButtonConfirm");

  engine::Button* sell = UiKit::MakeButton(world, "SellButton", b, {0, 0}, {220, 28}, {176, 64}, "", "Confirm");
  RectTransform* sellCoin = UiKit::Place(world, "Coin", &sell->transform(), {0, 0.5f}, {18, 2}, {32, 32});
  UiKit::SkinImage(*sellCoin, "UI/CoinSmall")->raycastTarget = false;
  // The left inset of 40 moves the price away from the coin. The label is created empty, and
  // Populate writes the sale value into it.
  if (engine::Text* label = LabelOf(sell)) {
    label->alignment = TextAnchor::MiddleCenter;
    label->rectTransform().SetOffsetMin({40, 3});
    panel->sellButtonText = label;
  }
  panel->sellButton = sell;
  engine::Button* drop = UiKit::MakeButton(world, "DropButton", b, {0, 0}, {408, 28}, {120, 64}, "Drop", "Danger");
  panel->dropButton = drop;
  panel->closeButton = CloseButton(world, b);
  inventory.itemInfoPanel = panel;
  // Activation runs ItemInfoPanelUI::Awake, which adds the click listeners and hides the content.
  // A handle assigned after this line would miss its listener.
  go.SetActive(true);

  // The confirmation for destroying an item, above the panel.
  RectTransform* dialogHolder = UiKit::Fill(world, "ConfirmDropPanel", canvas);
  // The dialog is a later sibling of the item panel on the same canvas, so it is drawn over it.
  engine::GameObject& dialogObject = dialogHolder->gameObject();
  dialogObject.SetActive(false);
  RectTransform* dim = UiKit::Fill(world, "Dialog", &dialogHolder->transform());
  UiKit::Tint(*dim, kDim);
  RectTransform* dialogBox = UiKit::Place(world, "Box", &dim->transform(), {0.5f, 0.5f}, {}, {560, 280});
  UiKit::SkinImage(*dialogBox, "UI/Panel");
  auto* dialog = dialogObject.AddComponent<ConfirmDropPanelUI>();
  dialog->panelRoot = &dim->gameObject();
  dialog->messageText = TextAt(world, "Message", &dialogBox->transform(), {0.5f, 1}, {0, -32}, {480, 130}, 24,
                               TextAnchor::MiddleCenter, UiKit::TextColor());
  dialog->cancelButton =
      UiKit::MakeButton(world, "Cancel", &dialogBox->transform(), {0.5f, 0}, {-120, 28}, {200, 60}, "Cancel");
  dialog->confirmButton =
      UiKit::MakeButton(world, "Confirm", &dialogBox->transform(), {0.5f, 0}, {120, 28}, {200, 60}, "Destroy", "Danger");
  dialogObject.SetActive(true);
}

// Builds the resource list and the description card on one holder that carries ResourceUIManager.
// List and card are separate children, so each can be shown without the other.
void BuildResourcePanel(engine::World& world, engine::Transform* canvas, InventoryManager& inventory) {
  RectTransform* holder = UiKit::Fill(world, "ResourcePanel", canvas);
  engine::GameObject& go = holder->gameObject();
  go.SetActive(false);
  RectTransform* panelRect = UiKit::Place(world, "ResourcesPanel", &holder->transform(), {0.5f, 0.5f}, {126, -12},
                                          {676, 476});
  UiKit::SkinImage(*panelRect, "UI/Panel");
  RectTransform* title = UiKit::Place(world, "Title", &panelRect->transform(), {0.5f, 1}, {0, -18}, {400, 36});
  UiKit::Label(*title, "Resources", 26, TextAnchor::MiddleCenter, UiKit::GoldColor());
  RectTransform* rows = UiKit::Fill(world, "Rows", &panelRect->transform());
  rows->Stretch({28, 24}, {28, 60});
  auto* grid = rows->gameObject().AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = {300, 44};
  grid->spacing = {16, 6};
  grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  // Two columns need 2 * 300 + 16 = 616 of the 620 left between the side insets of 28.
  grid->constraintCount = 2;
  RectTransform* close = UiKit::Place(world, "Close", &panelRect->transform(), {1, 1}, {-8, -8}, {44, 44});
  UiKit::SkinImage(*close, "UI/ButtonClose");
  auto* closeButton = close->gameObject().AddComponent<engine::Button>();
  // Looked up on click, since the manager component is added to the holder only further down.
  closeButton->onClick.AddListener([] {
    if (ResourceUIManager* panel = ResourceUIManager::Instance()) panel->ToggleResourcesPanel();
  });

  RectTransform* description = UiKit::Place(world, "ResourceDescription", &holder->transform(), {0.5f, 0.5f},
                                            {126, -12}, {460, 240});
  UiKit::SkinImage(*description, "UI/PanelParchment");
  engine::Text* descriptionTitle = TextAt(world, "Title", &description->transform(), {0.5f, 1}, {0, -24}, {400, 36},
                                          26, TextAnchor::MiddleCenter, UiKit::Palette("ink", Color(0.08f, 0.05f, 0.11f)));
  engine::Text* descriptionText = TextAt(world, "Text", &description->transform(), {0.5f, 1}, {0, -70}, {400, 120}, 20,
                                         TextAnchor::UpperLeft, UiKit::Palette("ink", Color(0.08f, 0.05f, 0.11f)));
  RectTransform* descriptionClose =
      UiKit::Place(world, "Close", &description->transform(), {1, 1}, {-8, -8}, {44, 44});
  UiKit::SkinImage(*descriptionClose, "UI/ButtonClose");
  // No listener is added here; the button is just handed to the manager below.
  auto* descriptionCloseButton = descriptionClose->gameObject().AddComponent<engine::Button>();

  auto* manager = go.AddComponent<ResourceUIManager>();
  manager->resourcesPanel = &panelRect->gameObject();
  manager->resourceDisplayContainer = &rows->gameObject();
  manager->resourceDisplayPrefab = InventoryWindow::ResourceRowTemplatePath;
  manager->resourceDescriptionPanel = &description->gameObject();
  manager->descriptionPanelTitleText = descriptionTitle;
  manager->descriptionPanelContentText = descriptionText;
  manager->closeDescriptionPanelButton = descriptionCloseButton;
  // The database is taken over only if a ResourceManager exists at this moment; otherwise the
  // field keeps its initial value.
  if (ResourceManager* resources = ResourceManager::Instance()) manager->resourceDatabase = resources->ResourceDB();
  inventory.resourceUIManager = manager;
  go.SetActive(true);
}

}  // namespace

// The Has checks make repeated calls harmless: a path that is already registered keeps its
// factory.
void InventoryWindow::RegisterTemplates() {
  if (!engine::Templates::Has(SlotTemplatePath))
    engine::Templates::Register(SlotTemplatePath, [](engine::World& world) { return BuildSlot(world); });
  if (!engine::Templates::Has(ResourceRowTemplatePath))
    engine::Templates::Register(ResourceRowTemplatePath, [](engine::World& world) { return BuildResourceRow(world); });
}

void InventoryWindow::Build(engine::World& world, InventoryManager& inventory) {
  // Runs ahead of the early return, so the templates are registered even when the window already
  // exists.
  RegisterTemplates();
  if (inventory.inventoryPanel) return;  // built once for the run
  engine::Canvas* canvas = UiKit::MakeCanvas(world, CanvasName, SortingOrder);
  world.DontDestroyOnLoad(&canvas->gameObject());
  engine::Transform* c = &canvas->transform();

  engine::GameObject* window = nullptr;
  engine::Transform* frame = Frame(world, c, "InventoryPanel", kFrameSize, "Inventory", &window);
  BuildEquipmentSide(world, frame, inventory);
  BuildGridSide(world, frame, inventory);
  inventory.buttonClose = CloseButton(world, frame);
  inventory.inventoryPanel = window;
  // The order on the canvas decides what covers what: the resource panel lies over the window, and
  // the item panel with its dialog over both.
  BuildResourcePanel(world, c, inventory);
  BuildItemPanel(world, c, inventory);

  // The window's own wiring as the inventory does it when created.
  engine::Ref<InventoryManager> ref(&inventory);
  inventory.buttonClose->onClick.AddListener([ref] {
    if (InventoryManager* m = ref.Get()) m->ToggleInventory();
  });
  // Both calls work on the close button and the tab highlights, so they must come after the
  // builders that store those handles.
  inventory.UpdateCloseButtonState();
  inventory.DisableAllHighlights();
  // The window is hidden directly, not through ToggleInventory, so the open flag has to be set
  // here to agree with it. If they differed, the first toggle would go the wrong way.
  window->SetActive(false);
  inventory.isInventoryOpen = false;
}

// Offsets are measured from the given anchor, so (1, 1) with negative x and y places the button
// inwards from the parent's top right corner.
engine::Button* InventoryWindow::MakeInventoryButton(engine::World& world, engine::Transform* parent, float x, float y,
                                                     float anchorX, float anchorY) {
  RectTransform* rect = UiKit::Place(world, "InventoryButton", parent, {anchorX, anchorY}, {x, y}, {88, 88});
  UiKit::SkinImage(*rect, "UI/SkillButton");
  auto* button = rect->gameObject().AddComponent<engine::Button>();
  TutorialTargetableElement::Tag(rect->gameObject(), "InventoryButton");
  // The button shows its states by changing sprites instead of tinting, which is why the pressed
  // and disabled pictures are set next.
  button->transition = engine::Selectable::Transition::SpriteSwap;
  button->spriteState.pressedSprite = engine::UiSkin::Get("UI/SkillButtonPressed");
  button->spriteState.disabledSprite = engine::UiSkin::Get("UI/ButtonDisabled");
  RectTransform* icon = UiKit::Place(world, "Icon", &rect->transform(), {0.5f, 0.5f}, {0, 2}, {60, 60});
  auto* image = icon->gameObject().AddComponent<engine::Image>();
  image->sprite = TalentIcons::Load("Icons/Rewards/Item");
  image->preserveAspect = true;
  image->raycastTarget = false;
  // No click listener is added here; the button is passed to the inventory. If no InventoryManager
  // exists yet, the button is returned unconnected and the caller has to hand it over later.
  if (InventoryManager* inventory = InventoryManager::Instance()) inventory->SetInventoryButton(button);
  return button;
}

// This canvas is not marked to survive scene loads, so it goes away with its scene and the next
// scene has to call this again. Its order of 115 is below the item canvas at 150, so an open
// inventory covers the button.
engine::Button* InventoryWindow::BuildSceneButton(engine::World& world, bool battle) {
  engine::Canvas* canvas = UiKit::MakeCanvas(world, "InventoryButtonCanvas", 115);
  // In battle below the place of the arena panel, which would otherwise cover it.
  return battle ? MakeInventoryButton(world, &canvas->transform(), 16, -292, 0, 1)
                : MakeInventoryButton(world, &canvas->transform(), -16, -84, 1, 1);
}

}  // namespace game
