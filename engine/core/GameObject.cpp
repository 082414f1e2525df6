/*
 * Keeps the scene tree: transforms compose local values up the parent chain on demand, and each
 * change is stamped with a new version so that world code can pick up what moved. A GameObject
 * caches whether it is active in the hierarchy, and both SetActive and SetParent refresh that
 * cache over the subtree first, then run the components' enable or disable steps. Components reach
 * their World through the owning object for routines and delayed calls, and use the Type() table
 * for calls and fields by name. Lifecycle steps go through World::CallSafely, with flags on each
 * component keeping them paired and unrepeated.
 */
#include "engine/core/GameObject.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"

namespace engine {

// ---------------------------------------------------------------- Transform

namespace {
// Shared by the transforms of all worlds. It is incremented before use, so the first version
// handed out is 1 and a version of 0 means the transform was never touched.
uint64_t gTransformClock = 0;
}

// World values are computed from the parents on demand, so moving a parent also moves its
// descendants. That is why the whole subtree gets new versions, inactive children included.
void Transform::Touch() {
  version_ = ++gTransformClock;
  // listed_ keeps a transform that moves several times from entering the list twice.
  if (watched_ && !listed_) {
    listed_ = true;
    owner_.world().changedTransforms_.push_back(this);
  }
  for (Transform* c : children_) c->Touch();
}

uint64_t Transform::ChangeClock() { return gTransformClock; }

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  Touch();
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch();
}

void Transform::SetLocalRotation(float degrees) {
  localRotation_ = degrees;
  Touch();
}

float Transform::rotation() const { return parent_ ? parent_->rotation() + localRotation_ : localRotation_; }

// Stores the difference to the parent's world angle: asking for 90 under a parent at 30 stores 60.
// Angles are not wrapped to a range.
void Transform::SetRotation(float degrees) {
  localRotation_ = parent_ ? degrees - parent_->rotation() : degrees;
  Touch();
}

void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  Touch();
}

// Multiplies scales axis by axis up the parents and ignores rotation between the levels.
Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector2 Transform::right() const { return math::Rotate({1, 0}, rotation()); }
Vector2 Transform::up() const { return math::Rotate({0, 1}, rotation()); }

// Applies scale, then rotation, then offset, and hands the result to the parent. With position
// (10, 0), rotation 180 and scale 2, the point (1, 0) becomes (2, 0), then (-2, 0), then (8, 0).
Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector2 scaled{local.x * localScale_.x, local.y * localScale_.y};
  Vector2 rotated = math::Rotate(scaled, localRotation_);
  Vector3 inParent{localPosition_.x + rotated.x, localPosition_.y + rotated.y,
                   localPosition_.z + local.z * localScale_.z};
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse: the outermost ancestor first, then offset, rotation and scale
// at this level.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vector2 d{inParent.x - localPosition_.x, inParent.y - localPosition_.y};
  Vector2 unrotated = math::Rotate(d, -localRotation_);
  // An axis scaled to 0 has no inverse; it yields 0 instead of infinity or NaN.
  auto safeDiv = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
  return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
          safeDiv(inParent.z - localPosition_.z, localScale_.z)};
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // Walking up from the new parent finds this transform if it is the parent itself or one of its
  // ancestors. A cycle would make the recursive world lookups endless.
  for (Transform* p = newParent; p; p = p->parent_)
    if (p == this) {
      Log::Error("SetParent: an object cannot become a child of itself or its descendant", &owner_);
      return;
    }
  // World values and the active state must be read while the old parent is still linked.
  Vector3 worldPos = position();
  float worldRot = rotation();
  Vector3 worldScale = lossyScale();
  bool wasActive = owner_.activeInHierarchy();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  // The cached flags have to match the new parent before any enable or disable step runs.
  owner_.RefreshActiveInHierarchy();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    if (parent_) {
      Vector3 ps = parent_->lossyScale();
      // Here a zero parent scale keeps the world value as the local one. Otherwise a world scale
      // of 6 under a parent scale of 2 stores 3.
      auto safeDiv = [](float v, float s) { return s != 0 ? v / s : v; };
      localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    } else {
      localScale_ = worldScale;
    }
  }
  // Needed even after SetPosition and SetRotation, since the scale is written directly and the
  // other branch changes no local value at all.
  Touch();
  // Comes last so that component steps see the finished placement.
  owner_.PropagateActive(wasActive);
}

Transform* Transform::GetChild(int index) const {
  return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

// Takes the first living child matching the part before the slash and continues only there; a
// later sibling of the same name is not tried if the rest of the path fails.
Transform* Transform::Find(std::string_view name) const {
  auto slash = name.find('/');
  std::string_view head = name.substr(0, slash);
  for (Transform* c : children_)
    if (!c->owner_.IsDestroyed() && c->owner_.name == head)
      return slash == std::string_view::npos ? c : c->Find(name.substr(slash + 1));
  return nullptr;
}

// The name is compared whole, so a slash has no special meaning. A destroyed child is not returned
// itself, but its descendants are still searched.
Transform* Transform::FindDeep(std::string_view name) const {
  for (Transform* c : children_) {
    if (!c->owner_.IsDestroyed() && c->owner_.name == name) return c;
    if (Transform* t = c->FindDeep(name)) return t;
  }
  return nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  // Removing first makes the index count among the other siblings: index 2 on A in A, B, C gives
  // B, C, A. An index past the end is clamped to the last place.
  std::erase(s, this);
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void Transform::DetachChildren() {
  // SetParent erases from children_, so the loop needs its own copy.
  auto copy = children_;
  for (Transform* c : copy) c->SetParent(nullptr, true);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

// ---------------------------------------------------------------- Component

Component::~Component() = default;

World& Component::world() const { return owner_->world(); }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // Before Awake only the flag is stored; Attach or PropagateActive reads it later and runs
  // OnEnable then.
  if (!owner_ || destroyed_ || !awoken_) return;
  World& w = owner_->world();
  if (value && owner_->activeInHierarchy() && !enableCalled_) {
    // Set before the call, so a nested toggle inside OnEnable sees the current state and the steps
    // stay paired.
    enableCalled_ = true;
    w.CallSafely(*this, &Component::OnEnable, "enable");
  } else if (!value && enableCalled_) {
    enableCalled_ = false;
    w.CallSafely(*this, &Component::OnDisable, "disable");
  }
}

bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

RoutineHandle Component::StartRoutine(Routine routine) {
  // Only the object's active state matters; a disabled component can still start routines.
  if (!owner_ || destroyed_ || !owner_->activeInHierarchy()) {
    Log::Warning("StartRoutine: the object is inactive or destroyed, the routine does not run", owner_);
    return {};
  }
  return owner_->world().Launch(std::move(routine), this);
}

void Component::StopRoutine(const RoutineHandle& handle) { owner_->world().StopRoutine(handle); }
void Component::StopAllRoutines() { owner_->world().StopRoutinesOf(this); }

void Component::Invoke(std::string_view method, float delay) { owner_->world().AddInvoke(this, method, delay, -1); }
void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
  owner_->world().AddInvoke(this, method, delay, rate);
}
void Component::CancelInvoke() { owner_->world().CancelInvokesOf(this, {}); }
void Component::CancelInvoke(std::string_view method) { owner_->world().CancelInvokesOf(this, method); }
bool Component::IsInvoking(std::string_view method) const { return owner_->world().HasInvoke(this, method); }
bool Component::IsInvoking() const { return owner_->world().HasInvoke(this, {}); }

bool Component::HasMethod(std::string_view name) const {
  const TypeInfo* t = Type();
  return t && t->FindMethod(name);
}

// The result tells whether the method exists, not whether it succeeded: a call that throws a
// std::exception is logged and still returns true.
bool Component::CallMethod(std::string_view name) {
  const TypeInfo* t = Type();
  const TypeInfo::Method* m = t ? t->FindMethod(name) : nullptr;
  if (!m) return false;
  try {
    m->call(*this);
  } catch (const std::exception& e) {
    Log::Error(std::string("Call of '") + std::string(name) + "' failed: " + e.what(), owner_);
  }
  return true;
}

std::optional<float> Component::GetFloatField(std::string_view name) {
  const TypeInfo* t = Type();
  const TypeInfo::Field* f = t ? t->FindField(name) : nullptr;
  // The kind check guards the cast of the untyped address. Nothing is converted, so an Int field
  // gives an empty result here.
  if (!f || f->kind != FieldKind::Float) return std::nullopt;
  return *static_cast<float*>(f->address(*this));
}

bool Component::SetFloatField(std::string_view name, float value) {
  const TypeInfo* t = Type();
  const TypeInfo::Field* f = t ? t->FindField(name) : nullptr;
  if (!f || f->kind != FieldKind::Float) return false;
  *static_cast<float*>(f->address(*this)) = value;
  return true;
}

std::optional<int> Component::GetIntField(std::string_view name) {
  const TypeInfo* t = Type();
  const TypeInfo::Field* f = t ? t->FindField(name) : nullptr;
  if (!f || f->kind != FieldKind::Int) return std::nullopt;
  return *static_cast<int*>(f->address(*this));
}

bool Component::SetIntField(std::string_view name, int value) {
  const TypeInfo* t = Type();
  const TypeInfo::Field* f = t ? t->FindField(name) : nullptr;
  if (!f || f->kind != FieldKind::Int) return false;
  *static_cast<int*>(f->address(*this)) = value;
  return true;
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(world), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::RefreshActiveInHierarchy() {
  const Transform* parent = transform_.parent();
  const bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  // Descendants depend on this object only through the cached flag, so an unchanged value ends the
  // walk.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  for (Transform* child : transform_.children()) child->gameObject().RefreshActiveInHierarchy();
}

bool GameObject::persistent() const {
  // Only the root's flag counts. The cast is there because root() is not const; nothing is
  // modified.
  return const_cast<GameObject*>(this)->transform_.root()->gameObject().persistent_;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  bool was = activeInHierarchy();
  activeSelf_ = value;
  RefreshActiveInHierarchy();
  PropagateActive(was);
}

// Runs the enable/disable steps for this object and its descendants after its effective active
// state may have changed from `wasActive`.
void GameObject::PropagateActive(bool wasActive) {
  bool now = activeInHierarchy();
  // Toggling the own flag under an inactive parent changes nothing effective, so no steps run.
  if (now == wasActive || destroyed_) return;
  // Children first record their own previous state (same as ours unless they were inactive themselves).
  if (now) {
    // Indexed because Awake or OnEnable may add components and reallocate the vector.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->destroyed_) continue;
      // Catches up on components attached while the object was inactive, for which Attach skipped
      // Awake.
      if (!c->awoken_) {
        c->awoken_ = true;
        world_.CallSafely(*c, &Component::Awake, "creation");
      }
      // Checked again because Awake may have disabled the component or deactivated the object.
      if (c->enabled_ && !c->enableCalled_ && activeInHierarchy()) {
        c->enableCalled_ = true;
        world_.CallSafely(*c, &Component::OnEnable, "enable");
      }
    }
  } else {
    for (auto& up : components_) {
      Component* c = up.get();
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        world_.CallSafely(*c, &Component::OnDisable, "disable");
      }
      // Done for components without a pending OnDisable too, since routines do not depend on the
      // enabled flag.
      world_.StopRoutinesOf(c);
    }
  }
  // A copy, because the steps run below may reparent or add children.
  auto children = transform_.children();
  for (Transform* child : children)
    if (child->gameObject().activeSelf_) child->gameObject().PropagateActive(wasActive);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  Attach(std::move(component));
  return raw;
}

// The owner is set and the component listed before Awake, so Awake can already look up its object
// and siblings. On an inactive object Awake waits for PropagateActive.
void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->owner_ = this;
  components_.push_back(std::move(component));
  world_.Register(c);
  if (destroyed_) return;
  if (activeInHierarchy()) {
    c->awoken_ = true;
    world_.CallSafely(*c, &Component::Awake, "creation");
    // Awake may have disabled or destroyed the component, deactivated the object, or already
    // triggered OnEnable through a nested toggle.
    if (c->enabled_ && !c->destroyed_ && activeInHierarchy() && !c->enableCalled_) {
      c->enableCalled_ = true;
      world_.CallSafely(*c, &Component::OnEnable, "enable");
    }
  }
}

// Reaches disabled components and inactive objects as well; only destroyed components are skipped.
bool GameObject::SendMessage(std::string_view method) {
  bool any = false;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->destroyed_ && c->CallMethod(method)) any = true;
  }
  return any;
}

}  // namespace engine
