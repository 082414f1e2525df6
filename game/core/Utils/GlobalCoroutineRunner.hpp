#pragma once
// Hosts routines that must keep running when the object that started them is disabled or
// destroyed (the tutorial's bubble fades). Created on first use; it lives for the rest of the run.
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"

namespace game {

class GlobalCoroutineRunner : public engine::Component {
 public:
  // The runner, created in the current world when there is none (none without a world).
  static GlobalCoroutineRunner* Instance();
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  engine::RoutineHandle Run(engine::Routine routine) { return StartRoutine(std::move(routine)); }
  // An empty or finished handle is ignored.
  void Stop(const engine::RoutineHandle& handle);
  void StopAllGlobalCoroutines() { StopAllRoutines(); }

 private:
  static inline engine::Ref<GlobalCoroutineRunner> instance_;
};

}  // namespace game
