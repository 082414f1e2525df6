#pragma once
// The player's controls in one list: the input readers take their keys from here, and the README's
// controls table is written from it (a test compares the two), so the table stays true as keys are
// added. Keys are the engine's key names; the fullscreen keys belong to the desktop platform.
#include <string>
#include <vector>

namespace game {

struct ControlBinding {
  std::string action;
  std::vector<std::string> keys;  // empty when only the mouse or a finger does it
  std::string pointer;            // what the mouse or a finger does; empty when nothing
};

class Controls {
 public:
  static constexpr const char* AttackKey = "space";
  // Talks to a hub keeper standing within reach.
  static constexpr const char* TalkKey = "e";
  static constexpr int SkillKeyCount = 6;
  // The key of skill button n (1..6): the digit n. Empty outside that range.
  static std::string SkillKey(int button);
  // What the hero's keys and the touch controls do, in the order the README lists them.
  static const std::vector<ControlBinding>& Table();
};

}  // namespace game
