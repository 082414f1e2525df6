/*
 * Drives a world frame by frame and checks the order of component lifecycle steps, object lookup,
 * hierarchy transforms, calls and fields by name, templates and destruction. The components here
 * are mostly probes: their steps append lines to the shared gLog or bump a counter, and a test
 * compares the result with what it expects. Destroy only marks its target and the removal comes
 * with the frame, so tests call Step before they check that something is gone.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "tests/support/EngineTest.hpp"

using namespace engine;

namespace {

// Shared by the recording components and emptied by the fixture's SetUp. Tests that care about
// later frames only clear it again once their components have started.
std::vector<std::string> gLog;

// Logs each lifecycle step as "<id>.<step>", except Update, which only counts. LateUpdate logs
// only while updates is 1, so a component stepped over many frames adds one late line and not one
// per frame.
class Recorder : public Component {
 public:
  explicit Recorder(std::string n = "r") : id(std::move(n)) {}
  std::string id;
  int updates = 0;
  void Awake() override { gLog.push_back(id + ".awake"); }
  void OnEnable() override { gLog.push_back(id + ".enable"); }
  void Start() override { gLog.push_back(id + ".start"); }
  void Update() override { ++updates; }
  void LateUpdate() override {
    if (updates == 1) gLog.push_back(id + ".late");
  }
  void OnDisable() override { gLog.push_back(id + ".disable"); }
  void OnDestroy() override { gLog.push_back(id + ".destroy"); }
};

// A base whose start step a subclass replaces outright.
class BaseStep : public Component {
 public:
  bool baseStarted = false;
  void Start() override { baseStarted = true; }
};
// Overrides Start without calling the base one, so baseStarted must stay false when a DerivedStep
// starts.
class DerivedStep : public BaseStep {
 public:
  bool derivedStarted = false;
  void Start() override { derivedStarted = true; }
};

// Throws from Awake and again from each Update. The counter goes up before the throw, so it shows
// how often Update was entered even though it never returns normally.
class Thrower : public Component {
 public:
  int updates = 0;
  void Awake() override { throw std::runtime_error("bad creation"); }
  void Update() override {
    ++updates;
    throw std::runtime_error("bad frame");
  }
};

// Kinds that give themselves different frame steps, each logging "<id>.<step>".
class Stepper : public Component {
 public:
  explicit Stepper(std::string n) : id(std::move(n)) {}
  std::string id;
  void FixedUpdate() override { gLog.push_back(id + ".fixed"); }
  void Update() override { gLog.push_back(id + ".frame"); }
  void LateUpdate() override { gLog.push_back(id + ".late"); }
};
// Overrides nothing itself, so its steps have to be found through its base class.
class InheritsSteps : public Stepper {
 public:
  using Stepper::Stepper;
};
class FrameOnly : public Component {
 public:
  explicit FrameOnly(std::string n) : id(std::move(n)) {}
  std::string id;
  void Update() override { gLog.push_back(id + ".frame"); }
};
class LateOnly : public Component {
 public:
  explicit LateOnly(std::string n) : id(std::move(n)) {}
  std::string id;
  void LateUpdate() override { gLog.push_back(id + ".late"); }
};
// Sits between the stepping kinds in the order test to show that a kind without steps adds
// nothing.
class NoSteps : public Component {};
// Removes its target at once from its frame step.
class Remover : public Component {
 public:
  // Cleared after one use, so later frames neither remove again nor touch a pointer to an object
  // that is gone.
  GameObject* target = nullptr;
  void Update() override {
    if (target) world().DestroyImmediate(target);
    target = nullptr;
  }
};

// Counts its frame steps; `Silent` takes none.
class Counter : public Component {
 public:
  int frames = 0;
  void Update() override { ++frames; }
};
class Silent : public Component {};

class ObjectModelTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    gLog.clear();
  }
};

// AddComponent on an active object runs Awake and OnEnable before it returns, while Start waits
// for the next frame. Update logs nothing itself, but "a.late" appears only if updates is already
// 1, so that entry also proves Update ran before LateUpdate.
TEST_F(ObjectModelTest, LifecycleRunsInOrderAndStartWaitsForTheFrame) {
  GameObject* go = world->CreateObject("a");
  go->AddComponent<Recorder>("a");
  EXPECT_EQ(gLog, (std::vector<std::string>{"a.awake", "a.enable"}));
  Step();
  EXPECT_EQ(gLog, (std::vector<std::string>{"a.awake", "a.enable", "a.start", "a.late"}));
  go->SetActive(false);
  EXPECT_EQ(gLog.back(), "a.disable");
  world->Destroy(go);
  Step();
  EXPECT_EQ(gLog.back(), "a.destroy");
}

// On an inactive object even Awake is held back until the object is activated. A component
// switched off by itself gets neither Start nor Update: after three frames rb has 0 updates while
// r has 3.
TEST_F(ObjectModelTest, InactiveObjectDefersCreationAndDisabledComponentNeverStarts) {
  GameObject* go = world->CreateObject("a");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>("a");
  EXPECT_TRUE(gLog.empty());
  go->SetActive(true);
  EXPECT_EQ(gLog, (std::vector<std::string>{"a.awake", "a.enable"}));

  GameObject* b = world->CreateObject("b");
  auto* rb = b->AddComponent<Recorder>("b");
  rb->SetEnabled(false);
  Step(3);
  EXPECT_EQ(rb->updates, 0);
  EXPECT_FALSE(rb->started());
  EXPECT_EQ(r->updates, 3);
}

// The expected order goes by step first and by creation within a step: the fixed steps, then the
// frame steps, then the late ones. Object b leaves no entry, and d carries two components, of
// which "e" takes part only in the late step.
TEST_F(ObjectModelTest, EachStepRunsInCreationOrderOverTheKindsThatGiveIt) {
  world->CreateObject("a")->AddComponent<Stepper>("a");
  world->CreateObject("b")->AddComponent<NoSteps>();
  world->CreateObject("c")->AddComponent<FrameOnly>("c");
  GameObject* d = world->CreateObject("d");
  d->AddComponent<InheritsSteps>("d");
  d->AddComponent<LateOnly>("e");
  Step();  // they start
  gLog.clear();
  Step(1, 0.02f);  // and take one fixed step
  EXPECT_EQ(gLog, (std::vector<std::string>{"a.fixed", "d.fixed", "a.frame", "c.frame", "d.frame", "a.late", "d.late",
                                            "e.late"}));
}

// Creation order is x0, remover, x1, x2. With target 0, x0 has had its frame step when it is
// removed, so it logs "x0.frame" but no late step. With target 2, x2 goes before its turn and logs
// nothing. Either way the two steppers left log a frame and a late step each, which gives the 4
// entries expected of the following frame.
TEST_F(ObjectModelTest, AnImmediateRemovalFromAFrameStepMakesNoOtherComponentMissItsSteps) {
  struct Case {
    const char* what;
    int target;  // which of the three steppers goes; the remover is made after the first
    std::vector<std::string> expected;
  } cases[] = {
      {"one made before the remover", 0, {"x0.frame", "x1.frame", "x2.frame", "x1.late", "x2.late"}},
      {"one made after it", 2, {"x0.frame", "x1.frame", "x0.late", "x1.late"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture has already run SetUp once for this test, so it is torn down and set up again to
    // give each case a fresh world and an empty log.
    TearDown();
    SetUp();
    std::vector<GameObject*> steppers;
    auto make = [&](int i) {
      steppers.push_back(world->CreateObject("x" + std::to_string(i)));
      steppers.back()->AddComponent<Stepper>("x" + std::to_string(i));
    };
    make(0);
    auto* remover = world->CreateObject("remover")->AddComponent<Remover>();
    make(1);
    make(2);
    // The target is still null here, so this frame only lets the components start; the removal
    // happens in the next one.
    Step();
    gLog.clear();
    remover->target = steppers[static_cast<size_t>(c.target)];
    // The frame and late frame steps (fixed ones come and go with the frame's time).
    auto steps = [] {
      std::erase_if(gLog, [](const std::string& entry) { return entry.ends_with(".fixed"); });
      return gLog;
    };
    Step();
    EXPECT_EQ(steps(), c.expected);
    gLog.clear();
    Step();
    EXPECT_EQ(steps().size(), 4u);
  }
}

// Keeps a plain model beside the real world: objects, counters and silent hold what should exist,
// in creation order. Each frame applies six random changes to both, steps once and compares them.
// The seeds are fixed, so a failure can be repeated from the seed and frame it reports.
TEST_F(ObjectModelTest, SeededRunsOfMakingAndRemovingKeepWhatIsFoundAndSteppedInCreationOrder) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    TearDown();
    SetUp();
    std::mt19937 random(seed);
    // Takes a plain remainder instead of a standard distribution, whose results may differ between
    // library implementations, while the output of mt19937 is fixed by the standard. The slight
    // bias of the remainder does not matter here.
    auto roll = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // What should be there, in creation order (after what the fixture made).
    std::vector<GameObject*> objects;
    for (const auto& o : world->Objects()) objects.push_back(o.get());
    std::vector<Counter*> counters;
    std::vector<Component*> silent;
    auto removeObject = [&](GameObject* o) {
      // With its descendants.
      std::vector<GameObject*> going{o};
      // The list grows while it is walked, so children found on the way are searched for their own
      // children too. It goes by index because push_back may reallocate and invalidate iterators.
      for (size_t i = 0; i < going.size(); ++i)
        for (Transform* child : going[i]->transform().children()) going.push_back(&child->gameObject());
      for (GameObject* g : going) {
        std::erase(objects, g);
        std::erase_if(counters, [&](Counter* c) { return &c->gameObject() == g; });
        std::erase_if(silent, [&](Component* c) { return &c->gameObject() == g; });
      }
    };
    for (int frame = 0; frame < 60; ++frame) {
      for (int op = 0; op < 6; ++op) {
        // With no objects left, the only choice is to create one. Otherwise 0 and 1 both create,
        // so creation is twice as likely as any other operation, and 3 or 4 does nothing when
        // there is no component of that kind to remove.
        const int what = objects.empty() ? 0 : roll(6);
        if (what <= 1) {
          Transform* parent = !objects.empty() && roll(2) == 0 ? &objects[roll(static_cast<int>(objects.size()))]->transform()
                                                               : nullptr;
          GameObject* o = world->CreateObject("o", parent);
          objects.push_back(o);
          // Gives each object one to three components of random kind, so the two kinds are
          // interleaved in creation order and one object may hold several of the same kind.
          for (int k = roll(3) + 1; k > 0; --k) {
            if (roll(2) == 0)
              counters.push_back(o->AddComponent<Counter>());
            else
              silent.push_back(o->AddComponent<Silent>());
          }
        } else if (what == 2) {
          GameObject* o = objects[roll(static_cast<int>(objects.size()))];
          removeObject(o);
          world->Destroy(o);
        } else if (what == 3 && !counters.empty()) {
          Counter* c = counters[roll(static_cast<int>(counters.size()))];
          std::erase(counters, c);
          world->Destroy(c);
        } else if (what == 4 && !silent.empty()) {
          Component* c = silent[roll(static_cast<int>(silent.size()))];
          std::erase(silent, c);
          world->Destroy(c);
        } else if (what == 5) {
          GameObject* o = objects[roll(static_cast<int>(objects.size()))];
          // The model has to let go first: removeObject walks the object's children and compares
          // owners through component pointers, which can no longer be read once DestroyImmediate
          // has run.
          removeObject(o);
          world->DestroyImmediate(o);
        }
      }
      std::vector<int> before;
      // Counts are taken after this frame's changes, so a counter made just now stands at 0 and
      // must reach 1 in the coming step, like the older ones that go up by one.
      for (Counter* c : counters) before.push_back(c->frames);
      Step();
      // This has to be an ASSERT, because the loop below reads through the pointers in counters,
      // and they may dangle if the world and the model disagree.
      ASSERT_EQ(world->FindAll<Counter>(), counters) << "frame " << frame;
      ASSERT_EQ(world->FindAll<Silent>().size(), silent.size()) << "frame " << frame;
      for (size_t i = 0; i < counters.size(); ++i) EXPECT_EQ(counters[i]->frames, before[i] + 1) << "frame " << frame;
      std::vector<GameObject*> live;
      for (const auto& o : world->Objects()) live.push_back(o.get());
      ASSERT_EQ(live, objects) << "frame " << frame;
    }
  }
}

TEST_F(ObjectModelTest, SubclassReplacesBaseStep) {
  auto* d = world->CreateObject("d")->AddComponent<DerivedStep>();
  Step();
  EXPECT_TRUE(d->derivedStarted);
  EXPECT_FALSE(d->baseStarted);
}

// An exception in Awake does not take the component out of the loop: Thrower is still updated in
// both frames. Its throw from Update does not keep the Recorder created after it from getting its
// own two updates.
TEST_F(ObjectModelTest, ExceptionsInStepsAreLoggedAndDoNotStopTheLoop) {
  LogCapture logs;
  auto* t = world->CreateObject("t")->AddComponent<Thrower>();
  auto* r = world->CreateObject("r")->AddComponent<Recorder>();
  Step(2);
  EXPECT_EQ(t->updates, 2);
  EXPECT_EQ(r->updates, 2);
  EXPECT_TRUE(logs.Contains("bad creation", LogLevel::Error));
  EXPECT_TRUE(logs.Contains("bad frame", LogLevel::Error));
}

// Destroy marks the object at once, so IsDestroyed is true and Find passes over it, but the object
// itself stays until the frame ends, which is why parent may still be read after the call. The
// child goes with its parent, and a handle to the child's component then reads as null too.
TEST_F(ObjectModelTest, DestroyIsDeferredAndHandlesReadAsNone) {
  GameObject* parent = world->CreateObject("parent");
  GameObject* child = world->CreateObject("child", &parent->transform());
  auto* rc = child->AddComponent<Recorder>("c");
  Ref<GameObject> hp = parent;
  Ref<Recorder> hc = rc;
  world->Destroy(parent);
  EXPECT_TRUE(hp);  // still there until the end of the frame
  EXPECT_TRUE(parent->IsDestroyed());
  EXPECT_EQ(world->Find("parent"), nullptr);
  Step();
  EXPECT_FALSE(hp);
  EXPECT_FALSE(hc);
  EXPECT_EQ(hc.Get(), nullptr);
  EXPECT_EQ(world->ObjectCount(), 0u);
  EXPECT_NE(std::find(gLog.begin(), gLog.end(), "c.destroy"), gLog.end());
}

// The checks fall at 0.9 s and 1.1 s, a tenth of a second on either side of the 1.0 s delay, so
// small rounding in the summed frame times cannot decide the result.
TEST_F(ObjectModelTest, DestroyAfterSecondsUsesScaledTime) {
  GameObject* go = world->CreateObject("timed");
  Ref<GameObject> h = go;
  world->Destroy(go, 1.0f);
  StepSeconds(0.9f);
  EXPECT_TRUE(h);
  StepSeconds(0.2f);
  EXPECT_FALSE(h);
}

TEST_F(ObjectModelTest, RemovingAComponentKeepsTheObject) {
  GameObject* go = world->CreateObject("a");
  auto* r = go->AddComponent<Recorder>("a");
  Ref<Recorder> h = r;
  world->Destroy(r);
  // The lookup hides the component as soon as Destroy is called, before the frame that removes it.
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  Step();
  EXPECT_FALSE(h);
  EXPECT_EQ(world->ObjectCount(), 1u);
}

TEST_F(ObjectModelTest, FindByTagNameAndTypeInCreationOrder) {
  GameObject* a = world->CreateObject("a");
  a->tag = "Enemy";
  auto* ra = a->AddComponent<Recorder>("a");
  GameObject* b = world->CreateObject("b");
  b->tag = "Enemy";
  auto* rb = b->AddComponent<Recorder>("b");
  // From here on b is left out of the lookups by tag, name and type, although it has the tag and
  // the component. Passing true to FindAll brings its component back in its creation place,
  // between ra and rc.
  b->SetActive(false);
  GameObject* c = world->CreateObject("c");
  auto* rc = c->AddComponent<Recorder>("c");

  EXPECT_EQ(world->FindWithTag("Enemy"), a);
  EXPECT_EQ(world->FindGameObjectsWithTag("Enemy").size(), 1u);
  EXPECT_EQ(world->Find("b"), nullptr);
  EXPECT_EQ(world->FindAll<Recorder>(), (std::vector<Recorder*>{ra, rc}));
  EXPECT_EQ(world->FindAll<Recorder>(true), (std::vector<Recorder*>{ra, rb, rc}));
  EXPECT_EQ(world->FindFirst<Recorder>(), ra);
  EXPECT_NE(a->GetInstanceID(), b->GetInstanceID());
}

// Finding by a base type gathers every kind derived from it in creation order, kinds made after
// the first search included, and leaves out what is destroyed or (unless asked) inactive.
TEST_F(ObjectModelTest, FindByABaseTypeMixesKindsInCreationOrder) {
  auto* first = world->CreateObject("first")->AddComponent<DerivedStep>();
  auto* second = world->CreateObject("second")->AddComponent<BaseStep>();
  EXPECT_EQ(world->FindAll<BaseStep>(), (std::vector<BaseStep*>{first, second}));
  EXPECT_EQ(world->FindAll<DerivedStep>(), (std::vector<DerivedStep*>{first}));
  EXPECT_EQ(world->FindFirst<Recorder>(), nullptr);

  GameObject* hidden = world->CreateObject("hidden");
  auto* third = hidden->AddComponent<DerivedStep>();
  hidden->SetActive(false);
  auto* fourth = world->CreateObject("fourth")->AddComponent<BaseStep>();
  auto* fifth = world->CreateObject("fifth")->AddComponent<DerivedStep>();
  EXPECT_EQ(world->FindAll<BaseStep>(), (std::vector<BaseStep*>{first, second, fourth, fifth}));
  EXPECT_EQ(world->FindAll<BaseStep>(true), (std::vector<BaseStep*>{first, second, third, fourth, fifth}));
  EXPECT_EQ(world->FindFirst<DerivedStep>(true), first);

  world->Destroy(&first->gameObject());
  Step();
  EXPECT_EQ(world->FindFirst<BaseStep>(), second);
  EXPECT_EQ(world->FindAll<DerivedStep>(true), (std::vector<DerivedStep*>{third, fifth}));
  // third still exists but its object is inactive, so the search without true passes over it and
  // gives fifth, while the search above with true lists both.
  EXPECT_EQ(world->FindFirst<DerivedStep>(), fifth);
}

// p stands at (10, 0) turned by 90 degrees, so the child's local offset (1, 0) points along world
// y and puts it at (10, 1). Detaching keeps that world position, and attaching it again turns it
// back into local x = 1. The comparisons allow a small tolerance because rotation brings rounding.
TEST_F(ObjectModelTest, HierarchyTransformsAndChildLookup) {
  GameObject* p = world->CreateObject("p");
  p->transform().SetPosition({10, 0, 0});
  p->transform().SetRotation(90);
  GameObject* c = world->CreateObject("Body", &p->transform());
  c->transform().SetLocalPosition({1, 0, 0});
  Vector3 w = c->transform().position();
  EXPECT_NEAR(w.x, 10, 1e-4);
  EXPECT_NEAR(w.y, 1, 1e-4);
  GameObject* g = world->CreateObject("Text", &c->transform());
  // Find takes a path of child names starting below this transform, so "Text" needs "Body" before
  // it, while FindDeep reaches it by its bare name two levels down.
  EXPECT_EQ(p->transform().Find("Body/Text"), &g->transform());
  EXPECT_EQ(p->transform().FindDeep("Text"), &g->transform());

  // Re-parenting keeps the world position.
  c->transform().SetParent(nullptr);
  EXPECT_NEAR(c->transform().position().y, 1, 1e-4);
  c->transform().SetParent(&p->transform());
  EXPECT_NEAR(c->transform().localPosition().x, 1, 1e-4);

  // Hierarchy lookups, the shield's "parent of its parent".
  auto* r = p->AddComponent<Recorder>("p");
  EXPECT_EQ(g->GetComponentInParent<Recorder>(), r);
  EXPECT_EQ(p->GetComponentInChildren<Recorder>(), r);
  EXPECT_EQ(&g->transform().parent()->parent()->gameObject(), p);

  // Deactivating the parent disables the child's components.
  auto* rg = g->AddComponent<Recorder>("g");
  p->SetActive(false);
  EXPECT_FALSE(rg->isActiveAndEnabled());
  EXPECT_EQ(p->GetComponentInChildren<Recorder>(), nullptr);
  // The count includes the object the search is called on, hence 2: r on p itself and rg on g.
  // Object g was never switched off itself and is inactive only through p.
  EXPECT_EQ(p->GetComponentsInChildren<Recorder>(true).size(), 2u);
}

// Its Type() lists Fire, speed and count under their names, which is what Invoke, SendMessage and
// the field accessors are given in the tests. The sink member is not listed there, so the tests
// set it directly.
class Caller : public Component {
 public:
  int fired = 0;
  float speed = 2.5f;
  int count = 3;
  int* sink = nullptr;  // counts calls where the caller's own count cannot be read any more
  void Fire() {
    ++fired;
    if (sink) ++*sink;
  }
  const TypeInfo* Type() const override {
    // Being static, the table is built once, on the first call, and the returned pointer stays
    // valid after the function returns.
    static const TypeInfo info =
        TypeBuilder<Caller>().Method("Fire", &Caller::Fire).Field("speed", &Caller::speed).Field("count", &Caller::count).Build();
    return &info;
  }
};

TEST_F(ObjectModelTest, NamedCallsFieldsAndMessages) {
  GameObject* go = world->CreateObject("c");
  auto* c = go->AddComponent<Caller>();
  c->Invoke("Fire", 0.5f);
  EXPECT_TRUE(c->IsInvoking("Fire"));
  StepSeconds(0.4f);
  EXPECT_EQ(c->fired, 0);
  StepSeconds(0.2f);
  EXPECT_EQ(c->fired, 1);
  EXPECT_FALSE(c->IsInvoking("Fire"));

  // With no delay and a period of 0.25 s, one second has room for calls at about 0, 0.25, 0.5 and
  // 0.75, on top of the one already counted. The check asks for at least 4 in total, so it does
  // not depend on exactly which frame a call falls in.
  c->InvokeRepeating("Fire", 0.0f, 0.25f);
  StepSeconds(1.0f);
  EXPECT_GE(c->fired, 4);
  c->CancelInvoke("Fire");
  int before = c->fired;
  StepSeconds(1.0f);
  EXPECT_EQ(c->fired, before);

  EXPECT_TRUE(go->SendMessage("Fire"));
  EXPECT_FALSE(go->SendMessage("Missing"));
  EXPECT_EQ(c->GetFloatField("speed"), 2.5f);
  EXPECT_TRUE(c->SetFloatField("speed", 4.0f));
  EXPECT_EQ(c->speed, 4.0f);
  EXPECT_FALSE(c->GetFloatField("count").has_value());  // wrong kind reads as missing
  EXPECT_EQ(c->GetIntField("count"), 3);

  LogCapture logs;
  // The unknown name is reported by the Invoke call itself, since no frame is stepped before the
  // log is checked.
  c->Invoke("Nope", 0);
  EXPECT_TRUE(logs.Contains("Nope", LogLevel::Error));
}

// Both targets are destroyed while their calls are pending. The counts go to locals through sink
// because those components are gone when the test checks them. The third caller has the same 0.1 s
// delay and stays alive, so it shows that the timers did run and that a count of 0 means dropped
// calls. Dropping them must also be silent, with no log entries.
TEST_F(ObjectModelTest, InvokeOnDestroyedTargetIsDropped) {
  GameObject* go = world->CreateObject("c");
  int firedAfterDestroy = 0, firedAlive = 0;
  auto* once = go->AddComponent<Caller>();
  auto* repeating = world->CreateObject("r")->AddComponent<Caller>();
  auto* alive = world->CreateObject("alive")->AddComponent<Caller>();
  once->sink = repeating->sink = &firedAfterDestroy;
  alive->sink = &firedAlive;
  once->Invoke("Fire", 0.1f);
  repeating->InvokeRepeating("Fire", 0.1f, 0.1f);
  alive->Invoke("Fire", 0.1f);
  world->Destroy(go);
  world->Destroy(&repeating->gameObject());
  LogCapture logs;
  StepSeconds(0.5f);
  EXPECT_EQ(firedAfterDestroy, 0);
  EXPECT_EQ(firedAlive, 1);
  EXPECT_TRUE(logs.Entries().empty());
}

// The position and angle given to Instantiate are in world space: under a parent at (5, 5) the
// object ends up at world x = 6, not 11. An unregistered name gives null and an error in the log.
TEST_F(ObjectModelTest, TemplatesInstantiateWithPlacement) {
  Templates::Register("Prefabs/Test/Thing", [](World& w) {
    GameObject* go = w.CreateObject("Thing");
    go->AddComponent<Recorder>("thing");
    return go;
  });
  GameObject* parent = world->CreateObject("parent");
  parent->transform().SetPosition({5, 5, 0});
  GameObject* go = world->Instantiate("Prefabs/Test/Thing", {6, 7, 0}, 45, &parent->transform());
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->transform().parent(), &parent->transform());
  EXPECT_NEAR(go->transform().position().x, 6, 1e-4);
  EXPECT_NEAR(go->transform().rotation(), 45, 1e-4);
  EXPECT_EQ(gLog.front(), "thing.awake");

  LogCapture logs;
  EXPECT_EQ(world->Instantiate("Prefabs/Missing"), nullptr);
  EXPECT_TRUE(logs.Contains("Prefabs/Missing", LogLevel::Error));
}

TEST_F(ObjectModelTest, DestroyStepMayDestroyOthers) {
  struct Chain : Component {
    // A handle instead of a plain pointer, so a destroy step that runs after the other object is
    // gone sees none and asks for nothing.
    Ref<GameObject> next;
    void OnDestroy() override {
      if (next) world().Destroy(next.Get());
    }
  };
  GameObject* a = world->CreateObject("a");
  GameObject* b = world->CreateObject("b");
  a->AddComponent<Chain>()->next = b;
  Ref<GameObject> hb = b;
  // Only a is queued here; b is added by a's destroy step while removals are already under way.
  // The single Step that follows must be enough for both, so entries queued during that pass are
  // handled in the same frame.
  world->Destroy(a);
  Step();
  EXPECT_FALSE(hb);
}

TEST_F(ObjectModelTest, DestroyStepDuringASceneUnloadMayNameAnotherObjectGoingToo) {
  struct Chain : Component {
    Ref<GameObject> next;
    void OnDestroy() override {
      if (next) world().Destroy(next.Get());
    }
  };
  GameObject* a = world->CreateObject("a");
  GameObject* b = world->CreateObject("b");
  a->AddComponent<Chain>()->next = b;
  world->DestroySceneObjects();  // a's destroy step queues b, which the unload removes as well
  Step(2);                       // the queued entry must not be read after b is gone
  EXPECT_EQ(world->ObjectCount(), 0u);
}

}  // namespace
