#pragma once
// Headless hero tests: a world with physics, the UI modules (floating texts included), a main
// camera, the scene's screen canvas "Canvas", the hero's templates, and a save store on a temp
// file. Heroes and dummies come trimmed to what the logic needs (no layered body) or built from
// their templates.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/PhysicsModule.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/FloatingText.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiModule.hpp"
#include "game/characters/BaseCharacterController.hpp"
#include "game/characters/Character.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/characters/Player/CharacterMovement.hpp"
#include "game/characters/Player/InputHandler.hpp"
#include "game/content/EffectTemplates.hpp"
#include "game/content/HeroTemplates.hpp"
#include "game/content/TrainingDummy.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/items/Data/ArmorData.hpp"
#include "game/items/Data/WeaponData.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "tests/game/core/SaveFixture.hpp"

namespace herotest {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// A plain character for the base's own rules.
class TestCharacter : public game::BaseCharacterController {
 public:
  void HandleMovement() override {}
  void UpdateFacingDirection() override {}
};

// An owned item with fixed effective stats.
class TestItem : public game::InventoryItemInstance {
 public:
  TestItem() : InventoryItemInstance(nullptr, 1, 1) {}
  std::map<game::StatType, float> stats;
  game::StatMap GetEffectiveStats() const override { return stats; }
};

class HeroTest : public SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    engine::Screen::SetSize(1280, 720);
    engine::Font::SetDefault(engine::Font::Fixed());
    engine::UiModule::Install(*world);
    world->AddModule<engine::PhysicsModule>();
    game::HeroTemplates::Register();
    engine::Random::Seed(7);

    GameObject* cam = world->CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->orthographicSize = 5.625f;
    engine::RectTransform* canvasRoot = engine::RectTransform::Create(*world, "Canvas");
    canvas = canvasRoot->gameObject().AddComponent<engine::Canvas>();
  }
  void TearDown() override {
    items.clear();
    SaveFixture::TearDown();
    engine::Font::Reset();
    engine::Screen::Reset();
  }

  static int Layer(const char* name) { return engine::LayerMask::NameToLayer(name); }

  // The hero as its template has it, without the layered body.
  game::CharacterControls* MakeHero(Vector2 at = {}, bool withHealthBar = false) {
    GameObject* go = world->CreateObject("Hero");
    go->SetActive(false);
    go->tag = "Player";
    go->layer = Layer("Player");
    go->transform().SetPosition({at.x, at.y, 0});
    auto* body = go->AddComponent<engine::Rigidbody2D>();
    body->SetFreezeRotation(true);
    go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    GameObject* bodyPicture = world->CreateObject("Body", &go->transform());
    bodyPicture->AddComponent<engine::SpriteRenderer>();
    GameObject* head = world->CreateObject("HeadPoint", &go->transform());
    head->transform().SetLocalPosition({0, 1.9f, 0});
    GameObject* left = world->CreateObject("AttackPointLeft", &go->transform());
    left->transform().SetLocalPosition({-0.6f, 0.8f, 0});
    GameObject* right = world->CreateObject("AttackPointRight", &go->transform());
    right->transform().SetLocalPosition({0.6f, 0.8f, 0});
    go->AddComponent<game::Character>();
    hero = go->AddComponent<game::CharacterControls>();
    hero->headPoint = head;
    hero->attackPoint = {left, right};
    hero->enemyLayerMask = engine::LayerMask::GetMask({"Enemy"});
    hero->targetMarkerPrefab = game::EffectTemplates::TargetLock;
    if (withHealthBar) hero->healthPrefab = game::HeroTemplates::HealthBarPath;
    movement = go->AddComponent<game::CharacterMovement>();
    input = go->AddComponent<game::InputHandler>();
    go->SetActive(true);
    return hero;
  }

  // A training dummy on the "Enemy" layer with its collider at its position.
  game::TrainingDummy* MakeDummy(Vector2 at, float maxHP = 100) {
    GameObject* go = world->CreateObject("Dummy");
    go->SetActive(false);
    go->tag = "Enemy";
    go->layer = Layer("Enemy");
    go->transform().SetPosition({at.x, at.y, 0});
    go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.4f);
    GameObject* head = world->CreateObject("HeadPoint", &go->transform());
    head->transform().SetLocalPosition({0, 1.5f, 0});
    auto* dummy = go->AddComponent<game::TrainingDummy>();
    dummy->headPoint = head;
    dummy->maxHP = maxHP;
    dummy->hp = maxHP;
    go->SetActive(true);
    return dummy;
  }

  game::InventoryManager* MakeInventory() {
    if (!inventory) inventory = world->CreateObject("Inventory")->AddComponent<game::InventoryManager>();
    return inventory;
  }
  // Puts an item with these stats in a slot of the inventory manager.
  TestItem* Equip(game::EquipmentSlotType slot, const game::ItemData* data, std::map<game::StatType, float> stats) {
    MakeInventory();
    auto item = std::make_shared<TestItem>();
    item->itemTypeData = data;
    item->stats = std::move(stats);
    TestItem* raw = item.get();
    items.push_back(item);
    inventory->equippedItems[slot] = item;
    return raw;
  }
  void Unequip(game::EquipmentSlotType slot) { inventory->equippedItems.erase(slot); }

  // Presses the mouse on a world point; the input reader turns it into a tap.
  void TapWorld(Vector2 point) {
    Vector3 screen = engine::Camera::main()->WorldToScreenPoint({point.x, point.y, 0});
    engine::InputEvent e;
    e.type = engine::InputEventType::PointerDown;
    e.x = screen.x;
    e.y = screen.y;
    engine::Input::Feed(e);
    Step();
    e.type = engine::InputEventType::PointerUp;
    engine::Input::Feed(e);
    Step();
  }
  // One press of a key (down this frame, up the next).
  void PressKey(const char* key) {
    engine::InputEvent e;
    e.type = engine::InputEventType::KeyDown;
    e.key = key;
    engine::Input::Feed(e);
    Step();
    e.type = engine::InputEventType::KeyUp;
    engine::Input::Feed(e);
    Step();
  }

  // Texts shown by the floating-text display, oldest first.
  std::vector<std::string> Floating() const {
    std::vector<std::string> out;
    for (const auto& e : world->GetModule<engine::FloatingText>()->entries())
      if (e.active) out.push_back(e.text);
    return out;
  }
  bool Shows(const std::string& text) const {
    for (const auto& t : Floating())
      if (t == text) return true;
    return false;
  }

  // An audio manager with an empty library: every request is logged by name, which the tests read.
  void UseAudio() { world->CreateObject("Audio")->AddComponent<game::AudioManager>(); }
  static int SoundsPlayed(const engine::LogCapture& log, const char* name) {
    int n = 0;
    std::string text = std::string("Sound type ") + name + " not found";
    for (const auto& e : log.Entries())
      if (e.message.find(text) != std::string::npos) ++n;
    return n;
  }

  engine::Canvas* canvas = nullptr;
  game::CharacterControls* hero = nullptr;
  game::CharacterMovement* movement = nullptr;
  game::InputHandler* input = nullptr;
  game::InventoryManager* inventory = nullptr;
  std::vector<std::shared_ptr<TestItem>> items;
};

}  // namespace herotest
