#pragma once
// A tutorial built as the game builds it (engine, its canvas, the templates) on a save store, with
// a small script of test steps written as JSON in the test.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/RecordingAnalytics.hpp"
#include "engine/ui/Button.hpp"
#include "game/content/TutorialContent.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"
#include "tests/game/core/GameManagerFixture.hpp"

class TutorialFixture : public GameManagerFixture {
 protected:
  game::TutorialManager* tutorial = nullptr;
  engine::RecordingAnalytics* analytics = nullptr;

  void SetUp() override {
    GameManagerFixture::SetUp();
    RecordAnalytics();
  }
  // Also after a relaunch, which puts every static back.
  void RecordAnalytics() {
    auto recording = std::make_unique<engine::RecordingAnalytics>();
    analytics = recording.get();
    engine::Analytics::SetInstance(std::move(recording));
  }

  // Steps from a JSON array of step objects, named "S0", "S1", ... in that order.
  static game::TutorialStepList Script(const std::string& json) {
    game::TutorialStepList steps;
    engine::OrderedJson array = engine::OrderedJson::parse(json);
    for (size_t i = 0; i < array.size(); ++i)
      steps.push_back(game::TutorialSteps::Parse(array[i], "S" + std::to_string(i)));
    return steps;
  }

  game::TutorialManager* MakeTutorial(const std::string& json, const std::string& head = "") {
    tutorial = game::TutorialContent::Build(*world, Script(json));
    if (!head.empty()) tutorial->firstTutorialStepID = head;
    return tutorial;
  }

  game::FeatureUnlockManager* Registry() {
    if (auto* r = game::FeatureUnlockManager::Instance()) return r;
    return MakePersistent<game::FeatureUnlockManager>("FeatureUnlockManager");
  }

  // Presses the message window's continue button as a player would, once it may be pressed.
  bool Continue(int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      engine::Button* b = tutorial->continueButton.Get();
      if (b && b->interactable && tutorial->IsMessageWindowShown()) {
        b->Press();
        return true;
      }
      Step();
    }
    return false;
  }

  int Count(const std::string& event) const {
    int n = 0;
    for (const auto& e : analytics->events) n += e.name == event;
    return n;
  }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& e : analytics->events) names.push_back(e.name);
    return names;
  }
  std::string Stored(const std::string& key) { return game::VoziDAZ::GetString(key, "<none>"); }
};
