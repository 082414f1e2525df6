/*
 * Builds the row of skill buttons with the basic attack button and defines how a slot looks when
 * empty, filled or cooling down. Build creates a new canvas on each call, wires the clicks to an
 * AbilityUIManager on the root and fills that manager's frame and overlay lists before activation.
 * Icons and cooldown labels are not in those lists; FindSlotParts finds them by child name.
 * ShowAbility prepares the overlay that ShowCooldown then drives. BasicAttackIcon works on its
 * own, following the hero's weapon each update.
 */
#include "game/characters/UI/SkillButtonsLayout.hpp"

#include <algorithm>
#include <string>

#include "engine/core/World.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSkin.hpp"
#include "game/characters/Abilities/AbilityCooldowns.hpp"
#include "game/characters/Abilities/AbilityUIManager.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/quests/QuestTutorialSystem/TutorialTargetableElement.hpp"

namespace game {

using namespace engine;

namespace {

constexpr float kSkinScale = 0.5f;  // two canvas units per picture pixel, like the HUD
constexpr float kAttackSize = SkillButtonsLayout::AttackSize;
constexpr float kSkillSize = SkillButtonsLayout::SkillSize;
// Distance between slot centres, so the gap between neighbours is this minus kSkillSize.
constexpr float kSkillSpacing = 100;
constexpr float kMargin = 36;

RectTransform* Box(World& world, Transform* parent, const std::string& name, Vector2 anchor, Vector2 position,
                   Vector2 size) {
  RectTransform* rt = RectTransform::Create(world, name, parent);
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return rt;
}

Image* Frame(RectTransform* rt) {
  auto* image = rt->gameObject().AddComponent<Image>();
  image->sprite = UiSkin::Get("UI/SkillButton");
  image->pixelsPerUnitMultiplier = kSkinScale;
  image->raycastTarget = true;
  return image;
}

Image* Picture(World& world, RectTransform* parent, const std::string& name, float size) {
  RectTransform* rt = Box(world, &parent->transform(), name, {0.5f, 0.5f}, {0, 0}, {size, size});
  auto* image = rt->gameObject().AddComponent<Image>();
  image->preserveAspect = true;
  image->raycastTarget = false;
  return image;
}

// Weapons without a case of their own show the sword picture.
const char* BasicAttackPicture(WeaponType weapon) {
  switch (weapon) {
    case WeaponType::Bow: return "icons/Icons/Abilities/BasicAttack_Bow";
    case WeaponType::Wand: return "icons/Icons/Abilities/BasicAttack_Wand";
    default: return "icons/Icons/Abilities/BasicAttack_Sword";
  }
}

}  // namespace

AbilityUIManager* SkillButtonsLayout::Build(World& world) {
  RectTransform* root = RectTransform::Create(world, RootName);
  GameObject& rootObject = root->gameObject();
  // Wired before the manager's creation step, as a scene file would have it.
  rootObject.SetActive(false);
  rootObject.AddComponent<Canvas>()->sortingOrder = SortingOrder;
  auto* manager = rootObject.AddComponent<AbilityUIManager>();
  // The manager and its buttons go with their scene, unlike the battle HUD.
  manager->dontDestroyOnLoad = false;
  // Click handlers capture this handle and not the raw pointer, so a click after the manager is
  // gone does nothing.
  Ref<AbilityUIManager> ref(manager);

  // Basic attack: the big button in the corner.
  const Vector2 corner{1, 0};
  // Half the size is added to the margin, leaving 36 units free to the right and below; a button
  // of 100 would be centred at {-86, 86}.
  const Vector2 attackAt{-kMargin - kAttackSize / 2, kMargin + kAttackSize / 2};
  RectTransform* attack = Box(world, &root->transform(), "BasicAttackButton", corner, attackAt,
                              {kAttackSize, kAttackSize});
  Frame(attack);
  auto* attackButton = attack->gameObject().AddComponent<Button>();
  TutorialTargetableElement::Tag(attack->gameObject(), "BasicAttackButton");
  attackButton->onClick.AddListener([ref] {
    if (AbilityUIManager* m = ref.Get()) m->OnBasicAttackButtonClicked();
  });
  auto* attackIcon = attack->gameObject().AddComponent<BasicAttackIcon>();
  attackIcon->icon = Picture(world, attack, "AbilityIcon", kAttackSize - 28);

  // Skills: a row to the left of it, the first slot nearest the thumb.
  for (int i = 0; i < SlotCount; ++i) {
    RectTransform* slot = Box(world, &root->transform(), "AbilityButton" + std::to_string(i), corner, SlotCentre(i),
                              {kSkillSize, kSkillSize});
    Image* frame = Frame(slot);
    auto* button = slot->gameObject().AddComponent<Button>();
    button->onClick.AddListener([ref, i] {
      if (AbilityUIManager* m = ref.Get()) m->OnAbilityButtonClicked(i);
    });
    // FindSlotParts looks for the names AbilityIcon and CooldownText; renaming either child here
    // leaves that part null there.
    Image* icon = Picture(world, slot, "AbilityIcon", kSkillSize - 20);
    icon->gameObject().SetActive(false);
    Image* overlay = Picture(world, slot, "Overlay", kSkillSize - 20);
    overlay->gameObject().SetActive(false);
    RectTransform* label = Box(world, &slot->transform(), "CooldownText", {0.5f, 0.5f}, {0, 0}, {kSkillSize, 40});
    auto* text = label->gameObject().AddComponent<Text>();
    text->fontSize = 30;
    text->fontStyle = FontStyle::Bold;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = UiSkin::PaletteColor("text").value_or(Color{0.96f, 0.93f, 0.85f, 1});
    text->raycastTarget = false;
    // One entry per pass in both lists, so the index equals the slot number that the click handler
    // sends.
    manager->abilityButtonImages.emplace_back(frame);
    manager->cooldownOverlays.emplace_back(overlay);
  }

  rootObject.SetActive(true);
  return manager;
}

// Slot 0 ends 24 units left of the attack button and each further slot moves kSkillSpacing left,
// so slot 2 lies 200 units left of slot 0. The bottom edges share the attack button's margin.
Vector2 SkillButtonsLayout::SlotCentre(int slot) {
  return {-kMargin - kAttackSize - 24 - kSkillSize / 2 - static_cast<float>(slot) * kSkillSpacing,
          kMargin + kSkillSize / 2};
}

void BasicAttackIcon::Update() {
  Image* image = icon.Get();
  if (!image) return;
  // The hero is looked up again only when it is gone (a scene load brings a new one).
  if (!hero_) hero_ = world().FindFirst<CharacterControls>();
  const CharacterControls* hero = hero_.Get();
  const WeaponType weapon = hero ? hero->currentWeaponType : WeaponType::Sword;
  // The sprite is loaded only on a change of weapon. shown_ forces the first pass, when
  // shownWeapon_ does not yet describe a picture on screen.
  if (shown_ && weapon == shownWeapon_) return;
  shown_ = true;
  shownWeapon_ = weapon;
  image->sprite = TextureCache::LoadSprite(BasicAttackPicture(weapon));
  image->color = Color(1, 1, 1, 1);
}

// ---------------------------------------------------------------- the look of a slot

SkillButtonsLayout::SlotParts SkillButtonsLayout::FindSlotParts(Image* button) {
  SlotParts parts;
  if (button) {
    if (Transform* child = button->transform().Find("AbilityIcon")) parts.icon = child->gameObject().GetComponent<Image>();
    if (Transform* child = button->transform().Find("CooldownText")) parts.text = child->gameObject().GetComponent<Text>();
  }
  // Looking up the parts also empties the label, so a lookup during a cooldown wipes the shown
  // time until the next ShowCooldown.
  if (parts.text) parts.text->text.clear();
  return parts;
}

// Hides the whole slot, frame included; ShowAbility switches it on again. All four parts may be
// null.
void SkillButtonsLayout::ClearSlot(Image* button, Image* icon, Image* overlay, Text* text) {
  if (overlay) {
    overlay->sprite = nullptr;
    overlay->gameObject().SetActive(false);
  }
  if (button) button->gameObject().SetActive(false);
  if (icon) {
    icon->sprite = nullptr;
    icon->gameObject().SetActive(false);
  }
  if (text) text->text.clear();
}

void SkillButtonsLayout::ShowAbility(Image* button, Image* icon, Image& overlay, const std::string& iconPicture) {
  SpritePtr sprite = iconPicture.empty() ? nullptr : TextureCache::LoadSprite(iconPicture);
  // Without a picture only the icon and overlay are hidden; the button keeps whatever state it
  // had.
  if (!icon || !sprite) {
    if (icon) icon->gameObject().SetActive(false);
    overlay.gameObject().SetActive(false);
    return;
  }
  if (button) button->gameObject().SetActive(true);
  icon->sprite = sprite;
  icon->color = Color(1, 1, 1, 1);
  icon->gameObject().SetActive(true);
  // The same sprite, tinted dark, gives the cooldown shade the icon's outline.
  overlay.sprite = sprite;
  overlay.type = Image::Type::Filled;
  overlay.fillMethod = Image::FillMethod::Radial360;
  overlay.fillOrigin = 2;
  overlay.fillClockwise = true;
  overlay.fillAmount = 0;
  overlay.color = Color(0.2f, 0.2f, 0.2f, 0.8f);
  overlay.gameObject().SetActive(true);
}

// The shade is the share of time left: 3 of 12 covers a quarter. A cooldown time of zero or less
// clears it instead of dividing.
void SkillButtonsLayout::ShowCooldown(Image* overlay, Text* text, float remaining, float cooldownTime) {
  if (overlay) overlay->fillAmount = cooldownTime > 0 ? std::clamp(remaining / cooldownTime, 0.0f, 1.0f) : 0.0f;
  if (text) text->text = AbilityCooldowns::CooldownText(remaining);
}

}  // namespace game
