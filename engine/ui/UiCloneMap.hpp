#pragma once
// Originals and their copies while a UI subtree is cloned, so references that point inside the
// subtree (a button's target graphic, a slider's fill) can be pointed at the copies.
#include <unordered_map>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class UiCloneMap {
 public:
  void Add(const Trackable* original, Trackable* copy) { map_[original] = copy; }

  // The copy when `ref` points into the cloned subtree, else `ref` itself.
  template <class T>
  Ref<T> Map(const Ref<T>& ref) const {
    T* target = ref.Get();
    if (!target) return ref;
    auto it = map_.find(target);
    if (it == map_.end()) return ref;
    return Ref<T>(dynamic_cast<T*>(it->second));
  }

 private:
  std::unordered_map<const Trackable*, Trackable*> map_;
};

}  // namespace engine
