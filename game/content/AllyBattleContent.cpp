/*
 * Builds the allies' on-screen controls for a battle and gives the spawner its ally database and
 * summon effect path. Build makes three separate canvases, for the attack command, the summon row
 * and the ultimates; each root is switched off while its children and components are attached and
 * switched on as the last step. Both rows walk SummonOrder, so a class keeps the same column in
 * each. Click listeners hold the spawner and the divine button through engine::Ref, and the other
 * live parts are handed to components by filling in their fields.
 */
#include "game/content/AllyBattleContent.hpp"

#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSkin.hpp"
#include "game/allies/Allies/AllyClassData.hpp"
#include "game/allies/SummonCommandManager.hpp"
#include "game/allies/UI/AllyUltimateButton.hpp"
#include "game/allies/UI/CallMobsUI.hpp"
#include "game/allies/UI/DivineProtectionButton.hpp"
#include "game/allies/UI/UltimateButtons.hpp"
#include "engine/core/Format.hpp"
#include "game/art/UiKit.hpp"
#include "game/content/AllyTemplates.hpp"
#include "game/enemies/MobSpawner.hpp"

namespace game {

namespace {
using engine::RectTransform;

// Goes into pixelsPerUnitMultiplier of each button frame below, so the command, summon and
// ultimate buttons draw the shared skin at one scale.
constexpr float kSkinScale = 0.5f;
// The same value as SkillButtonsLayout::SortingOrder, which puts the ally controls level with the
// hero's skill buttons: above the HUD at 10, below windows and the loading screen.
constexpr int kCanvasOrder = 12;

// A centred square child image that ignores raycasts, so a press on it lands on the button frame
// behind. It comes back without a sprite for the caller to set. Later siblings draw over earlier
// ones, so the order of calls decides what covers what.
engine::Image* Picture(engine::World& world, engine::Transform* parent, const char* name, float size) {
  RectTransform* rect = UiKit::Place(world, name, parent, {0.5f, 0.5f}, {0, 0}, {size, size});
  auto* image = rect->gameObject().AddComponent<engine::Image>();
  image->raycastTarget = false;
  return image;
}

// No click listener is added here: the summon manager finds this button by its name, so the name
// has to come from SummonCommandManager's own constant.
void BuildAttackCommandButton(engine::World& world) {
  RectTransform* root = RectTransform::Create(world, "AllyCommandCanvas");
  root->gameObject().SetActive(false);
  root->gameObject().AddComponent<engine::Canvas>()->sortingOrder = kCanvasOrder;
  const float size = AllyBattleContent::CommandButtonSize;
  // Anchored to the bottom-right corner, so the distance from the right edge goes in as a negative
  // x: {-236, 250}.
  RectTransform* slot = UiKit::Place(world, SummonCommandManager::AttackCommandButtonName, &root->transform(), {1, 0},
                                     {-AllyBattleContent::CommandButtonRight, AllyBattleContent::CommandButtonBottom},
                                     {size, size});
  auto* frame = slot->gameObject().AddComponent<engine::Image>();
  frame->sprite = engine::UiSkin::Get("UI/SkillButton");
  frame->pixelsPerUnitMultiplier = kSkinScale;
  frame->raycastTarget = true;
  slot->gameObject().AddComponent<engine::Button>();
  // 104 - 24 = 80, which leaves 12 units of frame visible on each side of the centred icon.
  const float inner = size - 24;
  const engine::SpritePtr icon = engine::TextureCache::LoadSprite("icons/Icons/AllyAbilities/AttackCommand");
  // The dim copy is created first and shares sprite and size with the bright one, so the bright
  // icon covers it exactly wherever it is filled.
  engine::Image* dim = Picture(world, &slot->transform(), "IconDim", inner);
  dim->sprite = icon;
  dim->color = engine::Color(0.35f, 0.35f, 0.4f, 1);
  // The bright icon fills round as the cooldown runs out.
  engine::Image* overlay = Picture(world, &slot->transform(), "CooldownOverlay", inner);
  overlay->sprite = icon;
  overlay->type = engine::Image::Type::Filled;
  overlay->fillMethod = engine::Image::FillMethod::Radial360;
  // fillOrigin is a plain int whose meaning depends on fillMethod, hence the cast; change the two
  // together.
  overlay->fillOrigin = static_cast<int>(engine::Image::Origin360::Top);
  RectTransform* label = UiKit::Place(world, "CooldownText", &slot->transform(), {0.5f, 0.5f}, {0, 0}, {size, 40});
  engine::Text* text = UiKit::Label(*label, "", 30);
  text->fontStyle = engine::FontStyle::Bold;
  text->raycastTarget = false;
  root->gameObject().SetActive(true);
}

// The summon block: a row of five class buttons above the joystick, each with its count under it,
// the total and the charges above the row, and the charge being regenerated as a bar with its
// countdown.
void BuildSummonBlock(engine::World& world, MobSpawner& spawner) {
  RectTransform* root = RectTransform::Create(world, "SummonCanvas");
  root->gameObject().SetActive(false);
  root->gameObject().AddComponent<engine::Canvas>()->sortingOrder = kCanvasOrder;
  // Five columns of 76 make the block 380 wide. Of its 144 height the slots take the lower 90 (64
  // + 26), which leaves 54 at the top for the totals, the charge bar and the countdown.
  RectTransform* block = UiKit::Place(world, "SummonBlock", &root->transform(), {0, 0},
                                      {AllyBattleContent::SummonBlockLeft, AllyBattleContent::SummonBlockBottom},
                                      {5 * AllyBattleContent::SummonButtonSpacing, 144});
  // A dark veil keeps the light texts readable on snow and sand.
  UiKit::Tint(*UiKit::Fill(world, "Backdrop", &block->transform()), engine::Color(0.05f, 0.06f, 0.1f, 0.55f))
      ->raycastTarget = false;
  // Added ahead of the slots it refers to; that works because the root is still inactive, and its
  // fields are filled in before the root is switched on.
  auto* ui = block->gameObject().AddComponent<CallMobsUI>();
  // The listeners outlive this call, so they hold a Ref and not the raw reference; a press after
  // the spawner is gone does nothing.
  engine::Ref<MobSpawner> summoner = &spawner;
  const float size = AllyBattleContent::SummonButtonSize;
  int index = 0;
  for (const char* id : AllyBattleContent::SummonOrder) {
    // The slot takes the capitalised id, so "tank" gives "ObjectTank", while the icon path and the
    // spawn call below use the id in lower case.
    const std::string name = engine::FirstCharUpper(id);
    // Each slot is a full column wide, so the archer at index 2 starts at x = 152. Its height of
    // 90 holds the 64 face at the top and the 24 count at the bottom, with 2 units between them.
    RectTransform* slot = UiKit::Place(world, "Object" + name, &block->transform(), {0, 0},
                                       {index * AllyBattleContent::SummonButtonSpacing, 0},
                                       {AllyBattleContent::SummonButtonSpacing, size + 26});
    // The child names of the face and the count come from CallMobsUI, so both sides keep using the
    // same ones.
    RectTransform* face = UiKit::Place(world, CallMobsUI::ButtonChild, &slot->transform(), {0.5f, 1}, {0, 0}, {size, size});
    auto* frame = face->gameObject().AddComponent<engine::Image>();
    frame->sprite = engine::UiSkin::Get("UI/SkillButton");
    frame->pixelsPerUnitMultiplier = kSkinScale;
    frame->raycastTarget = true;
    auto* button = face->gameObject().AddComponent<engine::Button>();
    const std::string allyId = id;
    // Captured by value, since the loop's locals are gone by the time of a press.
    button->onClick.AddListener([summoner, allyId] {
      if (MobSpawner* s = summoner.Get()) s->SpawnCalled(allyId);
    });
    engine::Image* icon = Picture(world, &face->transform(), "Icon", size - 18);
    icon->sprite = engine::TextureCache::LoadSprite(std::string("icons/Icons/Allies/") + id);
    RectTransform* count = UiKit::Place(world, CallMobsUI::CountTextChild, &slot->transform(), {0.5f, 0}, {0, 0},
                                        {AllyBattleContent::SummonButtonSpacing, 24});
    UiKit::Label(*count, "0/1", 20)->raycastTarget = false;
    // The component receives the whole slot, not just the face, so the count text is within its
    // reach. An id outside these five would still get a working button but no field here.
    if (allyId == "tank") ui->ObjectTank = &slot->gameObject();
    if (allyId == "mage") ui->ObjectMage = &slot->gameObject();
    if (allyId == "archer") ui->ObjectArcher = &slot->gameObject();
    if (allyId == "healer") ui->ObjectHealer = &slot->gameObject();
    if (allyId == "rogue") ui->ObjectRogue = &slot->gameObject();
    ++index;
  }
  RectTransform* total = UiKit::Place(world, "SummonedAllies", &block->transform(), {0, 1}, {8, -4}, {220, 24});
  ui->textCountAllies = UiKit::Label(*total, "Summoned Allies: -/-", 20, engine::TextAnchor::MiddleLeft);
  RectTransform* charges = UiKit::Place(world, "SummonCharges", &block->transform(), {1, 1}, {-8, -4}, {150, 24});
  ui->textSummonCharges = UiKit::Label(*charges, "Charges: -/-", 20, engine::TextAnchor::MiddleRight);
  // 380 - 70 = 310 wide; the space left over on the right holds the 50-wide countdown.
  RectTransform* bar = UiKit::Place(world, "ChargeBar", &block->transform(), {0, 1}, {8, -36}, {5 * AllyBattleContent::SummonButtonSpacing - 70, 12});
  UiKit::SkinImage(*bar, "UI/BarBack")->raycastTarget = false;
  RectTransform* fill = UiKit::Fill(world, "ChargeFill", &bar->transform());
  engine::Image* fillImage = UiKit::SkinImage(*fill, "UI/BarFillProgress");
  // Filled mode makes the bar's length follow fillAmount, so progress is shown through
  // chargeFillIndicator without resizing the rect.
  fillImage->type = engine::Image::Type::Filled;
  fillImage->fillMethod = engine::Image::FillMethod::Horizontal;
  fillImage->raycastTarget = false;
  ui->chargeFillIndicator = fillImage;
  RectTransform* timer = UiKit::Place(world, "ChargeTimer", &block->transform(), {1, 1}, {-8, -30}, {50, 24});
  ui->chargeTimerText = UiKit::Label(*timer, "", 20, engine::TextAnchor::MiddleRight);
  ui->chargeTimerText->raycastTarget = false;
  root->gameObject().SetActive(true);
}

// One ultimate button: the skin's frame (the button's image), the class's icon and the cooldown
// look. Buttons that fill up draw the bright icon filling round over a dim one; the ice storm
// draws a veil that shrinks away; the divine button sweeps a gold ring behind its icon.
enum class UltimateLook { FillsUp, VeilShrinks, RingBehind };

// Returns the button so that the caller can attach the matching cooldown component to the same
// object. The filling image and the countdown text go back through fillOut and textOut, which are
// written in every case and must not be null.
engine::Button* UltimateSlot(engine::World& world, engine::Transform* parent, const std::string& name, int index,
                             const std::string& iconName, UltimateLook look, engine::Image** fillOut,
                             engine::Text** textOut) {
  const float size = AllyBattleContent::UltimateButtonSize;
  RectTransform* slot =
      UiKit::Place(world, name, parent, {0, 0}, {index * AllyBattleContent::UltimateButtonSpacing, 0}, {size, size});
  auto* frame = slot->gameObject().AddComponent<engine::Image>();
  frame->sprite = engine::UiSkin::Get("UI/SkillButton");
  frame->pixelsPerUnitMultiplier = kSkinScale;
  frame->raycastTarget = true;
  auto* button = slot->gameObject().AddComponent<engine::Button>();
  const engine::SpritePtr icon = engine::TextureCache::LoadSprite("icons/Icons/AllyAbilities/" + iconName);
  const float inner = size - 18;
  // All three looks fill round from the top; they differ in which image is filled and whether it
  // lies over or under the icon.
  auto radial = [](engine::Image* image) {
    image->type = engine::Image::Type::Filled;
    image->fillMethod = engine::Image::FillMethod::Radial360;
    image->fillOrigin = static_cast<int>(engine::Image::Origin360::Top);
  };
  engine::Image* fill = nullptr;
  if (look == UltimateLook::FillsUp) {
    engine::Image* dim = Picture(world, &slot->transform(), "IconDim", inner);
    dim->sprite = icon;
    dim->color = engine::Color(0.35f, 0.35f, 0.4f, 1);
    // The filling image has the same child name in all three looks, the one DivineProtectionButton
    // defines.
    fill = Picture(world, &slot->transform(), DivineProtectionButton::OverlayChild, inner);
    fill->sprite = icon;
    radial(fill);
  } else if (look == UltimateLook::RingBehind) {
    // The ring is 64 - 6 = 58 wide and the icon 46. Created first, it lies behind the icon and
    // shows as a rim of 6 units on each side.
    fill = Picture(world, &slot->transform(), DivineProtectionButton::OverlayChild, size - 6);
    fill->sprite = engine::UiSkin::Get("UI/Circle");
    fill->color = engine::Color(1, 0.84f, 0.35f, 1);
    radial(fill);
    Picture(world, &slot->transform(), "Icon", inner)->sprite = icon;
  } else {
    Picture(world, &slot->transform(), "Icon", inner)->sprite = icon;
    // Created after the icon, so that the veil covers it.
    fill = Picture(world, &slot->transform(), DivineProtectionButton::OverlayChild, inner);
    fill->sprite = engine::UiSkin::Get("UI/CooldownOverlay");
    radial(fill);
    // An empty veil leaves the icon fully visible at the start. The other two looks keep the
    // image's default fill.
    fill->fillAmount = 0;
  }
  RectTransform* label = UiKit::Place(world, DivineProtectionButton::TextChild, &slot->transform(), {0.5f, 0.5f}, {0, 0},
                                      {size, 36});
  engine::Text* text = UiKit::Label(*label, "", 26);
  text->fontStyle = engine::FontStyle::Bold;
  text->raycastTarget = false;
  // The whole label object starts inactive, unlike the attack command's, so setting its text is
  // not enough to show it.
  label->gameObject().SetActive(false);
  *fillOut = fill;
  *textOut = text;
  return button;
}

// The five ultimate buttons, each with its cooldown component, and the presence rule over them.
void BuildUltimateBlock(engine::World& world) {
  RectTransform* root = RectTransform::Create(world, "UltimateCanvas");
  root->gameObject().SetActive(false);
  root->gameObject().AddComponent<engine::Canvas>()->sortingOrder = kCanvasOrder;
  RectTransform* block = UiKit::Place(world, "UltimateButtons", &root->transform(), {0, 0},
                                      {AllyBattleContent::UltimateBlockLeft, AllyBattleContent::UltimateBlockBottom},
                                      {5 * AllyBattleContent::UltimateButtonSpacing, AllyBattleContent::UltimateButtonSize});
  // Sits on the block and not on a button, so it does not go inactive along with a button that is
  // hidden.
  auto* presence = block->gameObject().AddComponent<UltimateButtons>();
  int index = 0;
  for (const char* id : AllyBattleContent::SummonOrder) {
    const std::string allyId = id;
    engine::Image* fill = nullptr;
    engine::Text* text = nullptr;
    // The healer's component is not handled through AllyUltimateButton like the other four: its
    // click is wired here, and it is not handed the fill and the text.
    if (allyId == "healer") {
      engine::Button* button = UltimateSlot(world, &block->transform(), "DivineProtectionButton", index,
                                            "DivineProtection", UltimateLook::RingBehind, &fill, &text);
      auto* divine = button->gameObject().AddComponent<DivineProtectionButton>();
      engine::Ref<DivineProtectionButton> press = divine;
      button->onClick.AddListener([press] {
        if (press) press->OnButtonClick();
      });
      presence->healerButton = button;
    } else {
      // The other four share this base type, so the fill and the text are assigned once after the
      // branches, each of which sets the pointer.
      AllyUltimateButton* ultimate = nullptr;
      engine::Button* button = nullptr;
      if (allyId == "tank") {
        button = UltimateSlot(world, &block->transform(), "TitanChainsButton", index, "TitanChains", UltimateLook::FillsUp,
                              &fill, &text);
        ultimate = button->gameObject().AddComponent<TitanChainsButton>();
        presence->tankButton = button;
      } else if (allyId == "archer") {
        button = UltimateSlot(world, &block->transform(), "ArcherBarrageButton", index, "HailOfPoisonousArrows",
                              UltimateLook::FillsUp, &fill, &text);
        ultimate = button->gameObject().AddComponent<ArcherBarrageButton>();
        presence->archerButton = button;
      } else if (allyId == "rogue") {
        button = UltimateSlot(world, &block->transform(), "RogueFlurryButton", index, "BladeFlurry", UltimateLook::FillsUp,
                              &fill, &text);
        ultimate = button->gameObject().AddComponent<RogueFlurryButton>();
        presence->rogueButton = button;
      } else {
        // This branch takes the mage and also whatever id is not named above, so a class added to
        // SummonOrder needs its own branch, or it becomes a second ice storm and replaces
        // mageButton.
        button = UltimateSlot(world, &block->transform(), "IceStormButton", index, "IceStorm", UltimateLook::VeilShrinks,
                              &fill, &text);
        ultimate = button->gameObject().AddComponent<IceStormButton>();
        presence->mageButton = button;
      }
      ultimate->cooldownFill = fill;
      ultimate->cooldownText = text;
    }
    ++index;
  }
  root->gameObject().SetActive(true);
}

}  // namespace

// Call it once per battle scene with that scene's spawner, which the summon buttons keep referring
// to.
void AllyBattleContent::Build(engine::World& world, MobSpawner& spawner) {
  // The health bar path stands for the whole set, because AllyTemplates::Register adds it together
  // with the others; a later battle finds it and skips the registration.
  if (!engine::Templates::Has(AllyTemplates::HealthBarPath)) AllyTemplates::Register();
  spawner.allyDatabase = AllyDatabase::Default();
  spawner.allySpawnEffect = AllyTemplates::SpawnAllyPath;
  BuildAttackCommandButton(world);
  BuildSummonBlock(world, spawner);
  BuildUltimateBlock(world);
}

}  // namespace game
