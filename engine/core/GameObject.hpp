#pragma once
// Scene objects, their transforms and their components.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Routine.hpp"

namespace engine {

class World;
class GameObject;
class Component;
class Collider2D;
struct Collision2D;

// Position (z is the draw depth), rotation about z in degrees, scale, and the parent/child tree.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  Vector3 position() const;
  void SetPosition(Vector3 p);
  void Translate(Vector3 delta) { SetPosition(position() + delta); }

  float localRotation() const { return localRotation_; }  // degrees about z
  void SetLocalRotation(float degrees);
  float rotation() const;
  void SetRotation(float degrees);

  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);
  Vector3 lossyScale() const;

  // Unit axes of the object in world space.
  Vector2 right() const;
  Vector2 up() const;

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  Transform* parent() const { return parent_; }
  // With worldPositionStays the object keeps where it is in the world; without, its local values stay.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // Direct child by name; a path "a/b" walks down.
  Transform* Find(std::string_view name) const;
  // Any descendant by name (depth first).
  Transform* FindDeep(std::string_view name) const;
  Transform* root();
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  void DetachChildren();
  bool IsChildOf(const Transform* other) const;

  // Bumped on every change to this transform or an ancestor's; physics uses it to notice teleports.
  uint64_t Version() const { return version_; }
  // The last version handed out to any transform: unchanged means no transform anywhere changed.
  static uint64_t ChangeClock();
  // A watched transform joins its world's list of changed transforms (once until the list is
  // taken), so physics syncs only what moved instead of every body at every query.
  void Watch() { watched_ = true; }

 private:
  friend class GameObject;
  friend class World;
  void Touch();

  GameObject& owner_;
  Vector3 localPosition_{};
  float localRotation_ = 0;
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t version_ = 0;
  bool watched_ = false;
  bool listed_ = false;  // in the world's list of changed transforms
};

// Base of every behaviour on a scene object. Every step is optional; a subclass may replace a base
// step outright by overriding it without calling the base.
class Component : public Trackable {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Same-object and hierarchy lookups (see GameObject).
  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent(bool includeInactive = false) const;
  bool CompareTag(std::string_view tag) const;

  // Routines run on this component; they stop when its object is deactivated or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Calls of an operation by name (registered in Type()), on scaled time.
  void Invoke(std::string_view method, float delay);
  void InvokeRepeating(std::string_view method, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking(std::string_view method) const;
  bool IsInvoking() const;

  // The per-class table of operations and fields callable by name; none by default.
  virtual const TypeInfo* Type() const { return nullptr; }
  bool CallMethod(std::string_view name);
  bool HasMethod(std::string_view name) const;
  std::optional<float> GetFloatField(std::string_view name);
  bool SetFloatField(std::string_view name, float value);
  std::optional<int> GetIntField(std::string_view name);
  bool SetIntField(std::string_view name, int value);

  bool started() const { return started_; }
  bool awake() const { return awoken_; }
  // Destroy requested (or done); the component stays in its object's list until the frame ends.
  bool destroyRequested() const { return destroyed_; }
  // Unique across the world and never reused, unlike an address: tells this component from a
  // later one built where a removed one lived.
  uint64_t creationOrder() const { return order_; }

 protected:
  friend class GameObject;
  friend class World;

  // Creation step: runs inside AddComponent/Instantiate once the object is active.
  virtual void Awake() {}
  virtual void OnEnable() {}
  // Once, before the first frame step, only while enabled.
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}

 private:
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool destroyed_ = false;     // destroy requested or done
  bool stepsDone_ = false;     // OnDestroy ran
  uint64_t order_ = 0;         // creation order across the world
};

// A thing in a scene: a transform, a name, a tag, a layer, an active flag and components.
class GameObject : public Trackable {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  World& world() const { return world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  int GetInstanceID() const { return id_; }

  bool activeSelf() const { return activeSelf_; }
  // Kept up to date whenever this object's or an ancestor's active flag or parent changes, so the
  // frame loop's checks of every component do not walk up the parents.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);
  bool CompareTag(std::string_view t) const { return tag == t; }
  // Destroy requested (it is removed at the end of the frame).
  bool IsDestroyed() const { return destroyed_; }
  bool persistent() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  // Ownership of an already built component.
  Component* AddComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      const GameObject& go = t->gameObject();
      if (!includeInactive && !go.activeInHierarchy()) continue;
      if (auto* c = go.GetComponent<T>()) return c;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the named operation on every component of this object that has it; true when one did.
  bool SendMessage(std::string_view method);

 private:
  friend class World;
  friend class Component;
  friend class Transform;
  void Attach(std::unique_ptr<Component> component);
  void PropagateActive(bool wasActive);
  // Recomputes the cached flag from the active flags up the parents, for this object and, where
  // it changed, its descendants. Runs before any enable or disable step can look.
  void RefreshActiveInHierarchy();
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_.children()) child->gameObject().CollectInChildren<T>(out, includeInactive);
  }

  World& world_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  int id_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;  // activeSelf_ of this object and every ancestor
  bool destroyed_ = false;
  bool stepsDoneFlag_ = false;  // destroy steps ran; memory goes at the next compaction
  bool persistent_ = false;     // survives scene loads (set on the root)
};

template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return owner_->GetComponentInChildren<T>(inc); }
template <class T> T* Component::GetComponentInParent(bool inc) const { return owner_->GetComponentInParent<T>(inc); }
inline Transform& Component::transform() const { return owner_->transform(); }
inline bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

}  // namespace engine
