#pragma once
// The allies' part of an autoplay run (`--ally CLASS`): in the hub, once the gold suffices, it
// unlocks the class through the progression's unlock (the operation the Barracks' details window
// calls); in battle it presses the class's summon button whenever it is enabled and watches the
// summoned allies. It fails the run when a press summons nothing, an ally with an enemy in
// shooting range has not shot for 20 s, or one strays beyond its leash for 3 s.
#include <map>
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

  explicit AllyRoad(std::string allyId) : allyId_(std::move(allyId)) {}

  // One frame; a non-empty text is why the run fails.
  std::string Think(engine::World& world, float seconds);
  // The line printed at the end.
  std::string Summary() const;
  bool unlocked() const { return unlocked_; }
  const std::string& allyId() const { return allyId_; }

 private:
  struct Watch {
    engine::Ref<game::BaseCalledMob> ally;
    float enemyInRangeSince = -1;
    int shotsSeen = 0;
    float straySince = -1;
  };
  struct Shot {
    engine::Ref<engine::GameObject> projectile;
    engine::Vector2 at;
  };
  void ThinkHub();
  std::string ThinkBattle(engine::World& world, float seconds);
  void CountKills(engine::World& world);

  std::string allyId_;
  bool unlocked_ = false;
  int summons_ = 0;
  int shots_ = 0;
  int kills_ = 0;
  std::vector<Watch> watched_;
  std::vector<Shot> shotsInFlight_;
  std::map<const engine::GameObject*, float> enemyHp_;
};

}  // namespace autoplay
