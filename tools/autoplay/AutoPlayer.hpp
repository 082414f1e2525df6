#pragma once
// A simple scripted player for the real game: from the hub it walks onto the portal, presses its
// control, picks the expedition level (or the arena) in the mode window and starts it; in an
// expedition it walks to each spawn zone, fights what comes, kills the boss and leaves through the
// exit control; in the arena it fights wave after wave and retreats once enough are cleared. It
// plays only through what a player has: the movement and attack keys and the on-screen controls.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "tools/autoplay/HeadlessGame.hpp"
#include "tools/autoplay/ItemRoad.hpp"
#include "tools/autoplay/WalkMap.hpp"

namespace game {
class MobController;
struct SpawnZone;
}

namespace autoplay {

class AutoPlayer {
 public:
  enum class Mode { Expedition, Arena };

  struct LevelReport {
    int level = 0;
    int attempt = 1;
    int zones = 0;
    int enemiesKilled = 0;
    bool bossKilled = false;
    bool heroDied = false;
    uint64_t frames = 0;
    // What the level gave and what the hero drank there.
    int gold = 0;
    int chests = 0;
    int equipment = 0;
    int potions = 0;
    int resources = 0;
    int quickHeals = 0;
    // Frame costs from the moment the hero stands in the level.
    double slowestFrameMs = 0;
    int framesOverBudget = 0;
  };
  struct ArenaReport {
    int wavesCleared = 0;
    int recordSaved = 0;  // the best wave as the save on disk holds it
    uint64_t frames = 0;
    // Frame costs from the moment the hero stands in the arena.
    double slowestFrameMs = 0;
    int framesOverBudget = 0;
  };

  // A level may be retried this often after the hero dies on it.
  static constexpr int kAttemptsPerLevel = 5;
  // Game seconds without any progress before the run is given up.
  static constexpr float kStallSeconds = 90;
  // Game seconds one attempt at a level may take at most.
  static constexpr float kLevelSeconds = 900;
  // Game seconds an arena run may take at most.
  static constexpr float kArenaSeconds = 3600;

  // Expedition: levels 1 to `count`. Arena: `preparationRuns` expedition runs first (levels 1, 2
  // and 3, then level 3 again: the hero gains levels and talents, as a player does before the
  // arena, on the hardest level the training kit holds), then one run from the first wave,
  // retreating after wave `count`.
  AutoPlayer(HeadlessGame& game, Mode mode, int count, int preparationRuns = 0);
  // The highest expedition level the preparation for the arena goes to.
  static constexpr int kHardestPreparationLevel = 3;

  // Plays until every level is cleared (or the arena run retreated with its record saved) and the
  // hero is back in the hub (true), or until the game stops making progress, a frame fails or a
  // level cannot be cleared (false, see failure()).
  bool Run();
  const std::string& failure() const { return failure_; }
  int talentPointsSpent() const { return talentPointsSpent_; }

  // Once, when the first hub shows the kit a new player was given.
  std::function<void()> onKit;
  std::function<void(const LevelReport&)> onLevelFinished;
  std::function<void(const ArenaReport&)> onArenaFinished;
  // Called every frame before the player thinks (the ally road); a non-empty text fails the run.
  std::function<std::string()> onFrame;
  // Called in the hub after the talents and before the portal; true while it keeps the hero busy
  // (the ally road's Barracks visit). It walks with `walkTo` and halts with `stop`.
  std::function<bool(std::optional<engine::Vector2> hero, const std::function<void(engine::Vector2)>& walkTo,
                     const std::function<void()>& stop)>
      onHub;
  // A road through the hub's windows (tools/autoplay/RiftRoad): `hubRoad` replaces the item road
  // after the expedition runs (Battle: it started a battle, played as one more level, after which
  // the road is asked again); `beforeArena` runs once in the hub before the arena run.
  enum class Road { Busy, Battle, Done, Failed };
  using RoadStep = std::function<Road(std::optional<engine::Vector2> hero, const std::function<void(engine::Vector2)>& walkTo,
                                      const std::function<void()>& stop, std::string* why)>;
  RoadStep hubRoad, beforeArena;
  // Writes what the player is doing every five seconds to stderr.
  bool trace = false;
  // For the tutorial road: play only the battle the game is loading or showing, and stop once back
  // in the hub (no record check, no item road); and the hub walking on its own.
  void StartInBattle() { phase_ = Phase::Battle; battleReady_ = false; }
  bool playOneBattle = false;
  void WalkStraightTo(engine::Vector2 goal) { if (std::optional<engine::Vector2> hero = HeroPosition()) WalkTo(goal, *hero, true); }
  void Halt() { StopWalking(); }

 private:
  enum class Phase { Hub, ModeWindow, Battle, Leaving, Items, Done };

  void Think();
  bool InArena() const;
  // The expedition level of the current run (the run number, capped in preparation for the arena).
  int LevelToPlay() const;
  void ThinkHub();
  // The player's belongings, counted for the level's loot line.
  static int OwnedPotionUnits();
  static int OwnedEquipment();
  static int OwnedResources();
  // Wears the best weapon it owns (a bow in the arena) through the inventory's equip operation.
  void EquipBestWeapon();
  // Spends the talent points at the Talent Shrine; true while it is busy there.
  bool ThinkTalents(engine::Vector2 hero);
  void ThinkModeWindow();
  void ThinkBattle();
  void ThinkArena();
  void FightNearest(engine::Vector2 hero);
  // Presses the quick-heal button below 30 % health; true when it did.
  bool QuickHeal();
  // Presses the pickup button while it offers something; true when it did.
  bool TakeOffered();
  // Walks to the nearest unopened chest or loot lying around; true while it has one to go to.
  bool GoForLoot(engine::Vector2 hero);
  // With a bow: shoot while nothing is close, step away from whatever comes close.
  void FightAtRange(engine::Vector2 hero);
  std::optional<engine::Vector2> DodgeShots(engine::Vector2 hero) const;
  // Taps the nearest caster or archer in the bow's reach unless one is locked already; true when it did.
  bool LockRangedTarget(engine::Vector2 hero);
  bool OpenAhead(engine::Vector2 from, engine::Vector2 direction, float distance) const;
  std::vector<std::pair<engine::Vector2, float>> Hazards() const;
  void FinishArena();
  void ThinkLeaving();
  void Fight(game::MobController& enemy, engine::Vector2 hero);
  game::MobController* StrikeTarget(engine::Vector2 hero, bool facingLeft) const;
  void WalkTo(engine::Vector2 goal, engine::Vector2 hero, bool straight = false);
  void Steer(engine::Vector2 direction);
  void StopWalking();
  void TapAttack();
  // Presses the number key of a ready skill button when enemies are close; true when it did.
  bool UseAbility(engine::Vector2 hero, float reach = 3);
  void SetKey(const char* key, bool down);
  void Fail(const std::string& reason);
  void TraceStuck(engine::Vector2 hero, engine::Vector2 goal) const;
  void FinishLevel(bool cleared);
  bool WatchProgress();
  std::string ProgressSignature() const;
  std::vector<game::MobController*> LiveEnemies() const;
  std::optional<engine::Vector2> HeroPosition() const;
  float Seconds() const;

  HeadlessGame& game_;
  Mode mode_;
  int levels_;
  int preparationRuns_;
  bool kitReported_ = false;
  bool ticketBought_ = false;
  bool talentsDone_ = false;
  float talentsSince_ = -1;
  int talentTabPresses_ = 0;
  int talentPointsSpent_ = 0;
  bool retreated_ = false;
  bool arenaFinished_ = false;
  ArenaReport arenaReport_;
  int level_ = 1;  // the run: the expedition level, or in preparation for the arena the run number
  int attempt_ = 1;
  Phase phase_ = Phase::Hub;
  std::string failure_;

  // Battle state of the current attempt.
  bool battleReady_ = false;
  WalkMap map_;
  LevelReport report_;
  uint64_t levelStartFrame_ = 0;

  // Walking.
  std::vector<engine::Vector2> path_;
  engine::Vector2 pathGoal_{};
  float nextReplan_ = 0;
  engine::Vector2 lastCheckPosition_{};
  float lastMoveCheck_ = 0;
  float unstickUntil_ = 0;
  engine::Vector2 unstickDirection_{};
  float steerCarry_ = 0;
  std::minstd_rand rng_{20240607};
  int turnFrames_ = 0;
  bool replanned_ = false;
  bool lastPathFound_ = false;
  // Failed path searches in a row per zone; three mean the zone cannot be reached.
  std::map<const game::SpawnZone*, int> pathFailures_;
  bool keys_[12] = {};  // w a s d space 1 2 3 4 5 6 q
  float nextAbility_ = 0;
  // Arena: where the run began (the middle of the spawn points), and being pinned while fleeing.
  engine::Vector2 arenaCentre_{};
  float fleeCheckTime_ = -1;
  engine::Vector2 fleeCheckPosition_{};
  float standUntil_ = 0;
  float nextLockTap_ = 0;
  float waitingSince_ = -1;

  // Falling back when a zone wakes: where the hero walked lately, and where it holds.
  std::vector<engine::Vector2> trail_;
  float lastTrailTime_ = 0;
  int awakeZones_ = 0;
  engine::Vector2 holdPoint_{};
  float holdUntil_ = 0;
  float lastContact_ = 0;

  // Loot: what the level started with, and targets given up on (unreachable).
  int levelStartGold_ = 0;
  int levelStartPotions_ = 0;
  int levelStartEquipment_ = 0;
  int levelStartResources_ = 0;
  const void* lootTarget_ = nullptr;
  float lootTargetSince_ = 0;
  std::vector<const void*> lootGivenUp_;

  // After the expedition runs: the item windows and the shop.
  ItemRoad itemRoad_{game_};

  // Progress watchdog.
  std::string lastSignature_;
  float lastProgress_ = 0;
};

}  // namespace autoplay
