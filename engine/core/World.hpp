#pragma once
// The world: every live scene object, the frame loop, routines, delayed calls, scenes and modules.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Time.hpp"

namespace engine {

class World;
class SceneManager;

// A piece of the engine that hooks into the frame loop (physics, input, rendering, audio...).
// Modules run in the order of their priority (lower first) at each hook.
class WorldModule {
 public:
  virtual ~WorldModule() = default;
  virtual int Priority() const { return 0; }
  virtual void OnBeginFrame(World&) {}        // 1. input, scene loading progress
  virtual void OnFixedStep(World&, float) {}  // 2. after the components' fixed steps
  virtual void OnLateFrame(World&) {}         // 6. after late frame steps (animation, particles)
  virtual void OnEndFrame(World&) {}          // 7. after deferred destroys
  virtual void OnRender(World&) {}            // 8. drawing and sound
  virtual void OnObjectDestroyed(World&, GameObject&) {}
};

struct RoutineTask {
  Routine root;
  Routine::Handle current = nullptr;
  Ref<Component> owner;
  bool hasOwner = false;
  WaitKind wait = WaitKind::NextFrame;
  double until = 0;
  uint64_t suspendedFrame = 0;
  std::function<bool()> condition;
  bool conditionNegated = false;
  RoutineHandle other;
  bool running = false;   // inside resume right now
  bool finished = false;  // ended or stopped
  bool stopRequested = false;
  World* world = nullptr;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world game code sees through static helpers (one at a time; the newest is current).
  static World* Current();
  static World& Get();

  // ---- objects
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Builds from a template registered under `path` (see Templates); none when the path is unknown.
  GameObject* Instantiate(std::string_view path, Vector3 position = {}, float rotation = 0,
                          Transform* parent = nullptr);
  // Removal at the end of the frame (or after `delay` seconds of scaled time).
  void Destroy(GameObject* object, float delay = 0);
  void Destroy(Component* component);
  // Removes at once; for loaders and tests, never from inside a frame step of the object itself.
  void DestroyImmediate(GameObject* object);
  void DontDestroyOnLoad(GameObject* object);

  GameObject* Find(std::string_view name) const;  // active objects only
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindFirst(bool includeInactive = false) const {
    T* first = nullptr;
    uint64_t firstOrder = 0;
    for (size_t b : BucketsOf<T>())
      for (Component* c : buckets_[b].items)
        if (Keeps(c, includeInactive)) {
          if (!first || c->order_ < firstOrder) {
            first = dynamic_cast<T*>(c);
            firstOrder = c->order_;
          }
          break;  // a bucket is in creation order: its first kept one is its earliest
        }
    return first;
  }
  // In creation order.
  template <class T>
  std::vector<T*> FindAll(bool includeInactive = false) const {
    std::vector<Component*> found;
    const std::vector<size_t>& buckets = BucketsOf<T>();
    for (size_t b : buckets)
      for (Component* c : buckets_[b].items)
        if (Keeps(c, includeInactive)) found.push_back(c);
    if (buckets.size() > 1)
      std::sort(found.begin(), found.end(), [](const Component* a, const Component* b) { return a->order_ < b->order_; });
    std::vector<T*> out;
    out.reserve(found.size());
    for (Component* c : found) out.push_back(dynamic_cast<T*>(c));
    return out;
  }
  size_t ObjectCount() const;
  const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }

  // ---- frame loop
  // One frame of `unscaledDelta` real seconds (the app passes measured time, tests a fixed step).
  void Step(float unscaledDelta);
  void StepFrames(int frames, float unscaledDelta = 1.0f / 60.0f);
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }

  // ---- routines not tied to any component (they outlive every scene)
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  size_t RunningRoutineCount() const;

  // ---- application events (pause, resume, focus, quit), raised by the platform backend
  Event<bool> applicationPause;  // true when the app goes to the background
  Event<bool> applicationFocus;
  Event<> applicationQuit;
  void RaiseApplicationPause(bool paused) { applicationPause(paused); }
  void RaiseApplicationFocus(bool focused) { applicationFocus(focused); }
  void RaiseApplicationQuit() { applicationQuit(); }
  bool quitRequested = false;
  void Quit() { quitRequested = true; }

  // ---- scenes
  SceneManager& scenes() { return *scenes_; }

  // ---- modules
  template <class M, class... Args>
  M* AddModule(Args&&... args) {
    auto m = std::make_unique<M>(std::forward<Args>(args)...);
    M* raw = m.get();
    moduleIndex_[std::type_index(typeid(M))] = raw;
    modules_.push_back(std::move(m));
    SortModules();
    return raw;
  }
  template <class M>
  M* GetModule() const {
    auto it = moduleIndex_.find(std::type_index(typeid(M)));
    return it == moduleIndex_.end() ? nullptr : static_cast<M*>(it->second);
  }

  // Destroys every object not marked to survive scene loads (scene loading uses it).
  void DestroySceneObjects();

  // The watched transforms (Transform::Watch) changed since the last call, each once; their
  // marks are cleared, so later changes list them again.
  std::vector<Transform*> TakeChangedTransforms();

 private:
  friend class Component;
  friend class GameObject;
  friend class Transform;
  friend class SceneManager;

  struct PendingInvoke {
    Ref<Component> target;
    std::string method;
    double due;
    float rate;  // < 0: once
    bool cancelled = false;
  };
  struct TimedDestroy {
    Ref<GameObject> object;
    double due;
  };

  void Register(Component* c);
  void SortModules();
  RoutineHandle Launch(Routine routine, Component* owner);
  void ResumeTask(RoutineTask& task);
  bool TaskReady(const RoutineTask& task) const;
  void RunRoutines();
  void RunInvokes();
  void StopRoutinesOf(const Component* owner);
  void CancelInvokesOf(const Component* owner, std::string_view method);
  bool HasInvoke(const Component* owner, std::string_view method) const;
  void AddInvoke(Component* owner, std::string_view method, float delay, float rate);
  void FlushDestroys();
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& c);
  void Compact();
  void CallSafely(Component& c, void (Component::*step)(), const char* stepName);
  // Which of the fixed, frame and late frame steps the component's type gives itself (StepBits).
  static uint8_t OwnStepsOf(Component& c);
  // Drops removed components from a step list; while a pass walks the lists they are only set to
  // none (see stepPasses_).
  void DropRemoved(std::vector<Component*>& list);
  // Ends a pass over the lists; after the last one the started and removed entries go.
  void EndPass();

  TimeState time_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Transform*> changedTransforms_;

  // The frame loop's passes walk only the components that take part, each list in creation order:
  // the ones not yet started, and per step those whose type gives itself that step (the base's
  // steps are empty, so calling them for the rest would do nothing). A component removed while a
  // pass runs (an immediate destroy or a scene load from inside a step) leaves a none in the lists,
  // dropped once the pass is over, so no other component's step is skipped by the shift.
  enum StepBits : uint8_t { kFixedStep = 1, kFrameStep = 2, kLateStep = 4, kAllSteps = 7 };
  std::vector<Component*> unstarted_;
  std::vector<Component*> fixedSteppers_;
  std::vector<Component*> frameSteppers_;
  std::vector<Component*> lateSteppers_;
  int stepPasses_ = 0;  // passes over the lists running now
  bool listsHaveNones_ = false;

  // Components by their exact type, each list in creation order, so finding the components of a
  // type looks only at the types that are one (decided once per type, on a component of it).
  struct TypeBucket {
    std::vector<Component*> items;
    uint8_t steps = kAllSteps;  // the type's own steps (StepBits)
  };
  struct TypeQuery {
    size_t scanned = 0;               // buckets looked at so far
    std::vector<size_t> matches;      // buckets whose type is a T
    std::vector<size_t> undecided;    // buckets that were empty when looked at
  };
  static bool Keeps(const Component* c, bool includeInactive);
  template <class T>
  const std::vector<size_t>& BucketsOf() const {
    TypeQuery& q = queries_[std::type_index(typeid(T))];
    for (; q.scanned < buckets_.size(); ++q.scanned) q.undecided.push_back(q.scanned);
    std::erase_if(q.undecided, [&](size_t b) {
      const std::vector<Component*>& items = buckets_[b].items;
      if (items.empty()) return false;
      if (dynamic_cast<T*>(items.front())) q.matches.push_back(b);
      return true;
    });
    return q.matches;
  }
  std::vector<TypeBucket> buckets_;
  std::unordered_map<std::type_index, size_t> bucketOfType_;
  mutable std::unordered_map<std::type_index, TypeQuery> queries_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<TimedDestroy> timedDestroys_;
  std::vector<std::shared_ptr<RoutineTask>> tasks_;
  std::vector<const Component*> taskOwners_;  // beside tasks_: each one's owner, none for the world's
  // Removed since the last compaction (their destroy steps ran).
  std::vector<Component*> removedComponents_;
  std::vector<GameObject*> removedObjects_;
  std::vector<PendingInvoke> invokes_;
  std::vector<std::unique_ptr<WorldModule>> modules_;
  std::vector<WorldModule*> orderedModules_;
  std::unordered_map<std::type_index, WorldModule*> moduleIndex_;
  std::unique_ptr<SceneManager> scenes_;
  World* previous_ = nullptr;
  float fixedAccumulator_ = 0;
  int nextObjectId_ = 1;
  uint64_t nextComponentOrder_ = 1;
  bool needsCompaction_ = false;
  bool tearingDown_ = false;
};

}  // namespace engine
