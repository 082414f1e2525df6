#pragma once
// The archer's and the mage's tests: the ally field with the hero, the class data of one class
// (its abilities by display name, unlocks and upgrade rows written per test), the progression at
// a stored level, the ability templates, and allies made as the spawner makes them.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Time.hpp"
#include "game/allies/Allies/AllyClassData.hpp"
#include "game/content/AllyTemplates.hpp"
#include "game/content/SpellTemplates.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "tests/game/allies/AllyFixture.hpp"

namespace allytest {

using game::AbilityUpgrade;
using game::AllyAbilitySO;
using game::UpgradeActionType;

class RangedAllyTest : public AllyTest {
 protected:
  void SetUp() override {
    AllyTest::SetUp();
    game::AllyTemplates::Register();
    MakeField(40, 40);
    MakeLevel(40, 40);
    MakeHero({20, 20});
    MakeSummons(5, 30, 5);
    Step();
  }
  void TearDown() override {
    AllyTest::TearDown();
    engine::Time::SetTimeScale(1);
  }

  // The class `id` with abilities of these display names (the last one is the ultimate).
  game::AllyClassData* MakeClass(const std::string& id, const std::vector<std::string>& abilityNames) {
    auto data = Class(id);
    for (const std::string& name : abilityNames) {
      auto ability = std::make_unique<AllyAbilitySO>();
      ability->assetName = name;
      ability->displayName = name;
      abilities[name] = db.AddAbility(std::move(ability));
    }
    if (!abilityNames.empty()) data->ultimateAbilityData = abilities[abilityNames.back()];
    return classData = db.AddClass(std::move(data));
  }
  void Unlock(int level, const std::string& ability) { classData->abilityUnlocks.push_back({level, abilities[ability]}); }
  void Upgrade(int level, const std::string& ability, const std::string& parameter, UpgradeActionType action,
               float f, int i) {
    AbilityUpgrade u;
    u.requiredLevel = level;
    u.abilityToUpgrade = ability.empty() ? nullptr : abilities[ability];
    u.parameterName = parameter;
    u.actionType = action;
    u.floatValue = f;
    u.intValue = i;
    classData->abilityUpgrades.push_back(u);
  }
  // The progression with the class at `level`, made once.
  void AtLevel(int level) {
    if (auto* progression = game::AllyProgressionManager::Instance()) {
      progression->SetAllyLevel(classData->allyId, level, false);
      return;
    }
    game::VoziDAZ::SetInt("AllyLevel_" + classData->allyId, level);
    MakeProgression(&db);
  }

  // An ally on the class's template, configured and set up as the spawner does it.
  template <class T>
  T* Summon(Vector2 at, const std::string& id, float damage = 10) {
    const std::string path = std::string(game::AllyTemplates::ClassPathPrefix) + (std::is_same_v<T, game::ArcherCalledMob> ? "Archer" : "Mage");
    GameObject* go = world->Instantiate(path, {at.x, at.y, 0});
    auto* ally = go->GetComponent<T>();
    ally->allyTypeId = id;
    ally->maxHP = 100;
    ally->detectionRadius = 8;
    ally->projectileDamage = damage;
    ally->player = &hero->gameObject();
    ally->ReInitialize();
    game::SummonCommandManager::instance()->RegisterSummon(ally);
    return ally;
  }

  // An enemy that stands where it is put and does not die of a few hits.
  game::MobController* Dummy(Vector2 at, float hp = 100000) {
    game::MobController* enemy = MakeEnemy(at);
    enemy->detectionRange = 0;
    enemy->maxHP = enemy->hp = hp;
    return enemy;
  }

  game::AllyDatabase db;
  std::map<std::string, const AllyAbilitySO*> abilities;
  game::AllyClassData* classData = nullptr;
};

}  // namespace allytest
