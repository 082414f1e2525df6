// The active-in-hierarchy flag is kept, not walked: it must give the answer the walk up the
// parents gives after every change of an active flag or a parent, at every enable and disable
// step too, and after a destroy takes an object out of its parent.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "tests/support/EngineTest.hpp"

using namespace engine;

namespace {

bool WalkedActive(const GameObject& go) {
  for (const Transform* t = &go.transform(); t; t = t->parent())
    if (!t->gameObject().activeSelf()) return false;
  return true;
}

// Checks every object of the world (destroyed ones too, until their memory goes) from inside its
// enable, disable and destroy steps, where a stale flag would first show; counts the steps so the
// test knows they ran.
class Checker : public Component {
 public:
  int* mismatches = nullptr;
  int* steps = nullptr;
  void OnEnable() override { CheckAll(); }
  void OnDisable() override { CheckAll(); }
  void OnDestroy() override { CheckAll(); }

 private:
  void CheckAll() {
    if (!mismatches || !steps) return;
    ++*steps;
    for (const auto& o : world().Objects())
      if (o && o->activeInHierarchy() != WalkedActive(*o)) ++*mismatches;
  }
};

class ActiveInHierarchyTest : public testsupport::EngineTest {
 protected:
  std::vector<GameObject*> Live() const {
    std::vector<GameObject*> out;
    for (const auto& o : world->Objects())
      if (o && !o->IsDestroyed()) out.push_back(o.get());
    return out;
  }
  void ExpectAllMatch(const std::string& when) const {
    for (const auto& o : world->Objects()) {
      if (o) {
        EXPECT_EQ(o->activeInHierarchy(), WalkedActive(*o)) << o->name << " after " << when;
      }
    }
  }
};

TEST_F(ActiveInHierarchyTest, FollowsActiveFlagsAndParents) {
  GameObject* root = world->CreateObject("root");
  GameObject* mid = world->CreateObject("mid", &root->transform());
  GameObject* leaf = world->CreateObject("leaf", &mid->transform());
  GameObject* other = world->CreateObject("other");

  struct Case {
    const char* what;
    void (*apply)(GameObject*, GameObject*, GameObject*, GameObject*);
    bool root, mid, leaf, other;
  };
  const Case cases[] = {
      {"root off", [](GameObject* r, GameObject*, GameObject*, GameObject*) { r->SetActive(false); }, false, false,
       false, true},
      {"leaf off under an inactive root", [](GameObject*, GameObject*, GameObject* l, GameObject*) { l->SetActive(false); },
       false, false, false, true},
      {"root on, leaf still off", [](GameObject* r, GameObject*, GameObject*, GameObject*) { r->SetActive(true); }, true,
       true, false, true},
      {"leaf on", [](GameObject*, GameObject*, GameObject* l, GameObject*) { l->SetActive(true); }, true, true, true, true},
      {"other off, mid moved under it",
       [](GameObject*, GameObject* m, GameObject*, GameObject* o) {
         o->SetActive(false);
         m->transform().SetParent(&o->transform());
       },
       true, false, false, false},
      {"mid back to the top", [](GameObject*, GameObject* m, GameObject*, GameObject*) { m->transform().SetParent(nullptr); },
       true, true, true, false},
      {"mid under the root, keeping local values",
       [](GameObject* r, GameObject* m, GameObject*, GameObject*) { m->transform().SetParent(&r->transform(), false); },
       true, true, true, false},
      {"a cycle refused", [](GameObject*, GameObject* m, GameObject* l, GameObject*) { m->transform().SetParent(&l->transform()); },
       true, true, true, false},
  };
  for (const Case& c : cases) {
    c.apply(root, mid, leaf, other);
    EXPECT_EQ(root->activeInHierarchy(), c.root) << c.what;
    EXPECT_EQ(mid->activeInHierarchy(), c.mid) << c.what;
    EXPECT_EQ(leaf->activeInHierarchy(), c.leaf) << c.what;
    EXPECT_EQ(other->activeInHierarchy(), c.other) << c.what;
    ExpectAllMatch(c.what);
  }
}

TEST_F(ActiveInHierarchyTest, ADestroyedChildOfAnInactiveParentReadsItsOwnFlag) {
  int mismatches = 0, steps = 0;
  GameObject* parent = world->CreateObject("parent");
  GameObject* child = world->CreateObject("child", &parent->transform());
  parent->SetActive(false);
  ASSERT_FALSE(child->activeInHierarchy());
  // Destroyed after the child in the same frame: its destroy step sees the child out of its parent.
  auto* observer = world->CreateObject("observer")->AddComponent<Checker>();
  observer->mismatches = &mismatches;
  observer->steps = &steps;
  world->Destroy(child);
  world->Destroy(&observer->gameObject());
  EXPECT_FALSE(child->activeInHierarchy()) << "still under its parent until the frame ends";
  world->Step(1.0f / 60);
  EXPECT_EQ(mismatches, 0);
  EXPECT_GE(steps, 2) << "the observer's disable and destroy steps ran";
  ExpectAllMatch("the destroy");
}

// A seeded run of random changes, with the answers also read inside every enable and disable
// step the changes cause (and the components of those steps changing the tree further).
TEST_F(ActiveInHierarchyTest, MatchesTheWalkThroughARandomRunOfChanges) {
  int mismatches = 0, steps = 0;
  uint32_t seed = 20261228;
  auto next = [&](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  for (int i = 0; i < 12; ++i) {
    GameObject* go = world->CreateObject("o" + std::to_string(i));
    auto* checker = go->AddComponent<Checker>();
    checker->mismatches = &mismatches;
    checker->steps = &steps;
  }
  for (int round = 0; round < 400; ++round) {
    std::vector<GameObject*> live = Live();
    GameObject* a = live[next(static_cast<uint32_t>(live.size()))];
    GameObject* b = live[next(static_cast<uint32_t>(live.size()))];
    switch (next(6)) {
      case 0:
      case 1: a->SetActive(!a->activeSelf()); break;
      case 2: a->transform().SetParent(&b->transform(), next(2) == 0); break;  // refused when b is under a
      case 3: a->transform().SetParent(nullptr); break;
      case 4:
        if (live.size() > 6) {
          world->DestroyImmediate(a);
        } else {
          GameObject* go = world->CreateObject("n" + std::to_string(round), &b->transform());
          auto* checker = go->AddComponent<Checker>();
          checker->mismatches = &mismatches;
          checker->steps = &steps;
        }
        break;
      case 5: world->Step(1.0f / 60); break;
    }
    ExpectAllMatch("round " + std::to_string(round));
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(steps, 100) << "the enable and disable steps ran";
}

}  // namespace
