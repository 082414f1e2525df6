#include "game/enemies/EnemyCrowd.hpp"

#include <algorithm>
#include <limits>

#include "engine/physics/Collider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics2DSettings.hpp"
#include "engine/physics/PhysicsModule.hpp"
#include "game/enemies/MobController.hpp"

namespace game {

namespace {

// How far from `centre` the collider's shapes begin: the nearest of one inner point per shape (a
// circle's centre, a polygon's first corner). Without shapes, as far as can be.
float ReachFrom(const engine::Collider2D& collider, engine::Vector2 centre) {
  float reach = std::numeric_limits<float>::infinity();
  for (const engine::Collider2D::Shape& shape : collider.LocalShapes()) {
    engine::Vector2 inner = shape.isCircle || shape.points.empty() ? shape.center : shape.points.front();
    const engine::Vector3 at = collider.transform().TransformPoint({inner.x, inner.y, 0});
    reach = std::min(reach, engine::Vector2::Distance(at.xy(), centre));
  }
  return reach;
}

}  // namespace

EnemyCrowd* EnemyCrowd::Of(engine::World& world, int layerMask) {
  auto* physics = world.GetModule<engine::PhysicsModule>();
  if (!physics) return nullptr;
  auto* crowd = world.GetModule<EnemyCrowd>();
  if (!crowd) crowd = world.AddModule<EnemyCrowd>();
  return crowd->UpToDate(world, layerMask);
}

EnemyCrowd* EnemyCrowd::UpToDate(engine::World& world, int layerMask) {
  if (!built_ || mask_ != layerMask || madeEnemiesAtBuild_ != madeEnemies_) {
    Rebuild(world, layerMask);
  } else if (frame_ != world.time().frameCount) {
    // A collider switched on since may be one of an enemy's; the rest only needs a look.
    if (!NoEnemyColliderSwitchedOn() || !StillListsTheSame()) {
      Rebuild(world, layerMask);
    } else {
      frame_ = world.time().frameCount;
      switchedOnAtBuild_ = engine::Collider2D::SwitchedOnCount();
      Measure();
    }
  }
  return this;
}

void EnemyCrowd::OnObjectDestroyed(engine::World&, engine::GameObject& object) {
  if (built_ && (ownerOf_.count(&object) != 0 || colliderObjects_.count(&object) != 0)) Clear();
}

bool EnemyCrowd::NoEnemyColliderSwitchedOn() {
  if (switchedOnAtBuild_ == engine::Collider2D::SwitchedOnCount()) return true;
  // Shots and effects come and go all the time; only one on an enemy, or below one, may be new to
  // the list (or one of its own switched on again). Every enemy has an entry in ownerOf_.
  switchedOn_.clear();
  if (!engine::Collider2D::SwitchedOnSince(switchedOnAtBuild_, switchedOn_)) return false;
  for (const engine::Collider2D* c : switchedOn_)
    for (const engine::Transform* t = &c->transform(); t; t = t->parent())
      if (ownerOf_.count(&t->gameObject()) != 0) return false;
  return true;
}

bool EnemyCrowd::StillListsTheSame() const {
  for (const auto& ref : memberRefs_)
    if (const MobController* mob = ref.Get(); !mob || mob->destroyRequested()) return false;
  for (const auto& ref : colliderRefs_)
    if (const engine::Collider2D* c = ref.Get(); !c || c->destroyRequested()) return false;
  // A collider on another object than its enemy's still has that enemy above it and no other
  // enemy on the way.
  for (const Member& member : members_)
    for (size_t i = member.firstCollider; i < member.endCollider; ++i) {
      const engine::Transform* t = &colliders_[i]->transform();
      if (t == member.transform) continue;
      for (; t && t != member.transform; t = t->parent())
        if (ownerOf_.count(&t->gameObject()) != 0) return false;
      if (!t) return false;
    }
  return true;
}

void EnemyCrowd::Measure() {
  maxReach_ = 0;
  for (Member& member : members_) {
    const engine::Vector2 centre = member.transform->position().xy();
    member.centre = centre;
    member.centreVersion = member.transform->Version();
    for (size_t i = member.firstCollider; i < member.endCollider; ++i)
      maxReach_ = std::max(maxReach_, ReachFrom(*colliders_[i], centre));
  }
}

bool EnemyCrowd::Accepts(const engine::Collider2D& c) const {
  return c.enabled() && engine::LayerMask(mask_).Contains(c.gameObject().layer) &&
         (engine::Physics2DSettings::queriesHitTriggers || !c.isTrigger()) && c.gameObject().activeInHierarchy();
}

bool EnemyCrowd::StillSeen(const Member& member) const {
  for (size_t i = member.firstCollider; i < member.endCollider; ++i)
    if (Accepts(*colliders_[i])) return true;
  return false;
}

void EnemyCrowd::Clear() {
  members_.clear();
  colliders_.clear();
  memberRefs_.clear();
  colliderRefs_.clear();
  colliderObjects_.clear();
  ownerOf_.clear();
  maxReach_ = 0;
  built_ = false;
}

void EnemyCrowd::Rebuild(engine::World& world, int layerMask) {
  Clear();
  mask_ = layerMask;
  frame_ = world.time().frameCount;
  madeEnemiesAtBuild_ = madeEnemies_;
  switchedOnAtBuild_ = engine::Collider2D::SwitchedOnCount();
  built_ = true;
  // Which objects carry an enemy, so a collider finds its enemy by walking up its objects (the
  // nearest object with one, as GetComponentInParent would) instead of casting every component on
  // the way. On an object with two, the first made is the one GetComponent gives.
  ownerOf_.clear();
  for (MobController* mob : world.FindAll<MobController>(true)) ownerOf_.try_emplace(&mob->gameObject(), Owner{mob});
  // Colliders in creation order, which is the order a query reports them in; an enemy takes the
  // place of its first one.
  found_.clear();
  for (engine::Collider2D* c : world.FindAll<engine::Collider2D>(true)) {
    Owner* owner = nullptr;
    for (const engine::Transform* t = &c->transform(); t && !owner; t = t->parent())
      if (auto it = ownerOf_.find(&t->gameObject()); it != ownerOf_.end()) owner = &it->second;
    if (!owner) continue;
    if (owner->member == kNoMember) {
      owner->member = members_.size();
      members_.push_back({owner->mob, &owner->mob->transform(), 0, 0, {}, 0});
    }
    found_.emplace_back(owner->member, c);
  }
  std::stable_sort(found_.begin(), found_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  colliders_.reserve(found_.size());
  colliderRefs_.reserve(found_.size());
  for (size_t i = 0; i < found_.size(); ++i) {
    Member& member = members_[found_[i].first];
    if (i == 0 || found_[i - 1].first != found_[i].first) member.firstCollider = i;
    colliders_.push_back(found_[i].second);
    colliderRefs_.emplace_back(found_[i].second);
    colliderObjects_.insert(&found_[i].second->gameObject());
    member.endCollider = i + 1;
  }
  memberRefs_.reserve(members_.size());
  for (const Member& member : members_) memberRefs_.emplace_back(member.mob);
  Measure();
}

}  // namespace game
