/*
 * Kills a process in the middle of a save and checks that the old or the new record is left whole.
 * The parent saves an old record, then CrashDuringSave() forks a child that saves the next one and
 * dies at a write stage or after a delay. The parent then restarts the store and reads what is
 * there.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/AtomicFile.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "tests/game/core/SaveFixture.hpp"

using game::DataState;
using game::VoziDAZ;

namespace {

class SaveCrashTest : public SaveFixture {
 protected:
  DataState Record(const std::string& marker, int keys) {
    DataState d;
    d.playTime = static_cast<float>(keys);
    for (int i = 0; i < keys; ++i) d.items.push_back({"key" + std::to_string(i), marker});
    return d;
  }
  // Runs a save of `next` in a child process that dies at `stage` (or after `delayMicros` when no
  // stage is given), then reads back what is stored.
  DataState CrashDuringSave(const DataState& next, std::optional<engine::AtomicFile::Stage> stage, int delayMicros) {
    pid_t pid = fork();
    if (pid == 0) {
      if (stage)
        engine::AtomicFile::SetStageHookForTests([s = *stage](engine::AtomicFile::Stage at) {
          if (at == s) raise(SIGKILL);
        });
      VoziDAZ::data = next;
      VoziDAZ::SaveLocal();
      // Leaves without running the exit handlers and destructors inherited from the test process.
      _exit(0);
    }
    if (!stage) {
      usleep(delayMicros);
      kill(pid, SIGKILL);
    }
    int status = 0;
    // Waits until the child is gone, so nothing is still writing when the record is read.
    waitpid(pid, &status, 0);
    Restart();
    return VoziDAZ::LoadLocalData();
  }
};

TEST_F(SaveCrashTest, KilledMidSaveLeavesTheOldOrTheNewRecord) {
  DataState old = Record("old", 300), next = Record("new", 2000);
  VoziDAZ::data = old;
  VoziDAZ::SaveLocal();

  // The rename is the switch: killed before it the old record stands, killed after it the new one
  // does. The timed kills below may give either.
  EXPECT_EQ(CrashDuringSave(next, engine::AtomicFile::Stage::TempWritten, 0), old);
  EXPECT_EQ(CrashDuringSave(next, engine::AtomicFile::Stage::Renamed, 0), next);
  VoziDAZ::data = old;
  VoziDAZ::SaveLocal();
  for (int delay : {0, 200, 1000, 3000, 8000, 20000}) {
    DataState got = CrashDuringSave(next, std::nullopt, delay);
    EXPECT_TRUE(got == old || got == next) << "killed after " << delay << " us";
    VoziDAZ::data = old;
    VoziDAZ::SaveLocal();
  }
  // No run ever left an unreadable copy behind.
  for (auto& entry : std::filesystem::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
}

}  // namespace
