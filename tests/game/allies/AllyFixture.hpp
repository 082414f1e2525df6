#pragma once
// Headless ally tests: the enemies' field (physics, save store, walled tilemaps, hero, enemies),
// a level generator for the ally grid, the run's ally managers, a toast, recorded analytics and a
// quest stand-in that records every report in order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Format.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Templates.hpp"
#include "engine/platform/Analytics.hpp"
#include "engine/platform/RecordingAnalytics.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/allies/Allies/AllyClassData.hpp"
#include "game/allies/AllyPoolManager.hpp"
#include "game/allies/AllyProgressionManager.hpp"
#include "game/allies/ArcherCalledMob.hpp"
#include "game/allies/HealerCalledMob.hpp"
#include "game/allies/MageCalledMob.hpp"
#include "game/allies/MeleeCalledMob.hpp"
#include "game/allies/SummonCommandManager.hpp"
#include "game/core/Managers/NotificationManager.hpp"
#include "game/core/Vault.hpp"
#include "game/world/LevelGenerator.hpp"
#include "tests/game/enemies/EnemyFixture.hpp"

namespace allytest {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Every report in the order it came.
class ReportLog : public game::QuestManager {
 public:
  std::vector<std::pair<game::ObjectiveType, std::string>> reports;
  void Awake() override { instance_ = this; }
  void UpdateObjectiveProgress(game::ObjectiveType type, const std::string& id, int) override {
    reports.emplace_back(type, id);
  }
};

// A class with the Part's defaults, named by id.
inline std::unique_ptr<game::AllyClassData> Class(const std::string& id, const std::string& prefab = {}) {
  auto c = std::make_unique<game::AllyClassData>();
  c->allyId = id;
  c->displayName = engine::FirstCharUpper(id);
  c->prefab = prefab;
  return c;
}

class AllyTest : public enemytest::EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    auto recording = std::make_unique<engine::RecordingAnalytics>();
    analytics = recording.get();
    engine::Analytics::SetInstance(std::move(recording));
    StartLocal();
  }

  // The toast the gold actions talk to; its text shows the last message.
  void MakeToast() {
    GameObject* root = world->CreateObject("Toast");
    root->SetActive(false);
    GameObject* panel = &engine::RectTransform::Create(*world, "Panel", &root->transform())->gameObject();
    toastText = engine::RectTransform::Create(*world, "Text", &panel->transform())->gameObject().AddComponent<engine::Text>();
    auto* toast = root->AddComponent<game::NotificationManager>();
    toast->notificationPanel = panel;
    toast->notificationText = toastText;
    root->SetActive(true);
  }

  game::AllyProgressionManager* MakeProgression(const game::AllyDatabase* db) {
    GameObject* go = world->CreateObject("AllyProgressionManager");
    go->SetActive(false);
    auto* m = go->AddComponent<game::AllyProgressionManager>();
    m->allyDatabase = db;
    go->SetActive(true);
    return m;
  }

  game::SummonCommandManager* MakeSummons(int charges = 1, float regen = 30, int maxMobs = 1) {
    GameObject* go = world->CreateObject("SummonCommandManager");
    go->SetActive(false);
    auto* m = go->AddComponent<game::SummonCommandManager>();
    m->baseMaxSummonCharges = charges;
    m->baseChargeRegenTime = regen;
    m->maxMobs = maxMobs;
    go->SetActive(true);
    return m;
  }

  // A level generator over [0, w) x [0, h) for the allies' grids (nothing generated).
  game::LevelGenerator* MakeLevel(int w, int h) {
    GameObject* go = world->CreateObject("LevelGenerator");
    go->SetActive(false);
    auto* level = go->AddComponent<game::LevelGenerator>();
    level->GridBottomLeft = {0, 0};
    level->GridMapSize = {static_cast<float>(w), static_cast<float>(h)};
    level->nodeDiameter = 1;
    go->SetActive(true);  // no biome: it generates nothing
    return level;
  }

  std::vector<std::string> EventNames() const {
    std::vector<std::string> out;
    for (const auto& e : analytics->events) out.push_back(e.name);
    return out;
  }

  engine::RecordingAnalytics* analytics = nullptr;
  engine::Text* toastText = nullptr;
};

}  // namespace allytest
