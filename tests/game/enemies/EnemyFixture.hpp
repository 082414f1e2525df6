#pragma once
// Headless enemy tests: physics, a save store, a small walled field of tilemaps, a hero, allies and
// enemies built trimmed to what the logic needs (no layered body unless asked for), and stand-ins
// for the managers the death road reports to.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/PhysicsModule.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Tilemap.hpp"
#include "game/allies/BaseCalledMob.hpp"
#include "game/allies/MeleeCalledMob.hpp"
#include "game/characters/Character.hpp"
#include "game/characters/CharacterRig.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/core/GameManager.hpp"
#include "game/content/EnemyTemplates.hpp"
#include "game/enemies/MobController.hpp"
#include "game/enemies/MobSpawner.hpp"
#include "game/items/Data/ConsumableData.hpp"
#include "game/items/Data/ItemData.hpp"
#include "game/items/Data/ItemDatabase.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "tests/game/core/SaveFixture.hpp"

namespace enemytest {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

inline int Layer(const char* name) { return engine::LayerMask::NameToLayer(name); }

// A summoned ally stand-in: a character on the "Called" layer that records the hits it takes.
class TestAlly : public game::MeleeCalledMob {
 public:
  // Damage as it was passed in, before the base class has applied it.
  std::vector<float> hits;
  // Left empty so the ally stays where the test put it.
  void HandleMovement() override {}
  void UpdateFacingDirection() override {}
  void TakeDamage(float damage, GameObject* dealer, bool isCrit) override {
    hits.push_back(damage);
    // Names the base controller directly, which skips any override in the ally classes between it
    // and this one.
    BaseCharacterController::TakeDamage(damage, dealer, isCrit);
  }
};

// The hero as the enemies see it; it records its experience.
class TestHero : public game::CharacterControls {
 public:
  std::vector<float> experience;
  // Does not call the base, so the hero gains no real experience from a kill.
  void AddExperience(float amount) override { experience.push_back(amount); }
};

// Records every objective report.
class TestQuests : public game::QuestManager {
 public:
  std::vector<std::pair<game::ObjectiveType, std::string>> reports;
  // Takes over the shared instance without the base start-up, so reports made through it arrive
  // here.
  void Awake() override { instance_ = this; }
  // Only type and id are kept; the amount is dropped and no quest advances.
  void UpdateObjectiveProgress(game::ObjectiveType type, const std::string& id, int) override {
    reports.emplace_back(type, id);
  }
  bool Has(game::ObjectiveType type, const std::string& id) const {
    for (const auto& r : reports)
      if (r.first == type && r.second == id) return true;
    return false;
  }
};

// An item registry with whatever a test puts in.
class TestItems : public game::ItemDatabase {
 public:
  template <class T = game::ItemData>
  T* Add(const std::string& id, game::ItemType type, game::Rarity rarity) {
    // T must derive from ItemData. The registry receives the owning pointer; the raw one returned
    // is for setting further fields and is valid only as long as the item is kept.
    auto item = std::make_shared<T>();
    item->itemID = id;
    item->itemType = type;
    item->itemRarity = rarity;
    T* raw = item.get();
    // Must be qualified: this class's own Add hides the base one.
    ItemDatabase::Add(std::move(item));
    return raw;
  }
};

class EnemyTest : public SaveFixture {
 protected:
  void SetUp() override {
    // Goes first, because the lines below already use the world.
    SaveFixture::SetUp();
    world->AddModule<engine::PhysicsModule>();
    // A fixed seed makes random choices repeat from run to run.
    engine::Random::Seed(11);
    engine::PreferencesStore::SetInt(game::GameManager::LocationLevelKey, 1);
    game::EnemyTemplates::Register();
  }

  // The level's border ring around [0, w) x [0, h): the first obstacle tilemap, which fixes every
  // enemy grid's rectangle to [-1, w + 1) x [-1, h + 1).
  engine::Tilemap* MakeField(int w, int h) {
    GameObject* go = world->CreateObject("WaterTiles");
    go->layer = Layer("WaterTiles");
    border = go->AddComponent<engine::Tilemap>();
    // Both loops include the corners, so the ring is closed. For w = 10 and h = 6 the tiles lie at
    // x = -1 and 10 and at y = -1 and 6, which leaves cells 0 to 9 by 0 to 5 free.
    for (int x = -1; x <= w; ++x) {
      border->SetTile({x, -1}, "Water");
      border->SetTile({x, h}, "Water");
    }
    for (int y = -1; y <= h; ++y) {
      border->SetTile({-1, y}, "Water");
      border->SetTile({w, y}, "Water");
    }
    GameObject* wallObject = world->CreateObject("Objects_Collider");
    wallObject->layer = Layer("Objects_Collider");
    walls = wallObject->AddComponent<engine::Tilemap>();
    // The border must stay first, since the first tilemap sets the grid's rectangle; a wall
    // tilemap in its place would shrink it to the rocks.
    obstacles = {border, walls};
    return border;
  }
  // Needs MakeField first: walls is null until then.
  void Wall(int x, int y) { walls->SetTile({x, y}, "Rock"); }

  TestHero* MakeHero(Vector2 at) {
    GameObject* go = world->CreateObject("Hero");
    go->SetActive(false);
    go->tag = "Player";
    go->layer = Layer("Player");
    go->transform().SetPosition({at.x, at.y, 0});
    auto* body = go->AddComponent<engine::Rigidbody2D>();
    // Kinematic, so collisions with enemies do not push the hero away from its place.
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    hero = go->AddComponent<TestHero>();
    go->SetActive(true);
    return hero;
  }

  TestAlly* MakeAlly(Vector2 at, bool tank = false) {
    GameObject* go = world->CreateObject(tank ? "Tank" : "Ally");
    go->SetActive(false);
    go->tag = "Called";
    go->layer = Layer("Called");
    go->transform().SetPosition({at.x, at.y, 0});
    auto* body = go->AddComponent<engine::Rigidbody2D>();
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    auto* ally = go->AddComponent<TestAlly>();
    ally->isTank = tank;
    // Both are set so the ally starts at full health, with room for many hits.
    ally->maxHP = ally->hp = 1000;
    go->SetActive(true);
    return ally;
  }

  // An enemy as the enemy template has it, without the layered body unless `animated`. Fields are
  // written before its start step, as the spawner does.
  game::MobController* MakeEnemy(Vector2 at, bool animated = false) {
    GameObject* go = world->CreateObject("Enemy");
    go->SetActive(false);
    go->tag = "Enemy";
    go->layer = Layer("Enemy");
    go->transform().SetPosition({at.x, at.y, 0});
    auto* body = go->AddComponent<engine::Rigidbody2D>();
    body->SetFreezeRotation(true);
    body->SetDrag(8);
    auto* circle = go->AddComponent<engine::CircleCollider2D>();
    circle->SetRadius(0.32f);
    // The offset equals the radius, so the circle's lowest point sits at the object's position,
    // its feet.
    circle->SetOffset({0, 0.32f});
    // The head and attack points are children and therefore move with the enemy.
    GameObject* head = world->CreateObject("HeadPoint", &go->transform());
    head->transform().SetLocalPosition({0, 1.9f, 0});
    GameObject* left = world->CreateObject("AttackPointLeft", &go->transform());
    left->transform().SetLocalPosition({-0.6f, 0.8f, 0});
    GameObject* right = world->CreateObject("AttackPointRight", &go->transform());
    right->transform().SetLocalPosition({0.6f, 0.8f, 0});
    if (animated) {
      game::CharacterRig::Attach(*go);
    } else {
      // The plain variant gets a single sprite child and its own Character component in place of
      // the rig.
      world->CreateObject("Body", &go->transform())->AddComponent<engine::SpriteRenderer>();
      go->AddComponent<game::Character>();
    }
    auto* mob = go->AddComponent<game::MobController>();
    mob->headPoint = head;
    // Order matters: index 0 is the left point, index 1 the right.
    mob->attackPoint = {left, right};
    mob->obstacleTilemaps = obstacles;
    go->SetActive(true);
    return mob;
  }

  // The default prefab name is registered as a template that calls MakeEnemy, so each enemy is
  // built at the origin with the obstacles known at that time. The template captures this fixture
  // and must not be used after the test ends. Another name has to be registered already.
  game::MobSpawner* MakeSpawner(const std::string& prefab = "Test/Enemy") {
    if (prefab == "Test/Enemy")
      engine::Templates::Register("Test/Enemy", [this](engine::World&) { return &MakeEnemy({0, 0})->gameObject(); });
    spawner = world->CreateObject("Spawner")->AddComponent<game::MobSpawner>();
    spawner->mobPrefab = prefab;
    // Set before the spawner's first step; with no types listed to prewarm and no boss added, a
    // test does not begin with enemies it never asked for.
    spawner->enemyTypesToPrewarm.clear();
    spawner->addBossTypeToPrewarm = false;
    spawner->readLevelLooksAtStart = false;
    spawner->obstacleTilemaps = obstacles;
    return spawner;
  }

  // Measured in the plane; depth is ignored.
  static float Distance(const game::MobController* a, Vector2 b) {
    return Vector2::Distance(a->transform().position().xy(), b);
  }

  // These stay null until the matching Make function has run, and hero and spawner point at the
  // latest one made.
  engine::Tilemap* border = nullptr;
  engine::Tilemap* walls = nullptr;
  game::TilemapList obstacles;
  TestHero* hero = nullptr;
  game::MobSpawner* spawner = nullptr;
};

}  // namespace enemytest
