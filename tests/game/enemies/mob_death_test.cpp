// The enemy death road: reports, experience and kill counts, gold and loot, the level's end, and
// the dying animation that must end in the death step.
#include <gtest/gtest.h>

#include "engine/core/DataAssets.hpp"
#include "engine/platform/RecordingAnalytics.hpp"
#include "engine/render/AnimatorController.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Managers/LeaderboardManager.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Data/ResourceDatabase.hpp"
#include "game/items/Data/ArenaTicketData.hpp"
#include "game/items/Items/GoldController.hpp"
#include "game/items/Items/LootController.hpp"
#include "game/world/UI/ArenaUIManager.hpp"
#include "game/world/ZoneManager.hpp"
#include "tests/game/enemies/EnemyFixture.hpp"

namespace enemytest {
namespace {

using game::GameManager;
using game::MobController;
using game::ObjectiveType;

// Gives each test a hero far from the victims, a game manager, a quest recorder and recorded
// analytics, so that one death can be followed into everything it reports to. Tests call Death for
// the whole road or HandleLootDrop for the drops alone.
class MobDeathTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    MakeField(20, 20);
    MakeHero({18, 18});
    GameObject* go = world->CreateObject("GameManager");
    go->SetActive(false);
    gm = go->AddComponent<GameManager>();
    go->SetActive(true);
    quests = world->CreateObject("Quests")->AddComponent<TestQuests>();
    auto analytics = std::make_unique<engine::RecordingAnalytics>();
    // The plain pointer is taken before ownership moves to the analytics service; it is valid only
    // while that instance stays in place.
    recorded = analytics.get();
    engine::Analytics::SetInstance(std::move(analytics));
    Step();
  }
  // A normal enemy that drops nothing unless a test asks.
  MobController* Victim(Vector2 at = {5, 5}) {
    MobController* mob = MakeEnemy(at);
    mob->lootPrefab = game::LootController::TemplatePath;
    mob->goldPrefab = game::GoldController::TemplatePath;
    mob->itemDatabase = &items;
    // With every chance at zero, a test raises just the one it is about, and no random drop can
    // disturb its counts.
    mob->normalMobGoldDropChance = mob->normalMobEquipmentDropChance = mob->normalMobPotionDropChance = 0;
    mob->eliteMobGoldDropChance = mob->eliteMobEquipmentDropChance = mob->eliteMobPotionDropChance = 0;
    mob->bossGoldDropChance = mob->bossEquipmentDropChanceExtra = mob->bossMobPotionDropChance = 0;
    mob->bossArenaTicketDropChance = 0;
    mob->bossGuaranteedEquipmentDrop = false;
    return mob;
  }
  game::ArenaUIManager* Hud() {
    GameObject* go = world->CreateObject("ArenaUI");
    // The object stays inactive until its text and button are set, so the HUD doesn't wake up with
    // them missing.
    go->SetActive(false);
    auto* hud = go->AddComponent<game::ArenaUIManager>();
    hud->statusText = engine::RectTransform::Create(*world, "Status")->gameObject().AddComponent<engine::Text>();
    hud->exitButton = world->CreateObject("Exit");
    go->SetActive(true);
    return hud;
  }
  template <class T>
  std::vector<T*> Drops() {
    return world->FindAll<T>();
  }

  GameManager* gm = nullptr;
  TestQuests* quests = nullptr;
  TestItems items;
  engine::RecordingAnalytics* recorded = nullptr;
};

TEST_F(MobDeathTest, TheDeathRoadReportsCountsAndRemovesTheEnemyOnce) {
  GameObject* zoneObject = world->CreateObject("Zones");
  auto* zones = zoneObject->AddComponent<game::ZoneManager>();
  zones->enemiesRemaining = 3;
  gm->totalEnemiesInLevel = 5;
  MobController* mob = Victim();
  mob->isElite = true;
  mob->mobLevel = 1;
  // The enemy is entered into both shared lists by hand, so that its removal from them can be
  // seen.
  game::MobSpawner::spawnedMobs.emplace_back(&mob->gameObject());
  game::CharacterControls::targets.emplace_back(&mob->gameObject());
  Step();
  mob->Death();
  // The object still exists until the end of the frame, so a second call is possible and must
  // change nothing: one kill, one experience grant and two reports, the general one and the one
  // for elites.
  mob->Death();
  EXPECT_TRUE(quests->Has(ObjectiveType::KillEnemies, "100kills"));
  EXPECT_TRUE(quests->Has(ObjectiveType::KillEnemies, "kill_elites"));
  EXPECT_FALSE(quests->Has(ObjectiveType::KillEnemies, "kill_bosses"));
  EXPECT_EQ(quests->reports.size(), 2u) << "once";
  EXPECT_EQ(hero->experience, std::vector<float>{20}) << "an elite of the hero's level";
  EXPECT_EQ(gm->killedEnemiesCount, 1);
  EXPECT_EQ(zones->enemiesRemaining, 2);
  EXPECT_TRUE(game::MobSpawner::spawnedMobs.empty());
  EXPECT_TRUE(game::CharacterControls::targets.empty());
  Step();
  EXPECT_TRUE(world->FindAll<MobController>().empty()) << "removed at the end of the frame";
}

// The expected bounds fit a factor of 1 + 0.3 * (level - 1) on 5 to 20 gold for normal enemies,
// with elites and bosses starting higher. At level 2 the factor is 1.3: 5 becomes 6.5, which
// rounds to the even 6, and 20 becomes 26. At level 5 it is 2.2, giving 11 and 44.
TEST_F(MobDeathTest, GoldBoundsScaleWithTheEffectiveLevelHalvesToEven) {
  struct Case {
    bool rift;
    int level;
    int normal[2], elite[2], boss[2];
  } cases[] = {
      {false, 2, {6, 26}, {26, 130}, {130, 650}},
      {false, 5, {11, 44}, {44, 220}, {220, 1100}},
      {true, 5, {11, 44}, {44, 220}, {220, 1100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    GameManager::SetExpeditionMode();
    // The rift case leaves the location at level 1, so bounds of level 5 can only come from the
    // key level.
    engine::PreferencesStore::SetInt(GameManager::LocationLevelKey, c.rift ? 1 : c.level);
    if (c.rift) GameManager::SetKeyMode(c.level, {}, {});
    MobController* mob = Victim();
    mob->HandleLootDrop();
    EXPECT_EQ(mob->normalMobMinGold, c.normal[0]);
    EXPECT_EQ(mob->normalMobMaxGold, c.normal[1]);
    EXPECT_EQ(mob->eliteMobMinGold, c.elite[0]);
    EXPECT_EQ(mob->eliteMobMaxGold, c.elite[1]);
    EXPECT_EQ(mob->bossMinGold, c.boss[0]);
    EXPECT_EQ(mob->bossMaxGold, c.boss[1]);
  }
}

// The lower bound is the level minus two but not below 1: level 7 gives 5 to 7, while level 2
// gives 1 to 2.
TEST_F(MobDeathTest, EquipmentLevelsRunFromTwoBelowTheLevel) {
  struct Case {
    int level, min, max;
  } cases[] = {{1, 1, 1}, {2, 1, 2}, {7, 5, 7}};
  for (const Case& c : cases) {
    engine::PreferencesStore::SetInt(GameManager::LocationLevelKey, c.level);
    MobController* mob = Victim();
    mob->HandleLootDrop();
    EXPECT_EQ(mob->minLootLevel, c.min) << c.level;
    EXPECT_EQ(mob->maxLootLevel, c.max) << c.level;
  }
}

TEST_F(MobDeathTest, RarityRolls) {
  const game::RarityChances normal{0.7f, 0.25f, 0.04f, 0.01f};
  EXPECT_EQ(MobController::RollRarity({0, 0, 0, 1}, 0.99f), game::Rarity::Legendary);
  EXPECT_EQ(MobController::RollRarity(normal, 0.03f), game::Rarity::Rare);
  EXPECT_EQ(MobController::RollRarity(normal, 0.2f), game::Rarity::Uncommon);
  EXPECT_EQ(MobController::RollRarity(normal, 0.5f), game::Rarity::Common);
  EXPECT_EQ(MobController::RoundHalfEven(6.5f), 6);
  EXPECT_EQ(MobController::RoundHalfEven(7.5f), 8);
}

TEST_F(MobDeathTest, GoldDropsWithAnEmptyItemRegistryAndTheHeroCollectsIt) {
  MobController* mob = Victim({10, 10});
  game::ItemDatabase empty;
  mob->itemDatabase = &empty;
  mob->normalMobGoldDropChance = 1;
  // Equipment and potions are certain to be rolled, so their absence comes from the empty registry
  // and not from luck.
  mob->normalMobEquipmentDropChance = 1;
  mob->normalMobPotionDropChance = 1;
  Step();
  mob->Death();
  Step();
  auto gold = Drops<game::GoldController>();
  ASSERT_EQ(gold.size(), 1u);
  EXPECT_TRUE(Drops<game::LootController>().empty()) << "no item is known, so no item drops";
  // The amount is copied now because collecting the coin removes its object.
  const int amount = gold[0]->amount;
  EXPECT_GE(amount, 5);
  EXPECT_LE(amount, 20);
  const int before = game::Vault::GetGold();
  hero->transform().SetPosition(gold[0]->transform().position());
  Step(40);  // a coin pays once it has lain half a second
  EXPECT_EQ(game::Vault::GetGold(), before + amount);
  EXPECT_TRUE(Drops<game::GoldController>().empty());
}

TEST_F(MobDeathTest, WithoutItsTemplatesAnEnemyDropsNothingButStillCounts) {
  MobController* mob = Victim();
  // Gold is certain here, so only the missing template can stop it; the kill must still be
  // counted.
  mob->goldPrefab.clear();
  mob->normalMobGoldDropChance = 1;
  Step();
  mob->Death();
  Step();
  EXPECT_TRUE(Drops<game::GoldController>().empty());
  EXPECT_EQ(gm->killedEnemiesCount, 1);
}

TEST_F(MobDeathTest, ARiftBossAlwaysDropsTwoItemsAndNoTicket) {
  // One sword of each rarity means any rarity roll finds an item, so the count of two can't fall
  // short by chance.
  for (auto rarity : {game::Rarity::Common, game::Rarity::Uncommon, game::Rarity::Rare, game::Rarity::Legendary})
    items.Add("Sword", game::ItemType::Weapon, rarity);
  items.Add<game::ArenaTicketData>("ArenaTicket_Standard", game::ItemType::Consumable, game::Rarity::Common);
  // Location level 9 would give items of levels 7 to 9. Levels 1 to 3 therefore show that the key
  // level 3 was used.
  engine::PreferencesStore::SetInt(GameManager::LocationLevelKey, 9);
  GameManager::SetKeyMode(3, {}, {});
  MobController* mob = Victim();
  mob->isBoss = true;
  // Even the guaranteed ticket must not drop in a rift: both items found below are swords. All
  // other chances are zero, so the two come from the rift's own rule.
  mob->guaranteedArenaTicketFromBoss = true;
  mob->HandleLootDrop();
  Step();
  auto loot = Drops<game::LootController>();
  ASSERT_EQ(loot.size(), 2u);
  for (auto* l : loot) {
    EXPECT_EQ(l->itemData->itemID, "Sword");
    EXPECT_GE(l->level, 1);
    EXPECT_LE(l->level, 3) << "levelled by the key level";
  }
}

TEST_F(MobDeathTest, InARiftOrdinaryEnemiesDropOnlyPotions) {
  items.Add("Sword", game::ItemType::Weapon, game::Rarity::Common);
  items.Add<game::ConsumableData>("HealthPotion_Small", game::ItemType::Consumable, game::Rarity::Common);
  items.Add<game::ConsumableData>("HealthPotion_Medium", game::ItemType::Consumable, game::Rarity::Common);
  items.Add<game::ConsumableData>("HealthPotion_Large", game::ItemType::Consumable, game::Rarity::Common);
  // The extra gold affix is on as well, and every chance is raised to 1 below, yet a single potion
  // is all that may drop.
  GameManager::SetKeyMode(2, std::vector<game::PositiveKeyAffix>{game::PositiveKeyAffix::ExtraGoldDrop}, {});
  MobController* mob = Victim();
  mob->normalMobGoldDropChance = mob->normalMobEquipmentDropChance = mob->normalMobPotionDropChance = 1;
  mob->HandleLootDrop();
  Step();
  auto loot = Drops<game::LootController>();
  ASSERT_EQ(loot.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this asks whether the ID
  // begins with the prefix, whichever size was rolled.
  EXPECT_EQ(loot[0]->itemData->itemID.rfind("HealthPotion_", 0), 0u);
  EXPECT_FLOAT_EQ(loot[0]->transform().localScale().x, 0.5f);
  EXPECT_TRUE(Drops<game::GoldController>().empty());
}

TEST_F(MobDeathTest, AnExpeditionBossDropsATicketOnlyFromLevelFour) {
  items.Add<game::ArenaTicketData>("ArenaTicket_Standard", game::ItemType::Consumable, game::Rarity::Common);
  // Both bosses drop into the same world, so the single ticket found afterwards is the total for
  // levels 3 and 4.
  for (int level : {3, 4}) {
    engine::PreferencesStore::SetInt(GameManager::LocationLevelKey, level);
    MobController* mob = Victim();
    mob->isBoss = true;
    mob->guaranteedArenaTicketFromBoss = true;
    mob->HandleLootDrop();
  }
  Step();
  auto loot = Drops<game::LootController>();
  ASSERT_EQ(loot.size(), 1u);
  EXPECT_FLOAT_EQ(loot[0]->transform().localScale().x, 0.25f);
}

TEST_F(MobDeathTest, AnItemNotTypedConsumableIsNotDroppedAsAPotion) {
  // The ID is the one the potion drop looks for, and the chances below make the small potion
  // certain. Only the item's type is wrong, so the type alone must stop the drop.
  items.Add("HealthPotion_Small", game::ItemType::Potion, game::Rarity::Common);
  MobController* mob = Victim();
  mob->normalMobPotionDropChance = 1;
  mob->smallPotionChance = 1;
  mob->mediumPotionChance = mob->largePotionChance = 0;
  mob->HandleLootDrop();
  Step();
  EXPECT_TRUE(Drops<game::LootController>().empty());
}

// The first boss falls at level 3 with a best of 5, the second at level 6. Both clear their level,
// but only the second may raise the best and write it to storage.
TEST_F(MobDeathTest, TheExpeditionBossClearsTheLevelAndSavesOnlyAnImprovedBest) {
  StartLocal();
  game::ArenaUIManager* hud = Hud();
  Step();
  engine::PreferencesStore::SetInt(GameManager::LocationLevelKey, 3);
  GameManager::maxLevelNormalMode = 5;
  MobController* boss = Victim();
  boss->isBoss = true;
  Step();
  boss->Death();
  EXPECT_EQ(GameManager::maxLevelNormalMode, 5) << "not above the best: unchanged";
  // The default of -1 comes back only if nothing was stored, which tells an unsaved value from a
  // saved 5.
  EXPECT_EQ(game::VoziDAZ::GetInt("maxLevelNormalMode", -1), -1) << "and not saved";
  EXPECT_TRUE(hud->exitButton->activeSelf());
  EXPECT_TRUE(quests->Has(ObjectiveType::CompleteExpeditionStage, "comp_exp_level_3"));
  EXPECT_EQ(gm->eventToTriggerOnHubLoad, "HubLoadedAfterExp3Quest");
  EXPECT_EQ(gm->killedEnemiesCount, 0) << "a boss is not a level kill";
  ASSERT_FALSE(recorded->events.empty());
  EXPECT_EQ(recorded->events.back().name, "level_finished");
  EXPECT_NE(recorded->events.back().json.find("\"level_type\":\"expedition\""), std::string::npos);

  engine::PreferencesStore::SetInt(GameManager::LocationLevelKey, 6);
  MobController* next = Victim();
  next->isBoss = true;
  Step();
  next->Death();
  EXPECT_EQ(GameManager::maxLevelNormalMode, 6);
  EXPECT_EQ(game::VoziDAZ::GetInt("maxLevelNormalMode", -1), 6);
}

// No HUD is created here, so the boss's end-of-level steps have to do without one and log no
// error.
TEST_F(MobDeathTest, ABossDiesCleanlyInASceneWithoutABattleHud) {
  engine::LogCapture log;
  MobController* boss = Victim();
  boss->isBoss = true;
  Step();
  boss->Death();
  Step();
  EXPECT_TRUE(world->FindAll<MobController>().empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(MobDeathTest, ARiftBossReportsAndPostsTheKeyLevel) {
  auto* boards = world->CreateObject("Boards")->AddComponent<game::LeaderboardManager>();
  Step(2);
  // The location level differs from the key level, so a 7 in the leaderboard and in the event
  // can't have come from the wrong one.
  engine::PreferencesStore::SetInt(GameManager::LocationLevelKey, 2);
  GameManager::SetKeyMode(7, {}, {});
  MobController* boss = Victim();
  boss->isBoss = true;
  Step();
  boss->Death();
  // The score is read a few frames after the death, which gives the post time to go out.
  Step(3);
  (void)boards;
  EXPECT_EQ(cloud->bestScores[game::LeaderboardManager::LeaderboardRift], 7);
  ASSERT_FALSE(recorded->events.empty());
  const std::string& json = recorded->events.back().json;
  EXPECT_EQ(json.rfind("{\"level\":7,", 0), 0u) << json;
  EXPECT_NE(json.find("\"level_type\":\"key\""), std::string::npos);
  EXPECT_TRUE(quests->Has(ObjectiveType::CompleteExpeditionStage, "complete_rift"));
  EXPECT_TRUE(quests->Has(ObjectiveType::CompleteArenaWaves, "daily_rift"));
  EXPECT_EQ(GameManager::maxLevelNormalMode, 0) << "a rift is no expedition";
}

TEST_F(MobDeathTest, BossResourcesDropFromTheirLevelOn) {
  // Counts the pickups and makes plain objects in their place. The counter is mutable because the
  // overridden method is const.
  struct OneResource : game::ResourceDatabase {
    mutable int made = 0;
    GameObject* CreateResourcePickup(game::ResourceType, int, Vector3 position) const override {
      ++made;
      GameObject* go = engine::World::Get().CreateObject("Resource");
      go->transform().SetPosition(position);
      return go;
    }
  } resources;
  game::ResourceData ore;
  // At level 4 only the drop without a minimum appears, at level 5 both do: 1 + 2 makes the 3
  // pickups expected below.
  for (int level : {4, 5}) {
    engine::PreferencesStore::SetInt(GameManager::LocationLevelKey, level);
    MobController* boss = Victim();
    boss->isBoss = true;
    boss->resourceDatabase = &resources;
    game::BossResourceDrop always;
    always.resourceData = &ore;
    always.dropChance = 5;
    game::BossResourceDrop fromFive = always;
    fromFive.minLocationLevel = 5;
    boss->bossResourceDrops = {always, fromFive};
    boss->HandleLootDrop();
  }
  EXPECT_EQ(resources.made, 3);
  // The pickups move outwards after they appear, so their distance is measured once that flight is
  // over.
  StepSeconds(0.6f);
  for (GameObject* go : world->FindGameObjectsWithTag("Untagged")) {
    if (go->name != "Resource") continue;
    EXPECT_NEAR(Vector2::Distance(go->transform().position().xy(), {5, 5}), 1.0f, 1e-3) << "flew out by one unit";
  }
}

// ---------------------------------------------------------------- the dying animation

class DyingTest : public MobDeathTest {};

// The lethal hit only marks the enemy as dying; the kill is counted when the clip raises its
// event. The fallback would also end in a kill, so the missing warning is what proves the event
// did it.
TEST_F(DyingTest, TheDyingClipsEndEventRunsTheDeathStep) {
  MobController* mob = MakeEnemy({5, 5}, true);
  mob->maxHP = mob->hp = 5;
  Step(2);
  mob->TakeDamage(10, nullptr, false);
  EXPECT_TRUE(mob->preDeath);
  engine::LogCapture log;
  StepSeconds(0.8f);
  EXPECT_EQ(gm->killedEnemiesCount, 1);
  EXPECT_FALSE(log.Contains("raised no 'Death' event")) << "the clip's own event did it";
  EXPECT_TRUE(world->FindAll<MobController>().empty());
}

TEST_F(DyingTest, WithoutTheEndEventTheEnemyStillDiesAfterTheClipsLength) {
  auto json = engine::DataAssets::Load("animations/Character");
  ASSERT_TRUE(json);
  // Taking the end events off the dying clip leaves it playable but silent, which is the case the
  // fallback exists for.
  for (auto& clip : (*json)["clips"])
    if (clip["name"] == "Death") clip.erase("endEvents");
  std::shared_ptr<const engine::AnimatorController> broken = engine::AnimatorController::FromJson(*json, "broken");
  {
    // This capture has its own scope, so the error expected here stays apart from the log checked
    // after the death.
    engine::LogCapture check;
    EXPECT_FALSE(MobController::DyingClipRaisesDeath(broken.get(), "broken"));
    EXPECT_TRUE(check.Contains("does not end with the event 'Death'", engine::LogLevel::Error));
  }
  EXPECT_TRUE(game::EnemyTemplates::CheckContent()) << "the game's own data is complete";

  MobController* mob = MakeEnemy({5, 5}, true);
  mob->character->Animator->runtimeAnimatorController = broken;
  // The animator has to be bound again after its controller is swapped, before the enemy plays a
  // clip from it.
  mob->character->Animator->Rebind();
  mob->maxHP = mob->hp = 5;
  Step(2);
  engine::LogCapture log;
  mob->TakeDamage(10, nullptr, false);
  // Two checks frame the fallback: nothing is counted after 0.5 s, and by 1.1 s the kill is there
  // together with the warning. Dying at once on a missing event would fail the first.
  StepSeconds(0.5f);
  EXPECT_EQ(gm->killedEnemiesCount, 0) << "still dying";
  StepSeconds(0.6f);
  EXPECT_EQ(gm->killedEnemiesCount, 1);
  EXPECT_TRUE(log.Contains("raised no 'Death' event", engine::LogLevel::Warning));
  EXPECT_TRUE(world->FindAll<MobController>().empty());
}

}  // namespace
}  // namespace enemytest
