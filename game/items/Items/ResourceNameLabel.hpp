#pragma once
// The name shown above a resource pickup, drawn on the scene's screen canvas at the pickup's place.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"

namespace engine {
class Text;
}

namespace game {

class ResourceNameLabel : public engine::Component {
 public:
  std::string text;
  engine::Color color{1, 1, 1, 1};

 protected:
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::GameObject> label_;
};

}  // namespace game
