#pragma once
// The real game without a window or sound, as the app runs it: the engine's input and UI modules,
// the game's content, the first scene; offline game services and a user folder of the run's own
// (a throwaway one unless the caller names one to keep), so a run never touches the player's own save.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.hpp"

namespace autoplay {

class HeadlessGame {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  // With an empty `userDir` the run's save, preferences and analytics go to a temp folder that is
  // removed with the game; a named folder is created when missing and left in place for inspection.
  explicit HeadlessGame(uint32_t seed, std::filesystem::path userDir = {});
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // False when the first scene could not be built.
  bool Start();
  // One frame; false (with `error` set) when a frame threw.
  bool Step();

  engine::World& world() { return *world_; }
  uint64_t frames() const { return frames_; }

  // The main thread's CPU time per frame since the last StartFrameCosts (the frame budget of a
  // 60 fps screen is 16.7 ms): the slowest frame and how many frames went over the budget.
  static constexpr double kFrameBudgetMs = 1000.0 / 60.0;
  void StartFrameCosts() {
    slowestFrameMs_ = 0;
    framesOverBudget_ = 0;
  }
  double slowestFrameMs() const { return slowestFrameMs_; }
  int framesOverBudget() const { return framesOverBudget_; }
  const std::string& error() const { return error_; }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  bool keepFolder_ = false;
  std::unique_ptr<engine::World> world_;
  uint64_t frames_ = 0;
  std::string error_;
  double slowestFrameMs_ = 0;
  int framesOverBudget_ = 0;
};

}  // namespace autoplay
