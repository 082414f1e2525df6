#pragma once
// A physics body. Dynamic bodies are pushed by forces and contacts; kinematic bodies move only by
// velocity or MovePosition and push dynamic ones; static bodies never move. Colliders on the same
// object and on its children move with the body. The body owns its object's x and y (z is kept);
// moving the transform by code teleports the body at the next step or query.
#include <cstdint>
#include <optional>

#include "engine/core/GameObject.hpp"

class b2Body;

namespace engine {

class PhysicsModule;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

class Rigidbody2D : public Component {
 public:
  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
  // true makes the body kinematic; false returns it to the type it had before (dynamic when it
  // was created kinematic).
  void SetIsKinematic(bool value);

  Vector2 velocity() const;
  void SetVelocity(Vector2 v);
  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);

  // The body's position and rotation (degrees); setting them moves the object at once.
  Vector2 position() const;
  void SetPosition(Vector2 p);
  float rotation() const;
  void SetRotation(float degrees);

  // Moves to `target` over the next physics step (kinematic bodies arrive exactly; dynamic ones
  // stop at what is in the way). The last call before a step wins.
  void MovePosition(Vector2 target);
  void MoveRotation(float degrees);

  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  // Instant change of momentum (knockback).
  void AddImpulse(Vector2 impulse) { AddForce(impulse, ForceMode2D::Impulse); }
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  float mass() const { return mass_; }
  void SetMass(float value);
  float drag() const { return drag_; }  // linear damping
  void SetDrag(float value);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float value);
  // Kept for data written against gravity; the world has none, so it changes nothing.
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float value);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool value);
  // A body that is not simulated takes no part in contacts or queries.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool value);

  bool IsAwake() const;
  void WakeUp();
  void Sleep();

 protected:
  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class PhysicsModule;
  void ApplyMass();

  PhysicsModule* module_ = nullptr;
  b2Body* body_ = nullptr;
  uint64_t serial_ = 0;
  uint64_t registeredAt_ = 0;  // the module keeps its list in this order
  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  RigidbodyType2D typeBeforeKinematic_ = RigidbodyType2D::Dynamic;
  Vector2 velocity_{};  // used while there is no body
  float angularVelocity_ = 0;
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  float gravityScale_ = 1;
  bool freezeRotation_ = false;
  bool simulated_ = true;

  std::optional<Vector2> pendingMove_;
  std::optional<float> pendingRotation_;
  Vector2 velocityBeforeMove_{};
  float angularVelocityBeforeMove_ = 0;
  uint64_t syncedVersion_ = 0;
};

}  // namespace engine
