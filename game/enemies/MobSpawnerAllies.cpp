/*
 * Turns a class id into a configured ally standing near the hero. The id selects the class data
 * and the progression values, and these supply the template, the summon cost and the stats written
 * into the ally. Refusals before the charge is taken just return null; from then on each checked
 * failure or standard exception goes through one local handler that undoes the summon. The
 * finished ally is handed to the summon manager, whose count of active summons limits later calls.
 */
#include <exception>

#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Renderer.hpp"
#include "game/allies/Allies/AllyClassData.hpp"
#include "game/allies/AllyProgressionManager.hpp"
#include "game/allies/ArcherCalledMob.hpp"
#include "game/allies/HealerCalledMob.hpp"
#include "game/allies/MageCalledMob.hpp"
#include "game/allies/MeleeCalledMob.hpp"
#include "game/allies/SummonCommandManager.hpp"
#include "game/characters/CharacterBuilder.hpp"
#include "game/enemies/MobSpawner.hpp"

namespace game {

namespace {

// Holds the same ids as AddBehaviour; an id added to only one of the two makes the summon fail for
// a template without its own behaviour.
bool KnownAllyId(const std::string& id) {
  return id == "mage" || id == "rogue" || id == "tank" || id == "healer" || id == "archer";
}

// Rogue and tank share one component and are told apart later by the flags SpawnCalled sets. An
// unknown id yields null.
BaseCalledMob* AddBehaviour(engine::GameObject& go, const std::string& id) {
  if (id == "mage") return go.AddComponent<MageCalledMob>();
  if (id == "rogue" || id == "tank") return go.AddComponent<MeleeCalledMob>();
  if (id == "healer") return go.AddComponent<HealerCalledMob>();
  if (id == "archer") return go.AddComponent<ArcherCalledMob>();
  return nullptr;
}

}  // namespace

BaseCalledMob* MobSpawner::SpawnCalled(const std::string& typeId) {
  if (!allyDatabase) return nullptr;
  const AllyClassData* data = allyDatabase->GetAllyDataById(typeId);
  AllyProgressionManager* progression = AllyProgressionManager::Instance();
  if (!data || !progression) return nullptr;
  SummonCommandManager* summons = SummonCommandManager::instance();
  // With a limit of 2, a third summon is refused because 2 >= 2. Without a manager this test is
  // skipped and the charge step refuses instead.
  if (summons && summons->CountActiveSummonsOfType(typeId) >= progression->GetMaxSummonCount(typeId)) return nullptr;
  // What can be known before the summon is paid for is tested first, so a summon that cannot be
  // made costs nothing.
  engine::GameObject* hero = player.Get();
  if (!hero) {
    engine::Log::Warning("MobSpawner: no hero to summon a " + typeId + " beside", &gameObject());
    return nullptr;
  }
  if (data->prefab.empty() || !engine::Templates::Has(data->prefab)) {
    engine::Log::Warning("MobSpawner: the " + typeId + " class has no template \"" + data->prefab + "\"", &gameObject());
    return nullptr;
  }
  const int cost = data->summonCost;
  if (!summons || !summons->TryConsumeCharge(cost)) return nullptr;

  engine::GameObject* object = nullptr;
  // Captures `object` by reference, so it destroys whatever exists at the moment of failure, and
  // nothing if the template was never instantiated. The refund is the same `cost` that was
  // consumed.
  auto fail = [&](const std::string& why) -> BaseCalledMob* {
    engine::Log::Warning("MobSpawner: the " + typeId + " summon failed (" + why + "); its charge is given back",
                         &gameObject());
    if (object) world().Destroy(object);
    if (SummonCommandManager* s = SummonCommandManager::instance()) s->RefundCharge(cost);
    return nullptr;
  };
  try {
    const engine::Vector3 at = FindValidSpawnPointNearPlayer(allySpawnRadius, 10);
    object = world().Instantiate(data->prefab, at, 0);
    if (!object) return fail("the template made nothing");
    if (!player) return fail("the hero went");
    const int level = progression->GetAllyLevel(typeId);
    // A behaviour already on the template wins, and its id need not be one of the five; only a
    // bare template gets one by id.
    BaseCalledMob* ally = object->GetComponent<BaseCalledMob>();
    if (!ally) {
      if (!KnownAllyId(typeId)) return fail("no behaviour for the id");
      ally = AddBehaviour(*object, typeId);
      if (!ally) return fail("the behaviour could not be added");
    }
    ally->allyTypeId = typeId;
    ally->maxHP = progression->GetCalculatedMaxHP(data, typeId);
    ally->attackCD = data->attackCooldown;
    ally->attackRange = data->attackRange;
    ally->moveSpeed = data->movementSpeed;
    ally->detectionRadius = data->detectionRadius;
    ally->retreatDistance = data->retreatDistance;
    const float damage = progression->GetCalculatedDamage(data, typeId);
    // The one calculated damage value means projectile damage, melee damage or healing, depending
    // on the behaviour's type.
    if (auto* ranged = dynamic_cast<RangedCalledMob*>(ally)) {
      ranged->projectileDamage = damage;
      ranged->projectileSpeed = data->projectileSpeed;
    } else if (auto* melee = dynamic_cast<MeleeCalledMob*>(ally)) {
      melee->damage = damage;
      melee->isRogue = typeId == "rogue";
      melee->isTank = data->isTank;
      if (melee->isTank) melee->blockChance = data->blockChance;
    } else if (auto* healer = dynamic_cast<HealerCalledMob*>(ally)) {
      healer->healAmount = damage;
    }
    if (auto* builder = object->GetComponent<CharacterBuilder>()) builder->SetMob(typeId);
    // A display name "Mage" at level 3 gives "Mage_Lvl3".
    object->name = engine::Format("{0}_Lvl{1}", data->displayName, level);
    if (!ally->player) ally->player = player;
    // Runs once stats, look and hero are set, and before registration, so the manager receives an
    // ally that is already configured.
    ally->ReInitialize();
    summons->RegisterSummon(ally);
    // The effect is optional: an empty path or a null instance still returns the ally.
    if (!allySpawnEffect.empty())
      if (engine::GameObject* effect = world().Instantiate(allySpawnEffect, at)) {
        for (engine::Renderer* r : effect->GetComponentsInChildren<engine::Renderer>(true)) r->sortingOrder = 40;
        engine::Vector3 p = effect->transform().position();
        effect->transform().SetPosition({p.x, p.y, -5});
      }
    return ally;
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}

}  // namespace game
