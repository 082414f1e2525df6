// Random and mutated preferences files (seeded, bounded): the store opens each without a crash,
// keeps what it cannot read aside byte for byte, and saves.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.hpp"
#include "engine/platform/AtomicFile.hpp"
#include "engine/platform/PreferencesFile.hpp"
#include "tests/support/TestPaths.hpp"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PreferencesFuzzTest, TheStoreOpensKeepsAsideAndSavesWhateverTheFileHolds) {
  const fs::path dir = testsupport::MakeTempDir("prefs-fuzz");
  const fs::path file = dir / "preferences.json";
  const std::string good =
      R"({"local_save":"QUJDRA==","LocationLevel":4,"LastScene":"Хаб","TutorialCompleted":1,"n":null,"o":{"a":[1,2]}})";
  const char pieces[] = "{}[]\",:0123456789-e.E+ntrufalse\\";
  uint32_t state = 77;
  auto next = [&] { return state = state * 1664525u + 1013904223u; };
  engine::LogCapture quiet;
  for (int i = 0; i < 300; ++i) {
    std::string text = good;
    switch (i % 4) {
      case 0:
        for (int m = 0; m < 1 + int(next() % 4); ++m) text[next() % text.size()] = static_cast<char>(next() & 0xff);
        break;
      case 1:
        for (int m = 0; m < 1 + int(next() % 6); ++m) text.insert(next() % text.size(), 1, pieces[next() % (sizeof(pieces) - 1)]);
        break;
      case 2: {  // one member nested deep, sometimes closed
        const size_t depth = 10 + next() % 20000;
        text = "{\"k\":" + std::string(depth, '[') + (next() % 2 ? std::string(depth, ']') + "}" : std::string());
        break;
      }
      default:
        text.resize(next() % text.size());
        break;
    }
    SCOPED_TRACE(testing::Message() << "case " << i);
    fs::remove_all(dir);
    fs::create_directories(dir);
    { std::ofstream(file, std::ios::binary) << text; }
    engine::PreferencesFile prefs(file);
    prefs.GetString("local_save");
    prefs.GetInt("LocationLevel", 1);
    prefs.RawText("o");
    prefs.SetInt("probe", i);
    ASSERT_TRUE(prefs.Save());
    engine::PreferencesFile reopened(file);
    EXPECT_EQ(reopened.GetInt("probe", -1), i);
    // Either the file was read (its other members still there) or it lies aside unchanged.
    fs::path aside = file;
    aside += ".corrupt-1";
    if (fs::exists(aside)) {
      EXPECT_EQ(ReadAll(aside), text);
    }
  }
  engine::AtomicFile::Reset();
  fs::remove_all(dir);
}

}  // namespace
