// The one-enemy abilities' target choice: the locked target while it is live, else the hero's
// closest target; a locked target already queued for removal counts only where the caller says so.
#include <gtest/gtest.h>

#include "game/characters/Abilities/AbilityTarget.hpp"
#include "tests/game/characters/AbilityTargetsFixture.hpp"

namespace {

using abilitytest::AbilityTargetsTest;
using game::AbilityTarget;
using Queued = game::AbilityTarget::QueuedForRemoval;

// The state the locked enemy is put into just before the choice is made. Dying, Inactive and
// QueuedForRemoval are three separate ways of not being live, and only the last depends on the
// caller's rule.
enum class Locked { None, Live, Dying, Inactive, QueuedForRemoval };

struct TargetCase {
  const char* what;
  Locked locked;
  // Passed straight to Choose. The table runs a live target under both rules to show that the rule
  // changes nothing until the target is queued.
  Queued queued;
  bool choosesLocked;
};

class AbilityTargetTest : public AbilityTargetsTest {};

TEST_F(AbilityTargetTest, TheLockedTargetWhileLiveElseTheClosest) {
  const TargetCase cases[] = {
      {"nothing locked", Locked::None, Queued::Counts, false},
      {"live", Locked::Live, Queued::Counts, true},
      {"live, ricochet rule", Locked::Live, Queued::PassedOver, true},
      {"dying", Locked::Dying, Queued::Counts, false},
      {"switched off", Locked::Inactive, Queued::Counts, false},
      {"queued for removal, dash and mark rule", Locked::QueuedForRemoval, Queued::Counts, true},
      {"queued for removal, ricochet rule", Locked::QueuedForRemoval, Queued::PassedOver, false},
  };
  MakeHero();
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.what);
    game::MobController* closest = MakeEnemy({1, 0});
    game::MobController* far = MakeEnemy({0, 5});  // outside the facing cone, farther away
    Step();
    if (c.locked != Locked::None) hero->lockedTarget = &far->gameObject();
    if (c.locked == Locked::Dying) far->preDeath = true;
    if (c.locked == Locked::Inactive) far->gameObject().SetActive(false);
    // No Step runs between this call and Choose, so the enemy is still there and merely queued
    // when the choice is made.
    if (c.locked == Locked::QueuedForRemoval) world->Destroy(&far->gameObject());
    engine::GameObject* chosen = AbilityTarget::Choose(*hero, c.queued);
    EXPECT_EQ(chosen, c.choosesLocked ? &far->gameObject() : &closest->gameObject());
    // Drop the lock before the Step that removes the enemies, then remove both. A leftover at (1,
    // 0) would tie with the next case's closest enemy. A target that the case itself queued is not
    // destroyed twice.
    hero->lockedTarget = nullptr;
    world->Destroy(&closest->gameObject());
    if (c.locked != Locked::QueuedForRemoval) world->Destroy(&far->gameObject());
    Step();
  }
}

}  // namespace
