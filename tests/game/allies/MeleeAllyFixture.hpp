#pragma once
// Tank, rogue and healer tests: the ally field with a hero, the floating texts, the spell spawner,
// and allies built as the spawner leaves them (flags, numbers, the hero, the set-up).
#include <string>
#include <vector>

#include "engine/core/Random.hpp"
#include "engine/ui/FloatingText.hpp"
#include "game/characters/Spells/Spells.hpp"
#include "game/content/AllyTemplates.hpp"
#include "game/content/SpellTemplates.hpp"
#include "game/enemies/EliteAffix.hpp"
#include "tests/game/allies/AllyFixture.hpp"

namespace allytest {

class MeleeAllyTest : public AllyTest {
 protected:
  void SetUp() override {
    AllyTest::SetUp();
    if (!world->GetModule<engine::FloatingText>()) world->AddModule<engine::FloatingText>();
    game::AllyTemplates::Register();
    MakeField(30, 30);
    MakeLevel(30, 30);
    MakeHero({10, 10});
    MakeSummons(5, 30, 10);
    Step();
  }

  // An ally of the class body, configured as the spawner does it; `tank`/`rogue` set its flags.
  template <class T = game::MeleeCalledMob>
  T* MakeMelee(Vector2 at, const std::string& id, bool animated = false) {
    GameObject* go = world->CreateObject("Ally_" + id);
    go->SetActive(false);
    go->tag = "Called";
    go->layer = enemytest::Layer("Called");
    go->transform().SetPosition({at.x, at.y, 0});
    auto* body = go->AddComponent<engine::Rigidbody2D>();
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    GameObject* head = world->CreateObject("HeadPoint", &go->transform());
    head->transform().SetLocalPosition({0, 1.8f, 0});
    if (animated) game::CharacterRig::Attach(*go);
    auto* ally = go->AddComponent<T>();
    ally->headPoint = head;
    go->SetActive(true);
    ally->allyTypeId = id;
    ally->maxHP = ally->hp = 100;
    ally->player = &hero->gameObject();
    if constexpr (std::is_base_of_v<game::MeleeCalledMob, T>) {
      ally->isTank = id == "tank";
      ally->isRogue = id == "rogue";
      ally->damage = 10;
      if (ally->isTank) ally->blockChance = 0;
    }
    ally->ReInitialize();
    ally->hp = ally->maxHP;
    return ally;
  }

  // A seed whose first integer roll in [0, 100) is `roll` (and, when asked, whose second is
  // `second`), so a test can put a roll exactly on a boundary.
  static uint32_t SeedRolling(int roll, int second = -1) {
    for (uint32_t s = 1; s < 2000000; ++s) {
      engine::Random::Seed(s);
      if (engine::Random::Range(0, 100) != roll) continue;
      if (second >= 0 && engine::Random::Range(0, 100) != second) continue;
      return s;
    }
    ADD_FAILURE() << "no seed rolls " << roll;
    return 1;
  }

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
  void ClearTexts() { world->GetModule<engine::FloatingText>()->Clear(); }

  // The battle's spell spawner with the game's shield and aura templates.
  game::Spells* MakeSpells() {
    game::SpellTemplates::Register();
    GameObject* go = world->CreateObject("Spells");
    auto* spells = go->AddComponent<game::Spells>();
    spells->shieldPrefab = game::SpellTemplates::Shield;
    spells->healingAuraPrefab = game::SpellTemplates::HealingAura;
    spells->player = &hero->gameObject();
    return spells;
  }

  // A class with its ability assets by display name, unlocked at the given levels.
  struct ClassMaker {
    game::AllyDatabase db;
    game::AllyClassData* Add(const std::string& id, const std::vector<std::pair<int, const char*>>& unlocks,
                             const char* ultimate) {
      auto c = Class(id);
      for (const auto& [level, name] : unlocks) c->abilityUnlocks.push_back({level, Ability(name)});
      if (ultimate) c->ultimateAbilityData = Ability(ultimate);
      return db.AddClass(std::move(c));
    }
    const game::AllyAbilitySO* Ability(const std::string& name) {
      for (const char* asset : {name.c_str()})
        if (const game::AllyAbilitySO* found = db.FindAbilityAsset(asset)) return found;
      auto a = std::make_unique<game::AllyAbilitySO>();
      a->assetName = name;
      a->displayName = name;
      return db.AddAbility(std::move(a));
    }
    game::AbilityUpgrade Row(int level, const char* ability, const char* parameter, game::UpgradeActionType action,
                             float f, int i = 0) {
      game::AbilityUpgrade u;
      u.requiredLevel = level;
      u.abilityToUpgrade = Ability(ability);
      u.parameterName = parameter;
      u.actionType = action;
      u.floatValue = f;
      u.intValue = i;
      return u;
    }
  };
};

}  // namespace allytest
