#pragma once
// Headless hero-movement tests: a hero object (controls, movement, input reader and a sprite
// character with running dust), the HUD with its movement stick on a 1280x720 screen, and helpers
// that press keys and drag the stick through the real input path.
#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/PhysicsModule.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/UiModule.hpp"
#include "game/characters/Character.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/characters/Player/CharacterMovement.hpp"
#include "game/characters/Player/InputHandler.hpp"
#include "game/characters/Player/JoysctickDirection.hpp"
#include "game/characters/UI/CanvasScript.hpp"
#include "game/characters/UI/HudLayout.hpp"
#include "tests/support/EngineTest.hpp"

namespace movetest {

class MovementTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Input::Reset();
    engine::Screen::Reset();
    engine::Font::SetDefault(engine::Font::Fixed());
    engine::UiModule::Install(*world);
  }
  void TearDown() override {
    EngineTest::TearDown();
    engine::Font::Reset();
    engine::Input::Reset();
    engine::Screen::Reset();
  }

  void UsePhysics() { world->AddModule<engine::PhysicsModule>(); }
  void UseHud() {
    hud = game::HudLayout::Build(*world);
    stick = world->FindFirst<game::JoysctickDirection>();
  }

  // The hero as its template has it, trimmed to what movement needs; with a body it is a dynamic,
  // non-rotating circle on the "Player" layer.
  game::CharacterControls* MakeHero(engine::Vector2 at = {}, bool withBody = false) {
    engine::GameObject* go = world->CreateObject("Hero");
    go->SetActive(false);
    go->tag = "Player";
    go->layer = engine::LayerMask::NameToLayer("Player");
    go->transform().SetPosition({at.x, at.y, 0});
    if (withBody) {
      auto* body = go->AddComponent<engine::Rigidbody2D>();
      body->SetFreezeRotation(true);
      auto* circle = go->AddComponent<engine::CircleCollider2D>();
      circle->SetRadius(0.3f);
      circle->SetFriction(0);
    }
    engine::GameObject* dust = world->CreateObject("MoveDust", &go->transform());
    dust->AddComponent<engine::ParticleSystem>();
    go->AddComponent<game::Character>();
    controls = go->AddComponent<game::CharacterControls>();
    movement = go->AddComponent<game::CharacterMovement>();
    input = go->AddComponent<game::InputHandler>();
    go->SetActive(true);
    hero = go;
    return controls;
  }

  engine::GameObject* MakeDummy(const char* name, engine::Vector2 at) {
    engine::GameObject* go = world->CreateObject(name);
    go->transform().SetPosition({at.x, at.y, 0});
    return go;
  }

  static void Key(const char* key, bool down) {
    engine::InputEvent e;
    e.type = down ? engine::InputEventType::KeyDown : engine::InputEventType::KeyUp;
    e.key = key;
    engine::Input::Feed(e);
  }
  static void Pointer(engine::InputEventType type, engine::Vector2 p) {
    engine::InputEvent e;
    e.type = type;
    e.x = p.x;
    e.y = p.y;
    engine::Input::Feed(e);
  }
  // Screen pixels of the stick's centre, and a point `local` canvas units from it (y up).
  engine::Vector2 StickPoint(engine::Vector2 local = {}) const {
    engine::Vector2 c = stick->background->ScreenRect().Center();
    return {c.x + local.x, c.y - local.y};
  }
  void PressStick(engine::Vector2 local) {
    Pointer(engine::InputEventType::PointerDown, StickPoint(local));
    Step();
  }
  void DragStick(engine::Vector2 local) {
    Pointer(engine::InputEventType::PointerMove, StickPoint(local));
    Step();
  }
  void ReleaseStick() {
    Pointer(engine::InputEventType::PointerUp, StickPoint());
    Step();
  }

  engine::Vector2 HeroXY() const { return hero->transform().position().xy(); }
  bool DustPlaying() const {
    auto* dust = hero->transform().Find("MoveDust")->gameObject().GetComponent<engine::ParticleSystem>();
    return dust->isPlaying();
  }

  engine::GameObject* hero = nullptr;
  game::CharacterControls* controls = nullptr;
  game::CharacterMovement* movement = nullptr;
  game::InputHandler* input = nullptr;
  game::CanvasScript* hud = nullptr;
  game::JoysctickDirection* stick = nullptr;
};

}  // namespace movetest
