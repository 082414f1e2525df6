/*
 * Holds the digit keys of the skill buttons and the list of controls that the README table is
 * written from. The key names come from the same constants and function that the input code uses,
 * so a changed key shows in both.
 */
#include "game/characters/Player/Controls.hpp"

namespace game {

// Outside 1 to 6 the empty string means no key: 3 gives "3", 0 and 7 give "".
std::string Controls::SkillKey(int button) {
  if (button < 1 || button > SkillKeyCount) return {};
  return std::to_string(button);
}

const std::vector<ControlBinding>& Controls::Table() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const std::vector<ControlBinding> table = [] {
    std::vector<std::string> skills;
    for (int n = 1; n <= SkillKeyCount; ++n) skills.push_back(SkillKey(n));
    // The movement keys are the engine's "Horizontal" and "Vertical" axes, which the hero reads.
    return std::vector<ControlBinding>{
        {"Move", {"w", "a", "s", "d", "up", "left", "down", "right"}, "drag the stick in the bottom-left corner"},
        {"Attack", {AttackKey}, "the attack button"},
        {"Skills 1 to 6 (in battle)", skills, "the six skill buttons"},
        {"Choose a target", {}, "tap an enemy (a tap elsewhere lets go)"},
        {"Pick up an item", {}, "the pickup button in the bottom-right corner"},
        {"Map (in battle)", {}, "tap the minimap in the top-right corner; the full map closes with its button"},
        {"Talk to a keeper (in the hub, standing close)", {TalkKey}, "the Tavern's button talks to its keeper"},
    };
  }();
  return table;
}

}  // namespace game
