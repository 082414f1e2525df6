#pragma once
// The "first instance wins" rule of the run's managers and windows. The first live copy claims the
// instance; a later copy removes its object (it would otherwise build a second set of everything)
// and reports that it lost, so its creation step stops there. A destroyed instance reads as none.
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/World.hpp"

namespace game {

// Whether the instance survives scene loads.
enum class InstanceLife { Scene, Run };

template <class T>
class FirstInstance {
 public:
  T* Get() const { return instance_.Get(); }
  explicit operator bool() const { return static_cast<bool>(instance_); }
  // Stubs and stand-ins of later subsystems take the place outright.
  FirstInstance& operator=(T* component) {
    instance_ = component;
    return *this;
  }

  // True when `self` is the instance (now or already); false after removing `self`'s object.
  bool Claim(T& self, InstanceLife life) {
    if (instance_ && instance_.Get() != &self) {
      self.world().Destroy(&self.gameObject());
      return false;
    }
    instance_ = &self;
    if (life == InstanceLife::Run) self.world().DontDestroyOnLoad(&self.gameObject());
    return true;
  }
  // As Claim, but a later copy stays where it is and simply is not the instance.
  bool ClaimIfFree(T& self) {
    if (instance_ && instance_.Get() != &self) return false;
    instance_ = &self;
    return true;
  }
  // From the destroy step: only the instance itself clears the place.
  void Release(const T& self) {
    if (instance_.Get() == &self) instance_.Reset();
  }
  void Reset() { instance_.Reset(); }

 private:
  engine::Ref<T> instance_;
};

}  // namespace game
