/*
 * Lists the hero stats that talents can change and does the arithmetic of a change. Each entry
 * pairs pointers to the CharacterControls fields with a storage kind and bounds, so one set of
 * methods serves them all. A change passes through Read, then Modified, which is pure arithmetic,
 * then Write, which stores the result. Entries hold no hero, so the table is shared and the hero
 * is passed in.
 */
#include "game/characters/Player/HeroTalentStats.hpp"

#include <algorithm>

#include "engine/core/Format.hpp"
#include "game/characters/Player/CharacterControls.hpp"

namespace game {

namespace {

// Infinite bounds leave a float stat unlimited on that side. They suit only float stats, because
// Modified converts the lower bound of whole-number stats to int and infinity has no int value.
constexpr float kNoBound = -std::numeric_limits<float>::infinity();
constexpr float kNoTop = std::numeric_limits<float>::infinity();

using Stat = HeroTalentStat;
using CC = CharacterControls;

// The helpers fill the struct by position, so their initializers must follow the order of its
// fields. This one sets the float pointers and leaves the int pair null.
Stat F(const char* name, float CC::*v, float CC::*i, float lowest = kNoBound, float highest = kNoTop) {
  return {name, Stat::Kind::Float, v, i, nullptr, nullptr, lowest, highest, false};
}
// Uses the float pointers like F, but the Count kind makes Write and Modified round. The lower
// bound has no default here, since a whole-number stat needs a finite one.
Stat C(const char* name, float CC::*v, float CC::*i, float lowest) {
  return {name, Stat::Kind::Count, v, i, nullptr, nullptr, lowest, kNoTop, false};
}
// The only helper that fills the int pointers; the float pair stays null, so the kind must be
// checked before a pointer is followed.
Stat I(const char* name, int CC::*v, int CC::*i, float lowest) {
  return {name, Stat::Kind::Int, nullptr, nullptr, v, i, lowest, kNoTop, false};
}
Stat Base(const char* name, float CC::*v, float CC::*i) {
  Stat s = F(name, v, i);
  // Only marks the stat. Write does not recompute anything, so the code that changes a base stat
  // has to look at this flag and do it.
  s.recalculates = true;
  return s;
}

}  // namespace

// The key is built from the table name, so maxRicochets gives "CharacterStat_MaxRicochets".
// Respelling a name in the table changes its key too, and values stored under the old key are no
// longer found.
std::string HeroTalentStat::Key() const { return "CharacterStat_" + engine::FirstCharUpper(name); }

float HeroTalentStat::Read(const CharacterControls& hero) const {
  // Exactly one pointer pair is set per entry, and Int is the kind that uses the int pair. Count
  // reads through the float pointer.
  return kind == Kind::Int ? static_cast<float>(hero.*intValue) : hero.*value;
}

void HeroTalentStat::Write(CharacterControls& hero, float v) const {
  if (kind == Kind::Float) {
    hero.*value = v;
    return;
  }
  // Halves go to the even number, so 2.5 is stored as 2 and 3.5 as 4.
  const int whole = engine::RoundToInt(v);
  if (kind == Kind::Int)
    hero.*intValue = whole;
  else
    hero.*value = static_cast<float>(whole);
}

// Works out the new value without touching the hero; the caller passes the current value and
// stores the result with Write.
float HeroTalentStat::Modified(float current, float value, TalentModificationOperation operation,
                               bool isPercentage) const {
  float v = current;
  switch (operation) {
    case TalentModificationOperation::Add:
      // A percentage is a fraction: 2 with 0.25 becomes 2.5 on a float stat. On a whole-number
      // stat the same call gives 2 + 0.25 = 2.25, which rounds back to 2.
      v = kind == Kind::Float && isPercentage ? v + v * value : v + value;
      break;
    case TalentModificationOperation::Set: v = value; break;
    case TalentModificationOperation::Multiply: v = v * value; break;
    // An unknown operation keeps the current value, which still goes through the rounding and
    // bounds below.
    default: break;
  }
  if (kind == Kind::Float) return std::clamp(v, lowest, highest);
  // Rounds first and then applies the lower bound, so the result is always whole: a Count of 1
  // multiplied by 0.2 rounds to 0 and is lifted to 1. The upper bound is not used for these kinds.
  return static_cast<float>(std::max(engine::RoundToInt(v), static_cast<int>(lowest)));
}

const std::vector<HeroTalentStat>& HeroTalentStats::All() {
  static const std::vector<HeroTalentStat> stats = {
      F("whirlWindDamageMult", &CC::whirlWindDamageMult, &CC::_initialWhirlWindDamageMult),
      I("maxRicochets", &CC::maxRicochets, &CC::_initialMaxRicochets, 0),
      C("numberOfWhirlWind", &CC::numberOfWhirlWind, &CC::_initialNumberOfWhirlWind, 1),
      F("hunterMarkDuration", &CC::hunterMarkDuration, &CC::_initialHunterMarkDuration),
      F("hunterMarkDamageMultipler", &CC::hunterMarkDamageMultipler, &CC::_initialHunterMarkDamageMultipler),
      F("freezeSlowAmount", &CC::freezeSlowAmount, &CC::_initialFreezeSlowAmount),
      F("spikeMult", &CC::spikeMult, &CC::_initialSpikeMult),
      F("chargeDamageMultipler", &CC::chargeDamageMultipler, &CC::_initialChargeDamageMultipler),
      C("numberOfSpikes", &CC::numberOfSpikes, &CC::_initialNumberOfSpikes, 1),
      F("summonAttackSpeedBuff", &CC::summonAttackSpeedBuff, &CC::_initialSummonAttackSpeedBuff),
      F("summonMoveSpeedBuff", &CC::summonMoveSpeedBuff, &CC::_initialSummonMoveSpeedBuff),
      F("summonBuffDuration", &CC::summonBuffDuration, &CC::_initialSummonBuffDuration, 0),
      F("ricochetMinDamageMultiplier", &CC::ricochetMinDamageMultiplier, &CC::_initialRicochetMinDamageMultiplier,
        0.01f, 1),
      F("ballistaLifeTime", &CC::ballistaLifeTime, &CC::_initialBallistaLifeTime, 1),
      F("ballistaDamageMultiplier", &CC::ballistaDamageMultiplier, &CC::_initialBallistaDamageMultiplier, 0.1f),
      F("armTimePoisonTrap", &CC::armTimePoisonTrap, &CC::_initialArmTimePoisonTrap, 0.1f),
      F("poisonTrapTotalDamageMultiplier", &CC::poisonTrapTotalDamageMultiplier,
        &CC::_initialPoisonTrapTotalDamageMultiplier, 0.1f),
      F("frostOrbShardDamageMultiplier", &CC::frostOrbShardDamageMultiplier, &CC::_initialFrostOrbShardDamageMultiplier,
        0.1f),
      I("frostOrbMaxSimultaneousTargets", &CC::frostOrbMaxSimultaneousTargets, &CC::_initialFrostOrbMaxSimultaneousTargets,
        1),
      F("rootsDuration", &CC::rootsDuration, &CC::_initialRootsDuration, 0.5f),
      F("explosionDamageMultiplierTeleport", &CC::explosionDamageMultiplierTeleport,
        &CC::_initialExplosionDamageMultiplierTeleport, 0),
      F("damageMultiplierMeteor", &CC::damageMultiplierMeteor, &CC::_initialDamageMultiplierMeteor, 0.1f),
      F("lightningStrikeDamageMultiplier", &CC::lightningStrikeDamageMultiplier,
        &CC::_initialLightningStrikeDamageMultiplier, 0.1f),
      F("lightningDamageAmpMultiplier", &CC::lightningDamageAmpMultiplier, &CC::_initialLightningDamageAmpMultiplier, 1),
      F("lightningDamageAmpDuration", &CC::lightningDamageAmpDuration, &CC::_initialLightningDamageAmpDuration, 0.5f),
      F("lightningStormDuration", &CC::lightningStormDuration, &CC::_initialLightningStormDuration, 1),
      Base("baseMaxHP", &CC::baseMaxHP, &CC::_initialBaseMaxHP),
      Base("baseCritChance", &CC::baseCritChance, &CC::_initialBaseCritChance),
      Base("baseCritDamage", &CC::baseCritDamage, &CC::_initialBaseCritDamage),
  };
  return stats;
}

// Matches the exact spelling and case. The pointer leads into the static table, so it stays valid
// and must not be deleted; an unknown name gives null.
const HeroTalentStat* HeroTalentStats::Find(std::string_view name) {
  for (const HeroTalentStat& s : All())
    if (name == s.name) return &s;
  return nullptr;
}

}  // namespace game
