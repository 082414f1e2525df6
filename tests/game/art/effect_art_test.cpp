/*
 * Runs EffectArt::PictureOf over a table of template paths, checking the returned picture name and
 * whether a warning quotes the path.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.hpp"
#include "game/art/EffectArt.hpp"

namespace {

struct PictureCase {
  const char* path;
  const char* picture;
  bool warns;
};

TEST(EffectArtTest, ATemplatePathShowsThePictureFromItsEffectsPart) {
  const PictureCase cases[] = {
      {"Prefabs/Effects/ArrowPlayer", "Effects/ArrowPlayer", false},
      {"Prefabs/Enemies/Effects/Fire", "Effects/Fire", false},
      {"Effects/Lightning", "Effects/Lightning", false},
      // Not an effect template: shown as itself, so the picture lookup simply finds nothing.
      {"Prefabs/UI/HealthBar", "Prefabs/UI/HealthBar", true},
      {"", "", true},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.path);
    // A new capture for each row, so a warning about an earlier path cannot count for this one.
    engine::LogCapture log;
    EXPECT_EQ(game::EffectArt::PictureOf(c.path), c.picture);
    EXPECT_EQ(log.Contains(std::string("\"") + c.path + "\"", engine::LogLevel::Warning), c.warns);
  }
}

}  // namespace
