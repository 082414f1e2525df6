#pragma once
// A handle to a ground item seen through its pickup interface. It reads as none once the component
// behind the interface is destroyed, so the prompt never calls into a removed pickup. Pickups that
// are not scene components cannot be tracked and are refused (the handle stays empty).
#include <memory>

#include "engine/core/Ref.hpp"
#include "game/characters/Interfaces/IInteractivePickup.hpp"

namespace game {

class PickupRef {
 public:
  PickupRef() = default;
  PickupRef(IInteractivePickup* pickup)  // NOLINT: handles are made from pointers freely
      : ptr_(pickup) {
    if (auto* tracked = dynamic_cast<engine::Trackable*>(pickup))
      life_ = tracked->Life();
    else
      ptr_ = nullptr;
  }

  IInteractivePickup* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  IInteractivePickup* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  // Same pickup (two empty or dead handles are equal too).
  bool operator==(const PickupRef& o) const { return Get() == o.Get(); }
  bool operator==(const IInteractivePickup* p) const { return Get() == p; }
  void Reset() {
    ptr_ = nullptr;
    life_.reset();
  }

 private:
  IInteractivePickup* ptr_ = nullptr;
  std::shared_ptr<engine::LifeToken> life_;
};

}  // namespace game
