// The hero's fight: target lock by tap, the weapon attacks at the hit moment, block, dodge, the
// rift affixes, the health bar, and death with each mode's ending.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/SceneManager.hpp"
#include "engine/core/Templates.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/RecordingAnalytics.hpp"
#include "engine/ui/Text.hpp"
#include "game/characters/ProjectileController.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/UI/SettingsPanel.hpp"
#include "game/core/Vault.hpp"
#include "game/world/MapContent.hpp"
#include "game/world/MapController.hpp"
#include "game/world/UI/DeathScreenUI.hpp"
#include "tests/game/characters/HeroFixture.hpp"

namespace herotest {
namespace {

using game::GameManager;
using game::NegativeKeyAffix;
using game::PositiveKeyAffix;
using game::Vault;
using game::WeaponType;

class DeathPanel : public game::DeathScreenUI {
 public:
  // One entry per call, holding the arena flag, so both the number of calls and the kind of ending
  // can be checked.
  std::vector<bool> shown;
  // Replaces the base version and only registers the panel as the instance, so the window's own
  // set-up does not run.
  void Awake() override { instance_ = this; }
  void ShowDeathScreen(bool arena) override { shown.push_back(arena); }
};

class HeroCombatTest : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    auto recording = std::make_unique<engine::RecordingAnalytics>();
    // The plain pointer is taken before ownership moves to Analytics, and is good only while that
    // instance stays installed.
    analytics = recording.get();
    engine::Analytics::SetInstance(std::move(recording));
  }
  GameObject* Dealer() { return world->CreateObject("Dealer"); }
  // Switches off both random ways out of a hit, so that damage can be compared exactly.
  void NoLuck() {
    hero->currentBlockChance = 0;
    hero->dodgeChance = 0;
  }
  int Count(const char* name) const {
    int n = 0;
    // The world's list can hold empty entries and objects already marked as destroyed; neither is
    // counted.
    for (const auto& o : world->Objects())
      if (o && !o->IsDestroyed() && o->name == name) ++n;
    return n;
  }

  engine::RecordingAnalytics* analytics = nullptr;
};

TEST_F(HeroCombatTest, FullBlockChanceBlocksEveryHit) {
  MakeHero();
  hero->currentBlockChance = 100;
  hero->dodgeChance = 100;
  // Both chances are full, so the order shows: block is decided first and no dodge follows. Each
  // hit of 10 leaves 2.5, and 20 of them take 150 to 100.
  for (int i = 0; i < 20; ++i) hero->TakeDamage(10, Dealer(), true);
  EXPECT_FLOAT_EQ(hero->hp, 100);  // 20 x 2.5
  EXPECT_FALSE(hero->IsInvulnerable());
  EXPECT_TRUE(Shows("Block!"));
  EXPECT_FALSE(Shows("Dodge!"));
}

TEST_F(HeroCombatTest, ADodgeDropsTheHitAndShieldsBriefly) {
  MakeHero();
  hero->currentBlockChance = 0;
  hero->dodgeChance = 100;
  hero->TakeDamage(40, Dealer(), false);
  EXPECT_FLOAT_EQ(hero->hp, 150);
  EXPECT_TRUE(Shows("Dodge!"));
  EXPECT_TRUE(hero->IsInvulnerable());
  // With no further dodge possible, only the protection left from the first one can stop the next
  // hit.
  hero->dodgeChance = 0;
  StepSeconds(0.2f);
  hero->TakeDamage(40, Dealer(), false);
  EXPECT_FLOAT_EQ(hero->hp, 150);
  // 0.4 seconds after the dodge the protection is over, and the next hit lands in full: 150 - 40 =
  // 110.
  StepSeconds(0.2f);
  EXPECT_FALSE(hero->IsInvulnerable());
  hero->TakeDamage(40, Dealer(), false);
  EXPECT_FLOAT_EQ(hero->hp, 110);
}

// A dodge that ends while something else (a dash) keeps the hero invulnerable leaves it so.
TEST_F(HeroCombatTest, TheEndOfADodgeKeepsADashsInvulnerability) {
  MakeHero();
  hero->currentBlockChance = 0;
  hero->dodgeChance = 100;
  hero->TakeDamage(10, Dealer(), false);  // dodge starts
  hero->SetInvulnerability(true);         // dash starts
  StepSeconds(0.4f);                      // dodge ends
  EXPECT_TRUE(hero->IsInvulnerable());
  hero->SetInvulnerability(false);        // dash ends
  EXPECT_FALSE(hero->IsInvulnerable());
}

TEST_F(HeroCombatTest, SwordReachesTwoUnitsAndCrits) {
  MakeHero();
  hero->currentWeaponDamage = 10;
  hero->currentCritChance = 0;
  // Exactly at the reach of 2, which still counts; the other dummy is 0.01 beyond it.
  game::TrainingDummy* near = MakeDummy({2.0f, 0});
  game::TrainingDummy* far = MakeDummy({-2.01f, 0});
  hero->HandleAttack(&far->gameObject());
  EXPECT_FLOAT_EQ(far->hp, 100);
  // The far dummy stands to the left, so this shows that a swing out of reach does not even turn
  // the hero.
  EXPECT_FALSE(hero->IsFacingLeft());
  hero->HandleAttack(&near->gameObject());
  EXPECT_FLOAT_EQ(near->hp, 90);

  hero->currentCritChance = 100;  // crit 50 %: 1.5 x
  hero->HandleAttack(&near->gameObject());
  // 90 - 10 x 1.5 = 75.
  EXPECT_FLOAT_EQ(near->hp, 75);
  GameManager::SetKeyMode(3, std::vector<PositiveKeyAffix>{PositiveKeyAffix::IncreasedPlayerDamage}, std::nullopt);
  hero->HandleAttack(&near->gameObject());
  // The affix multiplies on top of the crit: 10 x 1.5 x 1.2 = 18, and 75 - 18 = 57.
  EXPECT_FLOAT_EQ(near->hp, 57);  // 10 x 1.5 x 1.2

  // Allies and other characters are not hurt by the sword.
  auto* other = world->CreateObject("Ally")->AddComponent<TestCharacter>();
  other->hp = 50;
  hero->HandleAttack(&other->gameObject());
  EXPECT_FLOAT_EQ(other->hp, 50);
}

TEST_F(HeroCombatTest, ABowShotOutOfRangeOnlySlowsTheHero) {
  MakeHero();
  hero->currentWeaponDamage = 8;
  game::TrainingDummy* far = MakeDummy({10.5f, 0});
  hero->HandleBowAttack(&far->gameObject());
  // The slowdown starts with the shot attempt, before it is known whether an arrow leaves, and has
  // to wear off without one.
  EXPECT_FLOAT_EQ(movement->attackMoveSpeedMultiplier, 0.4f);
  EXPECT_EQ(Count("ArrowPlayer"), 0);
  StepSeconds(0.65f);
  EXPECT_FLOAT_EQ(movement->attackMoveSpeedMultiplier, 1);
}

TEST_F(HeroCombatTest, BowAndWandShotsAreConfiguredFromTheHero) {
  UseAudio();
  engine::LogCapture log;
  MakeHero();
  hero->currentWeaponDamage = 8;
  game::TrainingDummy* target = MakeDummy({-5, 0});
  GameManager::SetKeyMode(3, std::vector<PositiveKeyAffix>{PositiveKeyAffix::IncreasedPlayerDamage}, std::nullopt);

  hero->HandleBowAttack(&target->gameObject());
  auto shots = world->FindAll<game::ProjectileController>();
  ASSERT_EQ(shots.size(), 1u);
  game::ProjectileController* arrow = shots[0];
  EXPECT_TRUE(hero->IsFacingLeft());
  // The hero turns to the target before the shot, so the arrow starts on the left side.
  EXPECT_NEAR(arrow->transform().position().x, -0.6f, 1e-5f);  // the left attack point
  // 8 x 1.2 from the damage affix; the wand's explosion below gets the same 9.6.
  EXPECT_FLOAT_EQ(arrow->damage, 9.6f);
  EXPECT_EQ(arrow->target, target->transform().position());
  EXPECT_EQ(arrow->fromWho, "Player");
  EXPECT_FLOAT_EQ(arrow->speed, 10);
  EXPECT_EQ(arrow->owner.Get(), &hero->gameObject());
  EXPECT_FALSE(arrow->isMageProjectile);
  EXPECT_EQ(SoundsPlayed(log, "BowShot"), 1);

  hero->HandleWandAttack(&target->gameObject());
  shots = world->FindAll<game::ProjectileController>();
  // No frame is stepped between the shots, so the arrow is still there and the fireball is the
  // second entry.
  ASSERT_EQ(shots.size(), 2u);
  game::ProjectileController* fireball = shots[1];
  EXPECT_TRUE(fireball->isMageProjectile);
  EXPECT_FLOAT_EQ(fireball->explosionRadius, 2);
  EXPECT_FLOAT_EQ(fireball->explosionDamage, 9.6f);
  EXPECT_EQ(fireball->explosionEffectPrefab, "Prefabs/Effects/ExplosionEffect");
  // All of the fireball's damage is in the explosion; direct damage as well would hurt the target
  // twice.
  EXPECT_FLOAT_EQ(fireball->damage, 0);
  EXPECT_FLOAT_EQ(fireball->speed, 8);
  // Still 1: the wand must not play the bow's sound.
  EXPECT_EQ(SoundsPlayed(log, "BowShot"), 1);
}

TEST_F(HeroCombatTest, ClosestTargetPrefersTheConeAhead) {
  MakeHero();
  game::TrainingDummy* ahead = MakeDummy({4, 1});
  game::TrainingDummy* behind = MakeDummy({-2, 0});
  // The dummy ahead is about 4.1 away and the one behind only 2, yet the one in front is chosen.
  EXPECT_EQ(hero->GetClosestTarget(), &ahead->gameObject());
  // Turning the sprite turns the cone, and with it the choice, without anything having moved.
  hero->spriteRenderer->flipX = true;  // facing left
  EXPECT_EQ(hero->GetClosestTarget(), &behind->gameObject());
  behind->preDeath = true;
  EXPECT_EQ(hero->GetClosestTarget(), &ahead->gameObject());  // nearest live, whatever the angle
  ahead->preDeath = true;
  EXPECT_EQ(hero->GetClosestTarget(), nullptr);
  MakeDummy({12, 0});  // beyond the search radius
  EXPECT_EQ(hero->GetClosestTarget(), nullptr);
}

TEST_F(HeroCombatTest, TapLocksALiveEnemyAndEmptyGroundUnlocks) {
  MakeHero();
  game::TrainingDummy* dummy = MakeDummy({4, 0});
  TapWorld({4, 0.2f});
  EXPECT_EQ(hero->lockedTarget.Get(), &dummy->gameObject());
  EXPECT_TRUE(movement->isMovingToTarget);
  // Stops at 1.5, inside the sword's reach of 2, so that the hero can strike on arrival.
  EXPECT_FLOAT_EQ(movement->currentStoppingDistance, 1.5f);
  ASSERT_TRUE(hero->activeTargetMarker);
  EXPECT_EQ(hero->activeTargetMarker->transform().parent(), &dummy->transform());

  // Nothing stands here, so the tap gives up the lock, the walk and the marker together.
  TapWorld({-3, -3});
  EXPECT_FALSE(hero->lockedTarget);
  EXPECT_FALSE(movement->isMovingToTarget);
  EXPECT_FALSE(movement->IsMoving());
  Step();
  EXPECT_EQ(Count("TargetLock"), 0);

  hero->currentWeaponType = WeaponType::Bow;
  hero->LockTarget(&dummy->gameObject());
  // The stopping distance follows the weapon in hand at the moment of locking.
  EXPECT_FLOAT_EQ(movement->currentStoppingDistance, 9);
  dummy->preDeath = true;
  // A dying enemy does not count as a target, so tapping it is the same as tapping empty ground.
  hero->HandleTapWorld({4, 0.2f});
  EXPECT_FALSE(hero->lockedTarget);
}

TEST_F(HeroCombatTest, ALockInReachAttacksOnTheNextFrame) {
  MakeHero();
  hero->currentWeaponDamage = 10;
  hero->currentCritChance = 0;
  // Closer than the stopping distance, so no walk is needed and the first frame can start the
  // attack.
  game::TrainingDummy* dummy = MakeDummy({1, 0});
  hero->LockTarget(&dummy->gameObject());
  Step();
  // The attack has started, but the damage waits for the animation event below.
  EXPECT_GT(hero->timerAttack, 0);
  EXPECT_FALSE(movement->IsMoving());
  hero->OnAttackAnimationEvent();  // the attack clip's hit frame
  EXPECT_FLOAT_EQ(dummy->hp, 90);
}

// A locked enemy that is destroyed during the walk leaves the hero standing, not running in place.
TEST_F(HeroCombatTest, ATargetDestroyedOnTheWayEndsTheWalk) {
  MakeHero();
  game::TrainingDummy* dummy = MakeDummy({8, 0});
  hero->LockTarget(&dummy->gameObject());
  // A few frames of walking first, so that the target is lost on the way and not at the start.
  Step(5);
  ASSERT_TRUE(movement->IsMoving());
  world->Destroy(&dummy->gameObject());
  Step(2);
  EXPECT_FALSE(movement->IsMoving());
  EXPECT_FALSE(movement->isMovingToTarget);
  EXPECT_FALSE(hero->lockedTarget);
  Vector2 stopped = hero->transform().position().xy();
  Step(10);
  // Compared exactly over ten frames: cleared flags alone would not prove that the hero really
  // stands still.
  EXPECT_EQ(hero->transform().position().xy(), stopped);
}

TEST_F(HeroCombatTest, AHitMomentOnADeadLockTakesTheClosestInstead) {
  MakeHero();
  hero->currentWeaponDamage = 10;
  hero->currentCritChance = 0;
  game::TrainingDummy* locked = MakeDummy({1.5f, 0});
  // About 1.87 away, so it is within the sword's reach and can take the blow meant for the locked
  // one.
  game::TrainingDummy* other = MakeDummy({1.8f, 0.5f});
  hero->LockTarget(&locked->gameObject());
  locked->preDeath = true;
  hero->OnAttackAnimationEvent();
  // The replacement takes the hit but is not locked in turn.
  EXPECT_FALSE(hero->lockedTarget);
  EXPECT_FLOAT_EQ(other->hp, 90);
}

TEST_F(HeroCombatTest, AHealStopsTheWalkAndPlaysTheHeal) {
  MakeHero();
  movement->SetMoveDirection({1, 0});
  ASSERT_TRUE(movement->IsMoving());
  hero->HealAnim();
  EXPECT_FALSE(movement->IsMoving());
}

TEST_F(HeroCombatTest, HealthBarShowsWholeNumbersAndSitsBehindTheInterface) {
  // The window is put on the canvas before the bar, so the bar has to move itself to the first
  // place to lie behind it.
  engine::RectTransform::Create(*world, "Window", &canvas->transform());
  MakeHero({}, true);
  ASSERT_TRUE(hero->healthBar);
  ASSERT_TRUE(hero->textHealth);
  EXPECT_EQ(hero->healthBar->transform().GetSiblingIndex(), 0);
  EXPECT_EQ(hero->textHealth->text, "150/150");
  hero->hp = 72.6f;
  hero->UpdateHealthBar();
  // 72.6 is rounded to the nearest whole number.
  EXPECT_EQ(hero->textHealth->text, "73/150");
  hero->hp = 0.2f;
  hero->UpdateHealthBar();
  // 0.2 rounds to 0, and a zero is left out of the text.
  EXPECT_EQ(hero->textHealth->text, "/150");
}

TEST_F(HeroCombatTest, InTheHubTheBarHidesWhileAWindowIsOpen) {
  engine::LogCapture quiet;  // the settings window complains about the missing audio manager
  // The map controller is shared between tests, so it is reset before use and again at the end.
  game::MapController::Reset();
  engine::SceneManager::Register("Hub", [](engine::World&) {});
  engine::SceneManager::Register("Battle", [](engine::World&) {});
  auto* settings = world->CreateObject("Settings")->AddComponent<game::SettingsPanel>();
  // The settings, canvas and camera are made before the scene loads and would go with the old
  // scene if they were not kept.
  world->DontDestroyOnLoad(&settings->gameObject());
  settings->panel = world->CreateObject("SettingsWindow", &settings->transform());
  world->DontDestroyOnLoad(&canvas->gameObject());
  world->DontDestroyOnLoad(world->FindWithTag("MainCamera"));
  world->scenes().LoadSceneImmediate("Hub");
  game::MapController* map = game::MapContent::Build(*world);
  ASSERT_NE(map, nullptr);
  // Made after the load and the map, so that the hero belongs to the hub scene.
  MakeHero({}, true);
  Step();
  ASSERT_TRUE(hero->healthBar);
  EXPECT_TRUE(hero->healthBar->activeSelf());

  struct Window {
    const char* name;
    std::function<void()> open, close;
  } windows[] = {
      {"settings", [&] { settings->OpenPanel(); }, [&] { settings->ClosePanel(); }},
      {"full map", [&] { map->ToggleMapVisibility(); }, [&] { map->ToggleMapVisibility(); }},
  };
  for (const Window& w : windows) {
    SCOPED_TRACE(w.name);
    w.open();
    Step();
    EXPECT_FALSE(hero->healthBar->activeSelf());
    w.close();
    Step();
    EXPECT_TRUE(hero->healthBar->activeSelf());
  }
  // Two open at once: the bar shows again only once both are closed.
  settings->OpenPanel();
  map->ToggleMapVisibility();
  // Closing one window must not bring the bar back while the map is still open.
  settings->ClosePanel();
  Step();
  EXPECT_FALSE(hero->healthBar->activeSelf());
  map->ToggleMapVisibility();
  Step();
  EXPECT_TRUE(hero->healthBar->activeSelf());

  // A window removed while open counts as closed.
  map->ToggleMapVisibility();
  // The map goes without being closed first, so the hero must notice that it is gone and not wait
  // for it to close.
  world->Destroy(&map->gameObject());
  Step(2);
  EXPECT_TRUE(hero->healthBar->activeSelf());

  world->scenes().LoadSceneImmediate("Battle");
  MakeHero({}, true);
  settings->OpenPanel();
  Step();
  EXPECT_TRUE(hero->healthBar->activeSelf()) << "in battle the bar always shows";
  game::MapController::Reset();
}

TEST_F(HeroCombatTest, PreDeathStopsEverything) {
  MakeHero({}, true);
  movement->SetMoveDirection({0, 1});
  // Health is set directly, with no hit, so it is the hero's own frame that has to notice the zero
  // and start dying.
  hero->hp = 0;
  Step();
  EXPECT_TRUE(hero->IsDead());
  EXPECT_EQ(hero->gameObject().layer, Layer("Ignore Raycast"));
  EXPECT_FALSE(hero->healthBar);
  EXPECT_FALSE(movement->IsMoving());
  // Input that arrives after death must not start a walk.
  hero->HandleTapWorld({0, 0});
  hero->HandleMoveInput({1, 0});
  EXPECT_FALSE(movement->IsMoving());
}

TEST_F(HeroCombatTest, DyingCostsHalfTheRunsGoldAndShowsOnlyARealLoss) {
  struct Case {
    int runGold, lost;
    const char* text;
  };
  // The loss is half the run's gold, with exact halves going to the even number: 7 gives 3.5 and
  // so 4, 5 gives 2.5 and so 2, 1 gives 0.5 and so 0.
  for (const Case& c : {Case{7, 4, "-4 gold"}, Case{5, 2, "-2 gold"}, Case{1, 0, nullptr}, Case{0, 0, nullptr}}) {
    world->GetModule<engine::FloatingText>()->Clear();
    Vault::gold = 100;
    Vault::sessionGold = c.runGold;
    MakeHero();
    hero->PreDeath();
    hero->Death();
    EXPECT_EQ(Vault::GetSessionGold(), c.runGold - c.lost) << c.runGold;
    // The same amount leaves the total as well: a loss of 4 turns 100 into 96.
    EXPECT_EQ(Vault::GetGold(), 100 - c.lost) << c.runGold;
    if (c.text)
      EXPECT_TRUE(Shows(c.text)) << c.runGold;
    else
      EXPECT_TRUE(Floating().empty()) << c.runGold;
    // Removal takes a frame, and it also clears the way for the next case's hero.
    Step();
    EXPECT_EQ(world->FindFirst<game::CharacterControls>(), nullptr) << "without a death panel the hero goes";
  }
}

TEST_F(HeroCombatTest, DeathReportsTheEffectiveLevelAndShowsThePanel) {
  auto* panel = world->CreateObject("DeathPanel")->AddComponent<DeathPanel>();
  // The rift's level 12 is what has to be reported as the level; the hero's own 4 goes into a
  // separate field.
  GameManager::SetKeyMode(12, std::nullopt, std::nullopt);
  game::CharacterControls::currentLevel = 4;
  MakeHero();
  hero->PreDeath();
  hero->Death();
  hero->Death();  // the dying clip ends once; a second call changes nothing
  ASSERT_EQ(analytics->events.size(), 1u);
  EXPECT_EQ(analytics->events[0].name, "level_finished");
  EXPECT_EQ(analytics->events[0].json, R"({"level":12,"level_hero":4,"level_type":"key","result":"lose"})");
  EXPECT_EQ(panel->shown, std::vector<bool>{false});
  Step();
  // With a panel to show, the hero stays in the world after death.
  EXPECT_TRUE(world->FindFirst<game::CharacterControls>());
}

// In the arena the hero stands up in place at full health, with its health bar back.
TEST_F(HeroCombatTest, TheArenaRevivesTheHeroWithItsBar) {
  auto* panel = world->CreateObject("DeathPanel")->AddComponent<DeathPanel>();
  GameManager::IsNextLevelArena = true;
  Vault::sessionGold = 40;
  MakeHero({3, 2}, true);
  hero->hp = 0;
  Step();
  ASSERT_TRUE(hero->IsDead());
  hero->Death();
  // The panel comes after about a second, and the revival only about a second after that, so the
  // hero is still dead here.
  StepSeconds(1.05f);
  EXPECT_EQ(panel->shown, std::vector<bool>{true});
  EXPECT_TRUE(hero->IsDead());
  StepSeconds(1.0f);
  EXPECT_FALSE(hero->IsDead());
  EXPECT_FLOAT_EQ(hero->hp, hero->maxHP);
  EXPECT_EQ(hero->gameObject().layer, Layer("Player"));
  EXPECT_NEAR(hero->transform().position().x, 3, 1e-4f);
  EXPECT_NEAR(hero->transform().position().y, 2, 1e-4f);
  // Dying removed the bar, so the revival has to build a new one.
  ASSERT_TRUE(hero->healthBar);
  EXPECT_EQ(hero->textHealth->text, "150/150");
  // An arena death costs no gold and reports no finished level.
  EXPECT_EQ(Vault::GetSessionGold(), 40);
  EXPECT_TRUE(analytics->events.empty());
}

TEST_F(HeroCombatTest, TheRiftAuraHurtsEverySixSecondsInBattle) {
  engine::SceneManager::Register("Battle", [](engine::World&) {});
  world->scenes().LoadSceneImmediate("Battle");
  MakeHero();
  NoLuck();
  GameManager::SetKeyMode(2, std::nullopt, std::vector<NegativeKeyAffix>{NegativeKeyAffix::PeriodicDamageAura});
  // Just under six seconds, so the first pulse has not come yet.
  StepSeconds(5.9f);
  EXPECT_FLOAT_EQ(hero->hp, 150);
  StepSeconds(0.2f);
  // 150 x 0.03 = 4.5 per pulse, so 145.5 now and 141 after the next six seconds.
  EXPECT_FLOAT_EQ(hero->hp, 145.5f);  // 3 % of the maximum
  StepSeconds(6);
  EXPECT_FLOAT_EQ(hero->hp, 141);
  // Leaving the rift has to stop a running aura by the next frame, not only prevent a new one.
  GameManager::SetExpeditionMode();
  Step();
  EXPECT_FALSE(hero->IsDamageAuraRunning());
}

TEST_F(HeroCombatTest, PoisonPoolsSometimesFollowAHitInARift) {
  engine::Templates::Register("Prefabs/Effects/PoisonPoolPlayer", [](engine::World& w) { return w.CreateObject("Pool"); });
  MakeHero({0, 1});
  NoLuck();
  GameManager::SetKeyMode(2, std::nullopt, std::vector<NegativeKeyAffix>{NegativeKeyAffix::PoisonPoolsOnHit});
  for (int i = 0; i < 200; ++i) {
    // Health is refilled before each hit, so that 200 hits cannot kill the hero and end the
    // sampling.
    hero->hp = 150;
    hero->TakeDamage(1, Dealer(), false);
  }
  int pools = Count("Pool");
  // The pools are random, so the bounds are wide: between 13 and 49 pools in 200 hits pass.
  EXPECT_GT(pools, 12);
  EXPECT_LT(pools, 50);
  GameObject* pool = world->Find("Pool");
  // The pool lies 0.1 further along z than the hero, so the two do not share a depth.
  EXPECT_NEAR(pool->transform().position().z, hero->transform().position().z + 0.1f, 1e-5f);
}

}  // namespace
}  // namespace herotest
