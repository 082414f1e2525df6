#pragma once
// The persistent game manager: the state of the current run (game mode, rift key level and affixes,
// arena flags), scene loads behind the loading screen, the first start of the app, the tutorial's
// start, and the battle services (kill progress, experience for kills, ally ultimates).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"
#include "engine/render/Sprite.hpp"
#include "game/core/GameMode.hpp"
#include "game/core/Utils/FirstInstance.hpp"
#include "game/items/Items/NegativeKeyAffix.hpp"
#include "game/items/Items/PositiveKeyAffix.hpp"

namespace engine {
class Image;
class Slider;
class Text;
}  // namespace engine

namespace game {

class BaseCalledMob;
class CharacterControls;
class MobController;
class TutorialManager;

class GameManager : public engine::Component {
 public:
  static constexpr const char* BattleSceneName = "Battle";
  static constexpr const char* HubSceneName = "Hub";
  static constexpr const char* MainMenuSceneName = "MainMenu";
  static constexpr const char* BATTLE_TUTORIAL_STEP_ID = "STEP_7";
  static constexpr const char* LocationLevelKey = "LocationLevel";
  static constexpr int EXPERIENCE_PER_KILL = 10;

  // ---- shared run state (process-wide)
  static GameManager* instance() { return instance_.Get(); }
  static inline GameMode CurrentGameMode = GameMode::Expedition;
  static inline int CurrentKeyLevel = 1;
  // None until the first rift start.
  static inline std::optional<std::vector<PositiveKeyAffix>> CurrentPositiveKeyAffixes;
  static inline std::optional<std::vector<NegativeKeyAffix>> CurrentNegativeKeyAffixes;
  static inline bool IsNextLevelArena = false;
  static inline int ArenaStartingWave = 1;
  static inline int maxLevelNormalMode = 0;
  static inline bool firstLoadSequenceComplete = false;
  static inline engine::Event<> OnLoadingScreenHidInBattle;

  static void SetExpeditionMode() { CurrentGameMode = GameMode::Expedition; }
  static void SetArenaMode() { CurrentGameMode = GameMode::Arena; }
  // A missing affix list is stored as an empty one.
  static void SetKeyMode(int keyLevel, std::optional<std::vector<PositiveKeyAffix>> positiveAffixes,
                         std::optional<std::vector<NegativeKeyAffix>> negativeAffixes);
  // Whether a rift affix is in force: a key run whose affix list holds it. Every affix rule asks here.
  static bool HasKeyAffix(PositiveKeyAffix affix);
  static bool HasKeyAffix(NegativeKeyAffix affix);
  // The level that level-dependent systems scale by: the key level in a rift, else "LocationLevel".
  static int GetCurrentEffectiveLevel();
  static bool IsBattleScene();
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};

  // ---- scene content
  engine::Ref<engine::GameObject> loadingScreenCanvas;
  engine::Ref<engine::Image> loadingImage;
  std::vector<engine::SpritePtr> loadingSprites;
  engine::Ref<engine::Slider> loadingSlider;
  engine::Ref<engine::Text> loadingText;
  std::string hubSceneName = HubSceneName;
  // Tutorial event id passed on at the next hub load; a later writer replaces an earlier id.
  std::string eventToTriggerOnHubLoad;
  engine::Ref<TutorialManager> tutorialManager;
  // Development builds only: start the tutorial at a chosen step.
  bool debugStartTutorialAtSpecificStep = false;
  std::string debugTutorialStepID = "YOUR_DEFAULT_DEBUG_STEP_ID";
  float gpsInitializationTimeout = 30;  // real seconds

  engine::Ref<CharacterControls> playerControls;
  bool isPerformingSceneTransition = false;
  bool isBattleTutorialStarted = false;
  bool isTutorialAlreadyStartedByEvent = false;
  engine::RoutineHandle loadingTextAnimationCoroutine;

  // ---- scene loads
  void LoadHubScene();
  void LoadBattleScene();
  void LoadSceneAsync(const std::string& sceneName);

  float GetKeyAffixSpeedMultiplier() const;

  // ---- kill progress, experience and ally ultimates
  int totalEnemiesInLevel = 0;
  int killedEnemiesCount = 0;
  std::vector<engine::Ref<BaseCalledMob>> calledMobs;

  void SetTotalEnemiesForLevel(int totalEnemies);
  void EnemyKilled();
  void AwardExperienceForKill(const MobController* defeatedMob);
  void AddExperienceToPlayer(float amount);
  bool ActivateDivineProtection();
  bool ActivateTitanChains();
  bool ActivateBladeFlurry();
  void RegisterMob(BaseCalledMob* mob);
  void UnregisterMob(BaseCalledMob* mob);

  // Factor of the experience for a kill by hero level minus enemy level.
  static float LevelFactor(int levelDifference);
  // Experience for a kill of an enemy of that kind and level by a hero of that level.
  static int ExperienceForKill(bool isBoss, bool isElite, int enemyLevel, int heroLevel);

  bool IsLoadingScreenShowing() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine StartSequence();
  engine::Routine DelayedTutorialStart();
  engine::Routine FirstLoadScreen();
  engine::Routine LoadingTextAnimation();
  engine::Routine LoadingRoutine(std::string sceneName);
  engine::Routine ProgressBarSwitch(std::string sceneName);
  engine::Routine BattleTutorialCheck();

  void OnSceneLoaded(const std::string& sceneName);
  void PassPendingHubEvent();
  void ShowLoadingScreen();
  void HideLoadingScreen();
  void PutRandomLoadingPicture();
  void RestartLoadingTextAnimation();
  void SetLoadingProgress(float fraction, const std::string& text);
  CharacterControls* FindPlayerControls();
  TutorialManager* Tutorial();
  bool IsBattleTutorialCompleted();
  bool DebugStepOptionOn() const;

  static inline FirstInstance<GameManager> instance_;
  engine::EventToken sceneLoadedToken_ = 0;
  bool listening_ = false;
};

}  // namespace game
