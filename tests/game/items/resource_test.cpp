// Crafting-resource counts, their save keys, and the pickups that drift to the hero.
#include <gtest/gtest.h>

#include <limits>

#include "game/characters/FloatingTextPrefab.hpp"
#include "game/items/Data/ResourceDatabase.hpp"
#include "game/items/Items/ResourcePickup.hpp"
#include "game/items/ResourceManager.hpp"
#include "tests/game/items/ItemsFixture.hpp"

namespace itemstest {
namespace {

using game::ResourceManager;
using game::ResourceType;
using game::VoziDAZ;

// Fixture that reads both sides of a resource change: the count held by the manager and the text
// under its save key. A test fills db first if it needs pickups, then calls Manager() and, in most
// cases, LoadResources().
class ResourceTest : public ItemsTest {
 protected:
  ResourceManager* Manager() {
    engine::GameObject* go = world->CreateObject("ResourceManager");
    // The object stays inactive until the database is assigned, so activation finds it in place.
    go->SetActive(false);
    manager = go->AddComponent<ResourceManager>();
    manager->resourceDatabase = &db;
    go->SetActive(true);
    // The listener reads the save key while the event is running, which makes the order of event
    // and write visible. "-" stands for a key that does not exist yet.
    manager->OnResourceChanged.Add([this](ResourceType t, int n) {
      changes.push_back(std::string(game::ResourceTypeName(t)) + "=" + std::to_string(n) + " saved " +
                        VoziDAZ::GetString(ResourceManager::SaveKey(t), "-"));
    });
    return manager;
  }
  // Counts the kinds whose key holds text. A stored "0" counts too, so the result tells written
  // keys from absent ones, not owned resources from missing ones.
  int StoredKeys() const {
    int n = 0;
    for (int i = 0; i < game::ResourceTypeCount; ++i)
      n += VoziDAZ::GetString(ResourceManager::SaveKey(static_cast<ResourceType>(i)), "") != "";
    return n;
  }
  game::ResourceDatabase db;
  ResourceManager* manager = nullptr;
  std::vector<std::string> changes;
};

TEST_F(ResourceTest, NothingIsWrittenBeforeTheStoredCountsAreLoaded) {
  VoziDAZ::SetInt("Resource_Rift_Shard", 2, false);
  Manager();
  manager->AddResource(ResourceType::Rift_Shard, 3);
  // The stored 2 is not part of the count yet; after loading, 2 + 3 gives 5.
  EXPECT_EQ(manager->GetResource(ResourceType::Rift_Shard), 3);
  EXPECT_EQ(VoziDAZ::GetInt("Resource_Rift_Shard", -1), 2) << "the stored count is not overwritten";
  // The one key is the seeded one, so the early add wrote no other kind either.
  EXPECT_EQ(StoredKeys(), 1);
  manager->LoadResources();
  EXPECT_EQ(manager->GetResource(ResourceType::Rift_Shard), 5) << "what came early is added to the stored count";
  EXPECT_EQ(changes.size(), 1u) << "loading raises no event";
}

TEST_F(ResourceTest, EachChangeRaisesItsEventThenWritesEveryKeyAndSaves) {
  Manager();
  manager->LoadResources();
  for (int i = 0; i < game::ResourceTypeCount; ++i) EXPECT_EQ(manager->GetResource(static_cast<ResourceType>(i)), 0);
  // A need of 0 is met by a count of 0, so the comparison includes equality.
  EXPECT_TRUE(manager->HasEnoughResource(ResourceType::Iron_Ore, 0));
  const std::string before = StoredLocal();
  manager->AddResource(ResourceType::Rift_Shard, 3);
  EXPECT_EQ(VoziDAZ::GetString("Resource_Rift_Shard", ""), "3");
  // Adding one kind writes all 13 keys, the zero counts included.
  EXPECT_EQ(StoredKeys(), 13);
  EXPECT_NE(StoredLocal(), before) << "a save was made";
  EXPECT_EQ(changes, (std::vector<std::string>{"Rift_Shard=3 saved -"})) << "listeners run before the keys are written";

  EXPECT_TRUE(manager->SpendResource(ResourceType::Rift_Shard, 3));
  EXPECT_EQ(manager->GetResource(ResourceType::Rift_Shard), 0);
  EXPECT_FALSE(manager->SpendResource(ResourceType::Rift_Shard, 1));
  // Subtracting -5 would raise the count by 5, so a negative amount has to be refused like one
  // that is too large.
  EXPECT_FALSE(manager->SpendResource(ResourceType::Rift_Shard, -5));
  manager->AddResource(ResourceType::Powder, 0);
  manager->AddResource(ResourceType::Powder, -4);
  EXPECT_EQ(manager->GetResource(ResourceType::Powder), 0);
  // The two events are the add of 3 and the spend of 3.
  EXPECT_EQ(changes.size(), 2u) << "refused changes raise nothing";
}

TEST_F(ResourceTest, StoredNegativesLoadAsZeroAndCountsSaturate) {
  VoziDAZ::SetInt("Resource_Emberite", -40, false);
  // One below the largest int, so adding 5 would overflow if the sum were not capped.
  VoziDAZ::SetInt("Resource_Aquarite", std::numeric_limits<int>::max() - 1, false);
  VoziDAZ::SetString("Resource_Powder", "lots", false);
  // Capture has to begin before loading, because that is when the negative count is logged with
  // its key.
  engine::LogCapture log;
  Manager();
  manager->LoadResources();
  EXPECT_EQ(manager->GetResource(ResourceType::Emberite), 0);
  EXPECT_TRUE(log.Contains("Resource_Emberite"));
  EXPECT_EQ(manager->GetResource(ResourceType::Powder), 0);
  manager->AddResource(ResourceType::Aquarite, 5);
  EXPECT_EQ(manager->GetResource(ResourceType::Aquarite), std::numeric_limits<int>::max());
}

TEST_F(ResourceTest, APickupDriftsToAHeroWhoStaysNearAndPaysOnce) {
  game::ResourcePickupPrefab::RegisterTemplates();
  auto aquarite = std::make_shared<game::ResourceData>();
  aquarite->resourceType = ResourceType::Aquarite;
  aquarite->resourceName = "Aquarite";
  db.Add(aquarite);
  db.defaultResourcePickupPrefab = game::ResourcePickupPrefab::DefaultTemplatePath;
  db.pickupTextPrefab = game::FloatingTextPrefab::ResourceTextPath;
  MakeHero({0, 0});
  Manager();
  manager->LoadResources();
  EXPECT_EQ(db.CreateResourcePickup(ResourceType::Emberite, 1, {}), nullptr) << "a kind without an entry";

  engine::GameObject* near = db.CreateResourcePickup(ResourceType::Aquarite, 4, {1.2f, 0, 0});
  engine::GameObject* far = db.CreateResourcePickup(ResourceType::Aquarite, 1, {-2, 0, 0});
  ASSERT_NE(near, nullptr);
  // The raw pointer cannot tell whether the object still exists; the Ref turns false once it is
  // destroyed.
  engine::Ref<engine::GameObject> nearRef = near;
  StepSeconds(0.4f);
  EXPECT_FLOAT_EQ(near->transform().position().x, 1.2f) << "it waits half a second";
  // 0.9 s in all: half a second of waiting, then 0.4 s to cover the 1.2 units to the hero.
  StepSeconds(0.5f);
  EXPECT_FALSE(nearRef) << "then drifts in and is collected";
  EXPECT_EQ(manager->GetResource(ResourceType::Aquarite), 4);
  EXPECT_TRUE(Shows("+  4 Aquarite"));
  StepSeconds(3);
  EXPECT_FLOAT_EQ(far->transform().position().x, -2) << "two units away never draws it";

  // Touch collects at once; a second touch pays nothing more.
  auto* pickup = far->GetComponent<game::ResourcePickup>();
  pickup->PickupResource();
  // No frame passes between the two calls, so the pickup itself must remember that it has paid: 4
  // + 1 gives 5, not 6.
  pickup->PickupResource();
  EXPECT_EQ(manager->GetResource(ResourceType::Aquarite), 5);
}

TEST_F(ResourceTest, WithoutAManagerAPickupStays) {
  game::ResourcePickupPrefab::RegisterTemplates();
  // The entry keeps its default resourceType, which the Iron_Ore lookup below depends on.
  auto ore = std::make_shared<game::ResourceData>();
  db.Add(ore);
  db.defaultResourcePickupPrefab = game::ResourcePickupPrefab::DefaultTemplatePath;
  engine::GameObject* go = db.CreateResourcePickup(ResourceType::Iron_Ore, 2, {5, 5, 0});
  ASSERT_NE(go, nullptr);
  engine::Ref<engine::GameObject> ref = go;
  go->GetComponent<game::ResourcePickup>()->PickupResource();
  // One frame gives a deferred destruction time to show.
  Step();
  EXPECT_TRUE(ref);
}

}  // namespace
}  // namespace itemstest
