#pragma once
// A short text that hangs over a world object (a ground item's name, a resource's name). It is
// drawn on the scene's screen canvas "Canvas" at this object's world position and follows it each
// frame; it shows and hides with this object. Without a canvas there is only the text to read.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class WorldLabel : public engine::Component {
 public:
  std::string text;
  engine::Color color = engine::Color::White();
  float fontSize = 20;

  void SetText(const std::string& value);
  void SetColor(engine::Color value);
  // The canvas text once made (at the first run); none without a canvas.
  engine::Text* shownText() const { return shown_.Get(); }

 protected:
  void Start() override;
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Place();
  engine::Ref<engine::Text> shown_;
};

}  // namespace game
