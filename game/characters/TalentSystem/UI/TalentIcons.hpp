#pragma once
// Icon pictures named by data ("Icons/Talents/Health", "icons/Icons/Abilities/Dash.png"): the
// generated icons live under "icons/", so a name of the icon generator's own is looked up there.
// A missing picture answers none (the widget hides its icon) instead of the magenta placeholder.
#include <string>

#include "engine/render/Sprite.hpp"

namespace game {

class TalentIcons {
 public:
  static engine::SpritePtr Load(const std::string& path);
};

}  // namespace game
