#include "tools/autoplay/TutorialRoad.hpp"

#include <cstdio>
#include <functional>
#include <set>
#include <vector>

#include "engine/core/SceneManager.hpp"
#include "engine/core/World.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/GPSLoader/VoziDAZLoader.hpp"
#include "game/core/GameManager.hpp"
#include "game/quests/QuestTutorialSystem/NPCQuestGiver.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"
#include "tools/autoplay/HeadlessGame.hpp"

namespace autoplay {

namespace {

bool Loaded() {
  return game::VoziDAZ::isInitialized && game::VoziDAZLoader::isVoziDAZInitialized &&
         !game::VoziDAZLoader::isLoadingData;
}

bool InHub(HeadlessGame& game) {
  game::GameManager* gm = game::GameManager::instance();
  return game.world().scenes().ActiveSceneName() == game::GameManager::HubSceneName && gm &&
         !gm->isPerformingSceneTransition && !gm->IsLoadingScreenShowing() && game::QuestManager::Instance() &&
         game::QuestManager::Instance()->IsInitialized();
}

bool WaitFor(HeadlessGame& game, const std::function<bool()>& done, float seconds, const std::string& what,
             std::string& why) {
  for (int frame = 0; frame < static_cast<int>(seconds / HeadlessGame::kFrameSeconds); ++frame) {
    if (done()) return true;
    if (!game.Step()) {
      why = game.error();
      return false;
    }
  }
  if (done()) return true;
  why = "waited " + std::to_string(static_cast<int>(seconds)) + " s for " + what;
  return false;
}

// The chain from its head, each step once.
std::vector<const game::TutorialStepData*> Chain(const game::TutorialManager& tutorial) {
  std::vector<const game::TutorialStepData*> chain;
  std::set<const game::TutorialStepData*> seen;
  for (const game::TutorialStepData* step = tutorial.FindStep(tutorial.firstTutorialStepID);
       step && seen.insert(step).second; step = tutorial.FindStep(step->nextStepID))
    chain.push_back(step);
  return chain;
}

}  // namespace

bool TutorialRoad::ParseChoice(const std::string& text, Choice& out) {
  if (text == "play") out = Choice::Play;
  else if (text == "skip") out = Choice::Skip;
  else return false;
  return true;
}

bool TutorialRoad::Prepare(HeadlessGame& game, Choice choice, bool verbose, std::string& why) {
  if (choice == Choice::Skip) {
    std::printf(
        "autoplay: --tutorial skip: the runner saves a finished tutorial through the game's save (every feature it "
        "opens, its quests handed in, the daily and side quests granted) and reopens the hub\n");
    std::fflush(stdout);
    return WriteFinished(game, why);
  }
  std::printf("autoplay: --tutorial play: the runner plays the tutorial first\n");
  std::fflush(stdout);
  return Play(game, verbose, why);
}

bool TutorialRoad::WriteFinished(HeadlessGame& game, std::string& why) {
  if (!WaitFor(game, [&] { return Loaded() && InHub(game) && game::TutorialManager::Instance(); }, 60,
               "the hub with its tutorial", why))
    return false;
  game::TutorialManager& tutorial = *game::TutorialManager::Instance();
  if (tutorial.IsTutorialCompleted) return true;  // a kept folder whose tutorial is done already

  // What the end of the chain leaves: complete, every feature any step names unlocked, saved.
  tutorial.CompleteTutorial(true);
  tutorial.CleanupUI();
  // The tutorial's quests, handed in as the player would have (their rewards paid), then the
  // last steps' grants.
  game::QuestManager& quests = *game::QuestManager::Instance();
  for (const game::TutorialStepData* step : Chain(tutorial)) {
    std::vector<std::string> ids = step->questIDsToStart;
    if (ids.empty()) ids.push_back(step->questIDToStart);
    for (const std::string& id : ids) {
      if (id.empty() || quests.IsQuestCompleted(id)) continue;
      quests.AddQuest(id, true);
      quests.ForceCompleteQuest(id);
    }
  }
  quests.GrantInitialDailyQuests();
  for (game::NPCQuestGiver* giver : game.world().FindAll<game::NPCQuestGiver>(true)) giver->GrantInitialSideQuests();
  quests.SaveQuestProgress();
  if (!game::VoziDAZ::Save(true)) {
    why = "the game refused to save the finished tutorial";
    return false;
  }
  // As a player reopening the game: the hub is built again from what was saved.
  game.world().scenes().LoadScene(game::GameManager::HubSceneName);
  for (int i = 0; i < 3; ++i)
    if (!game.Step()) {
      why = game.error();
      return false;
    }
  return WaitFor(game, [&] { return InHub(game); }, 60, "the hub after the finished tutorial", why);
}

bool TutorialRoad::Play(HeadlessGame& /*game*/, bool /*verbose*/, std::string& why, bool /*stopAfterCheckpoint*/,
                        std::string* /*stoppedAfter*/) {
  why = "playing the tutorial is not written yet";
  return false;
}

int TutorialRoad::Main(uint32_t /*seed*/, const std::filesystem::path& /*userDir*/, bool /*restart*/,
                       bool /*verbose*/, const char* /*self*/) {
  std::printf("autoplay failed: --mode tutorial is not written yet\n");
  return 1;
}

}  // namespace autoplay
