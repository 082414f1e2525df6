/*
 * Builds the skill-button side of an ability test on top of HeroTest's world and canvas. Ability
 * makes records for a test to give the hero, and MakeButtons fills a manager's lists before
 * switching it on. CooldownText and Overlay then read the hero's own lists, not the manager's, so
 * they show what the hero actually holds.
 */
#pragma once
// A hero with six skill buttons (button image, "AbilityIcon" and "CooldownText" children, a
// cooldown overlay) handed over by an ability-button manager, and a counting stand-in ability.
#include <string>
#include <vector>

#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/characters/Abilities/AbilityUIManager.hpp"
#include "game/characters/Abilities/IAbility.hpp"
#include "tests/game/characters/HeroFixture.hpp"

namespace abilitytest {

class CountingAbility : public game::IAbility {
 public:
  int activations = 0;
  void Activate(game::CharacterControls&) override { ++activations; }
};

class AbilityButtonsTest : public herotest::HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    game::AbilityUIManager::Reset();
  }
  void TearDown() override {
    // Done before the base teardown, the reverse of the order in SetUp.
    game::AbilityUIManager::Reset();
    HeroTest::TearDown();
  }

  static game::AbilityData Ability(int index, game::WeaponType weapon = game::WeaponType::Sword, float cooldown = 4,
                                   std::string talent = {}) {
    game::AbilityData data;
    data.abilityName = "Ability " + std::to_string(index);
    data.abilityIndex = index;
    data.icon = "icons/Icons/Abilities/ShieldBash";
    data.cooldownTime = cooldown;
    data.requiredWeaponType = weapon;
    data.requiredTalentID = std::move(talent);
    return data;
  }

  // Six buttons in a row along the bottom of the canvas, 96 canvas units each.
  game::AbilityUIManager* MakeButtons(int count = 6) {
    engine::GameObject* go = world->CreateObject("AbilityUIManager");
    go->SetActive(false);
    auto* manager = go->AddComponent<game::AbilityUIManager>();
    // Set while the object is inactive, so activation already sees it.
    manager->dontDestroyOnLoad = false;
    for (int i = 0; i < count; ++i) {
      engine::RectTransform* button = engine::RectTransform::Create(*world, "AbilityButton" + std::to_string(i),
                                                                    &canvas->transform());
      button->anchorMin = button->anchorMax = {0.5f, 0};
      button->sizeDelta = {96, 96};
      // Centres are 120 apart, from -300 to 300 for six buttons, leaving gaps of 24; another count
      // is not centred.
      button->anchoredPosition = {-300.0f + i * 120.0f, 80};
      auto* image = button->gameObject().AddComponent<engine::Image>();
      image->color = engine::Color(0.35f, 0.3f, 0.25f, 1);
      engine::RectTransform* icon = engine::RectTransform::Create(*world, "AbilityIcon", &button->gameObject().transform());
      icon->sizeDelta = {84, 84};
      icon->gameObject().AddComponent<engine::Image>();
      engine::RectTransform* overlay = engine::RectTransform::Create(*world, "Overlay", &button->gameObject().transform());
      overlay->sizeDelta = {84, 84};
      auto* overlayImage = overlay->gameObject().AddComponent<engine::Image>();
      // The text and the icon are not put in the manager's lists; they can be reached only as
      // named children of the button.
      engine::RectTransform* text = engine::RectTransform::Create(*world, "CooldownText", &button->gameObject().transform());
      text->sizeDelta = {84, 40};
      auto* label = text->gameObject().AddComponent<engine::Text>();
      label->fontSize = 32;
      label->alignment = engine::TextAnchor::MiddleCenter;
      // Both lists grow together, so index i in each belongs to the same button.
      manager->abilityButtonImages.emplace_back(image);
      manager->cooldownOverlays.emplace_back(overlayImage);
    }
    go->SetActive(true);
    return manager;
  }

  // An out-of-range slot throws from at() instead of reading past the list.
  engine::Text* CooldownText(int slot) const { return hero->cooldownTexts.at(slot).Get(); }
  engine::Image* Overlay(int slot) const { return hero->cooldownOverlays.at(slot).Get(); }
};

}  // namespace abilitytest
