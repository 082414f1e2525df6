#pragma once
// The hub's level manager: turns the mode window's choice into a battle. An expedition or arena
// start reports the level start, sets the game mode, stores the location level and loads the Battle
// scene; a rift start spends the chosen key. A battle level generator registers with it when a scene
// holds both.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace game {

class LevelGenerator;

class LevelManager : public engine::Component {
 public:
  static constexpr const char* LastSceneKey = "LastScene";

  // 3 until the mode window sets it.
  int currentLocationLevel = 3;
  engine::Ref<LevelGenerator> levelGenerator;

  int CurrentLocationLevel() const { return currentLocationLevel; }

  // An expedition (false) or arena (true) battle.
  void StartFight(bool isArena);
  // A rift battle with the inventory key of that unique id.
  virtual void StartKeyMode(const std::string& keyInstanceUniqueId);
  // Keeps the generator and gives it this manager's location level (below 2 gives 1).
  void SetLevelGenerator(LevelGenerator* generator);
  void IncreaseLocationLevel() { ++currentLocationLevel; }
  void ResetLocationLevel() { currentLocationLevel = 1; }
  // Reloads the active scene.
  void RestartLevel();

 private:
  engine::Routine FightStart(bool isArena);

  // A battle is on its way: further starts are ignored so one press gives one run.
  bool starting_ = false;
};

}  // namespace game
