/*
 * Keeps a body's settings in the component and mirrors them into the Box2D body while one exists,
 * so it can be configured before it is registered. Enabling registers it with the world's
 * PhysicsModule, and disabling unregisters it. Angles are degrees here and radians in Box2D.
 * Setting position or rotation changes the transform and the body together, while MovePosition and
 * MoveRotation leave a pending target on a live body that is not static.
 */
#include "engine/physics/Rigidbody2D.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/PhysicsModule.hpp"

namespace engine {

namespace {

b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
  }
  return b2_dynamicBody;
}

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type == bodyType_) return;
  bodyType_ = type;
  if (type == RigidbodyType2D::Static) {
    // The stored values are cleared too, or a body created later could start from an old velocity.
    velocity_ = {};
    angularVelocity_ = 0;
  }
  if (body_) {
    body_->SetType(ToB2(type));
    // Box2D recomputes the mass from the shapes when the type changes, so the configured mass has
    // to be put back.
    ApplyMass();
    if (module_) module_->StaticBodiesChanged();
  }
}

void Rigidbody2D::SetIsKinematic(bool value) {
  if (value == isKinematic()) return;
  if (value) {
    typeBeforeKinematic_ = bodyType_;
    SetBodyType(RigidbodyType2D::Kinematic);
  } else {
    SetBodyType(typeBeforeKinematic_ == RigidbodyType2D::Kinematic ? RigidbodyType2D::Dynamic : typeBeforeKinematic_);
  }
}

Vector2 Rigidbody2D::velocity() const {
  // The simulation changes the live body's velocity, so the stored copy can be stale and is read
  // only without a body.
  if (!body_) return velocity_;
  const b2Vec2& v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 v) {
  if (!Finite(v)) {
    Log::Warning("Rigidbody2D on '" + gameObject().name + "': velocity must be finite; ignored", &gameObject());
    return;
  }
  if (bodyType_ == RigidbodyType2D::Static) return;
  velocity_ = v;
  if (body_) body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond) || bodyType_ == RigidbodyType2D::Static) return;
  angularVelocity_ = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

Vector2 Rigidbody2D::position() const {
  if (!body_) return transform().position().xy();
  const b2Vec2& p = body_->GetPosition();
  return {p.x, p.y};
}

void Rigidbody2D::SetPosition(Vector2 p) {
  if (!Finite(p)) {
    Log::Warning("Rigidbody2D on '" + gameObject().name + "': position must be finite; ignored", &gameObject());
    return;
  }
  Transform& t = transform();
  t.SetPosition({p.x, p.y, t.position().z});
  if (body_) {
    body_->SetTransform({p.x, p.y}, body_->GetAngle());
    // Box2D's SetTransform does not wake a sleeping body.
    body_->SetAwake(true);
    // Records the version this write produced, so the move just made on the body can be told apart
    // from later changes to the transform.
    syncedVersion_ = t.Version();
    if (module_ && bodyType_ == RigidbodyType2D::Static) module_->StaticBodiesChanged();
  }
}

float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * kRad2Deg : transform().rotation(); }

void Rigidbody2D::SetRotation(float degrees) {
  if (!std::isfinite(degrees)) return;
  Transform& t = transform();
  t.SetRotation(degrees);
  if (body_) {
    body_->SetTransform(body_->GetPosition(), degrees * kDeg2Rad);
    body_->SetAwake(true);
    syncedVersion_ = t.Version();
    if (module_ && bodyType_ == RigidbodyType2D::Static) module_->StaticBodiesChanged();
  }
}

void Rigidbody2D::MovePosition(Vector2 target) {
  if (!Finite(target)) {
    Log::Warning("Rigidbody2D on '" + gameObject().name + "': MovePosition target must be finite; ignored",
                 &gameObject());
    return;
  }
  // With no body, or a static one, there is no motion to carry the object to the target, so it is
  // placed there at once.
  if (!body_ || bodyType_ == RigidbodyType2D::Static) {
    SetPosition(target);
    return;
  }
  pendingMove_ = target;
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (!std::isfinite(degrees)) return;
  if (!body_ || bodyType_ == RigidbodyType2D::Static) {
    SetRotation(degrees);
    return;
  }
  pendingRotation_ = degrees;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (!Finite(force) || bodyType_ != RigidbodyType2D::Dynamic) return;
  if (!body_) {
    // An impulse still counts without a body: (6, 0) on mass 2 adds (3, 0) to the stored velocity.
    // A continuous force needs time to act and is dropped.
    if (mode == ForceMode2D::Impulse) velocity_ += force / mass_;
    return;
  }
  if (mode == ForceMode2D::Impulse)
    body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
  else
    body_->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!std::isfinite(torque) || !body_ || bodyType_ != RigidbodyType2D::Dynamic) return;
  if (mode == ForceMode2D::Impulse)
    body_->ApplyAngularImpulse(torque, true);
  else
    body_->ApplyTorque(torque, true);
}

void Rigidbody2D::SetMass(float value) {
  // Zero is refused as well, because AddForce divides by the mass.
  if (!std::isfinite(value) || value <= 0) {
    Log::Warning("Rigidbody2D on '" + gameObject().name + "': mass " + std::to_string(value) +
                     " must be positive; kept " + std::to_string(mass_),
                 &gameObject());
    return;
  }
  mass_ = value;
  ApplyMass();
}

void Rigidbody2D::SetDrag(float value) {
  // Bad input turns damping off instead of keeping the old value: -2, NaN and infinity all give 0.
  drag_ = std::isfinite(value) ? std::max(0.0f, value) : 0.0f;
  if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float value) {
  angularDrag_ = std::isfinite(value) ? std::max(0.0f, value) : 0.0f;
  if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetGravityScale(float value) {
  gravityScale_ = std::isfinite(value) ? value : 0.0f;
  if (body_) body_->SetGravityScale(gravityScale_);
}

void Rigidbody2D::SetFreezeRotation(bool value) {
  freezeRotation_ = value;
  if (body_) {
    body_->SetFixedRotation(value);
    // Changing the fixed rotation flag makes Box2D recompute the mass from the shapes, which would
    // replace the configured one.
    ApplyMass();
  }
}

void Rigidbody2D::SetSimulated(bool value) {
  if (simulated_ == value) return;
  simulated_ = value;
  if (body_) {
    body_->SetEnabled(value);
    if (module_) module_->StaticBodiesChanged();
  }
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }
void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}
void Rigidbody2D::Sleep() {
  if (body_) body_->SetAwake(false);
}

void Rigidbody2D::ApplyMass() {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  // Shapes give the mass distribution; the body's mass is the one set here, whatever their area.
  body_->ResetMassData();
  b2MassData md;
  body_->GetMassData(&md);
  if (md.mass > 0) {
    // Inertia is proportional to mass, so both scale alike: shapes weighing 4 with inertia 2 and a
    // set mass of 1 give k = 0.25 and inertia 0.5.
    const float k = mass_ / md.mass;
    md.mass = mass_;
    md.I *= k;
  } else {
    // The shapes give no mass to scale, as when the body has none. It then turns like a solid disc
    // of radius 1 about its origin: mass 4 gives inertia 2.
    md.mass = mass_;
    md.center.SetZero();
    md.I = mass_ * 0.5f;
  }
  body_->SetMassData(&md);
}

void Rigidbody2D::OnEnable() {
  // In a world without the module the component stays without a body and works from its stored
  // values.
  if (auto* m = world().GetModule<PhysicsModule>()) m->Register(*this);
}

void Rigidbody2D::OnDisable() {
  if (module_) module_->Unregister(*this);
}

}  // namespace engine
