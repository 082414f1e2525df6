#pragma once
// Where positional sound is heard from; usually on the main camera. The first active, enabled
// listener found is used.
#include "engine/core/GameObject.hpp"

namespace engine {

class AudioListener : public Component {};

}  // namespace engine
