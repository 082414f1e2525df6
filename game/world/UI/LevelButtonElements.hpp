#pragma once
// One level (or start-wave) button of a page of the mode window.
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

struct LevelButtonElements {
  engine::Ref<engine::Button> button;
  // Its image marks the selected entry.
  engine::Ref<engine::GameObject> highlightImage;
  engine::Ref<engine::GameObject> lockImage;
  engine::Ref<engine::Text> levelText;
};

}  // namespace game
