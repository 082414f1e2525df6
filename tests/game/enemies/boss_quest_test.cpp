// A level's boss dying in an expedition completes the first expedition quest of the authored data.
#include <gtest/gtest.h>

#include "engine/platform/PreferencesStore.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Vault.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "game/world/UI/ArenaUIManager.hpp"
#include "tests/game/enemies/EnemyFixture.hpp"

namespace enemytest {
namespace {

// Puts a GameManager and a QuestManager into the enemy world, kills a boss at level 1 and checks
// that the death finishes the active quest, pays its gold into the vault and sets the event for
// the next hub load.
class BossQuestTest : public EnemyTest {};

TEST_F(BossQuestTest, ALevelOneBossCompletesTheFirstExpeditionQuest) {
  MakeField(20, 20);
  MakeHero({18, 18});
  StartLocal();
  GameObject* go = world->CreateObject("GameManager");
  go->SetActive(false);
  auto* gm = go->AddComponent<game::GameManager>();
  go->SetActive(true);
  auto* quests = world->CreateObject("QuestManager")->AddComponent<game::QuestManager>();
  Step();
  quests->AddQuest("QUEST_START_EXPEDITION", true);
  ASSERT_TRUE(quests->IsQuestActive("QUEST_START_EXPEDITION"));
  engine::PreferencesStore::SetInt(game::GameManager::LocationLevelKey, 1);
  game::Vault::gold = 0;
  game::MobController* boss = MakeEnemy({5, 5});
  boss->isBoss = true;
  // With both drops off and the vault emptied above, the 50 gold checked below cannot be mixed up
  // with the boss's own loot.
  boss->bossGoldDropChance = 0;
  boss->bossGuaranteedEquipmentDrop = false;
  Step();
  boss->Death();
  EXPECT_TRUE(quests->IsQuestCompleted("QUEST_START_EXPEDITION"));
  EXPECT_EQ(game::Vault::gold, 50);
  EXPECT_EQ(gm->eventToTriggerOnHubLoad, "HubLoadedAfterExp1Quest");
}

}  // namespace
}  // namespace enemytest
