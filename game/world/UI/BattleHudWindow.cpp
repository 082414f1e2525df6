/*
 * Builds the battle HUD in code and hands its parts to the controllers that drive them. Build
 * makes a canvas with an ArenaUIManager on its root, fills that controller's fields with the
 * texts, panel and buttons it creates, then adds the quick-heal button and the running-potion
 * display as separate subtrees with their own controllers. Each controller is added while its
 * object is switched off, gets its fields, and only then is its object switched on. Presses of the
 * exit and retreat buttons go back to the ArenaUIManager through a Ref that is looked up at press
 * time.
 */
#include "game/world/UI/BattleHudWindow.hpp"

#include "engine/core/World.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSkin.hpp"
#include "game/art/UiKit.hpp"
#include "game/items/UI/ActivePotionUIController.hpp"
#include "game/items/UI/QuickHealButton.hpp"
#include "game/world/UI/ArenaUIManager.hpp"

namespace game {

using engine::RectTransform;

namespace {

constexpr float kSkinScale = 0.5f;  // two canvas units per picture pixel, like the skill buttons

// Makes a child image that keeps its sprite's proportions inside the given size and lets touches
// through to whatever lies behind it. The sprite is left for the caller to set.
engine::Image* Picture(engine::World& world, engine::Transform* parent, const std::string& name, engine::Vector2 anchor,
                       engine::Vector2 offset, engine::Vector2 size) {
  RectTransform* rt = UiKit::Place(world, name, parent, anchor, offset, size);
  auto* image = rt->gameObject().AddComponent<engine::Image>();
  image->preserveAspect = true;
  image->raycastTarget = false;
  return image;
}

// The heal button above the attack button: a healing potion, the units left, and the potion
// coming back round while the button cools down.
void BuildQuickHeal(engine::World& world, engine::Transform* top) {
  // The anchor is the bottom-right corner, so the distance from the right edge is negated to move
  // left while the bottom distance stays positive: the offset is (-108, 250).
  RectTransform* slot = UiKit::Place(world, "QuickHealButton", top, {1, 0}, {-BattleHudWindow::QuickHealRight,
                                     BattleHudWindow::QuickHealBottom}, {BattleHudWindow::QuickHealSize,
                                     BattleHudWindow::QuickHealSize});
  auto* frame = slot->gameObject().AddComponent<engine::Image>();
  frame->sprite = engine::UiSkin::Get("UI/SkillButton");
  frame->pixelsPerUnitMultiplier = kSkinScale;
  // The frame alone takes touches for the whole button; the two potion pictures and the count have
  // raycasts off so they don't cover it.
  frame->raycastTarget = true;
  slot->gameObject().SetActive(false);  // fields first, then the creation step
  auto* button = slot->gameObject().AddComponent<engine::Button>();
  // 104 - 24 = 80, which leaves a margin of 12 units on each side of the centred potion.
  const float inner = BattleHudWindow::QuickHealSize - 24;
  const engine::SpritePtr potion = engine::TextureCache::LoadSprite("icons/Icons/Items/HealthPotion_Small");
  // A dim potion under a bright one; the bright one is the overlay, filled round as the cooldown runs.
  engine::Image* dim = Picture(world, &slot->transform(), "PotionIconDim", {0.5f, 0.5f}, {0, 0}, {inner, inner});
  dim->sprite = potion;
  dim->color = engine::Color(0.35f, 0.35f, 0.4f, 1);
  // Same parent, anchor, size and sprite as the dim copy, so the two line up exactly and the dim
  // one shows wherever the fill leaves a gap.
  engine::Image* bright = Picture(world, &slot->transform(), "CooldownOverlay", {0.5f, 0.5f}, {0, 0}, {inner, inner});
  bright->sprite = potion;
  bright->type = engine::Image::Type::Filled;
  bright->fillMethod = engine::Image::FillMethod::Radial360;
  bright->fillOrigin = static_cast<int>(engine::Image::Origin360::Top);
  RectTransform* count = UiKit::Place(world, "PotionCount", &slot->transform(), {1, 0}, {-8, 6}, {60, 34});
  engine::Text* countText = UiKit::Label(*count, "0", 26, engine::TextAnchor::LowerRight);
  countText->fontStyle = engine::FontStyle::Bold;
  countText->raycastTarget = false;

  auto* quickHeal = slot->gameObject().AddComponent<QuickHealButton>();
  quickHeal->potionCountText = countText;
  quickHeal->cooldownOverlay = bright;
  quickHeal->button = button;
  slot->gameObject().SetActive(true);
}

// The running potion under the level's progress bar: its icon, its name and the time it has left.
void BuildPotionDisplay(engine::World& world, engine::Transform* top) {
  RectTransform* holder = UiKit::Place(world, "ActivePotion", top, {0.5f, 1}, {-20, -64}, {300, 62});
  // Off until the controller below has its panel, icon and texts.
  holder->gameObject().SetActive(false);
  RectTransform* panel = UiKit::Fill(world, "PotionPanel", &holder->transform());
  UiKit::SkinImage(*panel, "UI/PanelDark");
  engine::Image* icon = Picture(world, &panel->transform(), "PotionIcon", {0, 0.5f}, {8, 0}, {46, 46});
  RectTransform* name = UiKit::Place(world, "PotionName", &panel->transform(), {0, 1}, {62, -6}, {160, 26});
  engine::Text* nameText = UiKit::Label(*name, "", 20, engine::TextAnchor::UpperLeft);
  RectTransform* timer = UiKit::Place(world, "PotionTimer", &panel->transform(), {1, 0.5f}, {-10, 0}, {90, 40});
  engine::Text* timerText = UiKit::Label(*timer, "", 28, engine::TextAnchor::MiddleRight,
                                         UiKit::Palette("gold", engine::Color(1, 0.85f, 0.35f)));
  // The controller sits on the holder while panelRoot is the child panel, so the panel can be
  // hidden without switching off the controller's own object.
  auto* display = holder->gameObject().AddComponent<ActivePotionUIController>();
  display->panelRoot = &panel->gameObject();
  display->potionIcon = icon;
  display->potionNameText = nameText;
  display->timerText = timerText;
  holder->gameObject().SetActive(true);
}

}  // namespace

ArenaUIManager* BattleHudWindow::Build(engine::World& world) {
  engine::Canvas* canvas = UiKit::MakeCanvas(world, "BattleHudCanvas", SortingOrder);
  engine::GameObject& root = canvas->gameObject();
  // Keeps the new ArenaUIManager from starting up with empty fields; the root goes on again as the
  // last step.
  root.SetActive(false);
  auto* hud = root.AddComponent<ArenaUIManager>();
  engine::Transform* top = &root.transform();

  // The status line and the exit button hang on the root, not on the arena panel, so hiding that
  // panel leaves them alone.
  RectTransform* status = UiKit::Place(world, "StatusText", top, {0.5f, 0.5f}, {0, 150}, {1000, 90});
  hud->statusText = UiKit::Label(*status, "", 44, engine::TextAnchor::MiddleCenter,
                                 UiKit::Palette("gold", engine::Color(1, 0.85f, 0.35f)));

  engine::Button* exit = UiKit::MakeButton(world, "ExitButton", top, {0.5f, 0.5f}, {0, -120}, {320, 76},
                                           "Return to Hub", "Primary");
  hud->exitButton = &exit->gameObject();
  // The listeners hold a Ref instead of the raw pointer, so a press that comes after the
  // controller is gone does nothing.
  engine::Ref<ArenaUIManager> ref(hud);
  exit->onClick.AddListener([ref] {
    if (ArenaUIManager* h = ref.Get()) h->ExitArena();
  });

  RectTransform* panel = UiKit::Place(world, "ArenaPanel", top, {0, 1}, {16, -90}, {280, 190});
  UiKit::SkinImage(*panel, "UI/PanelDark");
  hud->arenaUIPanel = &panel->gameObject();
  RectTransform* wave = UiKit::Place(world, "WaveText", &panel->transform(), {0.5f, 1}, {0, -14}, {250, 36});
  hud->waveText = UiKit::Label(*wave, "Wave: 0", 28);
  RectTransform* enemies = UiKit::Place(world, "EnemiesText", &panel->transform(), {0.5f, 1}, {0, -54}, {250, 60});
  hud->enemiesText = UiKit::Label(*enemies, "", 24);
  // Being a child of the arena panel, this button disappears with it; the separate retreatButton
  // field lets the controller switch it on its own as well.
  engine::Button* retreat = UiKit::MakeButton(world, "RetreatButton", &panel->transform(), {0.5f, 0}, {0, 12},
                                              {220, 56}, "Retreat", "Danger");
  hud->retreatButton = &retreat->gameObject();
  retreat->onClick.AddListener([ref] {
    if (ArenaUIManager* h = ref.Get()) h->RetreatButtonPressed();
  });

  // Both helpers leave their holders switched on, but the root is still off here, so their widgets
  // come alive together with the rest.
  BuildQuickHeal(world, top);
  BuildPotionDisplay(world, top);

  // Anything the controllers need at start-up has to be created and assigned above this line.
  root.SetActive(true);
  return hud;
}

}  // namespace game
