#pragma once
// The allies' part of an autoplay run (`--ally CLASS`), through the controls only: in the hub,
// once the gold suffices, it walks to the Barracks, opens the selection window with the
// building's control, the class's details with its slot, unlocks the class (and later upgrades it
// once) with the window's button and closes the window; in battle it presses the class's summon
// button whenever it is enabled, fires the class's ultimate button when enemies are near the
// allies, and watches them. It fails the run when a window does not open or close, a press
// changes nothing, a summon press summons nothing, the time scale is not 1 after a barrage, an
// ally with an enemy in shooting range has not shot for 20 s, or one strays beyond its leash for 3 s.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {
class BaseCalledMob;
}

namespace autoplay {

class AllyRoad {
 public:
  static constexpr float kSilentShooterSeconds = 20;
  static constexpr float kStraySeconds = 3;
  // Seconds after a barrage fired by which the game's time scale must be 1 again.
  static constexpr float kBarrageSeconds = 8;
  // Enemies this close to an ally make the road fire the class's ultimate.
  static constexpr float kUltimateReach = 5;
  // Upgrades bought through the window in a run (after the unlock).
  static constexpr int kUpgrades = 1;

  explicit AllyRoad(std::string allyId) : allyId_(std::move(allyId)) {}

  // One frame; a non-empty text is why the run fails.
  std::string Think(engine::World& world, float seconds);
  // One hub frame before the portal: true while the Barracks' visit keeps the hero busy. Failures
  // come out of the next Think.
  bool ThinkHub(engine::World& world, std::optional<engine::Vector2> hero,
                const std::function<void(engine::Vector2)>& walkTo, const std::function<void()>& stop, float seconds);
  // The features the Barracks' controls wait for: the runner opens those the tutorial has left
  // locked, and prints which.
  void UnlockBarracksFeatures();
  // The line printed at the end.
  std::string Summary() const;
  bool unlocked() const { return unlocked_; }
  const std::string& allyId() const { return allyId_; }

 private:
  struct Watch {
    engine::Ref<game::BaseCalledMob> ally;
    float enemyInRangeSince = -1;
    int shotsSeen = 0;
    int healsSeen = 0;
    float straySince = -1;
  };
  struct Shot {
    engine::Ref<engine::GameObject> projectile;
    engine::Vector2 at;
  };
  enum class Visit { Idle, Walking, Selection, Details, Done };
  std::string ThinkBattle(engine::World& world, float seconds);
  std::string ThinkUltimate(engine::World& world, float seconds);
  void CountKills(engine::World& world);
  bool Fail(const std::string& why);

  std::string allyId_;
  bool unlocked_ = false;
  int summons_ = 0;
  int shots_ = 0;
  int kills_ = 0;
  int ultimates_ = 0;
  int heals_ = 0;
  int upgrades_ = 0;
  float nextUltimatePress_ = 0;
  float barrageAt_ = -1;
  Visit visit_ = Visit::Idle;
  float visitSince_ = 0;
  std::string failure_;
  std::vector<Watch> watched_;
  std::vector<Shot> shotsInFlight_;
  std::map<const engine::GameObject*, float> enemyHp_;
};

}  // namespace autoplay
