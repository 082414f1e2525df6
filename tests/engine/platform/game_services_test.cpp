/*
 * Drives game service clients through sign-in, then the open, read and commit of a saved game, and
 * a score report. Results come through callbacks that run during Pump, so requests and pumps must
 * alternate. The same flow runs against a fake whose steps can be made to fail and against the
 * desktop client that stores slots in a folder. The tests then compare how far each run got.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.hpp"
#include "engine/platform/DesktopGameServices.hpp"
#include "engine/platform/FakeGameServices.hpp"
#include "tests/support/TestPaths.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Runs open -> read -> commit against a client, pumping between steps, and reports how far it got.
struct Flow {
  // These stay empty until their callback runs, which tells a result that never arrived from one
  // that reports a failure.
  std::optional<SignInStatus> signIn;
  std::optional<SavedGameStatus> open, read, commit;
  std::optional<SavedGameMetadata> meta;
  std::string readText;
  std::optional<bool> reported;

  // Run does not stop at a failed step; it issues the later calls anyway, so a test can see how
  // each of them is refused. The callbacks write into this object, which must therefore outlive
  // the pumps.
  void Run(GameServices& s, const std::string& slot, const std::string& newText, double played) {
    s.Activate(true);
    s.Authenticate([&](SignInStatus st) { signIn = st; });
    EXPECT_FALSE(signIn) << "results arrive from Pump, not inside the call";
    s.Pump();
    s.OpenSavedGame(slot, [&](SavedGameStatus st, std::optional<SavedGameMetadata> m) {
      open = st;
      meta = m;
    });
    s.Pump();
    // If open delivered no metadata, a default one is passed on, and the client has to cope with
    // it.
    SavedGameMetadata game = meta.value_or(SavedGameMetadata{});
    s.ReadSavedGame(game, [&](SavedGameStatus st, std::vector<uint8_t> b) {
      read = st;
      readText.assign(b.begin(), b.end());
    });
    // Read, commit and score are all requested before one Pump. The read must still deliver the
    // slot's earlier text, not the text committed here.
    s.CommitSavedGame(game, played, Bytes(newText), [&](SavedGameStatus st) { commit = st; });
    s.ReportScore(12, "rift", [&](bool ok) { reported = ok; });
    s.Pump();
  }
};

}  // namespace

TEST(FakeGameServices, FailsAtEachStepOnCommand) {
  struct Case {
    const char* step;
    // A pointer to member lets one loop switch on a different failure flag in each case.
    bool FakeGameServices::*flag;
  } cases[] = {{"sign-in", &FakeGameServices::failSignIn}, {"open", &FakeGameServices::failOpen},
               {"read", &FakeGameServices::failRead},      {"commit", &FakeGameServices::failCommit},
               {"report", &FakeGameServices::failReport}};
  for (auto& c : cases) {
    FakeGameServices fake;
    fake.AddVersion("cloud_save", "old", 100);
    fake.*(c.flag) = true;
    Flow flow;
    flow.Run(fake, "cloud_save", "new", 200);
    std::string step = c.step;
    EXPECT_EQ(*flow.signIn == SignInStatus::Success, step != "sign-in") << step;
    if (step == "sign-in") {
      // Without sign-in the saved game cannot be opened, and the checks below assume a signed-in
      // player.
      EXPECT_EQ(*flow.open, SavedGameStatus::NotAuthenticated);
      continue;
    }
    EXPECT_EQ(*flow.open == SavedGameStatus::Success, step != "open") << step;
    // A failed open also fails the read and the commit, while the score report does not depend on
    // the saved game.
    EXPECT_EQ(*flow.read == SavedGameStatus::Success, step != "read" && step != "open") << step;
    EXPECT_EQ(*flow.commit == SavedGameStatus::Success, step != "commit" && step != "open") << step;
    EXPECT_EQ(*flow.reported, step != "report") << step;
    // A failed read does not hold back the commit, so that case ends with "new"; only a failed
    // open or commit leaves "old".
    EXPECT_EQ(fake.SlotText("cloud_save"), step == "commit" || step == "open" ? "old" : "new") << step;
  }
}

TEST(FakeGameServices, RecordsCallsAndKeepsLongestPlayedVersion) {
  FakeGameServices fake;
  fake.AddVersion("cloud_save", "short", 300);
  fake.AddVersion("cloud_save", "long", 500);
  Flow flow;
  flow.Run(fake, "cloud_save", "newer", 600);
  // The slot has versions with 300 and 500 seconds played, and open offers the longer one. The 600
  // committed in this run comes later.
  EXPECT_EQ(flow.meta->totalPlayedSeconds, 500);
  EXPECT_EQ(flow.readText, "long");
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"Activate debug", "Authenticate", "Open cloud_save",
                                                  "Read cloud_save", "Commit cloud_save 600", "ReportScore rift 12"}));
  EXPECT_EQ(fake.bestScores["rift"], 12);
}

class DesktopGameServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = testsupport::MakeTempDir("cloud"); }
  void TearDown() override { fs::remove_all(dir); }
  std::string dir;
};

TEST_F(DesktopGameServicesTest, CommitThenReadBackAcrossInstances) {
  {
    DesktopGameServices services(dir);
    Flow flow;
    flow.Run(services, "cloud_save", "{\"playTime\":500,\"имя\":\"Герой\"}", 500);
    EXPECT_EQ(*flow.signIn, SignInStatus::Success);
    EXPECT_EQ(*flow.read, SavedGameStatus::Success);
    EXPECT_EQ(flow.readText, "") << "a new slot reads as empty";
    EXPECT_EQ(*flow.commit, SavedGameStatus::Success);
    EXPECT_TRUE(*flow.reported);
  }
  DesktopGameServices services(dir);
  Flow flow;
  flow.Run(services, "cloud_save", "second", 900);
  // Open comes before commit within a run, so this shows the 500 stored by the first instance and
  // not the 900 being saved now.
  EXPECT_EQ(flow.meta->totalPlayedSeconds, 500);
  EXPECT_EQ(flow.readText, "{\"playTime\":500,\"имя\":\"Герой\"}");

  LogCapture log;
  services.ShowLeaderboard("rift");
  // 12 is the score that Run reports.
  EXPECT_TRUE(log.Contains("best score 12", LogLevel::Info));
}

TEST_F(DesktopGameServicesTest, NoFolderMeansSignInFails) {
  // An empty path stands for having no folder: sign-in is answered with NotAvailable and the later
  // steps are refused in turn.
  DesktopGameServices services{fs::path()};
  Flow flow;
  flow.Run(services, "cloud_save", "x", 1);
  EXPECT_EQ(*flow.signIn, SignInStatus::NotAvailable);
  EXPECT_FALSE(services.IsAuthenticated());
  EXPECT_EQ(*flow.open, SavedGameStatus::NotAuthenticated);
  EXPECT_FALSE(*flow.reported);
}

TEST_F(DesktopGameServicesTest, SlotNamesCannotLeaveTheFolder) {
  // Covers parent steps, both kinds of slash, a leading dot and the empty name; "x..y" shows that
  // two dots are refused anywhere in a name.
  for (const char* bad : {"../escape", "a/b", "..", ".hidden", "", "a\\b", "x..y"}) {
    EXPECT_FALSE(DesktopGameServices::IsValidSlotName(bad)) << bad;
    // The client's folder sits one level below dir, so "../escape" would land in dir itself, where
    // the last check looks for it.
    DesktopGameServices services(fs::path(dir) / "inner");
    LogCapture log;
    Flow flow;
    flow.Run(services, bad, "x", 1);
    EXPECT_EQ(*flow.open, SavedGameStatus::BadInput) << bad;
    EXPECT_EQ(*flow.commit, SavedGameStatus::BadInput) << bad;
  }
  EXPECT_TRUE(DesktopGameServices::IsValidSlotName("cloud_save"));
  EXPECT_FALSE(fs::exists(fs::path(dir) / "escape.save"));
}
