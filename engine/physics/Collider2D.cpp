/*
 * Holds the settings 2D colliders share and passes changes on to the PhysicsModule while
 * registered with it. Trigger, friction and bounciness changes update the existing fixtures at
 * once; shape changes wait for a rebuild. Enabling records the collider in a static ring of recent
 * switch-ons and registers it, and disabling unregisters it.
 */
#include "engine/physics/Collider2D.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/World.hpp"
#include "engine/physics/PhysicsModule.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace engine {

void Collider2D::SetIsTrigger(bool value) {
  if (isTrigger_ == value) return;
  isTrigger_ = value;
  if (module_) module_->ColliderSettingsChanged(*this);
}

void Collider2D::SetOffset(Vector2 value) {
  if (offset_ == value) return;
  offset_ = value;
  MarkShapeDirty();
}

void Collider2D::SetFriction(float value) {
  // With the arguments in this order a NaN value becomes 0.
  friction_ = std::max(0.0f, value);
  if (module_) module_->ColliderSettingsChanged(*this);
}

void Collider2D::SetBounciness(float value) {
  bounciness_ = std::clamp(value, 0.0f, 1.0f);
  if (module_) module_->ColliderSettingsChanged(*this);
}

void Collider2D::MarkShapeDirty() {
  // The module must set the flag itself: it skips colliders already flagged, so setting it here
  // would keep this one off the rebuild list.
  if (module_)
    module_->ColliderShapeChanged(*this);
  else
    shapeDirty_ = true;
}

std::vector<Collider2D::Shape> Collider2D::LocalShapes() const {
  std::vector<Shape> out;
  BuildShapes(out);
  return out;
}

Bounds Collider2D::bounds() const {
  if (module_) {
    Bounds built;
    // Fails when the collider has no fixtures; the transform then gives the answer.
    if (module_->ColliderBounds(*this, built)) return built;
  }
  const Transform& t = transform();
  const Vector3 scale = t.lossyScale();
  // The larger axis, as in the physics rebuild: radius 0.5 under scale (2, 1) becomes 1.
  const float radiusScale = std::max(std::abs(scale.x), std::abs(scale.y));
  bool any = false;
  Vector2 lo{}, hi{};
  auto take = [&](Vector2 p, float r) {
    Vector2 a{p.x - r, p.y - r}, b{p.x + r, p.y + r};
    if (!any) {
      lo = a;
      hi = b;
      any = true;
      return;
    }
    lo = {std::min(lo.x, a.x), std::min(lo.y, a.y)};
    hi = {std::max(hi.x, b.x), std::max(hi.y, b.y)};
  };
  for (const Shape& s : LocalShapes()) {
    if (s.isCircle) {
      take(t.TransformPoint(s.center).xy(), s.radius * radiusScale);
      continue;
    }
    for (Vector2 p : s.points) take(t.TransformPoint(p).xy(), 0);
  }
  const float z = t.position().z;
  if (!any) return {t.position(), {}};
  return Bounds::FromMinMax({lo.x, lo.y, z}, {hi.x, hi.y, z});
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  // attached_ is only settled by a rebuild, so a dirty collider searches its parents instead.
  if (module_ && !shapeDirty_) return attached_;
  for (const Transform* t = &transform(); t; t = t->parent())
    for (Rigidbody2D* rb : t->gameObject().GetComponents<Rigidbody2D>())
      if (rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

bool Collider2D::OverlapPoint(Vector2 point) const {
  return module_ && module_->ColliderOverlapPoint(*this, point);
}

void Collider2D::OnEnable() {
  ++switchedOn_;
  // Number 65 lands in slot 1 and replaces number 1.
  recentSwitchOns_[switchedOn_ % kRecentSwitchOns] = this;
  rememberedSwitchOns_ = std::min(rememberedSwitchOns_ + 1, kRecentSwitchOns);
  if (auto* m = world().GetModule<PhysicsModule>()) m->Register(*this);
}

bool Collider2D::SwitchedOnSince(uint64_t since, std::vector<const Collider2D*>& out) {
  // The first test keeps the unsigned subtraction from wrapping. At count 100 with 64 remembered,
  // `since` 36 is answered (37 to 100) but 35 is not.
  if (since > switchedOn_ || switchedOn_ - since > rememberedSwitchOns_) return false;
  for (uint64_t n = since + 1; n <= switchedOn_; ++n)
    if (const Collider2D* c = recentSwitchOns_[n % kRecentSwitchOns].Get()) out.push_back(c);
  return true;
}

void Collider2D::Reset() {
  for (auto& ref : recentSwitchOns_) ref.Reset();
  // Any older count now gets false, which sends the caller to a full search.
  rememberedSwitchOns_ = 0;
}

void Collider2D::OnDisable() {
  if (module_) module_->Unregister(*this);
}

}  // namespace engine
