/*
 * Plays the side-quest path through a headless game by feeding key events and pressing UI buttons,
 * then checks in a second process that the state survived. Road holds the shared driving tools: it
 * steps frames, polls conditions, walks with held keys and keeps the first failure text. Main
 * needs the save loaded and the hub ready before it talks to the keeper, and both talks go through
 * the same Road methods. At the end Survivors turns the state into one line of text, Main writes
 * it to a file, and the child process started by RunRestart builds the same line and compares the
 * two.
 */
#include "tools/autoplay/QuestRoad.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/SceneManager.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/characters/Player/Controls.hpp"
#include "game/content/HubContent.hpp"
#include "game/content/QuestContent.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/GPSLoader/VoziDAZLoader.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Vault.hpp"
#include "game/quests/QuestTutorialSystem/NPCDialogManager.hpp"
#include "game/quests/QuestTutorialSystem/NPCQuestGiver.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "game/quests/QuestTutorialSystem/UI/QuestUIManager.hpp"
#include "game/world/Buildings.hpp"
#include "tools/autoplay/AutoPlayer.hpp"
#include "tools/autoplay/HeadlessGame.hpp"

// Declared by hand so that posix_spawn can hand this process's environment on to the child.
extern "C" char** environ;

namespace autoplay {

namespace {

// Main writes this file into the game's folder before the child starts, and Restart reads it from
// there, so both sides must use the same name.
constexpr const char* kExpectedFile = "autoplay_quests.txt";
constexpr int kMaxRuns = 6;

// Polled together with InHub before the save is used. The last flag matters on its own: both
// initialised flags may be set while data is still being loaded.
bool Loaded() {
  return game::VoziDAZ::isInitialized && game::VoziDAZLoader::isVoziDAZInitialized &&
         !game::VoziDAZLoader::isLoadingData;
}

// Feeds a single edge, not a whole press. The caller steps the game between the down and the up
// event, so that a frame runs with the key held.
void Key(const char* key, bool down) {
  engine::InputEvent e;
  e.type = down ? engine::InputEventType::KeyDown : engine::InputEventType::KeyUp;
  e.key = key;
  engine::Input::Feed(e);
}

class Road {
 public:
  Road(HeadlessGame& game, bool verbose) : game_(game), verbose_(verbose) {}

  // Every frame the road advances goes through here, so a frame error reaches failure_ whichever
  // wait or walk was running.
  bool Step(int frames = 1) {
    for (int i = 0; i < frames; ++i)
      if (!game_.Step()) return Fail("a frame failed: " + game_.error());
    return true;
  }
  // Returns false so that callers can write return Fail(...). Only the first reason is kept, so a
  // later, secondary failure cannot hide the cause.
  bool Fail(const std::string& why) {
    if (failure_.empty()) failure_ = why;
    return false;
  }
  const std::string& failure() const { return failure_; }

  // The scene name alone is not enough: a transition or the loading screen may still be running,
  // and the quest manager may not be initialised yet. The null test on gm has to stand before the
  // calls on it.
  bool InHub() {
    game::GameManager* gm = game::GameManager::instance();
    return game_.world().scenes().ActiveSceneName() == game::GameManager::HubSceneName && gm &&
           !gm->isPerformingSceneTransition && !gm->IsLoadingScreenShowing() && game::QuestManager::Instance() &&
           game::QuestManager::Instance()->IsInitialized();
  }
  // Counts game frames at 60 per second, not wall time: 10 seconds is at most 600 steps. The
  // condition is tested before each step, so one that already holds costs no frame, and once more
  // after the last step.
  bool WaitFor(const std::function<bool()>& done, float seconds, const std::string& what) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      if (done()) return true;
      if (!Step()) return false;
    }
    return done() || Fail("waited " + std::to_string(static_cast<int>(seconds)) + " s for " + what);
  }

  // Without a hero this gives a default vector instead of failing. WalkTo then sees no movement
  // and ends through its stuck check, unless the goal lies within reach of that vector.
  engine::Vector2 Hero() {
    engine::GameObject* hero = game_.world().FindWithTag("Player");
    if (!hero) return {};
    engine::Vector3 p = hero->transform().position();
    return {p.x, p.y};
  }
  void Release() {
    for (const char* k : {"w", "a", "s", "d"})
      if (held_[k]) {
        Key(k, false);
        held_[k] = false;
      }
  }
  // Sends an event only when the state changes, so WalkTo can call it for all four keys on every
  // frame without flooding the input. held_ is keyed by string, so equal literals share one entry.
  void Hold(const char* k, bool down) {
    if (held_[k] == down) return;
    Key(k, down);
    held_[k] = down;
  }
  // Walks with the movement keys through the waypoints.
  bool WalkTo(const std::vector<engine::Vector2>& points) {
    // Keys stay down from one waypoint to the next and are let go only after the last one, or when
    // the hero is stuck.
    for (engine::Vector2 goal : points) {
      float still = 0;
      engine::Vector2 last = Hero();
      for (int frame = 0;; ++frame) {
        engine::Vector2 d = goal - Hero();
        // The arrival box of 0.25 is wider than the 0.15 at which a key is let go, so an axis can
        // rest while the other catches up. With d = (0.2, 3) both D and W are held; at (0.1, 3)
        // only W is.
        if (std::abs(d.x) < 0.25f && std::abs(d.y) < 0.25f) break;
        Hold("d", d.x > 0.15f);
        Hold("a", d.x < -0.15f);
        Hold("w", d.y > 0.15f);
        Hold("s", d.y < -0.15f);
        if (!Step()) return false;
        if (engine::Vector2::Distance(Hero(), last) < 0.01f)
          still += HeadlessGame::kFrameSeconds;
        else
          still = 0;
        last = Hero();
        // Two limits apply per waypoint: over three seconds with less than 0.01 of movement per
        // frame, or more than 3600 frames in total. The second one catches a hero who keeps moving
        // but never arrives.
        if (still > 3 || frame > 60 * 60) {
          Release();
          char buf[160];
          std::snprintf(buf, sizeof buf, "the hero is stuck at (%.2f, %.2f) on the way to (%.1f, %.1f)", last.x, last.y,
                        goal.x, goal.y);
          return Fail(buf);
        }
      }
    }
    Release();
    // The extra frame lets the game take in the key releases before the caller reads the hero's
    // position or presses something else.
    return Step();
  }

  game::NPCQuestGiver* Keeper() {
    return game::QuestContent::FindGiver(game_.world(), game::QuestContent::TavernKeeperID);
  }
  // Leaves the dialog open on success; PageToTheEnd and the callers in Main rely on that. The
  // keeper's stored state must be loaded before the talk, because it decides what the dialog is
  // about.
  bool TalkToKeeper() {
    if (!WaitFor([this] { return InHub(); }, 60, "the hub")) return false;
    if (!WaitFor([this] { return Keeper() && Keeper()->isActiveAndEnabled() && Keeper()->StateLoaded(); }, 10,
                 "the Tavern's keeper"))
      return false;
    engine::Vector3 at = Keeper()->transform().position();
    engine::Vector2 hero = Hero();
    // Walks in straight legs: up or down to y 12, along that line, then to a spot beside the
    // keeper. With the hero at (0, 3) and the keeper at (5, 15) the points are (0, 12), (6.2, 12)
    // and (6.2, 14.6).
    if (!WalkTo({{hero.x, 12.0f}, {at.x + 1.2f, 12.0f}, {at.x + 1.2f, at.y - 0.4f}})) return false;
    if (!Keeper()->IsPlayerInRange()) return Fail("the Tavern's keeper is not within reach");
    Key(game::Controls::TalkKey, true);
    if (!Step()) return false;
    Key(game::Controls::TalkKey, false);
    if (!Step()) return false;
    game::NPCDialogManager* dialog = game::NPCDialogManager::Instance();
    if (!dialog || !dialog->IsOpen()) return Fail("E opened no dialog");
    return true;
  }
  // Pages through the dialog with continue up to its last message; the accept button's label.
  std::string PageToTheEnd() {
    game::NPCDialogManager* dialog = game::NPCDialogManager::Instance();
    // The cap of 20 pages ends the loop if the continue button never goes away. Each press gets a
    // frame so that the dialog can show its next message before the button is tested again.
    for (int i = 0; i < 20 && dialog->continueButton->gameObject().activeSelf(); ++i) {
      dialog->continueButton->Press();
      Step();
    }
    // An empty result means that no accept button is shown or that it has no label. The button is
    // not pressed here; that is left to the caller, who may want to check the label first.
    if (!dialog->acceptButton->gameObject().activeSelf()) return {};
    auto* label = dialog->acceptButton->gameObject().GetComponentInChildren<engine::Text>(true);
    return label ? label->text : "";
  }

  HeadlessGame& game_;
  bool verbose_;
  std::string failure_;
  std::map<std::string, bool> held_;
};

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out.empty() ? "none" : out;
}

// What a restart must find: the completed and open quests with their progress, the keeper's
// selection and the gold.
std::string Survivors() {
  std::vector<std::string> done, open, offers;
  if (game::QuestManager* m = game::QuestManager::Instance()) {
    for (const auto& q : m->CompletedQuests()) done.push_back(q->questID);
    for (const auto& q : m->ActiveQuests()) {
      std::string line = q->questID;
      for (const auto& o : q->objectives)
        line += " " + std::to_string(o.currentProgress) + "/" + std::to_string(o.requiredAmount);
      open.push_back(line);
    }
  }
  // Reads the keeper's record from the save storage, not from the live object. Only the text from
  // activeQuestIDs onwards is compared, so a record that is not empty must contain that word:
  // substr throws when find returns npos.
  std::string record = game::VoziDAZ::GetString(std::string(game::NPCQuestGiver::RecordKeyPrefix) +
                                                    game::QuestContent::TavernKeeperID,
                                                "");
  return "completed " + Join(done) + "; open " + Join(open) + "; gold " + std::to_string(game::Vault::GetGold()) +
         "; tavern record " + (record.empty() ? "none" : record.substr(record.find("activeQuestIDs")));
}

int Restart(uint32_t seed, const std::filesystem::path& folder) {
  // If the file cannot be read, expected stays empty. That can never match, because the text from
  // Survivors always begins with "completed", so the check fails instead of passing by accident.
  std::ifstream in(folder / kExpectedFile);
  std::stringstream expected;
  expected << in.rdbuf();
  HeadlessGame game(seed, folder);
  if (!game.Start()) {
    std::printf("restart: the first scene could not be built\n");
    return 1;
  }
  Road road(game, false);
  if (!road.WaitFor([&] { return Loaded() && road.InHub(); }, 60, "the save")) {
    std::printf("restart: %s\n", road.failure().c_str());
    return 1;
  }
  // Gives the loaded game 30 more frames to settle before its state is read.
  road.Step(30);
  const std::string found = Survivors();
  std::printf("restart: %s\n", found.c_str());
  if (found != expected.str()) {
    std::printf("restart: differs from what the run had: %s\n", expected.str().c_str());
    return 1;
  }
  return 0;
}

int RunRestart(const char* self, uint32_t seed, const std::filesystem::path& folder) {
  // The child writes to the same stdout, so the parent's buffered lines have to go out first to
  // keep the log in order.
  std::fflush(stdout);
  std::vector<std::string> args = {self, "--mode", "quests", "--restart", "--user-dir", folder.string(), "--seed",
                                   std::to_string(seed)};
  // argv holds pointers into the strings of args, so args must stay alive and unchanged until the
  // spawn has returned. The list has to end with a null pointer.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  // Runs the very executable of this process, whatever path self holds; self only serves as the
  // child's argv[0].
  if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) return 1;
  int status = 0;
  // A child that was ended by a signal has no exit status and counts as failed.
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 1;
  return WEXITSTATUS(status);
}

int Failed(HeadlessGame& game, const std::string& why) {
  std::printf("autoplay failed after %llu frames: %s\n", static_cast<unsigned long long>(game.frames()), why.c_str());
  return 1;
}

}  // namespace

int QuestRoad::Main(uint32_t seed, const std::filesystem::path& userDir, bool restart, bool verbose, const char* self,
                    TutorialRoad::Choice tutorial) {
  if (restart) return Restart(seed, userDir);
  HeadlessGame game(seed, userDir);
  if (!game.Start()) return Failed(game, "the first scene could not be built");
  Road road(game, verbose);
  if (!road.WaitFor([&] { return Loaded() && road.InHub(); }, 60, "the save")) return Failed(game, road.failure());

  if (std::string why; !TutorialRoad::Prepare(game, tutorial, verbose, why)) return Failed(game, why);
  // Taken after the tutorial step, so that gold earned there does not count as gain from the side
  // quests.
  const int goldAtStart = game::Vault::GetGold();

  if (!road.TalkToKeeper()) return Failed(game, road.failure());
  game::NPCDialogManager* dialog = game::NPCDialogManager::Instance();
  if (dialog->CurrentDialogType() != game::NPCDialogManager::DialogType::QuestOffer)
    return Failed(game, "the keeper offers nothing");
  std::vector<std::string> offers;
  for (const auto& q : dialog->CurrentQuests()) offers.push_back(q->questName + " (" + q->questID + ")");
  std::printf("offers: %s\n", Join(offers).c_str());
  if (road.PageToTheEnd().empty()) return Failed(game, "the offer dialog shows no accept button");
  dialog->acceptButton->Press();
  road.Step();
  game::QuestManager* quests = game::QuestManager::Instance();
  int accepted = 0;
  // Adds one for each active side quest. The comparison below therefore also needs that none was
  // active beforehand: two offers plus one older side quest would give 3 against 2.
  for (const auto& q : quests->ActiveQuests()) accepted += q->questType == game::QuestType::SideQuest;
  std::printf("accepted: %d side quests\n", accepted);
  if (accepted != static_cast<int>(offers.size())) return Failed(game, "not every offer was accepted");

  // Expedition levels until a side quest is done.
  std::string completed;
  // Uses a new player for each run and stops at the first run after which a completed side quest
  // is found. Other quest types are passed over, so a finished tutorial quest does not end the
  // loop.
  for (int run = 1; run <= kMaxRuns && completed.empty(); ++run) {
    AutoPlayer player(game, AutoPlayer::Mode::Expedition, 1);
    player.trace = verbose;
    player.onLevelFinished = [run](const AutoPlayer::LevelReport& r) {
      std::printf("run %d, level %d: enemies killed %d, boss killed %s\n", run, r.level, r.enemiesKilled,
                  r.bossKilled ? "yes" : "no");
      std::fflush(stdout);
    };
    if (!player.Run()) return Failed(game, player.failure());
    if (!road.WaitFor([&] { return road.InHub(); }, 60, "the hub after the level")) return Failed(game, road.failure());
    for (const auto& q : game::QuestManager::Instance()->CompletedQuests())
      if (q->questType == game::QuestType::SideQuest) completed = q->questID;
  }
  if (completed.empty()) return Failed(game, "no side quest was complete after " + std::to_string(kMaxRuns) + " levels");
  std::printf("completed: %s\n", completed.c_str());

  if (!road.TalkToKeeper()) return Failed(game, road.failure());
  // Fetched again because the hub was left and entered anew since the first talk, so the earlier
  // pointer is not relied on.
  dialog = game::NPCDialogManager::Instance();
  if (dialog->CurrentDialogType() != game::NPCDialogManager::DialogType::QuestComplete)
    return Failed(game, "the keeper does not take the finished quest back");
  // The ids are copied before the press, since they are needed afterwards to check that the
  // keeper's list no longer holds them.
  std::vector<std::string> handedIn;
  for (const auto& q : dialog->CurrentQuests()) handedIn.push_back(q->questID);
  const std::string label = road.PageToTheEnd();
  if (label != game::NPCDialogManager::HandInLabel) return Failed(game, "the hand-in button reads \"" + label + "\"");
  dialog->acceptButton->Press();
  road.Step(2);
  for (const auto& q : road.Keeper()->GetCurrentActiveQuests())
    for (const std::string& id : handedIn)
      if (q->questID == id) return Failed(game, "the handed-in " + id + " is still on the keeper's list");
  std::printf("handed in: %s with \"%s\"\n", Join(handedIn).c_str(), label.c_str());
  std::printf("gold gained: %d\n", game::Vault::GetGold() - goldAtStart);
  game::QuestUIManager* ui = game::QuestUIManager::Instance();
  if (!ui) return Failed(game, "no quest tracker");
  std::printf("tracker: %s | %s\n", ui->questTrackerTitleText->text.c_str(), ui->questTrackerObjectivesText->text.c_str());

  game.world().RaiseApplicationQuit();  // the game saves as it closes
  road.Step();
  // Read after the quit event and one more frame, so that the expected text describes the state as
  // it stands once the game has saved.
  const std::string had = Survivors();
  std::ofstream(game.folder() / kExpectedFile) << had;
  if (RunRestart(self, seed, game.folder()) != 0) {
    std::printf("autoplay failed: the restarted game does not hold what the run had\n");
    return 1;
  }
  std::printf("autoplay: quests road done, seed %u, %llu frames\n", seed, static_cast<unsigned long long>(game.frames()));
  return 0;
}

}  // namespace autoplay
