#pragma once
// Headless HUD tests: the real HUD layout on a 1280x720 screen with the UI modules, plus ground
// items that record their pickups.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/UiModule.hpp"
#include "game/characters/Interfaces/IInteractivePickup.hpp"
#include "game/characters/UI/CanvasScript.hpp"
#include "game/characters/UI/HudLayout.hpp"
#include "game/items/Data/ArenaTicketData.hpp"
#include "game/items/Data/ConsumableData.hpp"
#include "game/items/Data/ItemData.hpp"
#include "tests/support/EngineTest.hpp"

namespace hudtest {

// A ground item: offers its item and, when picked up, counts it and removes its object.
class FakePickup : public engine::Component, public game::IInteractivePickup {
 public:
  const game::ItemData* item = nullptr;
  int pickups = 0;

  const game::ItemData* ContainedItemData() const override { return item; }
  void AttemptPickupByPlayer() override {
    ++pickups;
    world().Destroy(&gameObject());
  }
  engine::GameObject* GetSceneObject() override { return &gameObject(); }
};

class HudTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Input::Reset();
    engine::Screen::Reset();
    engine::Font::SetDefault(engine::Font::Fixed());
    engine::UiModule::Install(*world);
    hud = game::HudLayout::Build(*world);
    ASSERT_NE(hud, nullptr);
  }
  void TearDown() override {
    EngineTest::TearDown();
    engine::Font::Reset();
    engine::Input::Reset();
    engine::Screen::Reset();
  }

  FakePickup* Drop(const std::string& name, const game::ItemData* item) {
    auto* p = world->CreateObject(name)->AddComponent<FakePickup>();
    p->item = item;
    return p;
  }

  game::CanvasScript* hud = nullptr;
};

}  // namespace hudtest
