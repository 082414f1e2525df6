#pragma once
// Whether objects are being removed because their scene goes away (a scene load clearing the old
// scene, or a world tearing down) rather than by play. Destroy steps that would spawn something
// (a burst where a shot ends) ask it, so nothing is created into the next scene or a dying world.
namespace engine {

bool IsUnloadingScene();

}  // namespace engine
