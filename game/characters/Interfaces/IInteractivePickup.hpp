#pragma once
// What a ground item offers the pickup prompt: the item lying there, the pickup itself and the
// scene object it lives on. Ground items are components that implement this interface.
namespace engine {
class GameObject;
}

namespace game {

class ItemData;

class IInteractivePickup {
 public:
  virtual ~IInteractivePickup() = default;

  // The definition of the item lying there; none when the pickup holds nothing.
  virtual const ItemData* ContainedItemData() const = 0;
  // The hero takes the item; the pickup decides what that means and removes itself.
  virtual void AttemptPickupByPlayer() = 0;
  // The pickup's scene object.
  virtual engine::GameObject* GetSceneObject() = 0;
};

}  // namespace game
