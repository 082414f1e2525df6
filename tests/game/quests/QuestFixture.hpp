/*
 * Builds quests in code and runs a quest manager over them, with analytics recorded in memory. A
 * test makes quests with Quest(), Objective() and Reward(), puts them into assets and then calls
 * Manager(), which hands the list over before the manager is activated. Events() and Stored() then
 * show what was reported and what progress was saved. Assets added after Manager() do not reach
 * that manager's list.
 */
#pragma once
// A save store on a temporary folder and quest managers built from small authored fixtures.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Clock.hpp"
#include "engine/platform/RecordingAnalytics.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/quests/QuestTutorialSystem/QuestAssets.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "tests/game/core/SaveFixture.hpp"

namespace questtest {

using game::ObjectiveType;
using game::QuestAsset;
using game::QuestManager;
using game::QuestData;
using game::QuestType;
using game::RewardType;

inline game::QuestObjectiveData Objective(const std::string& id, ObjectiveType type, const std::string& target,
                                          int required) {
  game::QuestObjectiveData o;
  o.objectiveID = id;
  o.objectiveType = type;
  o.targetID = target;
  o.requiredAmount = required;
  return o;
}

inline game::QuestRewardData Reward(RewardType type, int amount, const std::string& id = "") {
  game::QuestRewardData r;
  r.rewardType = type;
  r.amount = amount;
  r.itemOrCurrencyID = id;
  return r;
}

// The id also serves as the asset name, and the display name is derived from it: "Q1" becomes "Q1
// name".
inline QuestAsset Quest(const std::string& id, QuestType type, std::vector<game::QuestObjectiveData> objectives,
                        std::vector<game::QuestRewardData> rewards = {}) {
  auto q = std::make_shared<QuestData>();
  q->questID = q->name = id;
  q->questName = id + " name";
  q->questType = type;
  q->objectives = std::move(objectives);
  q->rewards = std::move(rewards);
  return q;
}

// Unix seconds of a UTC date-time.
inline int64_t Utc(int y, int m, int d, int h, int mi = 0, int s = 0) {
  return engine::Clock::ToUnixSeconds(y, m, d, h, mi, s);
}

class QuestTest : public SaveFixture {
 protected:
  std::vector<QuestAsset> assets;
  engine::RecordingAnalytics* analytics = nullptr;

  void SetUp() override {
    SaveFixture::SetUp();
    UseAnalytics();
  }
  // The raw pointer is taken before ownership moves to Analytics, and it is valid only as long as
  // that recorder stays installed. Calling this again starts with an empty event list.
  void UseAnalytics() {
    auto rec = std::make_unique<engine::RecordingAnalytics>();
    analytics = rec.get();
    engine::Analytics::SetInstance(std::move(rec));
  }
  // A manager over `assets`; it initialises at its first frame when the store is ready.
  game::QuestManager* Manager(bool step = true) {
    engine::GameObject* go = world->CreateObject("QuestManager");
    go->SetActive(false);
    auto* m = go->AddComponent<game::QuestManager>();
    m->allQuests = assets;
    go->SetActive(true);
    // Passing false leaves the first frame to the test, which can then prepare the store before
    // the manager initialises.
    if (step) Step();
    return m;
  }
  // Returns the JSON payloads of the events with this name, in the order they were sent.
  std::vector<std::string> Events(const std::string& name) const {
    std::vector<std::string> out;
    for (const auto& e : analytics->events)
      if (e.name == name) out.push_back(e.json);
    return out;
  }
  std::string Stored() { return game::VoziDAZ::GetString(game::QuestManager::ProgressKey, ""); }
};

}  // namespace questtest
