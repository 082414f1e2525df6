// Summon charges and the registry: the regeneration timer, talents derived rather than added,
// the attack command and its button, and destroyed entries.
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "game/characters/TalentSystem/TalentManager.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "tests/game/allies/AllyFixture.hpp"

namespace allytest {
namespace {

using game::SummonCommandManager;

// A melee ally with no grid: it stands, and answers commands.
game::MeleeCalledMob* Stand(engine::World& world, const std::string& id, Vector2 at) {
  // The ally is returned unregistered, so each test decides when, and how often, it enters the
  // registry.
  GameObject* go = world.CreateObject(id);
  go->tag = "Called";
  go->layer = enemytest::Layer("Called");
  go->transform().SetPosition({at.x, at.y, 0});
  auto* ally = go->AddComponent<game::MeleeCalledMob>();
  ally->allyTypeId = id;
  return ally;
}

class ChargesTest : public AllyTest {};

TEST_F(ChargesTest, ASummonFromAFullPoolStartsTheTimerAndTheChargeComesBackAfterItsTime) {
  SummonCommandManager* m = MakeSummons(1, 30);
  std::vector<std::pair<int, int>> updates;
  m->OnChargesUpdated.Add([&](int c, int max) { updates.emplace_back(c, max); });
  // With a full pool no timer runs: the remaining time reads -1 and the progress reads 1.
  EXPECT_EQ(m->GetRemainingRegenTime(), -1);
  EXPECT_FLOAT_EQ(m->GetRegenProgress(), 1);
  // A request for more than the pool holds is refused whole. It also raises no update, as the list
  // at the end holds only the spend and the return.
  EXPECT_FALSE(m->TryConsumeCharge(2));
  ASSERT_TRUE(m->TryConsumeCharge(1));
  EXPECT_EQ(m->GetCurrentCharges(), 0);
  EXPECT_FLOAT_EQ(m->currentRegenTimer, 0);
  StepSeconds(29.9f, 0.1f);
  EXPECT_EQ(m->GetCurrentCharges(), 0);
  EXPECT_NEAR(m->GetRemainingRegenTime(), 0.1f, 0.05f);
  // The timer goes from about 29.9 to 30.1 seconds, past the regeneration time, so the charge
  // arrives in this stretch and not before.
  StepSeconds(0.2f, 0.1f);
  EXPECT_EQ(m->GetCurrentCharges(), 1);
  EXPECT_EQ(updates, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}}));
}

TEST_F(ChargesTest, TheTimerRestartsOnlyForASummonFromAFullPool) {
  SummonCommandManager* m = MakeSummons(3, 10);
  ASSERT_TRUE(m->TryConsumeCharge(1));
  StepSeconds(4, 0.25f);
  ASSERT_TRUE(m->TryConsumeCharge(1));  // from 2 of 3: the timer runs on
  EXPECT_NEAR(m->currentRegenTimer, 4, 0.01f);
  // The timer goes from 4 to 10.5 seconds and passes the 10 second mark once, taking the charges
  // from 1 to 2. Had the second summon restarted it, it would stand at 6.5 and the count would
  // still be 1.
  StepSeconds(6.5f, 0.25f);
  EXPECT_EQ(m->GetCurrentCharges(), 2);
}

TEST_F(ChargesTest, ALongFrameAddsOneChargeAndCarriesTheRest) {
  SummonCommandManager* m = MakeSummons(3, 1);
  ASSERT_TRUE(m->TryConsumeCharge(3));
  // The frame time is clamped to this maximum, so it is raised to let a single frame of 2.5
  // seconds through.
  world->time().maximumDeltaTime = 10;
  // With one second per charge, 2.5 seconds would cover two, but a frame grants at most one. The
  // other 1.5 seconds stay on the timer, so even the tiny next frame grants the second charge.
  Step(1, 2.5f);
  EXPECT_EQ(m->GetCurrentCharges(), 1);
  EXPECT_NEAR(m->currentRegenTimer, 1.5f, 0.01f);
  Step(1, 0.001f);
  EXPECT_EQ(m->GetCurrentCharges(), 2);
}

TEST_F(ChargesTest, TalentNumbersRoundHalfToEvenAndTheRegenTimeHasAFloor) {
  struct Row {
    const char* stat;
    float value;
    game::TalentModificationOperation op;
    int charges;
    float regen;
    int maxMobs;
  };
  using Op = game::TalentModificationOperation;
  // Every row starts from 1 charge, 30 seconds and 1 mob. Halves go to the even neighbour, so 2.5
  // gives 2 and 3.5 gives 4. Charges and mobs stop at 0 (1 - 5 gives 0), the regeneration time
  // stops at 0.1 (30 - 50 gives 0.1), and Multiply changes nothing.
  const Row rows[] = {
      {"baseMaxSummonCharges", 2.5f, Op::Set, 2, 30, 1},  {"baseMaxSummonCharges", 3.5f, Op::Set, 4, 30, 1},
      {"baseMaxSummonCharges", -4, Op::Set, 0, 30, 1},    {"baseChargeRegenTime", 0.05f, Op::Set, 1, 0.1f, 1},
      {"baseChargeRegenTime", -50, Op::Add, 1, 0.1f, 1},  {"maxMobs", 2, Op::Add, 1, 30, 3},
      {"maxMobs", -5, Op::Add, 1, 30, 0},                 {"baseMaxSummonCharges", 3, Op::Multiply, 1, 30, 1},
  };
  for (const Row& r : rows) {
    SummonCommandManager::Reset();
    SummonCommandManager* m = MakeSummons(1, 30, 1);
    m->ApplyTalentEffect(r.stat, r.value, r.op);
    EXPECT_EQ(m->GetMaxCharges(), r.charges) << r.stat << " " << r.value;
    // The current charges move with the maximum in both directions, filling up to 4 or dropping to
    // 0.
    EXPECT_EQ(m->GetCurrentCharges(), r.charges) << r.stat << " " << r.value;
    EXPECT_FLOAT_EQ(m->currentChargeRegenTime, r.regen) << r.stat << " " << r.value;
    EXPECT_EQ(m->GetMaxMobs(), r.maxMobs) << r.stat << " " << r.value;
    world->DestroyImmediate(&m->gameObject());
  }
}

TEST_F(ChargesTest, HeldTalentsAreDerivedAgainAtEverySceneLoadAndAResetWritesItsKeys) {
  engine::SceneManager::Register("Battle", [](engine::World&) {});
  GameObject* go = world->CreateObject("TalentManager");
  world->DontDestroyOnLoad(go);
  // The object stays inactive while its fields are filled, so the component starts up with the
  // talent list already in place.
  go->SetActive(false);
  auto* talents = go->AddComponent<game::TalentManager>();
  talents->talentsResourcesPath.clear();
  game::TalentData more;
  more.talentID = "more_charges";
  game::TalentLevelData l;
  l.cost = 1;
  game::TalentEffect e;
  e.effectType = game::TalentEffectType::ModifySummonManagerStat;
  e.statOrPropertyName = "baseMaxSummonCharges";
  e.modificationValue = 1;
  l.effects = {e};
  more.levelsData = {l};
  talents->manualTalentList = {more};
  go->SetActive(true);
  game::VoziDAZ::SetInt("talentPoints", 3);
  GameObject* vault = world->CreateObject("Vault");
  // The vault and the talent manager must both outlive the scene loads below, which would
  // otherwise destroy them.
  world->DontDestroyOnLoad(vault);
  // The points are stored before the vault loads its data, so the talent, which costs 1, can be
  // paid for.
  vault->AddComponent<game::Vault>()->LoadVaultData();
  SummonCommandManager* m = MakeSummons(1, 30);
  ASSERT_TRUE(talents->TryUnlockOrUpgradeTalent("more_charges"));
  EXPECT_EQ(m->GetMaxCharges(), 2);
  // Each pass spends a charge, loads the scene and applies the talents again. If the bonus were
  // added to the running maximum it would climb to 3, 4 and beyond; worked out from the base it
  // stays at 1 + 1 = 2.
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(m->TryConsumeCharge(1));
    ASSERT_TRUE(world->scenes().LoadSceneImmediate("Battle"));
    Step();
    talents->ApplyAllUnlockedTalentEffects();
    EXPECT_EQ(m->GetMaxCharges(), 2) << i;
    EXPECT_EQ(m->GetCurrentCharges(), 2) << i;  // full at every load
  }
  // The talent never writes to the base number, which is what allows the maximum to be worked out
  // afresh each time.
  EXPECT_EQ(m->baseMaxSummonCharges, 1);
  game::Vault::gold = 1000;
  talents->ResetAllTalents();
  EXPECT_EQ(m->GetMaxCharges(), 1);
  // The reset stores the base values, 1 charge and 30 seconds. The default of -1 would reveal a
  // key that was never written.
  EXPECT_EQ(game::VoziDAZ::GetInt(SummonCommandManager::MaxChargesResetKey, -1), 1);
  EXPECT_FLOAT_EQ(game::VoziDAZ::GetFloat(SummonCommandManager::RegenTimeResetKey, -1), 30);
}

TEST_F(ChargesTest, TheRegistryCountsLiveEntriesOnlyAndTheCommandReachesThem) {
  SummonCommandManager* m = MakeSummons();
  game::MeleeCalledMob* a = Stand(*world, "rogue", {1, 1});
  game::MeleeCalledMob* b = Stand(*world, "rogue", {2, 1});
  game::MeleeCalledMob* c = Stand(*world, "tank", {3, 1});
  int registered = 0;
  m->OnSummonRegistered.Add([&](game::BaseCalledMob*) { ++registered; });
  // One ally is passed twice and a null follows, yet only three events are raised: duplicates and
  // null are ignored.
  for (auto* ally : {a, b, c, a}) m->RegisterSummon(ally);
  m->RegisterSummon(nullptr);
  EXPECT_EQ(registered, 3);
  EXPECT_EQ(m->CountActiveSummonsOfType("rogue"), 2);
  EXPECT_EQ(m->CountActiveSummonsOfType(""), 0);
  world->Destroy(&b->gameObject());
  EXPECT_EQ(m->CountActiveSummonsOfType("rogue"), 1);  // going at the end of the frame counts as gone
  Step();
  EXPECT_EQ(m->activeSummons.size(), 3u);  // kept until a count or command prunes it
  // The raw size has to be read before this call, because counting may drop the destroyed entry.
  // Only the two live allies are returned.
  EXPECT_EQ(m->GetActiveSummonCount(), 2);
  game::MobController* enemy = MakeEnemy({4, 4});
  m->CommandAttackTarget(&enemy->gameObject());
  EXPECT_EQ(a->commandedTarget.Get(), &enemy->gameObject());
  EXPECT_TRUE(c->isFollowingCommand);
  m->CancelAllCommands();
  EXPECT_FALSE(a->isFollowingCommand);
  EXPECT_EQ(c->commandedTarget.Get(), nullptr);
}

TEST_F(ChargesTest, TheAttackButtonCommandsTheLockedTargetAndCoolsDownForFiveSeconds) {
  // The manager finds its button, overlay and text in the loaded scene by these object names, so
  // the builder has to use them exactly.
  engine::SceneManager::Register("Battle", [](engine::World& w) {
    engine::RectTransform* button = engine::RectTransform::Create(w, "AttackCommandButton");
    button->gameObject().AddComponent<engine::Button>();
    engine::RectTransform::Create(w, "CooldownOverlay", &button->transform())->gameObject().AddComponent<engine::Image>();
    engine::RectTransform::Create(w, "CooldownText", &button->transform())->gameObject().AddComponent<engine::Text>();
  });
  SummonCommandManager* m = MakeSummons();
  ASSERT_TRUE(world->scenes().LoadSceneImmediate("Battle"));
  MakeHero({1, 1});
  m->HandleSceneLoaded("Battle");  // the hero came after the scene's objects
  ASSERT_TRUE(m->attackCommandButton);
  ASSERT_TRUE(m->cooldownOverlay);
  ASSERT_TRUE(m->cooldownText);
  game::MeleeCalledMob* ally = Stand(*world, "rogue", {2, 2});
  m->RegisterSummon(ally);
  game::MobController* enemy = MakeEnemy({5, 5});
  // The button passes no target of its own; the command goes to whatever the hero has locked.
  hero->lockedTarget = &enemy->gameObject();
  m->attackCommandButton->onClick.Invoke();
  EXPECT_EQ(ally->commandedTarget.Get(), &enemy->gameObject());
  EXPECT_FALSE(m->attackCommandButton->interactable);
  EXPECT_EQ(m->cooldownText->text, "5");
  EXPECT_FLOAT_EQ(m->cooldownOverlay->fillAmount, 0);
  // The target is cleared first, so a click that got through during the cooldown would show by
  // setting it again.
  ally->SetCommandedTarget(nullptr);
  m->attackCommandButton->onClick.Invoke();  // cooling down: nothing
  EXPECT_EQ(ally->commandedTarget.Get(), nullptr);
  // Half of the five seconds has passed: the 2.5 left are rounded up to 3, and the overlay, which
  // fills from 0 to 1, stands at 0.5.
  StepSeconds(2.5f, 0.1f);
  EXPECT_EQ(m->cooldownText->text, "3");
  EXPECT_NEAR(m->cooldownOverlay->fillAmount, 0.5f, 0.03f);
  StepSeconds(2.6f, 0.1f);
  EXPECT_TRUE(m->attackCommandButton->interactable);
  EXPECT_EQ(m->cooldownText->text, "");
  EXPECT_FLOAT_EQ(m->cooldownOverlay->fillAmount, 1);
  // The button is attached once, however many loads find it.
  m->HandleSceneLoaded("Battle");
  m->HandleSceneLoaded("Battle");
  // A second listener would run the command twice for each click.
  EXPECT_EQ(m->attackCommandButton->onClick.ListenerCount(), 1u);
  // A dying target is not commanded, but the cooldown starts.
  enemy->PreDeath();
  // The enemy is still the hero's locked target and the ally's target was cleared earlier, so a
  // null target afterwards shows that no command was given.
  m->attackCommandButton->onClick.Invoke();
  EXPECT_EQ(ally->commandedTarget.Get(), nullptr);
  EXPECT_TRUE(m->isAttackCommandOnCooldown);
}

}  // namespace
}  // namespace allytest
