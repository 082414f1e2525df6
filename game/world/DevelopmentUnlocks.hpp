#pragma once
// Development tools only (see DevelopmentBuild): until the tutorial exists to open the hub's features one by one, this
// keeps the loop's features unlocked (in memory; nothing is saved) so the game can be played.
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"

namespace game {

class DevelopmentUnlocks : public engine::Component {
 public:
  std::vector<std::string> featureIds;

  // Whether the hub unlocks at all (development tools on and no tutorial manager).
  static bool Active();

 protected:
  void Update() override;
};

}  // namespace game
