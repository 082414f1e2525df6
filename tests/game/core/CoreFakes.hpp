/*
 * Replaces game managers, the hero and two called mobs with subclasses whose overrides record each
 * call or count it instead of doing the real work. Hud, Tutorial and Quests put themselves in the
 * inherited instance_ on Awake, so they must be added to the world before code that goes through
 * that instance runs. The records are public, for a test to read once it has driven the core.
 */
#pragma once
// Stand-ins for the managers of later subsystems, so the core's calls into them can be seen.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.hpp"
#include "game/allies/HealerCalledMob.hpp"
#include "game/allies/MeleeCalledMob.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/characters/UI/CanvasScript.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"

namespace fakes {

class Hero : public game::CharacterControls {
 public:
  std::vector<float> experience;
  int saves = 0, loads = 0;
  void AddExperience(float amount) override { experience.push_back(amount); }
  void SaveLevelData() override { ++saves; }
  void LoadLevelData() override { ++loads; }
};

// A hero object tagged "Player".
inline Hero* MakeHero(engine::World& world) {
  engine::GameObject* go = world.CreateObject("Hero");
  // Tagged before the component is added, so code that runs on adding it already sees the tag.
  go->tag = "Player";
  return go->AddComponent<Hero>();
}

class Hud : public game::CanvasScript {
 public:
  // Kills first, then the total, one pair for each update in the order they came.
  std::vector<std::pair<int, int>> progress;
  std::vector<bool> sliderActive;
  void Awake() override { instance_ = this; }
  void SetSliderProgressActive(bool active) override { sliderActive.push_back(active); }
  void UpdateSliderProgress(int kills, int total) override { progress.emplace_back(kills, total); }
};

class Tutorial : public game::TutorialManager {
 public:
  // One list for all the calls, so their order can be checked as well. An event of type 2 with id
  // "chest" is stored as "Event 2 chest"; the other arguments are dropped.
  std::vector<std::string> calls;
  game::TutorialStepData step;
  void Awake() override { instance_ = this; }
  void HandleGameEvent(game::TutorialConditionType type, const std::string& id,
                       const std::vector<std::string>&) override {
    calls.push_back("Event " + std::to_string(static_cast<int>(type)) + " " + id);
  }
  void LoadTutorialState() override { calls.push_back("Load"); }
  void StartTutorial(const std::string& id, bool) override { calls.push_back("Start " + id); }
  void StartTutorialAtStepPreservingHistory(const std::string& id, bool) override { calls.push_back("Resume " + id); }
  void CleanupUI() override { calls.push_back("Cleanup"); }
  void BlockPlayerMovementBeforeTutorial() override { calls.push_back("Block"); }
};

class Quests : public game::QuestManager {
 public:
  int loads = 0;
  void Awake() override { instance_ = this; }
  // Counts only the game manager's loads: the manager's own initialisation stays off.
  void Start() override {}
  void LoadQuestProgress() override { ++loads; }
};

class Healer : public game::HealerCalledMob {
 public:
  // Set to false to make the mob refuse; asked goes up either way.
  bool answer = true;
  int asked = 0;
  bool ActivateDivineProtection() override {
    ++asked;
    return answer;
  }
};

class Melee : public game::MeleeCalledMob {
 public:
  bool answer = true;
  // Shared by both abilities, so one call to each gives 2.
  int asked = 0;
  bool ActivateTitanChains() override {
    ++asked;
    return answer;
  }
  bool ActivateBladeFlurry() override {
    ++asked;
    return answer;
  }
};

}  // namespace fakes
