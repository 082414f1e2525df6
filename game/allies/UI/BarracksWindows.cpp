/*
 * Builds the Barracks' selection and details windows in code and opens the selection when asked.
 * Build makes one canvas that carries both panel components, has BuildSelection and BuildDetails
 * create the widgets and store them in the panels' fields, links the two panels and registers Open
 * under the building's name. Click handlers are not attached here; for the selection window
 * AllySelectionPanel::Start does that. The canvas is off during assembly and comes on last, with
 * both window objects inside it still hidden.
 */
#include "game/allies/UI/BarracksWindows.hpp"

#include <string>

#include "engine/core/Format.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSkin.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"
#include "game/allies/AllyProgressionManager.hpp"
#include "game/allies/UI/AllyDetailsPanel.hpp"
#include "game/allies/UI/AllySelectionPanel.hpp"
#include "game/art/UiKit.hpp"
#include "game/quests/QuestTutorialSystem/TutorialTargetableElement.hpp"
#include "game/world/Buildings.hpp"

namespace game {

using engine::Color;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vector2;

namespace {

// Takes no raycasts, so a picture lying over a button does not swallow its press. The aspect is
// kept because callers pass square boxes whatever the sprite's shape.
engine::Image* Picture(engine::World& world, engine::Transform* parent, const std::string& name, Vector2 anchor,
                       Vector2 offset, Vector2 size) {
  RectTransform* rect = UiKit::Place(world, name, parent, anchor, offset, size);
  auto* image = rect->gameObject().AddComponent<engine::Image>();
  image->preserveAspect = true;
  image->raycastTarget = false;
  return image;
}

// The label starts empty and the caller fills it through the returned pointer. Like a picture, it
// lets presses through to the button beneath.
engine::Text* TextAt(engine::World& world, engine::Transform* parent, const std::string& name, Vector2 anchor,
                     Vector2 offset, Vector2 size, float fontSize, TextAnchor align = TextAnchor::MiddleLeft,
                     Color color = UiKit::TextColor()) {
  RectTransform* rect = UiKit::Place(world, name, parent, anchor, offset, size);
  engine::Text* text = UiKit::Label(*rect, "", fontSize, align, color);
  text->raycastTarget = false;
  return text;
}

// Sits 8 units in from the frame's top right corner and comes back without a listener.
engine::Button* CloseButton(engine::World& world, engine::Transform* frame) {
  RectTransform* close = UiKit::Place(world, "Close", frame, {1, 1}, {-8, -8}, {48, 48});
  UiKit::SkinImage(*close, "UI/ButtonClose");
  return close->gameObject().AddComponent<engine::Button>();
}

// An ability's icon button in the skill-button frame, with an optional lock mark over it.
engine::Button* AbilityButton(engine::World& world, engine::Transform* parent, const std::string& name, Vector2 offset,
                              engine::Ref<engine::Image>* icon, engine::Ref<engine::GameObject>* lock) {
  RectTransform* slot = UiKit::Place(world, name, parent, {0, 1}, offset, {84, 84});
  auto* frame = slot->gameObject().AddComponent<engine::Image>();
  frame->sprite = engine::UiSkin::Get("UI/SkillButton");
  frame->pixelsPerUnitMultiplier = 0.5f;
  auto* button = slot->gameObject().AddComponent<engine::Button>();
  *icon = Picture(world, &slot->transform(), "Icon", {0.5f, 0.5f}, {0, 0}, {60, 60});
  // The ultimate's button passes null and gets no lock; for the other two the overlay ends up in
  // ability1LockIcon and ability2LockIcon.
  if (lock) {
    RectTransform* veil = UiKit::LockOverlay(world, &slot->transform(), 0.55f, {0.5f, 0.5f}, {0, 0}, {36, 36});
    *lock = &veil->gameObject();
  }
  return button;
}

// Makes one blank row of the level list; its ability arrives later through
// AbilityListItemUI::Setup. The object is switched on only after the row's fields are filled.
engine::GameObject* BuildRow(engine::World& world) {
  RectTransform* rect = RectTransform::Create(world, "AbilityListItem");
  rect->sizeDelta = {420, 64};
  engine::GameObject& go = rect->gameObject();
  go.SetActive(false);
  UiKit::SkinImage(*rect, "UI/PanelDark");
  auto* row = go.AddComponent<AbilityListItemUI>();
  row->itemButton = go.AddComponent<engine::Button>();
  row->abilityIconImage = Picture(world, &rect->transform(), "AbilityIcon_Image", {0, 0.5f}, {8, 0}, {48, 48});
  RectTransform* up = UiKit::Place(world, "UpgradeIndicator", &rect->transform(), {0, 0.5f}, {40, -14}, {24, 24});
  row->upgradeIndicatorImage = UiKit::SkinImage(*up, "UI/ArrowUp");
  row->upgradeIndicatorImage->raycastTarget = false;
  RectTransform* group = UiKit::Place(world, "LevelRequirement_Group", &rect->transform(), {1, 0.5f}, {-10, 0}, {110, 44});
  row->levelRequirementGroup = &group->gameObject();
  UiKit::LockOverlay(world, &group->transform(), 0, {0, 0.5f}, {0, 0}, {28, 28});
  // The 28 wide lock and this 76 wide text take 104 of the group's 110 units.
  row->levelRequiredText =
      TextAt(world, &group->transform(), "LevelRequired_Text", {1, 0.5f}, {0, 0}, {76, 40}, 22, TextAnchor::MiddleRight);
  // Shares the right end of the row with the level group and overlaps it, so the two are meant to
  // be shown in turn, not together.
  RectTransform* check = UiKit::Place(world, "Checkmark_Image", &rect->transform(), {1, 0.5f}, {-14, 0}, {36, 36});
  row->checkmarkImage = UiKit::SkinImage(*check, "UI/Checkmark");
  row->checkmarkImage->raycastTarget = false;
  // Starts at 70, past the icon, which ends at 56, and the arrow, which ends at 64. It ends at
  // 300, just where the level group begins (420 - 10 - 110).
  row->abilityNameText = TextAt(world, &rect->transform(), "Name", {0, 0.5f}, {70, 0}, {230, 40}, 22);
  go.SetActive(true);
  return &go;
}

// Fills the five slot fields that AllySelectionPanel::Start later gathers into its list, so it has
// to run before the canvas is switched on.
void BuildSelection(engine::World& world, engine::Transform* canvas, AllySelectionPanel& ui) {
  RectTransform* window = UiKit::Fill(world, "AllySelectionPanel", canvas);
  engine::Transform* frame = UiKit::MakeWindowFrame(world, *window, {0, -10}, {940, 400}, 320, "Barracks");
  // The root is this child window and not the canvas object holding the component, so hiding it
  // leaves the panel enabled and subscribed.
  ui.selectionPanelRoot = &window->gameObject();
  const AllyDatabase* db = AllyDatabase::Default();
  int index = 0;
  for (const char* id : BarracksWindows::SlotOrder) {
    const std::string allyId = id;
    // Slots are 162 wide at a step of 174, which leaves gaps of 12; the fifth runs from 736 to 898
    // in a frame 940 wide.
    RectTransform* slot = UiKit::Place(world, "Slot_" + allyId, frame, {0, 0.5f}, {40.0f + index * 174.0f, -10}, {162, 260});
    UiKit::SkinImage(*slot, "UI/Frame");
    auto* button = slot->gameObject().AddComponent<engine::Button>();
    TutorialTargetableElement::Tag(slot->gameObject(), "AllySelection_" + allyId);
    engine::Image* icon = Picture(world, &slot->transform(), "Icon", {0.5f, 1}, {0, -18}, {112, 112});
    const AllyClassData* data = db ? db->GetAllyDataById(allyId) : nullptr;
    // An entry without an icon, or no entry at all, falls back to a path made from the id, such as
    // icons/Icons/Allies/tank. The name below falls back to the id with a capital, "Tank".
    const std::string picture = data && !data->icon.empty() ? data->icon : "icons/Icons/Allies/" + allyId;
    icon->sprite = engine::TextureCache::LoadSprite(picture);
    TextAt(world, &slot->transform(), "Name", {0.5f, 0}, {0, 74}, {150, 34}, 26, TextAnchor::MiddleCenter,
           UiKit::GoldColor())
        ->text = data ? data->displayName : engine::FirstCharUpper(allyId);
    engine::Text* level =
        TextAt(world, &slot->transform(), "Level", {0.5f, 0}, {0, 26}, {150, 34}, 20, TextAnchor::MiddleCenter);
    // Stands until AllySelectionPanel::UpdateAllyVisuals writes the actual level.
    level->text = AllySelectionPanel::NotOpenText;
    AllyUIElements elements{allyId, button, level};
    // The ids in SlotOrder must match these spellings. A slot with another id would be drawn but
    // land in no field, and so get neither a level nor a listener.
    if (allyId == "tank") ui.tankUI = elements;
    if (allyId == "healer") ui.healerUI = elements;
    if (allyId == "archer") ui.archerUI = elements;
    if (allyId == "rogue") ui.rogueUI = elements;
    if (allyId == "mage") ui.mageUI = elements;
    ++index;
  }
  ui.closeButton = CloseButton(world, frame);
  TutorialTargetableElement::Tag(ui.closeButton->gameObject(), "AllySelection_Close");
  window->gameObject().SetActive(false);
}

// Places the widgets at fixed offsets from the frame's edges and hands them to the panel through
// its fields. The texts and pictures that depend on the class are left blank.
void BuildDetails(engine::World& world, engine::Transform* canvas, AllyDetailsPanel& ui) {
  RectTransform* window = UiKit::Fill(world, "AllyDetailsPanel", canvas);
  engine::Transform* frame = UiKit::MakeWindowFrame(world, *window, {0, -10}, {1120, 590}, 320, "Barracks");
  ui.detailsPanelRoot = &window->gameObject();

  // Left: who the class is.
  RectTransform* portraitBack = UiKit::Place(world, "PortraitFrame", frame, {0, 1}, {36, -44}, {180, 180});
  UiKit::SkinImage(*portraitBack, "UI/PanelDark");
  ui.portraitImage = Picture(world, &portraitBack->transform(), "Portrait", {0.5f, 0.5f}, {0, 0}, {150, 150});
  // Overlaps the lower right corner of the portrait frame, which ends at 216 across and 224 down,
  // and sticks out by 10 and 6 units.
  ui.classIconImage = Picture(world, frame, "ClassIcon", {0, 1}, {186, -190}, {40, 40});
  ui.titleText = TextAt(world, frame, "Title", {0, 1}, {236, -44}, {300, 44}, 34, TextAnchor::MiddleLeft, UiKit::GoldColor());
  ui.levelTextDetails = TextAt(world, frame, "Level", {0, 1}, {236, -92}, {300, 34}, 24);
  ui.descriptionText = TextAt(world, frame, "Description", {0, 1}, {236, -132}, {330, 100}, 20, TextAnchor::UpperLeft);
  ui.damageText = TextAt(world, frame, "Damage", {0, 1}, {36, -246}, {420, 32}, 24);
  ui.healthText = TextAt(world, frame, "Health", {0, 1}, {36, -282}, {420, 32}, 24);
  ui.attackSpeedText = TextAt(world, frame, "Speed", {0, 1}, {36, -318}, {420, 32}, 24);

  // Abilities: the ultimate and the first two level abilities.
  RectTransform* ultimate = UiKit::Place(world, "UltimateSection", frame, {0, 1}, {36, -362}, {200, 130});
  // Caption and button are children of this object, so switching it off hides both together.
  ui.ultimateAbilitySection = &ultimate->gameObject();
  TextAt(world, &ultimate->transform(), "Caption", {0, 1}, {0, 0}, {200, 30}, 20, TextAnchor::MiddleLeft,
         UiKit::GoldColor())
      ->text = "Ultimate";
  ui.ultimateAbilityIconButton =
      AbilityButton(world, &ultimate->transform(), "UltimateButton", {0, -34}, &ui.ultimateAbilityIconImage, nullptr);
  TextAt(world, frame, "AbilitiesCaption", {0, 1}, {250, -362}, {220, 30}, 20, TextAnchor::MiddleLeft, UiKit::GoldColor())
      ->text = "Abilities";
  // The offset of -396 is the caption's -362 less 34, the same drop as inside the ultimate
  // section, so the three ability buttons stand in one line.
  ui.ability1Button = AbilityButton(world, frame, "Ability1", {250, -396}, &ui.ability1IconImage, &ui.ability1LockIcon);
  ui.ability2Button = AbilityButton(world, frame, "Ability2", {350, -396}, &ui.ability2IconImage, &ui.ability2LockIcon);

  // Right: the level list.
  RectTransform* listBack = UiKit::Place(world, "LevelList", frame, {1, 1}, {-36, -44}, {460, 400});
  UiKit::SkinImage(*listBack, "UI/PanelDark");
  RectTransform* list = UiKit::Fill(world, "Rows", &listBack->transform());
  // Side insets of 20 leave 460 - 40 = 420 units, exactly the width of a row from BuildRow.
  list->Stretch({20, 14}, {20, 14});
  auto* layout = list->gameObject().AddComponent<engine::VerticalLayoutGroup>();
  layout->spacing = 8;
  // The layout only positions the rows, which keep their own 420 by 64 size. Five rows with their
  // gaps take 5 * 64 + 4 * 8 = 352 of the 372 units of height; six would need 424.
  layout->childControlWidth = layout->childControlHeight = false;
  layout->childForceExpandWidth = layout->childForceExpandHeight = false;
  ui.abilitiesListContainer = &list->gameObject();
  // This is a template path and not an object, so rows can be made only after RegisterTemplates
  // has run, which Build does first.
  ui.abilityListItemPrefab = BarracksWindows::RowTemplatePath;

  // Bottom right: the price and the unlock or upgrade button; bottom left: back.
  RectTransform* coin = UiKit::Place(world, "Coin", frame, {1, 0}, {-396, 40}, {36, 36});
  UiKit::SkinImage(*coin, "UI/CoinSmall")->raycastTarget = false;
  ui.upgradeUnlockCostText = TextAt(world, frame, "Price", {1, 0}, {-262, 36}, {126, 44}, 30, TextAnchor::MiddleLeft);
  ui.upgradeUnlockButton = UiKit::MakeButton(world, "UpgradeUnlockButton", frame, {1, 0}, {-36, 26}, {220, 64}, "UNLOCK", "Primary");
  // The caption is a child object of the button; if none is called Label, upgradeUnlockButtonText
  // stays empty.
  if (engine::Transform* label = ui.upgradeUnlockButton->transform().Find("Label"))
    ui.upgradeUnlockButtonText = label->gameObject().GetComponent<engine::Text>();
  TutorialTargetableElement::Tag(ui.upgradeUnlockButton->gameObject(), "AllyDetails_UnlockButton");
  ui.backButtonDetails = UiKit::MakeButton(world, "BackButton", frame, {0, 0}, {36, 26}, {160, 64}, "Back");
  TutorialTargetableElement::Tag(ui.backButtonDetails->gameObject(), "AllyDetails_BackButton");
  ui.closeButtonDetails = CloseButton(world, frame);
  TutorialTargetableElement::Tag(ui.closeButtonDetails->gameObject(), "AllyDetails_CloseButton");

  // The ability popup over everything, grown from nothing when opened.
  RectTransform* popup = UiKit::Place(world, "AbilityPopup", &window->transform(), {0.5f, 0.5f}, {0, 0}, {560, 300});
  UiKit::SkinImage(*popup, "UI/Panel");
  ui.abilityDetailsPopup = &popup->gameObject();
  ui.popupAbilityIcon = Picture(world, &popup->transform(), "Icon", {0, 1}, {28, -28}, {84, 84});
  ui.popupAbilityNameText =
      TextAt(world, &popup->transform(), "Name", {0, 1}, {128, -24}, {380, 80}, 26, TextAnchor::MiddleLeft, UiKit::GoldColor());
  ui.popupAbilityNameText->convertEscapedNewlines = true;
  ui.popupAbilityDescriptionText =
      TextAt(world, &popup->transform(), "Description", {0, 1}, {28, -128}, {504, 150}, 21, TextAnchor::UpperLeft);
  RectTransform* popupClose = UiKit::Place(world, "Close", &popup->transform(), {1, 1}, {-8, -8}, {44, 44});
  UiKit::SkinImage(*popupClose, "UI/ButtonClose");
  ui.popupCloseButton = popupClose->gameObject().AddComponent<engine::Button>();
  // The popup gets its own switch-off, or it would appear as soon as the window is shown.
  popup->gameObject().SetActive(false);
  window->gameObject().SetActive(false);
}

}  // namespace

// The check lets Build run again without registering the path twice. The builder takes the world
// as an argument, so the template is not tied to the world of the first Build.
void BarracksWindows::RegisterTemplates() {
  if (!engine::Templates::Has(RowTemplatePath))
    engine::Templates::Register(RowTemplatePath, [](engine::World& world) { return BuildRow(world); });
}

// Returns the selection panel; the details panel is reached through its detailsPanel field.
AllySelectionPanel* BarracksWindows::Build(engine::World& world) {
  RegisterTemplates();
  engine::Canvas* canvas = UiKit::MakeCanvas(world, "BarracksCanvas", SortingOrder);
  engine::GameObject& root = canvas->gameObject();
  // Stays off until the end because OnEnable and Start of AllySelectionPanel read the slots, the
  // close button and detailsPanel, which are filled in below.
  root.SetActive(false);
  auto* selection = root.AddComponent<AllySelectionPanel>();
  auto* details = root.AddComponent<AllyDetailsPanel>();
  BuildSelection(world, &canvas->transform(), *selection);
  BuildDetails(world, &canvas->transform(), *details);
  selection->detailsPanel = details;
  details->selectionPanel = selection;
  details->allyDatabase = AllyDatabase::Default();
  root.SetActive(true);
  // Open is registered without a pointer to this panel and looks the panel up at each call, so no
  // stale one is kept.
  Buildings::RegisterWindow(BarracksBuildingName, &BarracksWindows::Open);
  return selection;
}

// Returns false, with nothing shown, when there is no current world, no selection panel in it, or
// the panel is disabled. A merely hidden window still opens, since the component sits on the
// canvas and not on the window object.
bool BarracksWindows::Open() {
  engine::World* world = engine::World::Current();
  AllySelectionPanel* panel = world ? world->FindFirst<AllySelectionPanel>() : nullptr;
  if (!panel || !panel->isActiveAndEnabled()) return false;
  panel->ShowPanel();
  return true;
}

}  // namespace game
