/*
 * Runs the game frame by frame and owns its objects, components, routines, delayed calls and
 * modules. Step sets the clock, then runs fixed, start, frame and late steps, with routines and
 * delayed calls before the late ones. Removal has two halves: the destroy methods run the disable
 * and destroy steps and note what went, and Compact takes it out of the lists and frees it. Those
 * lists stay in creation order, which Compact's binary searches need. While stepPasses_ is above
 * zero, removed entries in the step lists become nulls until EndPass sweeps them.
 */
#include "engine/core/World.hpp"

#include <algorithm>
#include <optional>

#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/SceneUnload.hpp"
#include "engine/core/Templates.hpp"

namespace engine {

namespace {
World* gCurrent = nullptr;
int gUnloadDepth = 0;

// Marks the span in which a scene's objects are removed wholesale.
struct UnloadScope {
  UnloadScope() { ++gUnloadDepth; }
  ~UnloadScope() { --gUnloadDepth; }
  UnloadScope(const UnloadScope&) = delete;
  UnloadScope& operator=(const UnloadScope&) = delete;
};
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

World::World() : scenes_(std::make_unique<SceneManager>(*this)) {
  // Worlds nest: the newest becomes current, and the destructor hands the place back to the one
  // before it if this one is still current.
  previous_ = gCurrent;
  gCurrent = this;
}

World::~World() {
  tearingDown_ = true;
  UnloadScope unloading;
  // Roots are collected before the first is destroyed, since a destroy step may create objects and
  // make objects_ reallocate under a running loop.
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (o && !o->transform().parent()) roots.push_back(o.get());
  for (GameObject* r : roots) DestroyNow(*r);
  Compact();
  for (auto& t : tasks_) {
    t->finished = true;
    t->root = Routine();
  }
  tasks_.clear();
  taskOwners_.clear();
  invokes_.clear();
  orderedModules_.clear();
  moduleIndex_.clear();
  while (!modules_.empty()) modules_.pop_back();
  if (gCurrent == this) gCurrent = previous_;
}

World* World::Current() { return gCurrent; }

bool IsUnloadingScene() { return gUnloadDepth > 0; }

World& World::Get() {
  if (!gCurrent) {
    Log::Error("No world exists; creating none is a programming error");
    std::abort();
  }
  return *gCurrent;
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject* go = objects_.back().get();
  go->id_ = nextObjectId_++;
  if (parent) go->transform().SetParent(parent, false);
  return go;
}

GameObject* World::Instantiate(std::string_view path, Vector3 position, float rotation, Transform* parent) {
  const TemplateFactory* factory = Templates::Find(path);
  if (!factory) {
    Log::Error("Instantiate: no template registered at '" + std::string(path) + "'");
    return nullptr;
  }
  GameObject* go = nullptr;
  try {
    // The factory runs before the parent, position and rotation are applied, so creation steps of
    // its components see none of the three.
    go = (*factory)(*this);
  } catch (const std::exception& e) {
    Log::Error("Instantiate: template '" + std::string(path) + "' failed: " + e.what());
  }
  if (!go) return nullptr;
  if (parent) go->transform().SetParent(parent, false);
  go->transform().SetPosition(position);
  go->transform().SetRotation(rotation);
  return go;
}

void World::Destroy(GameObject* object, float delay) {
  if (!object || object->destroyed_) return;
  if (delay > 0) {
    // The object is not marked yet, so it goes on being found and stepped until FlushDestroys sees
    // the due time pass on the scaled clock: a delay of 0.5 asked at time 10 is due at 10.5.
    timedDestroys_.push_back({object, time_.time + delay});
    return;
  }
  // The mark hides the object from the searches at once and makes a second Destroy return early;
  // its destroy steps and its memory wait for FlushDestroys.
  object->destroyed_ = true;
  destroyQueue_.push_back(object);
}

void World::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  component->destroyed_ = true;
  componentDestroyQueue_.push_back(component);
}

void World::DestroyImmediate(GameObject* object) {
  if (!object) return;
  DestroyNow(*object);
  Compact();
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // The mark goes on the root because DestroySceneObjects tests it on roots alone, so the whole
  // tree survives and not just this object.
  object->transform().root()->gameObject().persistent_ = true;
}

GameObject* World::Find(std::string_view name) const {
  for (auto& o : objects_)
    if (o && !o->destroyed_ && o->name == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (o && !o->destroyed_ && o->tag == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o && !o->destroyed_ && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

size_t World::ObjectCount() const {
  size_t n = 0;
  for (auto& o : objects_) n += o && !o->destroyed_;
  return n;
}

void World::Register(Component* c) {
  c->order_ = nextComponentOrder_++;
  // For a new type the size of buckets_ is its index, as the bucket is appended right after; for a
  // known type the old index stays. OwnStepsOf is thus asked once per type. Appending with a
  // rising order_ keeps the lists sorted for TakeOut.
  auto [it, added] = bucketOfType_.try_emplace(std::type_index(typeid(*c)), buckets_.size());
  if (added) buckets_.push_back({{}, OwnStepsOf(*c)});
  TypeBucket& bucket = buckets_[it->second];
  bucket.items.push_back(c);
  unstarted_.push_back(c);
  if (bucket.steps & kFixedStep) fixedSteppers_.push_back(c);
  if (bucket.steps & kFrameStep) frameSteppers_.push_back(c);
  if (bucket.steps & kLateStep) lateSteppers_.push_back(c);
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
// g++ turns a virtual step bound to an object into the function that object runs for it, so a
// type's step is its own exactly when that function is not the base's (an empty one folded into
// the base's does nothing either way).
uint8_t World::OwnStepsOf(Component& c) {
  using Step = void (Component::*)();
  using Function = void (*)(Component*);
  static Component plain;
  const auto own = [&](Step step, StepBits bit) {
    return reinterpret_cast<Function>(c.*step) != reinterpret_cast<Function>(plain.*step) ? bit : 0;
  };
  return static_cast<uint8_t>(own(&Component::FixedUpdate, kFixedStep) | own(&Component::Update, kFrameStep) |
                              own(&Component::LateUpdate, kLateStep));
}
#pragma GCC diagnostic pop
#else
// Elsewhere every type is taken to have every step.
uint8_t World::OwnStepsOf(Component&) { return kAllSteps; }
#endif

void World::EndPass() {
  // When one Step runs inside another, the outer one still walks the lists, so the sweep is left
  // to the last pass to close.
  if (--stepPasses_ > 0) return;
  std::erase_if(unstarted_, [](Component* c) { return c == nullptr || c->started_; });
  if (!listsHaveNones_) return;
  listsHaveNones_ = false;
  for (auto* list : {&fixedSteppers_, &frameSteppers_, &lateSteppers_}) std::erase(*list, nullptr);
}

void World::DropRemoved(std::vector<Component*>& list) {
  if (stepPasses_ > 0) {
    // Nulling keeps the length and the indexes, so a loop in progress neither skips nor repeats an
    // entry.
    for (Component*& c : list)
      if (c && c->stepsDone_) c = nullptr, listsHaveNones_ = true;
    return;
  }
  std::erase_if(list, [](Component* c) { return c == nullptr || c->stepsDone_; });
}

std::vector<Transform*> World::TakeChangedTransforms() {
  std::vector<Transform*> taken;
  taken.swap(changedTransforms_);
  for (Transform* t : taken) t->listed_ = false;
  return taken;
}

bool World::Keeps(const Component* c, bool includeInactive) {
  return c && !c->destroyed_ && (includeInactive || c->gameObject().activeInHierarchy());
}

void World::CallSafely(Component& c, void (Component::*step)(), const char* stepName) {
  // An exception stops at the component that threw it, so the loops in Step and the rest of a
  // removal go on.
  try {
    (c.*step)();
  } catch (const std::exception& e) {
    Log::Error(std::string("Exception in ") + stepName + " step: " + e.what(), c.owner_);
  } catch (...) {
    Log::Error(std::string("Unknown exception in ") + stepName + " step", c.owner_);
  }
}

// ---------------------------------------------------------------- destroy

void World::DestroyNow(GameObject& object) {
  // The flag is set before any step runs, so a destroy step that comes back to its own object
  // returns here at once.
  if (object.stepsDoneFlag_) return;
  object.stepsDoneFlag_ = true;
  object.destroyed_ = true;
  // A copy is walked because a child's own call erases it from this object's children_. Children
  // are finished before the parent's components.
  auto children = object.transform().children();
  for (Transform* child : children) DestroyNow(child->gameObject());
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component* c = object.components_[i].get();
    c->destroyed_ = true;
    if (c->enableCalled_) {
      c->enableCalled_ = false;
      CallSafely(*c, &Component::OnDisable, "disable");
    }
    StopRoutinesOf(c);
    CancelInvokesOf(c, {});
    // A component without awoken_ gets no destroy step, and one already finished by
    // DestroyComponentNow is neither called nor listed again.
    if (c->awoken_ && !c->stepsDone_) CallSafely(*c, &Component::OnDestroy, "destroy");
    if (!c->stepsDone_) removedComponents_.push_back(c);
    c->stepsDone_ = true;
  }
  removedObjects_.push_back(&object);
  for (WorldModule* m : orderedModules_) m->OnObjectDestroyed(*this, object);
  // A parent that stays must not keep a pointer to a transform that Compact is about to free.
  if (Transform* p = object.transform().parent()) std::erase(p->children_, &object.transform());
  object.transform().parent_ = nullptr;
  object.RefreshActiveInHierarchy();
  needsCompaction_ = true;
}

void World::DestroyComponentNow(Component& c) {
  if (c.stepsDone_) return;
  c.destroyed_ = true;
  if (c.enableCalled_) {
    c.enableCalled_ = false;
    CallSafely(c, &Component::OnDisable, "disable");
  }
  StopRoutinesOf(&c);
  CancelInvokesOf(&c, {});
  if (c.awoken_) CallSafely(c, &Component::OnDestroy, "destroy");
  c.stepsDone_ = true;
  removedComponents_.push_back(&c);
  needsCompaction_ = true;
}

void World::FlushDestroys() {
  for (size_t i = 0; i < timedDestroys_.size(); ++i)
    if (timedDestroys_[i].due <= time_.time) {
      if (GameObject* go = timedDestroys_[i].object.Get()) Destroy(go);
      timedDestroys_[i].object.Reset();
    }
  std::erase_if(timedDestroys_, [](const TimedDestroy& t) { return !t.object; });
  // Destroy steps may queue further destroys; run until the queues settle.
  for (int guard = 0; guard < 64 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++guard) {
    // The queue is moved out so that destroy steps can append while this batch runs; what they add
    // is taken in the next round. After 64 rounds the remainder waits for the next flush.
    auto comps = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (Component* c : comps) DestroyComponentNow(*c);
    auto objs = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (GameObject* o : objs) DestroyNow(*o);
  }
  Compact();
}

namespace {

// Takes `gone` (sorted by creation order, all of them removed) out of `list`, which is sorted by
// creation order too: each is found by a binary search, and only the part after the first one moves.
void TakeOut(std::vector<Component*>& list, const std::vector<Component*>& gone) {
  size_t first = list.size();
  std::vector<size_t> at;
  for (Component* c : gone) {
    auto it = std::lower_bound(list.begin(), list.end(), c->creationOrder(),
                               [](const Component* x, uint64_t order) { return x->creationOrder() < order; });
    // Not being in the list is normal: a component whose type has no late step of its own was
    // never in that one.
    if (it == list.end() || *it != c) continue;
    at.push_back(static_cast<size_t>(it - list.begin()));
    first = std::min(first, at.back());
  }
  if (at.empty()) return;
  std::sort(at.begin(), at.end());
  // Example: orders 1, 3, 5, 7, 9 losing 3 and 7 give at = {1, 3} and first = 1. Index 1 is
  // skipped, 5 moves to index 1, 7 is skipped, 9 moves to index 2, and the resize to 3 leaves 1,
  // 5, 9.
  size_t write = first, next = 0;
  for (size_t read = first; read < list.size(); ++read) {
    if (next < at.size() && at[next] == read) {
      ++next;
      continue;
    }
    list[write++] = list[read];
  }
  list.resize(write);
}

}  // namespace

void World::Compact() {
  if (!needsCompaction_) return;
  needsCompaction_ = false;
  // A destroy step may queue another object that is going too (a scene unload takes both): drop
  // those entries before the memory goes.
  std::erase_if(destroyQueue_, [](GameObject* o) { return o->stepsDoneFlag_; });
  std::erase_if(componentDestroyQueue_, [](Component* c) { return c->stepsDone_; });
  // Only what went is looked for, by creation order, in lists kept in that order (objects by id),
  // so a removal costs what went rather than a walk over every object and component.
  std::vector<Component*> gone = std::move(removedComponents_);
  removedComponents_.clear();
  std::vector<GameObject*> goneObjects = std::move(removedObjects_);
  removedObjects_.clear();
  std::sort(gone.begin(), gone.end(),
            [](const Component* a, const Component* b) { return a->creationOrder() < b->creationOrder(); });
  gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
  if (stepPasses_ > 0) {
    // A pass walks these by index right now: what went only becomes a none.
    DropRemoved(unstarted_);
    DropRemoved(fixedSteppers_);
    DropRemoved(frameSteppers_);
    DropRemoved(lateSteppers_);
  } else {
    // With no pass open the lists hold no nulls, which the binary search in TakeOut would
    // dereference.
    for (auto* list : {&unstarted_, &fixedSteppers_, &frameSteppers_, &lateSteppers_}) TakeOut(*list, gone);
  }
  {
    // The bucket is found through typeid, so this has to happen while the components are alive.
    // Filtering gone in order keeps ofBucket sorted, as TakeOut needs.
    std::vector<size_t> buckets;
    for (Component* c : gone)
      if (auto it = bucketOfType_.find(std::type_index(typeid(*c))); it != bucketOfType_.end())
        buckets.push_back(it->second);
    std::sort(buckets.begin(), buckets.end());
    buckets.erase(std::unique(buckets.begin(), buckets.end()), buckets.end());
    std::vector<Component*> ofBucket;
    for (size_t b : buckets) {
      ofBucket.clear();
      for (Component* c : gone)
        if (bucketOfType_.find(std::type_index(typeid(*c)))->second == b) ofBucket.push_back(c);
      TakeOut(buckets_[b].items, ofBucket);
    }
  }
  // The objects that go, and those that only lose components, in creation order (by id).
  const auto byId = [](const GameObject* a, const GameObject* b) { return a->GetInstanceID() < b->GetInstanceID(); };
  std::vector<GameObject*> losing;
  for (Component* c : gone)
    if (!c->owner_->stepsDoneFlag_) losing.push_back(c->owner_);
  std::sort(losing.begin(), losing.end(), byId);
  losing.erase(std::unique(losing.begin(), losing.end()), losing.end());
  std::sort(goneObjects.begin(), goneObjects.end(), byId);
  goneObjects.erase(std::unique(goneObjects.begin(), goneObjects.end()), goneObjects.end());
  // Ownership moves here first and the memory goes at the end, so destructors run after objects_
  // and the step lists are consistent again.
  std::vector<std::unique_ptr<Component>> deadComponents;
  std::vector<std::unique_ptr<GameObject>> deadObjects;
  for (GameObject* o : losing) {
    auto& comps = o->components_;
    for (auto& c : comps)
      if (c->stepsDone_) deadComponents.push_back(std::move(c));
    std::erase_if(comps, [](const std::unique_ptr<Component>& c) { return !c; });
  }
  size_t firstGone = objects_.size();
  std::vector<size_t> places;
  for (GameObject* o : goneObjects) {
    auto it = std::lower_bound(objects_.begin(), objects_.end(), o->GetInstanceID(),
                               [](const std::unique_ptr<GameObject>& x, int id) { return x->GetInstanceID() < id; });
    if (it == objects_.end() || it->get() != o) continue;
    places.push_back(static_cast<size_t>(it - objects_.begin()));
    firstGone = std::min(firstGone, places.back());
  }
  // Moving out leaves nulls behind, so it waits until all places are known: the search above reads
  // the id of each object it probes.
  for (size_t place : places) deadObjects.push_back(std::move(objects_[place]));
  if (firstGone < objects_.size())
    objects_.erase(std::remove(objects_.begin() + static_cast<std::ptrdiff_t>(firstGone), objects_.end(), nullptr),
                   objects_.end());
  // Their transforms go with them.
  std::erase_if(changedTransforms_, [](Transform* t) { return t->gameObject().stepsDoneFlag_; });
  deadComponents.clear();
  // Components before their objects: component destructors may still look at their object.
  for (auto& o : deadObjects) o->components_.clear();
  deadObjects.clear();
}

void World::DestroySceneObjects() {
  UnloadScope unloading;
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (o && !o->transform().parent() && !o->persistent_) roots.push_back(o.get());
  for (GameObject* r : roots) DestroyNow(*r);
  Compact();
}

// ---------------------------------------------------------------- frame loop

void World::SortModules() {
  orderedModules_.clear();
  for (auto& m : modules_) orderedModules_.push_back(m.get());
  // Lower priority values come first, and modules of equal priority keep the order of modules_.
  std::stable_sort(orderedModules_.begin(), orderedModules_.end(),
                   [](WorldModule* a, WorldModule* b) { return a->Priority() < b->Priority(); });
}

void World::Step(float unscaledDelta) {
  if (unscaledDelta < 0) unscaledDelta = 0;
  time_.unscaledDeltaTime = unscaledDelta;
  // The cap comes before the scale and touches scaled time alone: with the default cap, a 0.5 s
  // frame at scale 2 adds 1/3 * 2, about 0.667, to time but 0.5 to unscaledTime.
  time_.deltaTime = std::min(unscaledDelta, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += unscaledDelta;
  time_.realtimeSinceStartup += unscaledDelta;
  ++time_.frameCount;

  // 1. input and scene loading
  scenes_->Advance();
  for (WorldModule* m : orderedModules_) m->OnBeginFrame(*this);

  // 2. fixed physics steps
  fixedAccumulator_ += time_.deltaTime;
  // With the default step of 0.02, a frame of 0.05 runs two fixed steps and carries 0.01 over.
  int steps = 0;
  struct PassScope {
    World& world;
    explicit PassScope(World& w) : world(w) { ++world.stepPasses_; }
    ~PassScope() { world.EndPass(); }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;
  };
  std::optional<PassScope> passes(std::in_place, *this);
  while (fixedAccumulator_ >= time_.fixedDeltaTime && time_.fixedDeltaTime > 0) {
    if (steps++ >= kMaxFixedStepsPerFrame) {
      // After 8 steps the backlog is dropped, so slow frames do not pile up ever more physics
      // work: a delta of 1/3 s simulates only 0.16 s.
      fixedAccumulator_ = 0;
      break;
    }
    // While this is set, Time::deltaTime() answers with the fixed step, for components and modules
    // alike.
    time_.inFixedStep = true;
    for (size_t i = 0; i < fixedSteppers_.size(); ++i) {
      Component* c = fixedSteppers_[i];
      if (c && c->started_ && c->isActiveAndEnabled()) CallSafely(*c, &Component::FixedUpdate, "fixed frame");
    }
    for (WorldModule* m : orderedModules_) m->OnFixedStep(*this, time_.fixedDeltaTime);
    time_.inFixedStep = false;
    fixedAccumulator_ -= time_.fixedDeltaTime;
  }

  // 3. start steps (components added during this pass start in it too)
  for (size_t i = 0; i < unstarted_.size(); ++i) {
    Component* c = unstarted_[i];
    if (c && !c->started_ && c->awoken_ && c->isActiveAndEnabled()) {
      // Set before the call, so a start step that throws is not run again.
      c->started_ = true;
      CallSafely(*c, &Component::Start, "start");
    }
  }

  // 4. frame steps (components added during this pass wait for the next frame)
  const size_t count = frameSteppers_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = frameSteppers_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) CallSafely(*c, &Component::Update, "frame");
  }

  // 5. routines and delayed calls
  RunRoutines();
  RunInvokes();

  // 6. late frame steps
  const size_t lateCount = lateSteppers_.size();
  for (size_t i = 0; i < lateCount; ++i) {
    Component* c = lateSteppers_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) CallSafely(*c, &Component::LateUpdate, "late frame");
  }
  // Ends the pass before the flush, so that Compact can take entries out instead of nulling them,
  // unless an outer Step is still running.
  passes.reset();
  for (WorldModule* m : orderedModules_) m->OnLateFrame(*this);

  // 7. deferred destroys and scene activation
  FlushDestroys();
  // Queued destroys of the old scene are done by now. Components a builder adds get their start
  // step in the next Step, while the modules already see the new scene in this frame's last two
  // calls.
  scenes_->Activate();
  for (WorldModule* m : orderedModules_) m->OnEndFrame(*this);

  // 8. drawing and sound
  for (WorldModule* m : orderedModules_) m->OnRender(*this);
}

void World::StepFrames(int frames, float unscaledDelta) {
  for (int i = 0; i < frames; ++i) Step(unscaledDelta);
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Routine routine) { return Launch(std::move(routine), nullptr); }

RoutineHandle World::Launch(Routine routine, Component* owner) {
  if (!routine.Valid()) return {};
  auto task = std::make_shared<RoutineTask>();
  task->world = this;
  task->hasOwner = owner != nullptr;
  task->owner = owner;
  task->current = routine.GetHandle();
  routine.GetHandle().promise().task = task.get();
  task->root = std::move(routine);
  task->suspendedFrame = time_.frameCount;
  // Listed before its first run, so that stopping the owner's routines during that run finds it.
  // Both lists grow together, since StopRoutinesOf matches them by index.
  tasks_.push_back(task);
  taskOwners_.push_back(owner);
  RoutineHandle handle(task);
  ResumeTask(*task);  // runs at once up to its first wait
  return handle;
}

void World::ResumeTask(RoutineTask& task) {
  if (task.finished || !task.current) return;
  // A coroutine frame must not be destroyed while it executes. With running set, StopRoutine only
  // leaves a request, which is carried out below once resume returns.
  task.running = true;
  task.condition = nullptr;
  task.other = RoutineHandle();
  task.current.resume();
  task.running = false;
  Routine::Handle root = task.root.GetHandle();
  // A wait inside a child leaves the root suspended, so done here means the whole routine ended. A
  // child's exception is rethrown in its parent, so one that no routine caught arrives at the root
  // and is logged.
  if (root && root.done()) {
    if (root.promise().error) {
      try {
        std::rethrow_exception(root.promise().error);
      } catch (const std::exception& e) {
        Log::Error(std::string("Exception in routine: ") + e.what(), task.owner ? &task.owner->gameObject() : nullptr);
      } catch (...) {
        Log::Error("Unknown exception in routine");
      }
    }
    task.finished = true;
  }
  if (task.stopRequested) task.finished = true;
  if (task.finished) {
    task.current = nullptr;
    task.root = Routine();
  }
}

bool World::TaskReady(const RoutineTask& task) const {
  // A wait lasts at least into the next frame: with suspendedFrame 10 nothing is ready in frame
  // 10, even if its time or condition is already met.
  if (time_.frameCount <= task.suspendedFrame) return false;
  switch (task.wait) {
    case WaitKind::NextFrame: return true;
    // At a time scale of 0 this clock stands still and the wait goes on, while a RealTime wait
    // still ends.
    case WaitKind::ScaledTime: return time_.time >= task.until;
    case WaitKind::RealTime: return time_.unscaledTime >= task.until;
    case WaitKind::Condition: {
      bool value = task.condition ? task.condition() : true;
      return task.conditionNegated ? !value : value;
    }
    case WaitKind::OtherRoutine: return !task.other.IsRunning();
  }
  return true;
}

void World::RunRoutines() {
  // Routines started during this loop have already run to their first wait in Launch, so the count
  // leaves them for the next frame.
  const size_t count = tasks_.size();
  for (size_t i = 0; i < count; ++i) {
    // An own reference, because a resumed routine may start others and make tasks_ reallocate.
    std::shared_ptr<RoutineTask> task = tasks_[i];
    if (task->finished) continue;
    // hasOwner tells a routine whose component is gone from one that was started on the world and
    // never had an owner.
    if (task->hasOwner && !task->owner) {
      task->finished = true;
      task->root = Routine();
      continue;
    }
    bool ready = false;
    try {
      ready = TaskReady(*task);
    } catch (const std::exception& e) {
      Log::Error(std::string("Exception in a routine's wait condition: ") + e.what());
      task->finished = true;
      task->root = Routine();
      continue;
    }
    if (ready) ResumeTask(*task);
  }
  // Unfinished tasks close up in order and taskOwners_ moves along: with index 1 of four finished,
  // 2 goes to 1, 3 goes to 2, and both lists shrink to three.
  size_t kept = 0;
  for (size_t i = 0; i < tasks_.size(); ++i)
    if (!tasks_[i]->finished) {
      if (kept != i) {
        tasks_[kept] = std::move(tasks_[i]);
        taskOwners_[kept] = taskOwners_[i];
      }
      ++kept;
    }
  tasks_.resize(kept);
  taskOwners_.resize(kept);
}

void World::StopRoutine(const RoutineHandle& handle) {
  auto task = handle.Task();
  if (!task || task->finished) return;
  if (task->running) {
    task->stopRequested = true;
    return;
  }
  // Marked finished before the frame dies, so a local's destructor that stops the routine again
  // returns at once. The entry stays in tasks_ until RunRoutines sweeps it.
  task->finished = true;
  task->current = nullptr;
  Routine dying = std::move(task->root);  // cleanup of its locals runs here
}

void World::StopRoutinesOf(const Component* owner) {
  // The owners' addresses sit beside the tasks, so the tasks of other components are passed over
  // without reaching them; the handle still decides (an address can be a later component's).
  for (size_t i = 0; i < tasks_.size(); ++i) {
    if (taskOwners_[i] != owner) continue;
    auto task = tasks_[i];
    if (task->hasOwner && task->owner.Get() == owner && !task->finished) StopRoutine(RoutineHandle(task));
  }
}

size_t World::RunningRoutineCount() const {
  size_t n = 0;
  for (auto& t : tasks_) n += !t->finished;
  return n;
}

// ---------------------------------------------------------------- delayed calls

void World::AddInvoke(Component* owner, std::string_view method, float delay, float rate) {
  if (!owner->HasMethod(method)) {
    Log::Error("Invoke: '" + std::string(method) + "' is not a registered operation", &owner->gameObject());
    return;
  }
  // The due time is on the scaled clock, and a negative delay counts as none. A negative rate
  // means a single call, as RunInvokes reads it.
  invokes_.push_back({owner, std::string(method), time_.time + std::max(0.0f, delay), rate});
}

void World::CancelInvokesOf(const Component* owner, std::string_view method) {
  // Entries are marked and not erased, because RunInvokes may be in the middle of the list. An
  // empty method matches all calls of the owner.
  for (auto& inv : invokes_)
    if (inv.target.Get() == owner && (method.empty() || inv.method == method)) inv.cancelled = true;
}

bool World::HasInvoke(const Component* owner, std::string_view method) const {
  for (auto& inv : invokes_)
    if (!inv.cancelled && inv.target.Get() == owner && (method.empty() || inv.method == method)) return true;
  return false;
}

void World::RunInvokes() {
  const size_t count = invokes_.size();
  for (size_t i = 0; i < count; ++i) {
    if (invokes_[i].cancelled) continue;
    Component* target = invokes_[i].target.Get();
    if (!target || target->destroyed_) {
      invokes_[i].cancelled = true;
      continue;
    }
    // A call that falls due while its object is inactive is kept and made once the object is
    // active again.
    if (invokes_[i].due > time_.time || !target->gameObject().activeInHierarchy()) continue;
    // The name is copied because the call may grow invokes_ and move the entry it came from.
    std::string method = invokes_[i].method;
    // Rescheduled before the call, so the method can cancel its own repetition. The rate is added
    // to the old due time: due 2.0 at rate 0.5, run at time 3.2, becomes 2.5 and then 3.0,
    // catching up by one call per frame.
    if (invokes_[i].rate >= 0)
      invokes_[i].due += std::max(invokes_[i].rate, 0.0001f);
    else
      invokes_[i].cancelled = true;
    target->CallMethod(method);  // may add invokes: index access only from here on
  }
  std::erase_if(invokes_, [](const PendingInvoke& p) { return p.cancelled; });
}

}  // namespace engine
