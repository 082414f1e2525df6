// Reading a kind's pictures ahead: afterwards composing that kind reads no picture file, and the
// pictures read are only that kind's.
#include <gtest/gtest.h>

#include "engine/core/DataAssets.hpp"
#include "engine/render/SpriteLibraryComponent.hpp"
#include "game/characters/CharacterBuilder.hpp"
#include "game/characters/LookPictures.hpp"
#include "game/characters/SpriteCollection.hpp"
#include "tests/support/EngineTest.hpp"

namespace {

// For each of five kinds, a freshly loaded collection gets that kind's pictures decoded, and a
// CharacterBuilder then composes the kind from the same collection. PicturesRead sums the textures
// held by all layers, so the total is zero after loading, equals the decoder's return value after
// decoding, and must not grow while composing. Loading a new collection per kind keeps one kind's
// pictures out of the next kind's count.
size_t PicturesRead(const game::SpriteCollection& collection) {
  size_t n = 0;
  for (const auto& layer : collection.layers()) n += layer.textures.size();
  return n;
}

class LookPicturesTest : public testsupport::EngineTest {};

TEST_F(LookPicturesTest, AKindReadAheadComposesWithoutReadingMore) {
  const std::string manifest = engine::AssetPaths::Resolve("characters/manifest.json");
  ASSERT_FALSE(manifest.empty()) << "the generated characters are part of the build";
  for (const char* kind : {"Skeleton", "Goblin", "Demon", "mage", "archer"}) {
    auto collection = game::SpriteCollection::LoadManifest(manifest);
    ASSERT_TRUE(collection && !collection->empty());
    ASSERT_EQ(PicturesRead(*collection), 0u) << kind;
    const int read = game::DecodeLookPictures(*collection, kind);
    EXPECT_GT(read, 0) << kind;
    EXPECT_EQ(PicturesRead(*collection), static_cast<size_t>(read)) << kind;
    EXPECT_LT(PicturesRead(*collection), 20u) << kind << ": only its own pictures";

    game::CharacterBuilder::Reset();
    auto* go = world->CreateObject(kind);
    go->AddComponent<engine::SpriteLibraryComponent>();
    auto* builder = go->AddComponent<game::CharacterBuilder>();
    // The builder must hold the very collection that was decoded and counted, and must have it
    // before SetMob; with another one the last count would prove nothing.
    builder->SpriteCollection = collection;
    builder->SetMob(kind);
    EXPECT_EQ(PicturesRead(*collection), static_cast<size_t>(read)) << kind << ": composing read more pictures";
    world->DestroyImmediate(go);
  }
  // An unknown kind is no error: it decodes nothing and returns 0.
  EXPECT_EQ(game::DecodeLookPictures(*game::SpriteCollection::LoadManifest(manifest), "NoSuchKind"), 0);
}

}  // namespace
