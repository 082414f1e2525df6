#pragma once
// The real game without a window or sound, as the app runs it: the engine's input and UI modules,
// the game's content, the first scene; a throwaway user folder and offline game services, so a run
// never touches the player's own save.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.hpp"

namespace autoplay {

class HeadlessGame {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  explicit HeadlessGame(uint32_t seed);
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // False when the first scene could not be built.
  bool Start();
  // One frame; false (with `error` set) when a frame threw.
  bool Step();

  engine::World& world() { return *world_; }
  uint64_t frames() const { return frames_; }
  const std::string& error() const { return error_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<engine::World> world_;
  uint64_t frames_ = 0;
  std::string error_;
};

}  // namespace autoplay
