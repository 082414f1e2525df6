#pragma once
// The enemies that one enemy's separation step can push away from, kept from frame to frame.
//
// Separation used to ask physics for the colliders around each enemy, every frame, and every such
// query first brought the physics world up to date with whatever had moved since the previous
// one (the enemy before it had just moved). The crowd instead lists every enemy
// with a collider such a query would report (its layer in the mask, enabled, on an active object;
// a collider on a child stands for the enemy it belongs to), in the order the query reported them.
// Each step then measures the live positions itself, so enemies that moved earlier in the frame are
// seen where they are now, as before.
//
// Separation only counts enemies whose centres lie within half its radius. An enemy whose collider
// reaches no further than that from its centre is always reported by a query of the full radius
// around an enemy that close, so for such enemies the distance alone decides. `maxReach` tells a
// caller when some collider is shaped otherwise; it then asks physics as before.
//
// Every collider of every enemy is listed, switched off or not and on whatever layer, and each step
// asks whether a query would report it now, so colliders switched on or off and layers changed
// during the frame count as they would for a query. The list lives in the world (as a module) and
// is kept from frame to frame: it is made again once an enemy was made since, and, at a frame's
// first step, when a collider switched on since the last look is on an enemy or below one (it may
// be new to the list; Collider2D remembers the last switch-ons, and when more came than it
// remembers the list is made again too) or a listed enemy or collider was removed or no longer
// belongs to its enemy. The
// removal of any object it lists (an enemy, or an object holding a listed collider) empties it at
// once, so it never holds an object past its removal; shots and effects coming and going leave it
// be. The farthest reach is measured again at each frame's first step.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/World.hpp"

namespace engine {
class Collider2D;
class Transform;
}  // namespace engine

namespace game {

class MobController;

class EnemyCrowd : public engine::WorldModule {
 public:
  struct Member {
    MobController* mob = nullptr;
    const engine::Transform* transform = nullptr;
    // Its colliders in `colliders()`: [firstCollider, endCollider).
    size_t firstCollider = 0;
    size_t endCollider = 0;
    // Its centre as last read, and the transform version it was read at (see CentreOf).
    engine::Vector2 centre;
    uint64_t centreVersion = 0;
  };

  // The world's crowd for colliders on `layerMask`, up to date; none without physics.
  static EnemyCrowd* Of(engine::World& world, int layerMask);
  // This crowd brought up to date for `layerMask` (the one `Of` gave for `world`, which keeps it for
  // the world's life).
  EnemyCrowd* UpToDate(engine::World& world, int layerMask);

  const std::vector<Member>& members() const { return members_; }
  // Where member `index` stands now. Every change to a transform or to one above it gives it a new
  // version, so the centre is read again only after its enemy moved; each step walks the whole
  // list, and most of it has not moved since the last step looked.
  engine::Vector2 CentreOf(size_t index) const {
    Member& member = members_[index];
    const uint64_t version = member.transform->Version();
    if (version != member.centreVersion) {
      member.centre = member.transform->position().xy();
      member.centreVersion = version;
    }
    return member.centre;
  }
  // The farthest any listed collider lies from its enemy's centre (a point inside it counts).
  float maxReach() const { return maxReach_; }
  // Whether a query on the mask would still report the member now (its colliders can be switched
  // off or moved to another layer during the frame).
  bool StillSeen(const Member& member) const;

  // Counts made enemies, so the list notices one made after it was made.
  static void NoteEnemyMade() { ++madeEnemies_; }

  void OnObjectDestroyed(engine::World&, engine::GameObject& object) override;

 private:
  void Rebuild(engine::World& world, int layerMask);
  void Clear();
  // At a frame's first step: whether every listed enemy and collider is still there and each
  // collider still belongs to its enemy.
  bool StillListsTheSame() const;
  // Whether no collider switched on since the last look is on an enemy or below one.
  bool NoEnemyColliderSwitchedOn();
  // The centres and the farthest reach, as of now.
  void Measure();
  // Whether a query on the mask reports the collider now.
  bool Accepts(const engine::Collider2D& collider) const;

  static constexpr size_t kNoMember = static_cast<size_t>(-1);
  struct Owner {
    MobController* mob = nullptr;
    size_t member = kNoMember;  // its place in members_, once one of its colliders is listed
  };

  // Mutable for the centres CentreOf remembers.
  mutable std::vector<Member> members_;
  std::vector<const engine::Collider2D*> colliders_;
  // The same as handles, which tell at a later frame whether they are still there.
  std::vector<engine::Ref<MobController>> memberRefs_;
  std::vector<engine::Ref<const engine::Collider2D>> colliderRefs_;
  std::unordered_set<const engine::GameObject*> colliderObjects_;
  float maxReach_ = 0;
  bool built_ = false;
  int mask_ = 0;
  uint64_t frame_ = 0;
  uint64_t madeEnemiesAtBuild_ = 0;
  uint64_t switchedOnAtBuild_ = 0;
  // Kept between rebuilds so a rebuild reuses their storage.
  std::unordered_map<const engine::GameObject*, Owner> ownerOf_;
  std::vector<std::pair<size_t, const engine::Collider2D*>> found_;
  std::vector<const engine::Collider2D*> switchedOn_;
  static inline uint64_t madeEnemies_ = 0;
};

}  // namespace game
