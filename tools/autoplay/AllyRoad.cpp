/*
 * Plays and judges one class of summoned ally, named by allyId_, and reports the first thing that
 * goes wrong. Think is called again and again with a running clock: in the hub it notes the unlock
 * and drops what it tracked, in battle it hands over to ThinkBattle. That presses the summon
 * button, counts kills, runs ThinkUltimate and then checks the watched allies. An empty string
 * means no complaint. Watches, shots and enemy health are kept between calls, because counts and
 * timers come from comparing one call with the last.
 */
#include "tools/autoplay/AllyRoad.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/allies/AllyProgressionManager.hpp"
#include "game/allies/ArcherCalledMob.hpp"
#include "game/allies/HealerCalledMob.hpp"
#include "game/allies/MageCalledMob.hpp"
#include "game/allies/SummonCommandManager.hpp"
#include "game/allies/UI/CallMobsUI.hpp"
#include "engine/ui/Button.hpp"
#include "game/characters/ProjectileController.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Vault.hpp"
#include "game/enemies/MobController.hpp"
#include "game/enemies/MobSpawner.hpp"

namespace autoplay {

namespace {

// An unknown id gives null, which ThinkBattle treats like a button that cannot be pressed.
engine::Button* ButtonOf(const game::CallMobsUI& block, const std::string& id) {
  if (id == "tank") return block.buttonTank.Get();
  if (id == "healer") return block.buttonHealer.Get();
  if (id == "archer") return block.buttonArcher.Get();
  if (id == "rogue") return block.buttonRogue.Get();
  if (id == "mage") return block.buttonMage.Get();
  return nullptr;
}

// Only archers and mages are read here; any other ally gives 0 and adds nothing to the shot total.
int ShotsOf(const game::BaseCalledMob* ally) {
  if (auto* archer = dynamic_cast<const game::ArcherCalledMob*>(ally)) return archer->shotsReleased;
  if (auto* mage = dynamic_cast<const game::MageCalledMob*>(ally)) return mage->shotsReleased;
  return 0;
}

}  // namespace

// Keeps the first reason and ignores later ones. Once it is set, Think returns it on each call
// before looking at the world.
bool AllyRoad::Fail(const std::string& why) {
  if (failure_.empty()) failure_ = why;
  return false;
}

std::string AllyRoad::Think(engine::World& world, float seconds) {
  if (!failure_.empty()) return failure_;
  const std::string& scene = world.scenes().ActiveSceneName();
  if (scene == game::GameManager::HubSceneName) {
    if (game::AllyProgressionManager* p = game::AllyProgressionManager::Instance(); p && p->GetAllyLevel(allyId_) > 0)
      unlocked_ = true;
    // Enemy health is keyed by object address. An entry kept from an old battle could match a new
    // enemy placed at the same address.
    watched_.clear();
    shotsInFlight_.clear();
    enemyHp_.clear();
    return {};
  }
  if (scene == game::GameManager::BattleSceneName) return ThinkBattle(world, seconds);
  return {};
}

std::string AllyRoad::ThinkBattle(engine::World& world, float seconds) {
  game::AllyProgressionManager* progression = game::AllyProgressionManager::Instance();
  game::SummonCommandManager* summons = game::SummonCommandManager::instance();
  game::MobSpawner* spawner = world.FindFirst<game::MobSpawner>();
  if (visit_ != Visit::Idle) visit_ = Visit::Idle;  // the next hub decides again
  if (!progression || !summons || !spawner || progression->GetAllyLevel(allyId_) <= 0) return {};
  unlocked_ = true;
  // The summon button of the class, whenever it is enabled (a charge ready, room in the class and
  // under the cap); a press must bring a new ally.
  if (game::CallMobsUI* block = world.FindFirst<game::CallMobsUI>()) {
    engine::Button* button = ButtonOf(*block, allyId_);
    if (button && button->isActiveAndEnabled() && button->IsInteractable()) {
      // Copied before the press so that the new ally can be found as the one in the list
      // afterwards but not in this copy.
      const std::vector<engine::Ref<game::BaseCalledMob>> before = summons->activeSummons;
      button->Press();
      game::BaseCalledMob* made = nullptr;
      for (const auto& ref : summons->activeSummons)
        if (ref && std::find(before.begin(), before.end(), ref) == before.end()) made = ref.Get();
      if (!made) return "the " + allyId_ + " summon button was pressed and summoned nothing";
      ++summons_;
      watched_.push_back({made});
    }
  }

  CountKills(world);
  if (std::string why = ThinkUltimate(world, seconds); !why.empty()) return why;
  // Must come before the loop below, which uses each ally without a null test.
  std::erase_if(watched_, [](const Watch& w) { return !w.ally || w.ally->preDeath; });
  for (Watch& w : watched_) {
    game::BaseCalledMob* ally = w.ally.Get();
    const int shots = ShotsOf(ally);
    // Adds only the growth since the last call: 3 seen before and 5 now adds 2.
    shots_ += shots - w.shotsSeen;
    if (shots != w.shotsSeen) w.enemyInRangeSince = -1;
    w.shotsSeen = shots;
    if (auto* healer = dynamic_cast<game::HealerCalledMob*>(ally)) {
      heals_ += healer->healsGiven - w.healsSeen;
      w.healsSeen = healer->healsGiven;
    }
    const engine::Vector2 at = ally->transform().position().xy();
    engine::GameObject* hero = ally->player.Get();
    if (hero && engine::Vector2::Distance(at, hero->transform().position().xy()) > ally->maxPlayerDistance + 0.5f) {
      // A value of -1 means the timer is not running. An ally first seen outside at 10.0 is
      // reported once the clock passes 10.0 plus kStraySeconds; one call back inside starts it
      // over.
      if (w.straySince < 0) w.straySince = seconds;
      if (seconds - w.straySince > kStraySeconds) return "a summoned " + allyId_ + " stayed beyond its leash for 3 s";
    } else {
      w.straySince = -1;
    }
    auto* ranged = dynamic_cast<game::RangedCalledMob*>(ally);
    if (!ranged) continue;
    bool inRange = false;
    for (game::MobController* mob : world.FindAll<game::MobController>())
      if (!mob->IsDead() && engine::Vector2::Distance(at, mob->transform().position().xy()) <= ranged->attackDistance)
        inRange = true;
    // The timer runs while any living enemy is in range, even if it is not the same one. It
    // restarts when none is, or when the ally shoots.
    if (!inRange) {
      w.enemyInRangeSince = -1;
    } else if (w.enemyInRangeSince < 0) {
      w.enemyInRangeSince = seconds;
    } else if (seconds - w.enemyInRangeSince > kSilentShooterSeconds) {
      return "a summoned " + allyId_ + " had an enemy in range for 20 s and never shot";
    }
  }
  return {};
}

// A kill is an enemy that died in the frame an ally's shot vanished next to it.
void AllyRoad::CountKills(engine::World& world) {
  // Holds the last known positions of ally shots that have vanished since the previous call.
  std::vector<engine::Vector2> landed;
  for (const Shot& s : shotsInFlight_)
    if (!s.projectile || s.projectile->IsDestroyed()) landed.push_back(s.at);
  shotsInFlight_.clear();
  for (game::ProjectileController* p : world.FindAll<game::ProjectileController>()) {
    engine::GameObject* owner = p->owner.Get();
    // Only projectiles owned by a summoned ally are followed, so the hero's shots do not count.
    if (owner && owner->GetComponent<game::BaseCalledMob>())
      shotsInFlight_.push_back({&p->gameObject(), p->transform().position().xy()});
  }
  // Rebuilt from living enemies only, so a dead one is gone from the next comparison and cannot be
  // counted twice.
  std::map<const engine::GameObject*, float> hp;
  for (game::MobController* mob : world.FindAll<game::MobController>()) {
    const engine::GameObject* key = &mob->gameObject();
    auto before = enemyHp_.find(key);
    if (mob->IsDead()) {
      // An enemy first seen already dead has no earlier health and is not counted.
      if (before != enemyHp_.end() && before->second > 0) {
        const engine::Vector2 at = mob->transform().position().xy();
        // A shot last seen at (5, 3) counts for an enemy that died at (6, 3), since the distance
        // of 1 is below 2.
        if (std::any_of(landed.begin(), landed.end(), [&](engine::Vector2 l) { return engine::Vector2::Distance(l, at) < 2; }))
          ++kills_;
      }
      continue;
    }
    hp[key] = mob->hp;
  }
  enemyHp_ = std::move(hp);
}

std::string AllyRoad::Summary() const {
  game::AllyProgressionManager* progression = game::AllyProgressionManager::Instance();
  // Without a progression manager the level is shown as 0.
  const int level = progression ? progression->GetAllyLevel(allyId_) : 0;
  std::string line = "allies: " + allyId_ + (unlocked_ ? " unlocked" : " not unlocked") + " (level " +
                     std::to_string(level) + ", upgrades " + std::to_string(upgrades_) + "), summons " +
                     std::to_string(summons_) + ", ultimates fired " + std::to_string(ultimates_) + ", ally shots " +
                     std::to_string(shots_) + ", ally kills " + std::to_string(kills_);
  if (allyId_ == "healer") line += ", heals given " + std::to_string(heals_);
  return line;
}

}  // namespace autoplay
