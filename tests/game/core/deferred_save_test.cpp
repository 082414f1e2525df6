// The save store's deferred-save scope: saves asked for inside it wait, and the outermost scope's
// end writes them once, so storage never holds half of a paid action.
#include <gtest/gtest.h>

#include "game/core/GPSLoader/DataState.hpp"
#include "game/core/GPSLoader/EncryptionHelper.hpp"
#include "game/core/Vault.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"
#include "tests/game/core/SaveFixture.hpp"

namespace {

using game::VoziDAZ;

class DeferredSaveTest : public SaveFixture {
 protected:
  // The gold value in the encrypted local copy.
  std::string StoredGold() {
    // Each failure returns its own marker in angle brackets. None can be mistaken for an amount,
    // and a failed comparison shows whether decryption, parsing or the lookup went wrong.
    auto text = game::EncryptionHelper::Decrypt(StoredLocal());
    if (!text) return "<unreadable>";
    auto record = game::DataState::FromJsonText(text.Value());
    if (!record) return "<no record>";
    for (const auto& item : record->items)
      if (item.Key == "gold") return item.Value;
    return "<none>";
  }
};

TEST_F(DeferredSaveTest, SavesInsideTheScopeWaitAndTheEndWritesOnce) {
  StartLocal();
  game::Vault::gold = 100;
  // Adding zero still saves, which puts the directly assigned 100 into storage before the writes
  // are counted.
  game::Vault::PlusGold(0);  // stores 100
  const int before = VoziDAZ::savesWritten;
  {
    VoziDAZ::DeferredSave scope;
    game::Vault::MinusGold(30);
    EXPECT_TRUE(VoziDAZ::IsSaveDeferred());
    // In memory the gold is already 70, while storage still holds the 100 from before the scope.
    EXPECT_EQ(StoredGold(), "100") << "the payment alone must not reach storage";
    VoziDAZ::SetString("Result", "granted");
    game::Vault::PlusGold(5);
    EXPECT_EQ(VoziDAZ::savesWritten, before);
  }
  EXPECT_FALSE(VoziDAZ::IsSaveDeferred());
  EXPECT_EQ(VoziDAZ::savesWritten, before + 1);
  // 100 - 30 + 5 = 75, so the single write carries the state at the end of the scope, with both
  // changes in it.
  EXPECT_EQ(StoredGold(), "75");
}

TEST_F(DeferredSaveTest, NestedScopesSaveOnceAtTheOutermostEndAndAQuietScopeSavesNothing) {
  StartLocal();
  const int before = VoziDAZ::savesWritten;
  {
    VoziDAZ::DeferredSave outer;
    {
      VoziDAZ::DeferredSave inner;
      game::Vault::PlusGold(7);
    }
    EXPECT_EQ(VoziDAZ::savesWritten, before) << "an inner scope's end must not write";
    game::Vault::PlusGold(1);
  }
  EXPECT_EQ(VoziDAZ::savesWritten, before + 1);
  { VoziDAZ::DeferredSave quiet; }
  // A scope in which nothing asked for a save has nothing waiting, so its end adds no write.
  EXPECT_EQ(VoziDAZ::savesWritten, before + 1);
}

TEST_F(DeferredSaveTest, TheWaitingSaveStillPassesTheTutorialGate) {
  StartLocal();
  auto* tm = world->CreateObject("tutorial")->AddComponent<game::TutorialManager>();
  // Deriving from the manager gives access to its instance_ member, so the test can install its
  // own tutorial without the usual start-up.
  struct Expose : game::TutorialManager {
    static void Set(game::TutorialManager* t) { instance_ = t; }
  };
  Expose::Set(tm);
  tm->isTutorialActive = true;
  game::TutorialStepData plain{"STEP_1", false, false};
  tm->currentTutorialStep = &plain;
  const int before = VoziDAZ::savesWritten;
  {
    VoziDAZ::DeferredSave scope;
    game::Vault::PlusGold(3);
  }
  EXPECT_EQ(VoziDAZ::savesWritten, before) << "a step that does not save keeps its gate inside a scope";
}

}  // namespace
