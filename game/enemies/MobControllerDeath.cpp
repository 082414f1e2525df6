// The pre-death and death steps: the death road's reports, the level victories and the fallback
// for a dying clip without its end event.
#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "engine/render/AnimatorController.hpp"
#include "game/characters/Character.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/core/Analytics/AnalyticsEvents.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Managers/LeaderboardManager.hpp"
#include "game/enemies/MobController.hpp"
#include "game/enemies/MobSpawner.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"
#include "game/world/UI/ArenaUIManager.hpp"
#include "game/world/ZoneManager.hpp"

namespace game {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

float MobController::DyingClipLength() const {
  // Without an animator the death step follows at once (the fallback's margin only).
  const Character* c = character.Get();
  return c ? c->DyingClipLength() : 0;
}

// Checks that an enemy's animation data can run the death step by itself: a 'Dead' state with a
// clip that does not loop and carries the end event 'Death'. It only logs and reports; an enemy
// that fails still dies through DeathFallback.
bool MobController::DyingClipRaisesDeath(const engine::AnimatorController* controller, const std::string& source) {
  if (!controller) {
    engine::Log::Error("Enemy content check: no animator data at '" + source + "'; killed enemies rely on the death fallback");
    return false;
  }
  int state = controller->FindState("Dead");
  if (state < 0) {
    engine::Log::Error("Enemy content check: '" + source + "' has no state for the bool 'Dead'");
    return false;
  }
  // Negative values mean not found, for the state and the clip alike, so both are tested before
  // the cast to size_t, which would turn them into huge indices.
  int clip = controller->states()[static_cast<size_t>(state)].clip;
  if (clip < 0) {
    engine::Log::Error("Enemy content check: the 'Dead' state of '" + source + "' has no clip");
    return false;
  }
  const engine::AnimationClip& dying = controller->clips()[static_cast<size_t>(clip)];
  // A looping clip fails even if the event is listed.
  if (dying.loop || std::find(dying.endEvents.begin(), dying.endEvents.end(), "Death") == dying.endEvents.end()) {
    engine::Log::Error("Enemy content check: the dying clip '" + dying.name + "' of '" + source +
                       "' does not end with the event 'Death'; killed enemies are removed by the fallback after " +
                       "the clip's length instead");
    return false;
  }
  return true;
}

// Arms the fallback at most once: not after the death step, not while one is waiting, and not on
// an inactive object. A clip of 1.2 seconds with a margin of 0.5 gives a wait of 1.7, so the
// clip's own event normally comes first.
void MobController::StartDeathFallback() {
  if (deathStepDone_ || deathFallback_.IsRunning() || !gameObject().activeInHierarchy()) return;
  deathFallback_ = StartRoutine(DeathFallback(DyingClipLength() + deathFallbackMargin));
}

engine::Routine MobController::DeathFallback(float seconds) {
  co_await engine::WaitSeconds{seconds};
  // In the usual case the clip's event has already run Death, and the routine ends here without a
  // warning.
  if (deathStepDone_) co_return;
  engine::Log::Warning("MobController: the dying animation raised no 'Death' event; the death step runs now",
                       &gameObject());
  Death();
}

// First half of dying: it removes status effects, ends the running routines and arms the fallback.
// Rewards and reports wait for Death.
void MobController::PreDeath() {
  if (stunEffectInstance) world().Destroy(stunEffectInstance.Get());
  stunEffectInstance = nullptr;
  if (currentDamageAmpIndicatorInstance) world().Destroy(currentDamageAmpIndicatorInstance.Get());
  currentDamageAmpIndicatorInstance = nullptr;
  // The loop goes over pointers so that it clears the member handles themselves, not copies.
  for (engine::RoutineHandle* handle : {&stunCoroutine, &slowManagementCoroutine, &damageAmpManagementCoroutine}) {
    if (handle->IsRunning()) StopRoutine(*handle);
    *handle = {};
  }
  BaseCharacterController::PreDeath();
  // Comes after the slow routine has been stopped, so that routine cannot change the speed again
  // afterwards.
  RestoreSpeed();
  if (lightningStormCoroutine.IsRunning()) StopRoutine(lightningStormCoroutine);
  lightningStormCoroutine = {};
  // Disarms the fuse. HandleSummonedDemonBehavior ignores timers at or below zero, so a demon
  // killed early does not explode.
  if (isSummonedDemon) demonExplosionTimer = -1;
  // The dying clip's end event normally runs the death step; this covers data without it.
  StartDeathFallback();
}

// Second half of dying, reached from the clip's end event or from DeathFallback. The flag is set
// before anything else, so whichever comes second does nothing and rewards are given once.
void MobController::Death() {
  if (deathStepDone_) return;
  deathStepDone_ = true;

  const Vector3 position = transform().position();
  if (!deathEffectPrefab.empty())
    world().Instantiate(deathEffectPrefab, centerPoint ? centerPoint->transform().position() : position);

  if (QuestManager* quests = QuestManager::Instance()) {
    // Every kill counts towards the general objective, and a boss or elite also towards its own.
    // The boss test comes first, so a kill never counts as both.
    quests->UpdateObjectiveProgress(ObjectiveType::KillEnemies, "100kills", 1);
    if (isBoss)
      quests->UpdateObjectiveProgress(ObjectiveType::KillEnemies, "kill_bosses", 1);
    else if (isElite)
      quests->UpdateObjectiveProgress(ObjectiveType::KillEnemies, "kill_elites", 1);
  }

  CharacterControls::RemoveTarget(&gameObject());
  // Also drops references whose object is already gone, so the list is tidied with each death.
  std::erase_if(MobSpawner::spawnedMobs,
                [this](const engine::Ref<GameObject>& r) { return !r || r.Get() == &gameObject(); });

  // The blast and the loot come before the base class's Death, while the enemy's position and
  // damage are still at hand.
  if (HasAffix(EliteAffix::Explosive)) HandleExplosiveAffix();
  HandleLootDrop();

  GameManager* gm = GameManager::instance();
  if (gm) gm->AwardExperienceForKill(this);
  // A boss gives experience but is not reported here as an ordinary kill; its victory is handled
  // below according to the game mode.
  if (gm && !isBoss) gm->EnemyKilled();

  if (isBoss && GameManager::CurrentGameMode == GameMode::Key) RiftVictory();
  if (isBoss && !GameManager::IsNextLevelArena && GameManager::CurrentGameMode == GameMode::Expedition)
    ExpeditionVictory();

  PlaySoundAt(SoundType::Death, position);
  BaseCharacterController::Death();
  // The zone is told last and still receives this enemy, so the base Death must not free the
  // object on the spot.
  if (ZoneManager* zones = ZoneManager::Instance()) zones->EnemyKilled(this);
}

// Reports a boss kill in Key mode. Each manager is tested separately, so a scene lacking one of
// them still informs the others.
void MobController::RiftVictory() {
  // The rift reports and posts its key level (the effective level), not the last expedition's
  // "LocationLevel", which a rift start leaves untouched.
  const int level = GameManager::GetCurrentEffectiveLevel();
  AnalyticsEvents::LevelFinishedWin();
  if (LeaderboardManager* boards = LeaderboardManager::Instance())
    boards->PostScore(LeaderboardManager::LeaderboardRift, level);
  PlaySoundAt(SoundType::LevelComplete, transform().position());
  QuestManager* quests = QuestManager::Instance();
  if (quests) quests->UpdateObjectiveProgress(ObjectiveType::CompleteExpeditionStage, "complete_rift", 1);
  if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->OnKeyModeBattleCompleted();
  if (ArenaUIManager* hud = ArenaUIManager::Instance()) hud->ShowExitButton();
  if (quests) quests->UpdateObjectiveProgress(ObjectiveType::CompleteArenaWaves, "daily_rift", 1);
}

// Reports a boss kill that ends an expedition level. The level comes from the stored preference,
// with 1 when nothing is stored, and decides which quests and hub event follow.
void MobController::ExpeditionVictory() {
  const int level = engine::PreferencesStore::GetInt(GameManager::LocationLevelKey, 1);
  AnalyticsEvents::LevelFinishedWin();
  PlaySoundAt(SoundType::LevelComplete, transform().position());
  GameManager* gm = GameManager::instance();
  if (level == 1 && gm) gm->eventToTriggerOnHubLoad = "HubLoadedAfterExp1Quest";
  // The battle HUD is tested first: a scene without one still clears its level.
  if (ArenaUIManager* hud = ArenaUIManager::Instance()) {
    hud->ShowExitButton();
    hud->ShowStatusMessage("<color=#B4FF00>Level cleared!</color>", 2);
  }
  // Only a new best is stored: winning level 4 with a best of 3 saves 4, while replaying level 2
  // leaves it alone. The leaderboard below gets the score on each win.
  if (GameManager::maxLevelNormalMode < level) {
    GameManager::maxLevelNormalMode = level;
    VoziDAZ::SetInt("maxLevelNormalMode", level, false);
    VoziDAZ::Save(false);
  }
  if (LeaderboardManager* boards = LeaderboardManager::Instance())
    boards->PostScore(LeaderboardManager::LeaderboardExpedition, level);
  if (QuestManager* quests = QuestManager::Instance()) {
    // These first two objectives advance on any expedition win, the next two only on levels 3 and
    // 4.
    quests->UpdateObjectiveProgress(ObjectiveType::CompleteExpeditionStage, "daily_exp_stage5", 1);
    quests->UpdateObjectiveProgress(ObjectiveType::CompleteExpeditionStage, "complete_exp_target", 1);
    if (level == 3) quests->UpdateObjectiveProgress(ObjectiveType::CompleteExpeditionStage, "comp_exp_level_3", 1);
    if (level == 4) quests->UpdateObjectiveProgress(ObjectiveType::CompleteExpeditionStage, "comp_exp_lvl4", 1);
  }
  // Levels 1, 3 and 4 each set their own hub event, and one win can match only one of them. Other
  // levels leave the pending event as it was.
  if (gm && level == 3) gm->eventToTriggerOnHubLoad = "HubLoadedAfterExp3Quest";
  if (gm && level == 4) gm->eventToTriggerOnHubLoad = "HubLoadedAfterExp4Quest";
}

}  // namespace game
