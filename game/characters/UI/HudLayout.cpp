/*
 * Assembles the HUD's object tree, then hands the finished widgets to a CanvasScript on the root.
 * The small helpers place a box, add a picture or add a label; Build chains them for each screen
 * area while the root is inactive. Activation comes last, because CanvasScript's Awake hides
 * widgets and hooks the pickup button through the references assigned just before. That Awake also
 * claims the shared instance, which is how a later Build finds the live HUD and returns it. The
 * template entry goes through the same Build.
 */
#include "game/characters/UI/HudLayout.hpp"

#include <string>

#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSkin.hpp"
#include "game/characters/Player/JoysctickDirection.hpp"
#include "game/characters/Player/PlayerInteraction.hpp"
#include "game/characters/UI/CanvasScript.hpp"
#include "game/quests/QuestTutorialSystem/TutorialTargetableElement.hpp"

namespace game {

using namespace engine;

namespace {

// Skin pictures are drawn two canvas units per picture pixel: chunky pixel art at 1280x720.
constexpr float kSkinScale = 0.5f;

Color Palette(std::string_view name, Color fallback) { return UiSkin::PaletteColor(name).value_or(fallback); }

// Both anchors sit on one point, so sizeDelta is the real size and does not follow the parent's.
// Position runs from that anchor to the pivot: LevelFrame, with {0, 1} for both and {16, -12}, has
// its top left corner 16 units right of and 12 below the canvas corner.
RectTransform* Box(World& world, RectTransform* parent, const std::string& name, Vector2 anchor, Vector2 pivot,
                   Vector2 position, Vector2 size) {
  RectTransform* rt = RectTransform::Create(world, name, &parent->transform());
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = pivot;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return rt;
}

// Pictures ignore touches unless asked otherwise, so decoration does not block what lies beneath;
// the pickup frame and the stick base pass true.
Image* AddImage(RectTransform* rt, std::string_view sprite, Image::Type type, bool raycast = false) {
  auto* img = rt->gameObject().AddComponent<Image>();
  img->sprite = UiSkin::Get(sprite);
  img->type = type;
  img->pixelsPerUnitMultiplier = kSkinScale;
  img->raycastTarget = raycast;
  return img;
}

// Text may run past its box in both directions, so a long value such as a large experience total
// is neither wrapped nor cut.
Text* AddText(RectTransform* rt, const std::string& text, float size, TextAnchor alignment, Color color) {
  auto* t = rt->gameObject().AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = alignment;
  t->color = color;
  t->horizontalOverflow = Text::HorizontalOverflow::Overflow;
  t->verticalOverflow = Text::VerticalOverflow::Overflow;
  t->raycastTarget = false;
  return t;
}

// A bar frame with a fill inside, inset by the frame's border.
RectTransform* FillInside(World& world, RectTransform* frame) {
  RectTransform* fill = RectTransform::Create(world, "Fill", &frame->transform());
  // Leaves 6 units at each side and 4 above and below: the 300 by 24 experience bar gets a 288 by
  // 16 fill.
  fill->Stretch({6, 4}, {6, 4});
  return fill;
}

}  // namespace

CanvasScript* HudLayout::Build(World& world) {
  if (CanvasScript* live = CanvasScript::instance()) return live;

  const Color text = Palette("text", Color{0.96f, 0.93f, 0.85f, 1});
  const Color gold = Palette("goldLight", Color{0.97f, 0.88f, 0.63f, 1});

  RectTransform* root = RectTransform::Create(world, RootName);
  GameObject& rootObject = root->gameObject();
  // Everything is wired before the HUD's creation step runs, as a scene file would have it.
  rootObject.SetActive(false);
  auto* canvas = rootObject.AddComponent<Canvas>();
  canvas->sortingOrder = SortingOrder;

  // ---- level badge, experience bar and talent badge (top left)
  RectTransform* levelFrame = Box(world, root, "LevelFrame", {0, 1}, {0, 1}, {16, -12}, {72, 72});
  AddImage(levelFrame, "UI/SkillButton", Image::Type::Simple);
  RectTransform* levelLabel = Box(world, levelFrame, "LevelText", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {72, 72});
  Text* levelText = AddText(levelLabel, "1", 28, TextAnchor::MiddleCenter, gold);
  levelText->fontStyle = FontStyle::Bold;

  RectTransform* xpFrame = Box(world, root, "ExperienceBar", {0, 1}, {0, 1}, {96, -36}, {300, 24});
  AddImage(xpFrame, "UI/BarBack", Image::Type::Sliced);
  RectTransform* xpFill = FillInside(world, xpFrame);
  // Filled crops the picture by fillAmount, which UpdateLevelDisplay sets from 0 to 1. The
  // progress bar below differs: its slider resizes a sliced fill.
  Image* xpImage = AddImage(xpFill, "UI/BarFillXP", Image::Type::Filled);
  xpImage->fillMethod = Image::FillMethod::Horizontal;
  xpImage->fillOrigin = static_cast<int>(Image::OriginHorizontal::Left);
  xpImage->fillAmount = 0;
  RectTransform* xpLabel = Box(world, xpFrame, "ExperienceText", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 24});
  Text* xpText = AddText(xpLabel, "0/0", 18, TextAnchor::MiddleCenter, text);
  xpText->fontStyle = FontStyle::Bold;

  // Centred 6 units inside the frame's top right corner, so the 30 unit badge sticks out by 15 - 6
  // = 9 units above and to the right.
  RectTransform* talentBadge = Box(world, levelFrame, "TalentBadge", {1, 1}, {0.5f, 0.5f}, {-6, -6}, {30, 30});
  AddImage(talentBadge, "UI/Badge", Image::Type::Simple);
  RectTransform* talentLabel = Box(world, talentBadge, "TalentText", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {30, 30});
  Text* talentText = AddText(talentLabel, "", 16, TextAnchor::MiddleCenter, Color::White());
  talentText->fontStyle = FontStyle::Bold;

  // ---- level clear progress (top centre)
  RectTransform* progress = Box(world, root, "DungeonProgress", {0.5f, 1}, {0.5f, 1}, {0, -16}, {320, 24});
  AddImage(progress, "UI/BarBack", Image::Type::Sliced);
  auto* slider = progress->gameObject().AddComponent<Slider>();
  slider->interactable = false;
  slider->transition = Selectable::Transition::None;
  RectTransform* fillArea = FillInside(world, progress);
  // FillInside names its object Fill; here it is only the inset area, and the child that the
  // slider resizes takes that name.
  fillArea->gameObject().name = "FillArea";
  RectTransform* progressFill = RectTransform::Create(world, "Fill", &fillArea->transform());
  progressFill->Stretch();
  AddImage(progressFill, "UI/BarFillProgress", Image::Type::Sliced);
  slider->fillRect = progressFill;
  slider->minValue = 0;
  // Stands until InitializeSliderProgress sets the enemy count; whole numbers fit because the
  // value counts kills.
  slider->maxValue = 1;
  slider->wholeNumbers = true;
  // Anchored to the bar's right edge by its own left edge, so the percentage stands 10 units
  // outside the bar.
  RectTransform* progressLabel = Box(world, progress, "ProgressText", {1, 0.5f}, {0, 0.5f}, {10, 0}, {80, 24});
  Text* progressText = AddText(progressLabel, "0%", 22, TextAnchor::MiddleLeft, gold);
  progressText->fontStyle = FontStyle::Bold;

  // ---- level-up toast (upper middle)
  RectTransform* levelUp = Box(world, root, "LevelUpPanel", {0.5f, 1}, {0.5f, 1}, {0, -110}, {360, 64});
  AddImage(levelUp, "UI/PanelHeader", Image::Type::Sliced);
  auto* levelUpGroup = levelUp->gameObject().AddComponent<CanvasGroup>();
  // An invisible or fading toast must not swallow touches meant for what is behind it.
  levelUpGroup->blocksRaycasts = false;
  levelUpGroup->alpha = 0;
  RectTransform* levelUpLabel = Box(world, levelUp, "LevelUpText", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 2}, {360, 64});
  Text* levelUpText = AddText(levelUpLabel, "Level up!", 30, TextAnchor::MiddleCenter, gold);
  levelUpText->fontStyle = FontStyle::Bold;

  // ---- pickup button (bottom right, clear of the skill buttons' corner)
  RectTransform* pickup = Box(world, root, "PickupButton", {1, 0}, {1, 0}, {-40, 250}, {88, 88});
  // The frame takes the touch for the button; the icon on top has raycasts off so it does not
  // intercept it.
  AddImage(pickup, "UI/SkillButton", Image::Type::Simple, true);
  auto* pickupButton = pickup->gameObject().AddComponent<Button>();
  RectTransform* pickupIcon = Box(world, pickup, "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {56, 56});
  auto* iconImage = pickupIcon->gameObject().AddComponent<Image>();
  iconImage->preserveAspect = true;
  iconImage->raycastTarget = false;

  // ---- movement stick (bottom left)
  RectTransform* stickBase = Box(world, root, "Joystick", {0, 0}, {0.5f, 0.5f}, {170, 170}, {224, 224});
  TutorialTargetableElement::Tag(stickBase->gameObject(), "Joystick");
  AddImage(stickBase, "UI/JoystickBase", Image::Type::Simple, true);
  RectTransform* knob = Box(world, stickBase, "Handle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {96, 96});
  AddImage(knob, "UI/JoystickKnob", Image::Type::Simple);
  auto* stick = stickBase->gameObject().AddComponent<JoysctickDirection>();
  stick->background = stickBase;
  stick->handle = knob;
  // Full strength a little inside the ring, so the knob never leaves the base.
  stick->handleRangeMultiplier = 0.6f;

  // A reference left out here would not raise an error: CanvasScript skips missing widgets, so
  // that part of the HUD would simply not respond.
  auto* hud = rootObject.AddComponent<CanvasScript>();
  hud->sliderProgressObject = &progress->gameObject();
  hud->dungeonProgressSlider = slider;
  hud->dungeonProgressText = progressText;
  hud->buttonPickup = pickupButton;
  hud->iconPickup = iconImage;
  hud->talentObj = &talentBadge->gameObject();
  hud->textTalent = talentText;
  hud->levelText = levelText;
  hud->experienceBar = xpImage;
  hud->experienceText = xpText;
  hud->levelUpPanel = &levelUp->gameObject();
  hud->levelUpCanvasGroup = levelUpGroup;
  rootObject.AddComponent<PlayerInteraction>();

  rootObject.SetActive(true);
  return hud;
}

void HudLayout::RegisterTemplates() {
  Templates::Register(TemplatePath, [](World& world) -> GameObject* {
    CanvasScript* hud = Build(world);
    return hud ? &hud->gameObject() : nullptr;
  });
}

}  // namespace game
