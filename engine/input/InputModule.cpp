/*
 * Starts each frame by having Input apply its queued events.
 */
#include "engine/input/InputModule.hpp"

#include "engine/input/Input.hpp"

namespace engine {

void InputModule::OnBeginFrame(World&) { Input::BeginFrame(); }

}  // namespace engine
