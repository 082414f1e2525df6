/*
 * Runs an arena session from the first countdown to one of three endings: game over, completion or
 * retreat. FlowRoutine starts the first wave, and StartNextWave then spawns either a crowd over
 * time through WaveRoutine or a single boss. Update watches for a cleared wave or a dead hero.
 * WaveCompleted stores rewards in the chest and leads through BreakRoutine to the next wave, or to
 * completion after the last. currentState gates nearly every step, so an ending changes it before
 * clearing enemies and opening the chest. waveSpawningDone_ tells the watch when the enemy list is
 * final.
 */
#include "game/world/ArenaManager.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "game/characters/BaseCharacterController.hpp"
#include "game/core/Analytics/AnalyticsEvents.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Managers/LeaderboardManager.hpp"
#include "game/enemies/MobController.hpp"
#include "game/enemies/MobSpawner.hpp"
#include "game/items/Data/ItemData.hpp"
#include "game/items/Data/ItemDatabase.hpp"
#include "game/items/Data/ResourceData.hpp"
#include "game/items/Data/ResourceDatabase.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/items/Items/ChestController.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"
#include "game/world/EnemyDeathTracker.hpp"
#include "game/world/LevelGenerator.hpp"
#include "game/world/UI/ArenaUIManager.hpp"

namespace game {

namespace {

// A float factor that stays finite (and at least 0) whatever the wave.
float FiniteFactor(float value) {
  // NaN is tested by itself because every comparison with it is false. An infinite power, as very
  // high waves can produce, becomes the largest float.
  if (std::isnan(value) || value < 0) return 0;
  return std::min(value, std::numeric_limits<float>::max());
}

// Whole numbers a..b inclusive, uniformly; b below a gives a.
int RangeInclusive(int a, int b) {
  if (b <= a) return a;
  // Range leaves out its upper bound, hence the + 1.
  return engine::Random::Range(a, b + 1);
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void ArenaManager::Awake() {
  instance_.ClaimIfFree(*this);
  MobSpawner::ResetBossSpawnFlag();
}

void ArenaManager::OnDestroy() { instance_.Release(*this); }

void ArenaManager::Start() {
  // Loaded before the arena check, so the record is read in ordinary levels too.
  LoadHighestWaveRecord();
  if (!GameManager::IsNextLevelArena) return;
  // StartNextWave increments before it uses the number, so a starting wave of 5 is stored here as
  // 4.
  currentWave = std::max(GameManager::ArenaStartingWave - 1, 0);
  // Put back to 1 so that a chosen starting wave applies to this run alone.
  GameManager::ArenaStartingWave = 1;
  // Must come before ResolveDependencies, which counts the reward chest among the things a run
  // cannot do without.
  SetUpChests();
  ResolveDependencies();
  ArenaUIManager* hud = ArenaUIManager::Instance();
  if (!dependenciesReady) {
    engine::Log::Error("Arena: the spawner, reward chest, level generator, hero, item database or spawn points are "
                       "missing; the run ends at once.",
                       &gameObject());
    // The state is set directly instead of through SetGameOver, so a run that never began touches
    // no record, analytics or chest.
    currentState = ArenaState::GameOver;
    if (hud) hud->ShowGameOver();
    return;
  }
  if (hud) {
    hud->ShowUI();
    hud->UpdateWaveDisplay(currentWave, 0);
    hud->UpdateEnemiesRemaining(enemiesRemainingInWave);
    hud->ShowStatusMessage("Get Ready!", initialBreakDuration);
  }
  StartRoutine(FlowRoutine());
}

// Hides every chest in the scene and settles which one collects the rewards. A chest flagged
// isArenaChest is preferred, the last one if several are flagged; with no flag and no chest
// assigned beforehand, the first one found is taken. A scene without chests gets one made from the
// template, 2 units above the hero on y, or at the origin when there is no hero.
void ArenaManager::SetUpChests() {
  std::vector<ChestController*> chests = world().FindAll<ChestController>(true);
  for (ChestController* chest : chests) {
    if (chest->isArenaChest) rewardChest = chest;
    chest->gameObject().SetActive(false);
  }
  if (!chests.empty() && !rewardChest) {
    rewardChest = chests.front();
    rewardChest->isArenaChest = true;
  }
  if (!chests.empty()) return;
  if (!engine::Templates::Has(ChestController::TemplatePath)) return;
  engine::Vector3 at{};
  if (engine::GameObject* hero = world().FindWithTag("Player")) at = hero->transform().position() + engine::Vector3{0, 2, 0};
  engine::GameObject* made = world().Instantiate(ChestController::TemplatePath, at);
  if (!made) return;
  if (auto* chest = made->GetComponent<ChestController>()) {
    chest->isArenaChest = true;
    rewardChest = chest;
  }
  made->SetActive(false);
}

// References that are already set are kept and only gaps are filled, except for the hero, who is
// looked up afresh. The tutorial manager is optional and does not count towards dependenciesReady.
void ArenaManager::ResolveDependencies() {
  if (!mobSpawner) mobSpawner = world().FindFirst<MobSpawner>();
  if (!tutorialManager) tutorialManager = TutorialManager::Instance();
  if (!levelGenerator) levelGenerator = world().FindFirst<LevelGenerator>();
  playerTransform = world().FindWithTag("Player");
  if (!itemDatabase) {
    InventoryManager* inventory = InventoryManager::Instance();
    itemDatabase = inventory && inventory->itemDatabase ? inventory->itemDatabase : ItemDatabase::Default();
  }
  if (!rewardChest) rewardChest = world().FindFirst<ChestController>();
  // The level generator must have filled its spawn points by now: an empty list makes the
  // dependencies fail.
  if (levelGenerator) arenaSpawnPoints = levelGenerator->ArenaSpawnPoints;
  dependenciesReady = mobSpawner && rewardChest && levelGenerator && playerTransform && itemDatabase &&
                      !arenaSpawnPoints.empty();
  if (rewardChest) {
    rewardChest->isArenaChest = true;
    if (!rewardChest->resourceDatabase) rewardChest->resourceDatabase = resourceDatabase;
  }
}

// ---------------------------------------------------------------- waves

bool ArenaManager::IsBossWave(int waveNumber) const {
  // An interval of 5 gives waves 5, 10, 15 and so on. Testing the interval first also avoids a
  // remainder by zero. The enableBossWaves switch is not part of this test; StartNextWave applies
  // it.
  return bossWaveInterval >= 1 && waveNumber % bossWaveInterval == 0;
}

bool ArenaManager::IsEnding() const { return EndedOrRetreating(); }

// Wave 1 has zero growth steps and so uses the base values. The enemy count grows linearly and the
// factors by compounding: with base 5 and increase 2, wave 4 has 5 + 2 * 3 = 11 enemies if the cap
// allows, and a health multiplier of 0.1 gives wave 3 a factor of 1.1 * 1.1 = 1.21.
ArenaManager::WaveNumbers ArenaManager::ComputeWaveNumbers(int wave) const {
  const int steps = std::max(wave - 1, 0);
  WaveNumbers n;
  // Summed in 64 bits so that a high wave cannot overflow int before the clamp.
  const int64_t count = static_cast<int64_t>(baseEnemyCount) + static_cast<int64_t>(enemyCountIncreasePerWave) * steps;
  n.count = static_cast<int>(std::clamp<int64_t>(count, 0, MaxEnemiesPerWave));
  const float e = static_cast<float>(steps);
  n.health = FiniteFactor(std::pow(1.0f + enemyHealthMultiplierPerWave, e));
  n.damage = FiniteFactor(std::pow(1.0f + enemyDamageMultiplierPerWave, e));
  n.size = std::min(FiniteFactor(std::pow(1.0f + enemyScaleMultiplierPerWave, e)), MaxSizeFactor);
  return n;
}

int64_t ArenaManager::WaveGold(int wave) const {
  auto capped = [](float g) -> int64_t {
    if (std::isnan(g) || g <= 0) return 0;
    // The limit is checked before the cast, since converting a float that does not fit into an
    // integer is undefined behaviour.
    if (g >= static_cast<float>(MaxWaveGold)) return MaxWaveGold;
    return static_cast<int64_t>(std::nearbyint(g));  // the default mode rounds half to even
  };
  // With base 100 and 10 percent growth, wave 3 pays 100 * 1.21 = 121; were it a boss wave with
  // multiplier 2, it would pay 242. The boss multiplier works on the rounded, capped amount, and
  // the product is capped again.
  const float growth = std::pow(1.0f + goldIncreasePercentPerWave / 100.0f, static_cast<float>(std::max(wave - 1, 0)));
  int64_t g = capped(static_cast<float>(baseGoldReward) * growth);
  if (IsBossWave(wave)) g = capped(bossWaveGoldMultiplier * static_cast<float>(g));
  return g;
}

void ArenaManager::StartNextWave() {
  if (EndedOrRetreating()) return;
  currentState = ArenaState::WaveInProgress;
  const int w = ++currentWave;
  // Cleared together with the enemy list: otherwise the watch would take the still empty list for
  // a wave already won.
  waveSpawningDone_ = false;
  if (ArenaUIManager* hud = ArenaUIManager::Instance()) hud->UpdateWaveDisplay(w, 0);
  currentWaveEnemies.clear();
  const WaveNumbers numbers = ComputeWaveNumbers(w);
  if (!IsBossWave(w) || !enableBossWaves) {
    StartRoutine(WaveRoutine(numbers));
    return;
  }
  if (ArenaUIManager* hud = ArenaUIManager::Instance()) hud->ShowStatusMessage("BOSS WAVE!", 3);
  SpawnBoss(numbers);
}

void ArenaManager::TrackEnemy(engine::GameObject& enemy) {
  auto* tracker = enemy.GetComponent<EnemyDeathTracker>();
  if (!tracker) tracker = enemy.AddComponent<EnemyDeathTracker>();
  // A tracker that already has a manager keeps it.
  if (!tracker->arenaManager) tracker->arenaManager = this;
}

// Creates the wave's enemies one at a time, 0.2 seconds apart, so ten enemies take about 2
// seconds. The living are counted as they appear, while ReportEnemyDeath may already be counting
// down. The HUD first shows the planned number and, at the end, the real one, which is lower if
// spawns failed or enemies have died.
engine::Routine ArenaManager::WaveRoutine(WaveNumbers numbers) {
  enemiesRemainingInWave = 0;
  MobSpawner* spawner = mobSpawner.Get();
  if (!spawner || arenaSpawnPoints.empty()) {
    SetGameOver();
    co_return;
  }
  if (ArenaUIManager* hud = ArenaUIManager::Instance()) hud->UpdateEnemiesRemaining(numbers.count);
  for (int i = 0; i < numbers.count; ++i) {
    if (EndedOrRetreating()) co_return;
    // Fetched again on every pass because the spawner may have been destroyed during the wait.
    spawner = mobSpawner.Get();
    if (!spawner) {
      SetGameOver();
      co_return;
    }
    const engine::Vector3 point = arenaSpawnPoints[static_cast<size_t>(engine::Random::Index(arenaSpawnPoints.size()))];
    if (engine::GameObject* enemy =
            spawner->SpawnArenaEnemy(point, this, numbers.health, numbers.damage, numbers.size)) {
      TrackEnemy(*enemy);
      currentWaveEnemies.push_back(enemy);
      ++enemiesRemainingInWave;
    }
    co_await engine::WaitSeconds{0.2f};
  }
  if (EndedOrRetreating()) co_return;
  waveSpawningDone_ = true;
  if (ArenaUIManager* hud = ArenaUIManager::Instance()) hud->UpdateEnemiesRemaining(enemiesRemainingInWave);
}

void ArenaManager::SpawnBoss(WaveNumbers numbers) {
  enemiesRemainingInWave = 1;
  MobSpawner* spawner = mobSpawner.Get();
  if (!spawner || arenaSpawnPoints.empty()) {
    SetGameOver();
    return;
  }
  if (ArenaUIManager* hud = ArenaUIManager::Instance()) hud->UpdateEnemiesRemaining(1);
  // The boss is the whole wave, so the list counts as final at once. If the spawn fails it stays
  // empty, and the next check treats the wave as cleared.
  waveSpawningDone_ = true;
  const engine::Vector3 point = arenaSpawnPoints[static_cast<size_t>(engine::Random::Index(arenaSpawnPoints.size()))];
  engine::GameObject* boss = spawner->SpawnArenaEnemy(point, this, numbers.health, numbers.damage, numbers.size);
  if (!boss) {
    enemiesRemainingInWave = 0;
    return;
  }
  TrackEnemy(*boss);
  if (auto* mob = boss->GetComponent<MobController>()) {
    // An elite is turned back into a plain mob first, so that its affixes do not remain on the
    // boss.
    if (mob->isElite) {
      mob->isElite = false;
      mob->activeAffixes.clear();
      mob->UpdateAffixDisplay();
    }
    mob->isBoss = true;
    // Health and damage multiply what the mob already has, on top of the wave factors handed to
    // the spawner, while the move speed is replaced outright.
    mob->SetMaxHP(FiniteFactor(spawner->bossHealthMultiplier * mob->maxHP), true);
    mob->damage = FiniteFactor(mob->damage * spawner->bossDamageMultiplier);
    mob->moveSpeed = spawner->bossMoveSpeed;
    const engine::Vector3 s = boss->transform().localScale();
    boss->transform().SetLocalScale({s.x * spawner->bossScaleMultiplier, s.y * spawner->bossScaleMultiplier, s.z});
    // A forced ability wins; otherwise one of the values 1 to 4 is drawn.
    const BossAbilityType ability = spawner->bossAbilityToForce != BossAbilityType::None
                                        ? spawner->bossAbilityToForce
                                        : static_cast<BossAbilityType>(engine::Random::Range(1, 5));
    mob->InitializeBossAbility(ability);
    mob->UpdateAffixDisplay();
  } else {
    // Without a MobController the object can never count as alive, so the counter is zeroed and
    // the wave ends at the next check.
    enemiesRemainingInWave = 0;
  }
  currentWaveEnemies.push_back(boss);
}

void ArenaManager::ReportEnemyDeath() {
  // Deaths caused by ClearRemainingEnemies arrive after the state has changed and are ignored
  // here.
  if (currentState != ArenaState::WaveInProgress) return;
  --enemiesRemainingInWave;
  if (ArenaUIManager* hud = ArenaUIManager::Instance()) hud->UpdateEnemiesRemaining(std::max(enemiesRemainingInWave, 0));
}

// ---------------------------------------------------------------- the watch

void ArenaManager::Update() {
  if (!dependenciesReady || EndedOrRetreating()) return;
  // Wave completion is judged before the hero's death, so a wave cleared in the frame the hero
  // dies still counts and pays, and clearing the last wave then ends the run as complete.
  if (currentState == ArenaState::WaveInProgress) CheckWaveCompletion();
  if (EndedOrRetreating()) return;
  engine::GameObject* hero = playerTransform.Get();
  if (!hero) {
    SetGameOver();
    return;
  }
  if (auto* character = hero->GetComponent<BaseCharacterController>(); character && character->preDeath) SetGameOver();
}

void ArenaManager::CheckWaveCompletion() {
  // A wave is judged only once it has created every enemy it will: an enemy killed at once must
  // not end a wave whose later enemies are still to come.
  if (!waveSpawningDone_) return;
  auto alive = [](const engine::Ref<engine::GameObject>& entry) {
    engine::GameObject* go = entry.Get();
    if (!go) return false;
    auto* mob = go->GetComponent<MobController>();
    return mob && !mob->preDeath;
  };
  // A wave whose spawns all failed has nothing left to fight: it counts as cleared.
  if (currentWaveEnemies.empty()) {
    WaveCompleted();
    return;
  }
  // A counter at zero is not enough: the wave goes on while any listed enemy still lives.
  if (enemiesRemainingInWave <= 0) {
    if (std::none_of(currentWaveEnemies.begin(), currentWaveEnemies.end(), alive)) WaveCompleted();
    return;
  }
  // The counter can also stay too high when an enemy disappears without reporting its death.
  // Vanished entries are dropped, and if none of the rest is alive the wave ends anyway; an empty
  // list passes this test too.
  std::erase_if(currentWaveEnemies, [](const engine::Ref<engine::GameObject>& e) { return !e; });
  if (std::none_of(currentWaveEnemies.begin(), currentWaveEnemies.end(), alive)) {
    enemiesRemainingInWave = 0;
    WaveCompleted();
  }
}

void ArenaManager::WaveCompleted() {
  if (currentState != ArenaState::WaveInProgress) return;
  if (QuestManager* quests = QuestManager::Instance())
    quests->UpdateObjectiveProgress(ObjectiveType::CompleteArenaWaves, "daily_arena", 1);
  // Leaving WaveInProgress makes a second call for the same wave return at the guard above.
  currentState = ArenaState::WaveComplete;
  currentWaveEnemies.clear();
  enemiesRemainingInWave = 0;
  UpdateRecord(currentWave);
  if (TutorialManager* tutorial = tutorialManager.Get()) tutorial->OnArenaWaveCompleted(currentWave);
  if (ArenaUIManager* hud = ArenaUIManager::Instance()) {
    hud->UpdateEnemiesRemaining(0);
    hud->ShowWaveClear();
  }
  // Must run before SetArenaComplete, which opens the chest: the last wave's rewards would
  // otherwise miss it.
  AccumulateRewards();
  const int wave = currentWave;
  if (wave < maxWaves)
    StartRoutine(BreakRoutine());
  else
    SetArenaComplete();
  // Both stage objectives are reported again on each later wave: wave 3 and up for the first, wave
  // 8 and up for both.
  if (wave >= 3) {
    if (QuestManager* quests = QuestManager::Instance()) {
      quests->UpdateObjectiveProgress(ObjectiveType::CompleteExpeditionStage, "comp_3_arena", 1);
      if (wave >= 8) quests->UpdateObjectiveProgress(ObjectiveType::CompleteExpeditionStage, "8level_arena_tut", 1);
    }
  }
}

engine::Routine ArenaManager::FlowRoutine() {
  currentState = ArenaState::PreWave;
  co_await engine::WaitSeconds{initialBreakDuration};
  if (currentState != ArenaState::GameOver) StartNextWave();
}

engine::Routine ArenaManager::BreakRoutine() {
  // The last second of the break belongs to the announcement: a break of 5 waits 4 seconds, shows
  // the message, then waits 1 more. A break shorter than 1 second still lasts that one second. The
  // state is checked after each wait because the run may have ended meanwhile.
  co_await engine::WaitSeconds{std::max(0.0f, breakDurationBetweenWaves - 1)};
  if (EndedOrRetreating()) co_return;
  if (ArenaUIManager* hud = ArenaUIManager::Instance())
    hud->ShowStatusMessage(engine::Format("Wave {0} begins!", currentWave + 1), 1);
  co_await engine::WaitSeconds{1};
  if (!EndedOrRetreating()) StartNextWave();
}

// ---------------------------------------------------------------- rewards

void ArenaManager::AccumulateRewards() {
  ChestController* chest = rewardChest.Get();
  if (!chest || !itemDatabase) return;
  const bool boss = IsBossWave(currentWave);
  chest->AccumulateGold(WaveGold(currentWave));

  if (engine::Random::Value() <= 0.5f) {
    std::vector<const ItemData*> equipment;
    for (const ItemData* item : itemDatabase->allItems)
      if (item && item->IsEquipment()) equipment.push_back(item);
    if (!equipment.empty())
      chest->AccumulateReward(equipment[static_cast<size_t>(engine::Random::Index(equipment.size()))],
                              std::clamp(currentWave, 1, MaxRewardItemLevel));
  }

  if (!resourceDropSettings.empty()) {
    // Amounts grow by a tenth of the base per wave: wave 6 gives 1.5, so a range of 2 to 4 becomes
    // 3 to 6. On a boss wave the drawn amount is raised by half, so a 5 becomes 7.5 and rounds to
    // 8.
    const float f = 1.0f + 0.1f * static_cast<float>(currentWave - 1);
    for (const ResourceDropSettings& entry : resourceDropSettings) {
      if (!entry.resourceData) continue;
      if (entry.bossWaveOnly && !boss) continue;
      if (currentWave < entry.minWaveRequired) continue;
      if (engine::Random::Value() > entry.dropChance) continue;
      const int low = MobController::RoundHalfEven(f * static_cast<float>(entry.minAmount));
      const int high = MobController::RoundHalfEven(f * static_cast<float>(entry.maxAmount));
      int amount = RangeInclusive(low, high);
      if (boss) amount = MobController::RoundHalfEven(1.5f * static_cast<float>(amount));
      chest->AddResourceReward(entry.resourceData, amount);
    }
    // Configured drops rule out the fallback even when every one of them failed its conditions or
    // its roll.
    return;
  }
  if (useOnlyConfiguredResources || !resourceDatabase || resourceDatabase->resources.empty()) return;
  if (engine::Random::Value() > 0.7f) return;
  const auto& all = resourceDatabase->resources;
  const ResourceData* resource = all[static_cast<size_t>(engine::Random::Index(all.size()))];
  // Wave 12 draws from 4 to 12. Here the boss bonus widens the range before the draw, to 6 to 18,
  // instead of scaling the result.
  int low = std::max(1, currentWave / 3), high = std::max(3, currentWave);
  if (boss) {
    low = MobController::RoundHalfEven(1.5f * static_cast<float>(low));
    high = MobController::RoundHalfEven(1.5f * static_cast<float>(high));
  }
  chest->AddResourceReward(resource, RangeInclusive(low, high));
}

void ArenaManager::UpdateRecord(int completedWave) {
  const int c = std::max(completedWave, 0);
  // The endings call this again after WaveCompleted has done so; an equal or lower wave posts and
  // saves nothing.
  if (c <= highestWaveRecord) return;
  if (LeaderboardManager* boards = LeaderboardManager::Instance())
    boards->PostScore(LeaderboardManager::LeaderboardArena, c);
  highestWaveRecord = c;
  VoziDAZ::SetInt(HighestWaveKey, c);
  VoziDAZ::Save(false);
}

// ---------------------------------------------------------------- endings

void ArenaManager::SetGameOver() {
  // One ending per run: a hero death after the last wave leaves the completed run as it is.
  if (EndedOrRetreating()) return;
  // Stops any spawning or countdown still under way, so no enemy or wave can follow the ending.
  StopAllRoutines();
  currentState = ArenaState::GameOver;
  AnalyticsEvents::LevelFinishedArena(currentWave);
  // The current wave was not finished, so the one before it is offered as the record; during a
  // break the higher number is already stored.
  UpdateRecord(currentWave - 1);
  ClearRemainingEnemies();
  if (ArenaUIManager* hud = ArenaUIManager::Instance()) hud->ShowGameOver();
  OpenRewardChest();
}

void ArenaManager::SetArenaComplete() {
  if (EndedOrRetreating()) return;
  StopAllRoutines();
  currentState = ArenaState::ArenaComplete;
  UpdateRecord(currentWave);
  if (TutorialManager* tutorial = tutorialManager.Get()) tutorial->OnArenaSessionCompleted();
  ClearRemainingEnemies();
  if (ArenaUIManager* hud = ArenaUIManager::Instance()) hud->ShowArenaComplete();
  OpenRewardChest();
}

// Ends the run at the player's wish with the rewards gathered so far. The unfinished wave does not
// count for the record, and the chest is opened before the HUD switches to its retreat view.
void ArenaManager::InitiateRetreat() {
  if (EndedOrRetreating()) return;
  StopAllRoutines();
  currentState = ArenaState::Retreating;
  UpdateRecord(currentWave - 1);
  ClearRemainingEnemies();
  OpenRewardChest();
  if (ArenaUIManager* hud = ArenaUIManager::Instance()) hud->HandleRetreatUI();
}

void ArenaManager::ClearRemainingEnemies() {
  // The list is moved out before the loop, so anything Death sets off that touches
  // currentWaveEnemies cannot disturb the iteration.
  std::vector<engine::Ref<engine::GameObject>> listed = std::move(currentWaveEnemies);
  currentWaveEnemies.clear();
  for (const auto& entry : listed) {
    engine::GameObject* go = entry.Get();
    if (!go) continue;
    if (auto* character = go->GetComponent<BaseCharacterController>())
      character->Death();
    else
      world().Destroy(go);
  }
  enemiesRemainingInWave = 0;
  if (ArenaUIManager* hud = ArenaUIManager::Instance()) hud->UpdateEnemiesRemaining(0);
}

void ArenaManager::OpenRewardChest() {
  // Before the first wave has started nothing can have been earned, so the chest stays hidden.
  if (currentWave <= 0) return;
  ChestController* chest = rewardChest.Get();
  if (chest) {
    for (ChestController* other : world().FindAll<ChestController>(true))
      if (other != chest) other->gameObject().SetActive(false);
  } else {
    // If the chosen chest no longer exists, another one in the scene takes its place; without any,
    // the run ends with no chest.
    chest = world().FindFirst<ChestController>();
    if (!chest) return;
    chest->isArenaChest = true;
    rewardChest = chest;
  }
  chest->gameObject().SetActive(true);
  chest->OpenAccumulatedRewards();
}

}  // namespace game
