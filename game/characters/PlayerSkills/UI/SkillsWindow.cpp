/*
 * Builds the skills window in code: a canvas holding the open button and a hideable window with
 * tabs, an ability list and a details area. Build registers the entry template first, since the
 * panel later creates its list entries from that path. It then adds PlayerSkillsPanelUI to the
 * inactive root, hands it references to the widgets as they are made, and activates the root at
 * the end. From then on the panel does the work; the listeners added here just toggle or hide it.
 */
#include "game/characters/PlayerSkills/UI/SkillsWindow.hpp"

#include <string>

#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/GridLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSkin.hpp"
#include "game/characters/PlayerSkills/UI/AbilityFrameUI.hpp"
#include "game/characters/PlayerSkills/UI/PlayerSkillsPanelUI.hpp"
#include "game/art/UiKit.hpp"

namespace game {

using engine::Color;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vector2;

namespace {

constexpr Vector2 kFrameSize{960, 600};
// Serves as the template's size and as the grid's cell size; the name's width is derived from it
// too, so a change here reaches all three.
constexpr Vector2 kEntrySize{231, 66};


// One list entry: framed icon and name, a lock over a locked one, a ring round the selected one.
engine::GameObject* BuildAbilityFrame(engine::World& world) {
  RectTransform* rect = RectTransform::Create(world, "AbilityFrame");
  engine::GameObject& go = rect->gameObject();
  // Kept inactive until the component at the end has its references, then switched on.
  go.SetActive(false);
  rect->sizeDelta = kEntrySize;
  UiKit::SkinImage(*rect, "UI/Button");
  auto* button = go.AddComponent<engine::Button>();
  // The tint of a locked entry, because Setup makes its button non-interactable.
  button->colors.disabledColor = Color(0.7f, 0.7f, 0.7f, 1);

  RectTransform* iconBack = UiKit::Place(world, "IconFrame", &rect->transform(), {0, 0.5f}, {8, 2}, {56, 56});
  engine::Image* iconFrame = UiKit::SkinImage(*iconBack, "UI/Frame");
  iconFrame->pixelsPerUnitMultiplier = 1;
  // The icon parts take no pointer hits, leaving them to the entry's own button image.
  iconFrame->raycastTarget = false;
  RectTransform* icon = UiKit::Place(world, "Icon", &iconBack->transform(), {0.5f, 0.5f}, {}, {48, 48});
  auto* iconImage = icon->gameObject().AddComponent<engine::Image>();
  iconImage->preserveAspect = true;
  iconImage->raycastTarget = false;

  // The icon frame ends at 8 + 56 = 64, so the name starts 8 further on at 72; its width of 231 -
  // 80 = 151 ends at 223, again 8 short of the edge.
  RectTransform* name = UiKit::Place(world, "Name", &rect->transform(), {0, 0.5f}, {72, 2}, {kEntrySize.x - 80, 56});
  engine::Text* nameText = UiKit::Label(*name, "", 20, TextAnchor::MiddleLeft);

  // The lock over the icon, so the name keeps the whole width.
  RectTransform* locked = UiKit::LockOverlay(world, &rect->transform(), 0.55f, {0, 0.5f}, {14, 2}, {36, 36});
  RectTransform* highlight = UiKit::SelectionRing(world, &rect->transform(), 4);
  highlight->gameObject().SetActive(false);

  auto* frame = go.AddComponent<AbilityFrameUI>();
  frame->abilityIconImage = iconImage;
  frame->abilityNameText = nameText;
  frame->selectAbilityButton = button;
  frame->lockOverlay = &locked->gameObject();
  frame->highlightOverlay = &highlight->gameObject();
  go.SetActive(true);
  return &go;
}

engine::Button* Tab(engine::World& world, const std::string& name, engine::Transform* parent, float x,
                    const std::string& label) {
  RectTransform* rect = UiKit::Place(world, name, parent, {0, 1}, {x, -36}, {170, 56});
  // Tabs start with the unselected look; SelectWeaponType swaps the sprite later.
  UiKit::SkinImage(*rect, "UI/TabOff");
  auto* button = rect->gameObject().AddComponent<engine::Button>();
  RectTransform* text = UiKit::Fill(world, "Label", &rect->transform());
  text->SetOffsetMin({0, 3});
  UiKit::Label(*text, label, 28);
  return button;
}

}  // namespace

void SkillsWindow::RegisterTemplates() {
  // Build calls this each time, so the check keeps a second window from registering the path
  // again.
  if (!engine::Templates::Has(AbilityFramePath)) engine::Templates::Register(AbilityFramePath, BuildAbilityFrame);
}

PlayerSkillsPanelUI* SkillsWindow::Build(engine::World& world) {
  RegisterTemplates();
  engine::Canvas* canvas = UiKit::MakeCanvas(world, CanvasName, SortingOrder);
  engine::GameObject& root = canvas->gameObject();
  root.SetActive(false);  // wired before the panel's creation step
  auto* panel = root.AddComponent<PlayerSkillsPanelUI>();
  panel->abilityFramePrefab = AbilityFramePath;

  // Parented to the canvas and not to the window, so it stays visible while the window is hidden
  // and can open it again.
  engine::Button* open =
      UiKit::MakeButton(world, "SkillsButton", &canvas->transform(), {0, 1}, {16, -100}, {140, 56}, "Skills");
  panel->buttonOpenPanel = open;
  engine::Ref<PlayerSkillsPanelUI> ref(panel);
  open->onClick.AddListener([ref] {
    if (PlayerSkillsPanelUI* p = ref.Get()) p->TogglePanel();
  });

  RectTransform* window = UiKit::Fill(world, "SkillsPanel", &canvas->transform());
  // Only this child is hidden, not the root: the panel component stays enabled and keeps listening
  // for the feature's lock state.
  panel->visualPanelRoot = &window->gameObject();
  engine::Transform* frame = UiKit::MakeWindowFrame(world, *window, {0, -14}, kFrameSize, 360, "Skills");

  panel->categoryButtonNormalSprite = engine::UiSkin::Get("UI/TabOff");
  panel->categoryButtonPressedSprite = engine::UiSkin::Get("UI/TabOn");
  // Each tab is 170 wide, so the offsets 36, 206 and 376 set them edge to edge; they end at 36 +
  // 56 = 92 down, where the list area begins.
  panel->swordSkillsButton = Tab(world, "SwordTab", frame, 36, "Sword");
  panel->bowSkillsButton = Tab(world, "BowTab", frame, 206, "Bow");
  panel->staffSkillsButton = Tab(world, "StaffTab", frame, 376, "Staff");

  RectTransform* listArea = UiKit::Place(world, "ListArea", frame, {0, 1}, {36, -92}, {510, 468});
  UiKit::SkinImage(*listArea, "UI/PanelDark");
  RectTransform* list = UiKit::Fill(world, "AbilityList", &listArea->transform());
  list->Stretch({16, 16}, {16, 16});
  auto* grid = list->gameObject().AddComponent<engine::GridLayoutGroup>();
  // Two columns need 2 * 231 + 8 = 470 of the 510 - 32 = 478 available; six rows need 6 * 66 + 5 *
  // 8 = 436, exactly the 468 - 32 inside the margins, so twelve entries fit.
  grid->cellSize = kEntrySize;
  grid->spacing = {8, 8};
  grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 2;
  panel->abilityListContainer = &list->gameObject();

  // Starts 16 right of the list area, which ends at 36 + 510 = 546, and ends at 562 + 362 = 924,
  // leaving the same margin of 36 as on the left. Its bottom at 36 + 524 = 560 matches the list's
  // 92 + 468.
  RectTransform* detailsArea = UiKit::Place(world, "DetailsArea", frame, {0, 1}, {562, -36}, {362, 524});
  UiKit::SkinImage(*detailsArea, "UI/PanelDark");
  RectTransform* prompt = UiKit::Fill(world, "Prompt", &detailsArea->transform());
  prompt->Stretch({36, 0}, {36, 0});
  UiKit::Label(*prompt, "Choose an ability to read what it does.", 24);
  panel->selectAbilityPromptPanel = &prompt->gameObject();

  // Fills the same area as the prompt, so the two must not be shown together; the panel switches
  // one off as it switches the other on.
  RectTransform* details = UiKit::Fill(world, "Details", &detailsArea->transform());
  engine::Transform* d = &details->transform();
  RectTransform* iconFrame = UiKit::Place(world, "IconFrame", d, {0, 1}, {24, -24}, {104, 104});
  engine::Image* iconBack = UiKit::SkinImage(*iconFrame, "UI/Frame");
  iconBack->pixelsPerUnitMultiplier = 1;  // a thin border round the whole icon
  iconBack->raycastTarget = false;
  RectTransform* icon = UiKit::Place(world, "Icon", &iconFrame->transform(), {0.5f, 0.5f}, {}, {96, 96});
  auto* iconImage = icon->gameObject().AddComponent<engine::Image>();
  iconImage->preserveAspect = true;
  iconImage->raycastTarget = false;
  panel->selectedAbilityIcon = iconImage;
  RectTransform* name = UiKit::Place(world, "Name", d, {0, 1}, {144, -24}, {200, 104});
  panel->selectedAbilityNameText = UiKit::Label(*name, "", 28, TextAnchor::MiddleLeft, UiKit::GoldColor());
  panel->selectedAbilityNameText->fontStyle = engine::FontStyle::Bold;
  // Begins 20 below the icon, which ends at 24 + 104 = 128, and stops at 148 + 352 = 500, 24 above
  // the area's bottom.
  RectTransform* description = UiKit::Place(world, "Description", d, {0, 1}, {24, -148}, {314, 352});
  panel->selectedAbilityDescriptionText = UiKit::Label(*description, "", 22, TextAnchor::UpperLeft);
  panel->selectedAbilityDetailsPanel = &details->gameObject();

  RectTransform* close = UiKit::Place(world, "Close", frame, {1, 1}, {-8, -8}, {48, 48});
  UiKit::SkinImage(*close, "UI/ButtonClose");
  close->gameObject().AddComponent<engine::Button>()->onClick.AddListener([ref] {
    if (PlayerSkillsPanelUI* p = ref.Get()) p->HidePanel();
  });

  // Has to come after the wiring: the panel's OnEnable and Start read the open button, the tabs
  // and the panes, and skip those that are not set.
  root.SetActive(true);
  return panel;
}

}  // namespace game
