#include "engine/physics/PhysicsModule.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <compare>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/core/Log.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Collision2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics2DSettings.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/physics/ShapeGeometry.hpp"

namespace engine {

namespace {

constexpr float kFrameTolerance = 1e-4f;
// Rays and casts "without end" stop here: far beyond any level.
constexpr float kInfiniteDistance = 10000.0f;
// A move longer than the simulation covers in one step (its speed limit) is made as a teleport.
constexpr float kLongMove = 0.9f * b2_maxTranslation;

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Near(Vector2 a, Vector2 b) {
  return std::abs(a.x - b.x) <= kFrameTolerance && std::abs(a.y - b.y) <= kFrameTolerance;
}
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// The physics engine only offers user data through a non-const fixture.
Collider2D* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

ConvexShape WorldShapeOf(const b2Fixture* f) {
  const b2Transform& xf = f->GetBody()->GetTransform();
  const b2Shape* shape = f->GetShape();
  if (shape->GetType() == b2Shape::e_circle) {
    auto* c = static_cast<const b2CircleShape*>(shape);
    return ConvexShape::Circle(FromB2(b2Mul(xf, c->m_p)), c->m_radius);
  }
  auto* p = static_cast<const b2PolygonShape*>(shape);
  ConvexShape s;
  s.count = std::min(p->m_count, ConvexShape::kMaxVertices);
  for (int i = 0; i < s.count; ++i) {
    s.vertices[static_cast<size_t>(i)] = FromB2(b2Mul(xf, p->m_vertices[i]));
    s.normals[static_cast<size_t>(i)] = FromB2(b2Mul(xf.q, p->m_normals[i]));
  }
  return s;
}

b2AABB Box(Vector2 lo, Vector2 hi) {
  b2AABB box;
  box.lowerBound = {lo.x - ShapeGeometry::kTouchEpsilon, lo.y - ShapeGeometry::kTouchEpsilon};
  box.upperBound = {hi.x + ShapeGeometry::kTouchEpsilon, hi.y + ShapeGeometry::kTouchEpsilon};
  return box;
}

struct FixtureCollector final : b2QueryCallback {
  std::vector<b2Fixture*> found;
  bool ReportFixture(b2Fixture* f) override {
    found.push_back(f);
    return true;
  }
};

struct RayCollector final : b2RayCastCallback {
  struct Hit {
    b2Fixture* fixture;
    Vector2 point, normal;
  };
  std::vector<Hit> hits;
  float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float) override {
    hits.push_back({f, FromB2(p), FromB2(n)});
    return 1.0f;  // keep the full length: every hit is wanted
  }
};

// The contact steps are protected hooks of Component; a pointer to member formed through a
// derived class reaches them without widening Component's interface.
class ContactSteps : public Component {
 public:
  using TriggerStep = void (Component::*)(Collider2D*);
  using CollisionStep = void (Component::*)(const Collision2D&);
  static TriggerStep TriggerEnter() { return &ContactSteps::OnTriggerEnter2D; }
  static TriggerStep TriggerStay() { return &ContactSteps::OnTriggerStay2D; }
  static TriggerStep TriggerExit() { return &ContactSteps::OnTriggerExit2D; }
  static CollisionStep CollisionEnter() { return &ContactSteps::OnCollisionEnter2D; }
  static CollisionStep CollisionExit() { return &ContactSteps::OnCollisionExit2D; }
};

enum class ContactEvent { Enter, Stay, Exit };

struct PairKey {
  uint64_t a = 0, b = 0;
  bool trigger = false;
  auto operator<=>(const PairKey&) const = default;
};

// One pair of colliders in contact, kept from step to step. Collision pairs are kept up to date
// by the physics engine's begin and end reports; trigger pairs by the overlap pass after each step.
struct PairState {
  Collider2D* a = nullptr;  // the one created first
  Collider2D* b = nullptr;
  // Per side: an exit is only reported to a side that heard the enter.
  bool enteredA = false, enteredB = false;
  bool entered() const { return enteredA || enteredB; }
  // Reported to the components: the pair as of the last step's contact steps.
  bool known = false;
  // Collisions: the physics engine's touching contacts of this pair (one per fixture pair).
  std::vector<b2Contact*> touching;
  // Triggers: the step whose overlap pass last found the pair.
  uint64_t seenStep = 0;
  bool began = false;          // a contact of the pair began in the current step
  Vector2 beganVelocity{};     // a's velocity minus b's, as that contact began
  Vector2 relativeVelocity{};  // a's velocity minus b's, as the contact began
};

struct PendingEvent {
  ContactEvent kind = ContactEvent::Enter;
  PairKey key;
  PairState* pair = nullptr;  // enter and stay: the kept pair, while no pair has been dropped since
  uint64_t drops = 0;
  Ref<Collider2D> a, b;
  bool enteredA = false, enteredB = false;
  Vector2 relativeVelocity{};
  std::vector<ContactPoint2D> contacts;  // enter only; normals point from a towards b
};

template <class Step, class Arg>
void CallEach(const Ref<GameObject>& target, Step step, const Arg& arg) {
  // The components are taken before the first call, so components added meanwhile are left out.
  // A call may remove objects and components: before each call the component is looked for again
  // on its object, with the creation order it had (never reused, so a new component at a freed
  // one's address is not taken for it); one removed meanwhile is skipped. Objects have few
  // components, so this costs less than a handle to each.
  GameObject* go = target.Get();
  if (!go) return;
  struct Taken {
    const Component* component;
    uint64_t order;
  };
  constexpr size_t kOnStack = 16;
  std::array<Taken, kOnStack> nearby;
  std::vector<Taken> more;
  size_t count = 0;
  for (const auto& owned : go->components()) {
    if (owned->destroyRequested()) continue;
    const Taken taken{owned.get(), owned->creationOrder()};
    if (count < kOnStack)
      nearby[count] = taken;
    else
      more.push_back(taken);
    ++count;
  }
  for (size_t i = 0; i < count; ++i) {
    const Taken& taken = i < kOnStack ? nearby[i] : more[i - kOnStack];
    go = target.Get();
    if (!go) return;
    Component* c = nullptr;
    for (const auto& owned : go->components())
      if (owned.get() == taken.component) {
        if (owned->creationOrder() == taken.order) c = owned.get();
        break;
      }
    if (!c) continue;
    try {
      (c->*step)(arg);
    } catch (const std::exception& e) {
      Log::Error(std::string("Exception in a contact step: ") + e.what(), target.Get());
    } catch (...) {
      Log::Error("Unknown exception in a contact step", target.Get());
    }
  }
}

}  // namespace

// ---------------------------------------------------------------- Impl

struct PhysicsModule::Impl final : b2ContactFilter, b2ContactListener {
  explicit Impl(PhysicsModule& o) : owner(o), world(b2Vec2(0, 0)) {
    world.SetContactFilter(this);
    world.SetContactListener(this);
  }

  ~Impl() override {
    // The simulation goes with us; leave nothing pointing into it.
    for (Collider2D* c : colliders) {
      c->module_ = nullptr;
      c->fixtures_.clear();
      c->ownBody_ = nullptr;
      c->attached_ = nullptr;
    }
    for (Rigidbody2D* rb : bodies) {
      rb->module_ = nullptr;
      rb->body_ = nullptr;
    }
  }

  PhysicsModule& owner;
  b2World world;
  bool attached = false;
  std::vector<Collider2D*> colliders;
  std::vector<Collider2D*> dirty;    // registered colliders waiting for a rebuild
  std::vector<Collider2D*> pollers;  // registered colliders that watch outside data
  std::vector<Rigidbody2D*> bodies;
  std::map<PairKey, PairState> pairs;
  std::vector<PendingEvent> exitBuffer, eventBuffer;  // reused by each step's contact steps
  uint64_t pairDrops = 0;  // pairs dropped so far (a kept pair's address holds until it is dropped)
  std::unordered_map<const b2Contact*, size_t> contactListOrder;
  uint64_t nextSerial = 1;
  uint64_t nextRegistration = 1;
  uint64_t steps = 0;
  uint64_t matrixVersion = 0;
  uint64_t queryStamp = 0;
  // Counts changes to what lies on static bodies (pieces made or removed, bodies moved, switched
  // on or off, or turned to or from static), so a static trigger knows when its static partners
  // must be found again.
  uint64_t staticChanges = 1;
  FixtureCollector collector;

  void NoteStaticChange(const b2Body* body) {
    if (body->GetType() == b2_staticBody) ++staticChanges;
  }

  // ---- physics engine callbacks: bookkeeping only, never game code

  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    // Triggers are found by our own overlap pass, against every kind of body.
    if (fa->IsSensor() || fb->IsSensor()) return false;
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return false;
    return !Physics2DSettings::GetIgnoreLayerCollision(a->gameObject().layer, b->gameObject().layer);
  }

  void BeginContact(b2Contact* contact) override {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b || a == b || contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) return;
    Vector2 va = FromB2(contact->GetFixtureA()->GetBody()->GetLinearVelocity());
    Vector2 vb = FromB2(contact->GetFixtureB()->GetBody()->GetLinearVelocity());
    if (b->serial_ < a->serial_) {
      std::swap(a, b);
      std::swap(va, vb);
    }
    PairState& st = pairs[PairKey{a->serial_, b->serial_, false}];
    st.a = a;
    st.b = b;
    st.touching.push_back(contact);
    if (!st.began) {
      st.began = true;
      st.beganVelocity = va - vb;
    }
  }

  void EndContact(b2Contact* contact) override {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b || a == b) return;
    if (b->serial_ < a->serial_) std::swap(a, b);
    auto it = pairs.find(PairKey{a->serial_, b->serial_, false});
    if (it != pairs.end()) std::erase(it->second.touching, contact);
  }

  // ---- registration

  World* worldOf = nullptr;

  void Attach(World& w) {
    if (attached) return;
    attached = true;
    worldOf = &w;
    for (Rigidbody2D* rb : w.FindAll<Rigidbody2D>())
      if (rb->isActiveAndEnabled()) Register(*rb);
    for (Collider2D* c : w.FindAll<Collider2D>())
      if (c->isActiveAndEnabled()) Register(*c);
  }

  // The registered bodies and colliders by the transform they follow, so a sync finds what a
  // moved transform carries without asking each of its components what it is.
  struct Carried {
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
  };
  std::unordered_map<const Transform*, Carried> carriedBy;

  template <class T>
  void Uncarry(const Transform& t, std::vector<T*> Carried::*list, T* item) {
    auto it = carriedBy.find(&t);
    if (it == carriedBy.end()) return;
    std::erase(it->second.*list, item);
    if (it->second.bodies.empty() && it->second.colliders.empty()) carriedBy.erase(it);
  }

  void Register(Collider2D& c) {
    Attach(c.world());
    if (c.module_) return;
    c.module_ = &owner;
    if (c.serial_ == 0) c.serial_ = nextSerial++;
    c.registeredAt_ = nextRegistration++;
    c.transform().Watch();
    carriedBy[&c.transform()].colliders.push_back(&c);
    c.attached_ = nullptr;
    colliders.push_back(&c);
    if (c.pollsShapeSource) pollers.push_back(&c);
    c.shapeDirty_ = false;
    MarkDirty(c);
  }

  void MarkDirty(Collider2D& c) {
    if (c.shapeDirty_) return;
    c.shapeDirty_ = true;
    dirty.push_back(&c);
  }

  void Unregister(Collider2D& c) {
    if (c.module_ != &owner) return;
    DestroyFixtures(c);
    std::erase(colliders, &c);
    std::erase(dirty, &c);
    std::erase(pollers, &c);
    Uncarry(c.transform(), &Carried::colliders, &c);
    c.module_ = nullptr;
    EndPairsOf(c);
    c.attached_ = nullptr;
    c.shapeDirty_ = true;
  }

  void Register(Rigidbody2D& rb) {
    Attach(rb.world());
    if (rb.module_) return;
    rb.module_ = &owner;
    if (rb.serial_ == 0) rb.serial_ = nextSerial++;
    rb.registeredAt_ = nextRegistration++;
    Transform& t = rb.transform();
    t.Watch();
    carriedBy[&t].bodies.push_back(&rb);
    Vector3 p = t.position();
    if (!Finite(p.xy())) {
      Log::Error("Rigidbody2D on '" + rb.gameObject().name + "': its position is not finite; the body starts at 0,0",
                 &rb.gameObject());
      p = {};
    }
    b2BodyDef def;
    def.type = rb.bodyType_ == RigidbodyType2D::Dynamic     ? b2_dynamicBody
               : rb.bodyType_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                            : b2_staticBody;
    def.position = ToB2(p.xy());
    def.angle = t.rotation() * kDeg2Rad;
    def.linearVelocity = ToB2(rb.velocity_);
    def.angularVelocity = rb.angularVelocity_ * kDeg2Rad;
    def.linearDamping = rb.drag_;
    def.angularDamping = rb.angularDrag_;
    def.gravityScale = rb.gravityScale_;
    def.fixedRotation = rb.freezeRotation_;
    def.enabled = rb.simulated_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.body_ = world.CreateBody(&def);
    rb.syncedVersion_ = t.Version();
    rb.ApplyMass();
    bodies.push_back(&rb);
    // Colliders on this object and below now move with the body.
    for (Collider2D* c : rb.gameObject().GetComponentsInChildren<Collider2D>())
      if (c->module_ == &owner) MarkDirty(*c);
  }

  void Unregister(Rigidbody2D& rb) {
    if (rb.module_ != &owner) return;
    for (Collider2D* c : colliders)
      if (c->attached_ == &rb) {
        DestroyFixtures(*c);
        c->attached_ = nullptr;
        MarkDirty(*c);
      }
    const b2Vec2& v = rb.body_->GetLinearVelocity();
    rb.velocity_ = {v.x, v.y};
    rb.angularVelocity_ = rb.body_->GetAngularVelocity() * kRad2Deg;
    rb.pendingMove_.reset();
    rb.pendingRotation_.reset();
    NoteStaticChange(rb.body_);
    world.DestroyBody(rb.body_);
    rb.body_ = nullptr;
    std::erase(bodies, &rb);
    Uncarry(rb.transform(), &Carried::bodies, &rb);
    rb.module_ = nullptr;
  }

  // ---- shapes

  static void Frame(const Collider2D& c, Vector2& o, Vector2& x, Vector2& y) {
    const Transform& t = c.transform();
    o = t.TransformPoint({0, 0, 0}).xy();
    x = t.TransformPoint({1, 0, 0}).xy() - o;
    y = t.TransformPoint({0, 1, 0}).xy() - o;
  }

  Rigidbody2D* FindBody(const Collider2D& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
      Rigidbody2D* rb = t->gameObject().GetComponent<Rigidbody2D>();
      if (rb && rb->module_ == &owner) return rb;
    }
    return nullptr;
  }

  void DestroyFixtures(Collider2D& c) {
    for (b2Fixture* f : c.fixtures_) {
      NoteStaticChange(f->GetBody());
      f->GetBody()->DestroyFixture(f);
    }
    const bool hadFixtures = !c.fixtures_.empty();
    c.fixtures_.clear();
    if (c.ownBody_) {
      world.DestroyBody(c.ownBody_);
      c.ownBody_ = nullptr;
    }
    if (hadFixtures && c.attached_) c.attached_->ApplyMass();
  }

  void Rebuild(Collider2D& c) {
    DestroyFixtures(c);
    Rigidbody2D* rb = FindBody(c);
    c.attached_ = rb;
    c.shapeDirty_ = false;
    c.syncedVersion_ = c.transform().Version();
    c.syncedLayer_ = c.gameObject().layer;

    Vector2 o, x, y;
    Frame(c, o, x, y);
    if (!Finite(o) || !Finite(x) || !Finite(y)) {
      if (!c.warnedShapes_)
        Log::Error("Collider2D on '" + c.gameObject().name + "': its transform is not finite; it has no shapes",
                   &c.gameObject());
      c.warnedShapes_ = true;
      return;
    }
    std::vector<Collider2D::Shape> shapes;
    c.BuildShapes(shapes);

    b2Body* body = rb ? rb->body_ : nullptr;
    if (!rb && !shapes.empty()) {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position = ToB2(o);
      def.angle = std::atan2(x.y, x.x);
      c.ownBody_ = world.CreateBody(&def);
      body = c.ownBody_;
    }
    if (body) {
      NoteStaticChange(body);
      const b2Transform xf = body->GetTransform();
      const float radiusScale = std::max(x.Length(), y.Length());
      b2FixtureDef fd;
      fd.density = c.isTrigger_ ? 0.0f : 1.0f;
      fd.friction = c.friction_;
      fd.restitution = c.bounciness_;
      fd.isSensor = c.isTrigger_;
      fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
      int skipped = 0;
      for (const Collider2D::Shape& s : shapes) {
        if (s.isCircle) {
          b2CircleShape circle;
          circle.m_p = b2MulT(xf, ToB2(o + x * s.center.x + y * s.center.y));
          circle.m_radius = std::max(s.radius * radiusScale, 0.005f);
          fd.shape = &circle;
          c.fixtures_.push_back(body->CreateFixture(&fd));
          continue;
        }
        std::vector<Vector2> local;
        local.reserve(s.points.size());
        for (Vector2 p : s.points) local.push_back(FromB2(b2MulT(xf, ToB2(o + x * p.x + y * p.y))));
        std::vector<Vector2> hull = ShapeGeometry::ConvexHull(std::move(local));
        if (hull.empty() || hull.size() > static_cast<size_t>(b2_maxPolygonVertices)) {
          ++skipped;
          continue;
        }
        std::array<b2Vec2, b2_maxPolygonVertices> verts;
        for (size_t i = 0; i < hull.size(); ++i) verts[i] = ToB2(hull[i]);
        b2PolygonShape polygon;
        polygon.Set(verts.data(), static_cast<int32>(hull.size()));
        fd.shape = &polygon;
        c.fixtures_.push_back(body->CreateFixture(&fd));
      }
      if (skipped > 0 && !c.warnedShapes_) {
        Log::Warning("Collider2D on '" + c.gameObject().name + "': " + std::to_string(skipped) +
                         " shape(s) too small or flat to collide were left out",
                     &c.gameObject());
        c.warnedShapes_ = true;
      }
    }
    if (rb) {
      const b2Transform& xf = rb->body_->GetTransform();
      c.frameOrigin_ = FromB2(b2MulT(xf, ToB2(o)));
      c.frameX_ = FromB2(b2MulT(xf.q, ToB2(x)));
      c.frameY_ = FromB2(b2MulT(xf.q, ToB2(y)));
      rb->ApplyMass();
    } else {
      c.frameOrigin_ = o;
      c.frameX_ = x;
      c.frameY_ = y;
    }
  }

  void Refilter(Collider2D& c) {
    for (b2Fixture* f : c.fixtures_) f->Refilter();
  }

  // ---- transforms in, transforms out

  void PushTransform(Rigidbody2D& rb) {
    Transform& t = rb.transform();
    if (t.Version() == rb.syncedVersion_) return;
    rb.syncedVersion_ = t.Version();
    Vector2 p = t.position().xy();
    if (!Finite(p)) {
      Log::Error("Rigidbody2D on '" + rb.gameObject().name + "': its position is not finite; the body stays put",
                 &rb.gameObject());
      return;
    }
    const float angle = t.rotation() * kDeg2Rad;
    const b2Vec2& cur = rb.body_->GetPosition();
    if (cur.x == p.x && cur.y == p.y && rb.body_->GetAngle() == angle) return;
    rb.body_->SetTransform(ToB2(p), angle);
    NoteStaticChange(rb.body_);
    if (rb.bodyType_ != RigidbodyType2D::Static) rb.body_->SetAwake(true);
  }

  // A collider whose transform changed: moved with its body, moved on its own, or reshaped.
  void SyncColliderTransform(Collider2D& c) {
    const Transform& t = c.transform();
    if (t.Version() == c.syncedVersion_) return;
    Rigidbody2D* rb = FindBody(c);
    if (rb != c.attached_) {
      Rebuild(c);
      return;
    }
    Vector2 o, x, y;
    Frame(c, o, x, y);
    if (rb) {
      const b2Transform& xf = rb->body_->GetTransform();
      if (!Near(FromB2(b2MulT(xf, ToB2(o))), c.frameOrigin_) || !Near(FromB2(b2MulT(xf.q, ToB2(x))), c.frameX_) ||
          !Near(FromB2(b2MulT(xf.q, ToB2(y))), c.frameY_)) {
        Rebuild(c);
        return;
      }
    } else {
      // Moved or turned without changing shape: move its body; scaled or skewed: rebuild.
      const bool sameShape = std::abs(x.Length() - c.frameX_.Length()) <= kFrameTolerance &&
                             std::abs(y.Length() - c.frameY_.Length()) <= kFrameTolerance &&
                             std::abs(Vector2::Dot(x, y) - Vector2::Dot(c.frameX_, c.frameY_)) <= kFrameTolerance &&
                             (Cross(x, y) > 0) == (Cross(c.frameX_, c.frameY_) > 0);
      if (!sameShape || !Finite(o)) {
        Rebuild(c);
        return;
      }
      if (c.ownBody_) {
        c.ownBody_->SetTransform(ToB2(o), std::atan2(x.y, x.x));
        NoteStaticChange(c.ownBody_);
      }
      c.frameOrigin_ = o;
      c.frameX_ = x;
      c.frameY_ = y;
    }
    c.syncedVersion_ = t.Version();
  }

  // Before a step everything is brought up to date; before a query only what a query can see
  // (queries read layers live, so refiltering contacts waits for the step).
  // Bodies and colliders whose transforms changed since the last pass, in the lists' order.
  std::vector<Rigidbody2D*> movedBodies;
  std::vector<Collider2D*> movedColliders;

  void TakeMoved() {
    movedBodies.clear();
    movedColliders.clear();
    if (!worldOf) return;
    for (Transform* t : worldOf->TakeChangedTransforms()) {
      auto it = carriedBy.find(t);
      if (it == carriedBy.end()) continue;
      movedBodies.insert(movedBodies.end(), it->second.bodies.begin(), it->second.bodies.end());
      movedColliders.insert(movedColliders.end(), it->second.colliders.begin(), it->second.colliders.end());
    }
    std::sort(movedBodies.begin(), movedBodies.end(),
              [](const Rigidbody2D* a, const Rigidbody2D* b) { return a->registeredAt_ < b->registeredAt_; });
    std::sort(movedColliders.begin(), movedColliders.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->registeredAt_ < b->registeredAt_; });
  }

  void Sync(bool transforms, bool forStep) {
    if (forStep) {
      if (Physics2DSettings::MatrixVersion() != matrixVersion) {
        matrixVersion = Physics2DSettings::MatrixVersion();
        for (Collider2D* c : colliders) Refilter(*c);
      }
      for (Collider2D* c : colliders)
        if (c->gameObject().layer != c->syncedLayer_) {
          c->syncedLayer_ = c->gameObject().layer;
          Refilter(*c);
        }
    }
    for (Collider2D* c : pollers)
      if (!c->shapeDirty_ && c->ShapeSourceChanged()) MarkDirty(*c);
    // Queries sync too, many per frame: only the transforms that changed since the last pass are
    // looked at (the world lists them), in the order of the module's lists.
    if (transforms) {
      TakeMoved();
      for (Rigidbody2D* rb : movedBodies) PushTransform(*rb);
    }
    // Rebuilding creates no colliders, so the list holds still while we walk it.
    for (Collider2D* c : dirty)
      if (c->shapeDirty_) Rebuild(*c);
    dirty.clear();
    if (transforms)
      for (Collider2D* c : movedColliders) SyncColliderTransform(*c);
  }

  void StartMoves(float dt) {
    for (Rigidbody2D* rb : bodies) {
      b2Body* body = rb->body_;
      if (rb->pendingMove_) {
        Vector2 target = *rb->pendingMove_;
        Vector2 delta = target - FromB2(body->GetPosition());
        rb->velocityBeforeMove_ = FromB2(body->GetLinearVelocity());
        if (delta.Length() > kLongMove) {
          body->SetTransform(ToB2(target), body->GetAngle());
          NoteStaticChange(body);
          rb->pendingMove_.reset();
        } else {
          body->SetLinearVelocity(ToB2(delta / dt));
        }
        body->SetAwake(true);
      }
      if (rb->pendingRotation_) {
        float target = *rb->pendingRotation_ * kDeg2Rad;
        rb->angularVelocityBeforeMove_ = body->GetAngularVelocity();
        body->SetAngularVelocity((target - body->GetAngle()) / dt);
        body->SetAwake(true);
      }
    }
  }

  void FinishMovesAndWriteBack() {
    for (Rigidbody2D* rb : bodies) {
      b2Body* body = rb->body_;
      const bool kinematic = rb->bodyType_ == RigidbodyType2D::Kinematic;
      if (rb->pendingMove_) {
        if (kinematic) body->SetTransform(ToB2(*rb->pendingMove_), body->GetAngle());
        body->SetLinearVelocity(ToB2(rb->velocityBeforeMove_));
        rb->pendingMove_.reset();
      }
      if (rb->pendingRotation_) {
        if (kinematic) body->SetTransform(body->GetPosition(), *rb->pendingRotation_ * kDeg2Rad);
        body->SetAngularVelocity(rb->angularVelocityBeforeMove_);
        rb->pendingRotation_.reset();
      }
      if (rb->bodyType_ == RigidbodyType2D::Static || !body->IsEnabled()) continue;
      Transform& t = rb->transform();
      const Vector3 cur = t.position();
      const b2Vec2& p = body->GetPosition();
      if (p.x != cur.x || p.y != cur.y) t.SetPosition({p.x, p.y, cur.z});
      if (!rb->freezeRotation_) {
        const float degrees = body->GetAngle() * kRad2Deg;
        if (std::abs(degrees - t.rotation()) > 1e-4f) t.SetRotation(degrees);
      }
      rb->syncedVersion_ = t.Version();
    }
  }

  // ---- contacts

  static bool SameBody(const Collider2D& a, const Collider2D& b) {
    if (a.attached_ || b.attached_) return a.attached_ == b.attached_;
    return &a.gameObject() == &b.gameObject();
  }

  static PairKey KeyOf(Collider2D*& a, Collider2D*& b, bool trigger) {
    if (b->serial_ < a->serial_) std::swap(a, b);
    return {a->serial_, b->serial_, trigger};
  }

  // Triggers are found by their own overlap test after each step, against every kind of body
  // (the physics engine reports sensors only against dynamic bodies, and only at the next step).
  //
  // A collider already found overlapping this trigger is not tested again through its other
  // pieces. A piece is tested only when its box in the broad phase (which holds the piece where
  // its body is now) comes near the query's; the margin keeps rounding from deciding a touch.
  // A trigger on a static body keeps the static colliders it overlaps until something static
  // changes (`staticChanges`), and tests only the pieces on moving bodies anew each step; which
  // pairs count (same body, layers) is decided afresh every step either way.
  static constexpr float kBoxMargin = 1e-3f;

  struct MovingPiece {
    b2Fixture* fixture;
    Collider2D* collider;
  };
  std::vector<MovingPiece> movingPieces;

  static b2AABB NearBox(const b2AABB& box) {
    b2AABB near = box;
    near.lowerBound -= b2Vec2(kBoxMargin, kBoxMargin);
    near.upperBound += b2Vec2(kBoxMargin, kBoxMargin);
    return near;
  }

  void ListMovingPieces() {
    movingPieces.clear();
    for (Collider2D* c : colliders) {
      if (c->fixtures_.empty()) continue;
      const b2Body* body = c->fixtures_[0]->GetBody();
      if (body->GetType() == b2_staticBody || !body->IsEnabled()) continue;
      for (b2Fixture* f : c->fixtures_) movingPieces.push_back({f, c});
    }
  }

  // Calls visit(shape, near box, found piece) for each piece the broad phase finds in the box of
  // each of the collider's own pieces (the visit must not query the broad phase itself).
  template <class Visit>
  void ForEachPieceNear(Collider2D& c, Visit visit) {
    for (b2Fixture* f : c.fixtures_) {
      const ConvexShape mine = WorldShapeOf(f);
      Vector2 lo, hi;
      mine.Aabb(lo, hi);
      const b2AABB box = Box(lo, hi);
      const b2AABB near = NearBox(box);
      collector.found.clear();
      world.QueryAABB(&collector, box);
      for (b2Fixture* g : collector.found) visit(mine, near, g);
    }
  }

  void FindStaticPartners(Collider2D& c) {
    c.staticPartners_.clear();
    const uint64_t stamp = ++queryStamp;
    ForEachPieceNear(c, [&](const ConvexShape& mine, const b2AABB& near, b2Fixture* g) {
      if (g->GetBody()->GetType() != b2_staticBody) return;
      Collider2D* b = ColliderOf(g);
      if (!b || b == &c || b->queryStamp_ == stamp) return;
      if (!b2TestOverlap(near, g->GetAABB(0)) || !ShapeGeometry::Overlaps(mine, WorldShapeOf(g))) return;
      b->queryStamp_ = stamp;
      c.staticPartners_.push_back(b);
    });
    c.staticPartnersAt_ = staticChanges;
  }

  // Whether the pair counts; marks it for this step when it does.
  bool MarkTriggerPair(Collider2D* c, Collider2D* b) {
    Collider2D* a = c;
    if (SameBody(*a, *b)) return false;
    if (Physics2DSettings::GetIgnoreLayerCollision(a->gameObject().layer, b->gameObject().layer)) return false;
    // Found again from the other trigger: marking it twice is harmless.
    const PairKey key = KeyOf(a, b, true);
    auto it = pairs.lower_bound(key);
    if (it == pairs.end() || it->first != key) it = pairs.emplace_hint(it, key, PairState{});
    PairState& st = it->second;
    st.a = a;
    st.b = b;
    st.seenStep = steps;
    return true;
  }

  void FindTriggerPairs() {
    bool movingListed = false;
    for (Collider2D* c : colliders) {
      if (!c->isTrigger_ || c->fixtures_.empty() || !c->fixtures_[0]->GetBody()->IsEnabled()) continue;
      if (c->fixtures_[0]->GetBody()->GetType() == b2_staticBody) {
        if (!movingListed) {
          ListMovingPieces();
          movingListed = true;
        }
        if (c->staticPartnersAt_ != staticChanges) FindStaticPartners(*c);
        const uint64_t stamp = ++queryStamp;
        for (Collider2D* b : c->staticPartners_) {
          b->queryStamp_ = stamp;
          MarkTriggerPair(c, b);
        }
        for (b2Fixture* f : c->fixtures_) {
          const ConvexShape mine = WorldShapeOf(f);
          Vector2 lo, hi;
          mine.Aabb(lo, hi);
          const b2AABB near = NearBox(Box(lo, hi));
          for (const MovingPiece& piece : movingPieces) {
            Collider2D* b = piece.collider;
            if (b->queryStamp_ == stamp || !b2TestOverlap(near, piece.fixture->GetAABB(0))) continue;
            if (SameBody(*c, *b) ||
                Physics2DSettings::GetIgnoreLayerCollision(c->gameObject().layer, b->gameObject().layer))
              continue;
            if (!ShapeGeometry::Overlaps(mine, WorldShapeOf(piece.fixture))) continue;
            b->queryStamp_ = stamp;
            MarkTriggerPair(c, b);
          }
        }
        continue;
      }
      const uint64_t stamp = ++queryStamp;
      ForEachPieceNear(*c, [&](const ConvexShape& mine, const b2AABB& near, b2Fixture* g) {
        Collider2D* b = ColliderOf(g);
        if (!b || b == c || b->queryStamp_ == stamp || SameBody(*c, *b)) return;
        if (Physics2DSettings::GetIgnoreLayerCollision(c->gameObject().layer, b->gameObject().layer)) return;
        if (!b2TestOverlap(near, g->GetAABB(0)) || !ShapeGeometry::Overlaps(mine, WorldShapeOf(g))) return;
        b->queryStamp_ = stamp;
        MarkTriggerPair(c, b);
      });
    }
  }

  // Where a contact stands in the physics engine's list: a pair touching through several fixture
  // pairs lists its points in that order.
  size_t ListOrderOf(const b2Contact* contact) {
    if (contactListOrder.empty()) {
      size_t i = 0;
      for (const b2Contact* ct = world.GetContactList(); ct; ct = ct->GetNext()) contactListOrder.emplace(ct, i++);
    }
    auto it = contactListOrder.find(contact);
    return it != contactListOrder.end() ? it->second : 0;
  }

  void ContactPointsOf(PairState& st, std::vector<ContactPoint2D>& out) {
    if (st.touching.size() > 1)
      std::sort(st.touching.begin(), st.touching.end(),
                [&](const b2Contact* x, const b2Contact* y) { return ListOrderOf(x) < ListOrderOf(y); });
    for (b2Contact* ct : st.touching) {
      const bool flipped = ColliderOf(ct->GetFixtureA()) != st.a;
      b2WorldManifold wm;
      ct->GetWorldManifold(&wm);
      const Vector2 normal = FromB2(wm.normal) * (flipped ? -1.0f : 1.0f);
      for (int i = 0; i < ct->GetManifold()->pointCount; ++i)
        out.push_back({FromB2(wm.points[i]), normal, wm.separations[i]});
    }
  }

  static PendingEvent EventOf(ContactEvent kind, const PairKey& key, PairState& st) {
    PendingEvent e;
    e.kind = kind;
    e.key = key;
    if (kind != ContactEvent::Exit) e.pair = &st;
    e.a = st.a;
    e.b = st.b;
    e.enteredA = st.enteredA;
    e.enteredB = st.enteredB;
    e.relativeVelocity = st.relativeVelocity;
    return e;
  }

  // One ordered pass over the kept pairs: exits first (pairs no longer touching), then enters
  // and trigger stays, each in pair order. The pairs are brought up to date before any
  // component hears of them, so their steps may end contacts or destroy objects.
  void StepContacts() {
    FindTriggerPairs();
    std::vector<PendingEvent> exits = std::move(exitBuffer), events = std::move(eventBuffer);
    exits.clear();
    events.clear();
    contactListOrder.clear();
    for (auto it = pairs.begin(); it != pairs.end();) {
      const PairKey& key = it->first;
      PairState& st = it->second;
      const bool live = key.trigger ? st.seenStep == steps : !st.touching.empty();
      if (!live) {
        if (st.known && st.entered()) exits.push_back(EventOf(ContactEvent::Exit, key, st));
        it = pairs.erase(it);
        ++pairDrops;
        continue;
      }
      if (!st.known) {
        st.known = true;
        if (!key.trigger) st.relativeVelocity = st.began ? st.beganVelocity : VelocityOf(st.a) - VelocityOf(st.b);
        events.push_back(EventOf(ContactEvent::Enter, key, st));
        if (!key.trigger) ContactPointsOf(st, events.back().contacts);
      } else if (!st.enteredA || !st.enteredB) {
        events.push_back(EventOf(ContactEvent::Enter, key, st));
        if (!key.trigger) ContactPointsOf(st, events.back().contacts);
      } else if (key.trigger) {
        events.push_back(EventOf(ContactEvent::Stay, key, st));
      }
      st.began = false;
      ++it;
    }
    for (PendingEvent& e : events) e.drops = pairDrops;
    for (PendingEvent& e : exits) Deliver(e, false);
    for (PendingEvent& e : events) Deliver(e, false);
    // Kept for the next step unless a contact step stepped the world meanwhile.
    exits.clear();
    events.clear();
    if (exitBuffer.empty()) exitBuffer = std::move(exits);
    if (eventBuffer.empty()) eventBuffer = std::move(events);
  }

  static Vector2 VelocityOf(const Collider2D* c) {
    return c->attached_ && c->attached_->body_ ? FromB2(c->attached_->body_->GetLinearVelocity()) : Vector2{};
  }

  void EndPairsOf(Collider2D& c) {
    std::vector<PendingEvent> ended;
    for (auto it = pairs.begin(); it != pairs.end();) {
      if (it->second.a == &c || it->second.b == &c) {
        if (it->second.known && it->second.entered())
          ended.push_back(EventOf(ContactEvent::Exit, it->first, it->second));
        it = pairs.erase(it);
        ++pairDrops;
      } else {
        ++it;
      }
    }
    for (PendingEvent& e : ended) Deliver(e, true);
  }

  // Enter and stay go to each side while the contact still stands (a callback on the first side
  // may end it; its exit then reaches only the sides that heard the enter). Exits go to each side
  // that heard the enter.
  void Deliver(const PendingEvent& e, bool unregistering) {
    for (int side = 0; side < 2; ++side) {
      Collider2D* self = (side == 0 ? e.a : e.b).Get();
      Collider2D* other = (side == 0 ? e.b : e.a).Get();
      if (!self || !other) return;
      if (e.kind == ContactEvent::Exit) {
        if (!(side == 0 ? e.enteredA : e.enteredB)) continue;
      } else {
        PairState* pair = e.pair && e.drops == pairDrops ? e.pair : nullptr;
        if (!pair) {
          auto it = pairs.find(e.key);
          if (it == pairs.end()) return;
          pair = &it->second;
        }
        bool& entered = side == 0 ? pair->enteredA : pair->enteredB;
        if (e.kind == ContactEvent::Enter && entered) continue;
        entered = true;
      }
      DeliverSide(e, *self, *other, side == 0, unregistering);
    }
  }

  void DeliverSide(const PendingEvent& e, Collider2D& self, Collider2D& other, bool selfIsA, bool unregistering) {
    std::array<Ref<GameObject>, 2> targets{&self.gameObject(), nullptr};
    if (self.attached_ && &self.attached_->gameObject() != &self.gameObject()) targets[1] = &self.attached_->gameObject();
    for (Ref<GameObject>& ref : targets) {
      GameObject* go = ref.Get();
      if (!go || (unregistering && go->IsDestroyed())) continue;
      if (e.key.trigger) {
        auto step = e.kind == ContactEvent::Enter  ? ContactSteps::TriggerEnter()
                    : e.kind == ContactEvent::Stay ? ContactSteps::TriggerStay()
                                                   : ContactSteps::TriggerExit();
        CallEach(ref, step, &other);
        continue;
      }
      Collision2D col;
      col.collider = &other;
      col.otherCollider = &self;
      col.rigidbody = other.attached_;
      col.otherRigidbody = self.attached_;
      col.relativeVelocity = selfIsA ? e.relativeVelocity : -e.relativeVelocity;
      if (e.kind != ContactEvent::Exit)
        for (const ContactPoint2D& p : e.contacts)
          col.contacts.push_back({p.point, selfIsA ? -p.normal : p.normal, p.separation});
      CallEach(ref, e.kind == ContactEvent::Exit ? ContactSteps::CollisionExit() : ContactSteps::CollisionEnter(), col);
    }
  }

  // ---- queries

  bool Accept(const Collider2D* c, int mask) const {
    return c && c->module_ == &owner && LayerMask(mask).Contains(c->gameObject().layer) &&
           (Physics2DSettings::queriesHitTriggers || !c->isTrigger_);
  }

  void PrepareQuery() { Sync(Physics2DSettings::autoSyncTransforms, false); }

  // A wide query for layers that hold few pieces (the enemies' look for the hero and allies)
  // tests those pieces directly instead of walking the broad phase through every tile box and
  // character in reach. A piece the broad phase would report (its box there is the piece's own
  // with a margin of a tenth) is one whose own box meets the query's, and only shape tests decide
  // either way, so both find the same colliders; they are sorted the same way after.
  static constexpr float kDirectArea = 16.0f;  // the query box's area, square units
  static constexpr size_t kDirectPieces = 48;
  std::vector<Collider2D*> candidates;

  bool FewPiecesFor(const b2AABB& box, int mask) {
    const b2Vec2 extent = box.upperBound - box.lowerBound;
    if (!(extent.x * extent.y >= kDirectArea)) return false;
    candidates.clear();
    size_t pieces = 0;
    for (Collider2D* c : colliders) {
      if (c->fixtures_.empty() || !Accept(c, mask)) continue;
      pieces += c->fixtures_.size();
      if (pieces > kDirectPieces) return false;
      candidates.push_back(c);
    }
    return true;
  }

  template <class Test>
  std::vector<Collider2D*> Overlap(Vector2 lo, Vector2 hi, int mask, Test&& test) {
    PrepareQuery();
    std::vector<Collider2D*> out;
    const uint64_t stamp = ++queryStamp;
    const b2AABB box = Box(lo, hi);
    if (FewPiecesFor(box, mask)) {
      const b2AABB near = NearBox(box);
      for (Collider2D* c : candidates) {
        if (!c->fixtures_[0]->GetBody()->IsEnabled()) continue;  // not in the broad phase
        for (b2Fixture* f : c->fixtures_)
          if (b2TestOverlap(near, f->GetAABB(0)) && test(WorldShapeOf(f))) {
            out.push_back(c);
            break;
          }
      }
      std::sort(out.begin(), out.end(), [](Collider2D* x, Collider2D* y) { return x->serial_ < y->serial_; });
      return out;
    }
    collector.found.clear();
    world.QueryAABB(&collector, box);
    for (b2Fixture* f : collector.found) {
      Collider2D* c = ColliderOf(f);
      if (!Accept(c, mask) || c->queryStamp_ == stamp) continue;
      if (!test(WorldShapeOf(f))) continue;
      c->queryStamp_ = stamp;
      out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](Collider2D* x, Collider2D* y) { return x->serial_ < y->serial_; });
    return out;
  }

  static void SortHits(std::vector<RaycastHit2D>& hits) {
    std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) {
      if (x.distance != y.distance) return x.distance < y.distance;
      return x.collider->serial_ < y.collider->serial_;
    });
  }

  static void KeepNearest(std::vector<RaycastHit2D>& hits, const RaycastHit2D& hit) {
    for (RaycastHit2D& h : hits)
      if (h.collider == hit.collider) {
        if (hit.distance < h.distance) h = hit;
        return;
      }
    hits.push_back(hit);
  }
};

// ---------------------------------------------------------------- PhysicsModule

PhysicsModule::PhysicsModule() : impl_(std::make_unique<Impl>(*this)) {}
PhysicsModule::~PhysicsModule() = default;

void PhysicsModule::Attach(World& world) { impl_->Attach(world); }

void PhysicsModule::OnFixedStep(World& world, float dt) {
  impl_->Attach(world);
  if (!(dt > 0) || !std::isfinite(dt)) return;
  impl_->Sync(true, true);
  impl_->StartMoves(dt);
  impl_->world.Step(dt, kVelocityIterations, kPositionIterations);
  ++impl_->steps;
  impl_->FinishMovesAndWriteBack();
  impl_->StepContacts();
}

void PhysicsModule::SyncTransforms() { impl_->Sync(true, false); }

std::vector<Collider2D*> PhysicsModule::OverlapCircleAll(Vector2 center, float radius, int layerMask) {
  if (!Finite(center) || !std::isfinite(radius) || radius < 0) return {};
  const ConvexShape query = ConvexShape::Circle(center, radius);
  return impl_->Overlap(center - Vector2{radius, radius}, center + Vector2{radius, radius}, layerMask,
                        [&](const ConvexShape& s) { return ShapeGeometry::Overlaps(query, s); });
}

std::vector<Collider2D*> PhysicsModule::OverlapBoxAll(Vector2 center, Vector2 size, float angleDegrees, int layerMask) {
  if (!Finite(center) || !Finite(size) || !std::isfinite(angleDegrees)) return {};
  const ConvexShape query = ConvexShape::Box(center, size, angleDegrees);
  Vector2 lo, hi;
  query.Aabb(lo, hi);
  return impl_->Overlap(lo, hi, layerMask, [&](const ConvexShape& s) { return ShapeGeometry::Overlaps(query, s); });
}

std::vector<Collider2D*> PhysicsModule::OverlapPointAll(Vector2 point, int layerMask) {
  if (!Finite(point)) return {};
  return impl_->Overlap(point, point, layerMask,
                        [&](const ConvexShape& s) { return ShapeGeometry::ContainsPoint(s, point); });
}

std::vector<RaycastHit2D> PhysicsModule::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  const Vector2 dir = direction.Normalized();
  if (!Finite(origin) || !Finite(dir) || dir == Vector2{} || std::isnan(distance)) return {};
  impl_->PrepareQuery();
  const float length = std::clamp(distance, 0.0f, kInfiniteDistance);
  std::vector<RaycastHit2D> hits;
  if (Physics2DSettings::queriesStartInColliders) {
    auto& found = impl_->collector.found;
    found.clear();
    impl_->world.QueryAABB(&impl_->collector, Box(origin, origin));
    for (b2Fixture* f : found) {
      Collider2D* c = ColliderOf(f);
      if (!impl_->Accept(c, layerMask) || !ShapeGeometry::ContainsPoint(WorldShapeOf(f), origin)) continue;
      RaycastHit2D h;
      h.collider = c;
      h.point = h.centroid = origin;
      h.normal = -dir;
      Impl::KeepNearest(hits, h);
    }
  }
  if (length > 1e-6f) {
    RayCollector rays;
    impl_->world.RayCast(&rays, ToB2(origin), ToB2(origin + dir * length));
    for (const RayCollector::Hit& r : rays.hits) {
      Collider2D* c = ColliderOf(r.fixture);
      if (!impl_->Accept(c, layerMask)) continue;
      if (!Physics2DSettings::queriesStartInColliders && ShapeGeometry::ContainsPoint(WorldShapeOf(r.fixture), origin))
        continue;
      RaycastHit2D h;
      h.collider = c;
      h.point = h.centroid = r.point;
      h.normal = r.normal;
      h.distance = std::clamp(Vector2::Dot(r.point - origin, dir), 0.0f, length);
      Impl::KeepNearest(hits, h);
    }
  }
  for (RaycastHit2D& h : hits) h.fraction = length > 0 ? h.distance / length : 0.0f;
  Impl::SortHits(hits);
  return hits;
}

std::vector<RaycastHit2D> PhysicsModule::CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance,
                                                       int layerMask) {
  const Vector2 dir = direction.Normalized();
  if (!Finite(origin) || !Finite(dir) || dir == Vector2{} || std::isnan(distance) || !std::isfinite(radius) ||
      radius < 0)
    return {};
  impl_->PrepareQuery();
  const float length = std::clamp(distance, 0.0f, kInfiniteDistance);
  const Vector2 end = origin + dir * length;
  const Vector2 lo{std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius};
  const Vector2 hi{std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius};
  auto& found = impl_->collector.found;
  found.clear();
  impl_->world.QueryAABB(&impl_->collector, Box(lo, hi));
  std::vector<RaycastHit2D> hits;
  for (b2Fixture* f : found) {
    Collider2D* c = ColliderOf(f);
    if (!impl_->Accept(c, layerMask)) continue;
    CastHit cast;
    if (!ShapeGeometry::CircleCast(WorldShapeOf(f), origin, radius, dir, length, cast)) continue;
    if (cast.distance == 0 && !Physics2DSettings::queriesStartInColliders) continue;
    RaycastHit2D h;
    h.collider = c;
    h.point = cast.point;
    h.normal = cast.normal;
    h.distance = cast.distance;
    h.centroid = origin + dir * cast.distance;
    Impl::KeepNearest(hits, h);
  }
  for (RaycastHit2D& h : hits) h.fraction = length > 0 ? h.distance / length : 0.0f;
  Impl::SortHits(hits);
  return hits;
}

bool PhysicsModule::ColliderOverlapPoint(const Collider2D& collider, Vector2 point) {
  if (collider.module_ != this || !Finite(point)) return false;
  impl_->PrepareQuery();
  for (b2Fixture* f : collider.fixtures_)
    if (f->GetBody()->IsEnabled() && ShapeGeometry::ContainsPoint(WorldShapeOf(f), point)) return true;
  return false;
}

bool PhysicsModule::ColliderBounds(const Collider2D& collider, Bounds& out) {
  if (collider.module_ != this) return false;
  impl_->PrepareQuery();
  if (collider.fixtures_.empty()) return false;
  Vector2 lo, hi;
  WorldShapeOf(collider.fixtures_[0]).Aabb(lo, hi);
  for (size_t i = 1; i < collider.fixtures_.size(); ++i) {
    Vector2 a, b;
    WorldShapeOf(collider.fixtures_[i]).Aabb(a, b);
    lo = {std::min(lo.x, a.x), std::min(lo.y, a.y)};
    hi = {std::max(hi.x, b.x), std::max(hi.y, b.y)};
  }
  const float z = collider.transform().position().z;
  out = Bounds::FromMinMax({lo.x, lo.y, z}, {hi.x, hi.y, z});
  return true;
}

int PhysicsModule::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }
int PhysicsModule::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsModule::contactCount() const { return static_cast<int>(impl_->pairs.size()); }
uint64_t PhysicsModule::stepCount() const { return impl_->steps; }

void PhysicsModule::Register(Collider2D& collider) { impl_->Register(collider); }
void PhysicsModule::Unregister(Collider2D& collider) { impl_->Unregister(collider); }
void PhysicsModule::Register(Rigidbody2D& body) { impl_->Register(body); }
void PhysicsModule::Unregister(Rigidbody2D& body) { impl_->Unregister(body); }

void PhysicsModule::ColliderShapeChanged(Collider2D& c) { impl_->MarkDirty(c); }

void PhysicsModule::StaticBodiesChanged() { ++impl_->staticChanges; }

void PhysicsModule::ColliderSettingsChanged(Collider2D& c) {
  for (b2Fixture* f : c.fixtures_) {
    f->SetSensor(c.isTrigger_);
    f->SetDensity(c.isTrigger_ ? 0.0f : 1.0f);
    f->SetFriction(c.friction_);
    f->SetRestitution(c.bounciness_);
    f->Refilter();
  }
  if (c.attached_) c.attached_->ApplyMass();
}

}  // namespace engine
