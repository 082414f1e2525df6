// Cost of a layered character look: composing a sheet on a cache miss with its pictures still to be
// read from disk (a look the level did not prepare), composing it with the pictures already read,
// and the cache hit that every later character of that look pays.
#include <benchmark/benchmark.h>

#include "engine/core/DataAssets.hpp"
#include "engine/core/World.hpp"
#include "engine/render/SpriteLibraryComponent.hpp"
#include "game/characters/CharacterBuilder.hpp"
#include "game/characters/SpriteCollection.hpp"

namespace {

using game::CharacterBuilder;

// A hero in full gear: tinted and shifted parts, shield and cape, so every step of the
// composition runs.
void Dress(CharacterBuilder& b) {
  b.Head = "Human#FFFFFF/0:0:0";
  b.Body = "Human#FFFFFF/0:0:0";
  b.Hair = "Hair2#FFFFFF/0:0:0";
  b.Armor = "ArcherTunic#FFFFFF/-29:48:41";
  b.Helmet = "MilitiamanHelmet#FFFFFF/0:0:0";
  b.Weapon = "IronSword#FFFFFF/0:0:0";
  b.Shield = "IronShield#FFFFFF/0:0:0";
  b.Cape = "RedCape#FFFFFF/0:0:0";
  b.Back = "BackSword#FFFFFF/0:0:0";
}

struct Scene {
  engine::World world;
  CharacterBuilder* builder = nullptr;
  bool ok = false;
  Scene() {
    auto collection = game::SpriteCollection::Default();
    if (!collection || collection->empty()) return;
    collection->LoadAll();
    auto* go = world.CreateObject("Hero");
    go->AddComponent<engine::SpriteLibraryComponent>();
    builder = go->AddComponent<CharacterBuilder>();
    builder->SpriteCollection = collection;
    Dress(*builder);
    ok = true;
  }
};

void BM_ComposeSheetCold(benchmark::State& state) {
  Scene scene;
  if (!scene.ok) {
    state.SkipWithError("no generated character collection");
    return;
  }
  for (auto _ : state) {
    CharacterBuilder::Reset();
    scene.builder->Rebuild(nullptr);
    benchmark::DoNotOptimize(scene.builder->Texture().get());
  }
  CharacterBuilder::Reset();
}
BENCHMARK(BM_ComposeSheetCold)->Unit(benchmark::kMillisecond);

// The same look from a collection that has read nothing yet: the pictures are decoded on the way.
void BM_ComposeSheetColdWithDecoding(benchmark::State& state) {
  Scene scene;
  const std::string manifest = engine::AssetPaths::Resolve("characters/manifest.json");
  if (!scene.ok || manifest.empty()) {
    state.SkipWithError("no generated character collection");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    CharacterBuilder::Reset();
    scene.builder->SpriteCollection = game::SpriteCollection::LoadManifest(manifest);
    state.ResumeTiming();
    scene.builder->Rebuild(nullptr);
    benchmark::DoNotOptimize(scene.builder->Texture().get());
  }
  CharacterBuilder::Reset();
}
BENCHMARK(BM_ComposeSheetColdWithDecoding)->Unit(benchmark::kMillisecond);

void BM_ComposeSheetCached(benchmark::State& state) {
  Scene scene;
  if (!scene.ok) {
    state.SkipWithError("no generated character collection");
    return;
  }
  CharacterBuilder::Reset();
  scene.builder->Rebuild(nullptr);
  for (auto _ : state) {
    scene.builder->Rebuild(nullptr);
    benchmark::DoNotOptimize(scene.builder->Texture().get());
  }
  // Stays 1: every hit only swaps references.
  state.counters["composed"] = CharacterBuilder::ComposedCount();
  CharacterBuilder::Reset();
}
BENCHMARK(BM_ComposeSheetCached)->Unit(benchmark::kMicrosecond);

// Every enemy kind and ally class composed once, as the spawner's prewarm does at a level start.
void BM_PrewarmEveryPreset(benchmark::State& state) {
  Scene scene;
  if (!scene.ok) {
    state.SkipWithError("no generated character collection");
    return;
  }
  const char* names[] = {"Vampire", "Lizzard", "Skeleton2", "Werewolf", "Demon", "Furry", "Goblin",
                         "Merman",  "Skeleton", "mage",     "tank",     "rogue", "healer", "archer"};
  for (auto _ : state) {
    CharacterBuilder::Reset();
    for (const char* name : names) scene.builder->SetMob(name);
  }
  CharacterBuilder::Reset();
}
BENCHMARK(BM_PrewarmEveryPreset)->Unit(benchmark::kMillisecond);

}  // namespace
