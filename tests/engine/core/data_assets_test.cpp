/*
 * Checks the reading of JSON data files: loading by name below a data root, typed field access
 * with fallbacks, reading by full path, and the path rules that keep names inside their folder.
 * The fixture writes a small Talents folder holding a valid file, one with a wrongly typed field
 * and one with broken syntax, then makes its parent the data root. Bad input is expected to give
 * an empty result or a default plus an error line, not an exception.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/DataAssets.hpp"
#include "engine/core/Log.hpp"
#include "tests/support/EngineTest.hpp"
#include "tests/support/TestPaths.hpp"

using namespace engine;

namespace {

class DataAssetsTest : public testsupport::EngineTest {
 protected:
  std::string root;
  void SetUp() override {
    EngineTest::SetUp();
    root = testsupport::MakeTempDir("data");
    std::filesystem::create_directories(root + "/Talents");
    // B is written before A so that the sorted result cannot simply come from the order of
    // creation.
    Write("Talents/B.json", R"({"talentID":"b","maxLevel":3})");
    // This is valid JSON with a wrong type, so the folder load accepts it and the fault shows only
    // when a reader asks for a number.
    Write("Talents/A.json", R"({"talentID":"a","maxLevel":"three"})");
    Write("Talents/Broken.json", R"({"talentID": )");
    DataAssets::SetRoot(root);
  }
  // The temporary stream closes at the end of the statement, so the file is complete before
  // anything loads it.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root + "/" + rel) << text; }
};

TEST_F(DataAssetsTest, FolderLoadsSortedAndSkipsBrokenFilesWithALogLine) {
  LogCapture logs;
  auto assets = DataAssets::LoadFolder("Talents");
  ASSERT_EQ(assets.size(), 2u);
  EXPECT_EQ(assets[0].name, "Talents/A");
  EXPECT_EQ(assets[1].name, "Talents/B");
  EXPECT_TRUE(logs.Contains("Talents/Broken", LogLevel::Error));
}

TEST_F(DataAssetsTest, ReaderNamesFileEntryAndField) {
  LogCapture logs;
  auto json = DataAssets::Load("Talents/A");
  ASSERT_TRUE(json);
  DataReader r(*json, "Talents/A", "a");
  EXPECT_EQ(r.String("talentID"), "a");
  // The text "three" is not converted: the reader returns the fallback 1 and logs an error.
  EXPECT_EQ(r.Int("maxLevel", 1), 1);
  EXPECT_EQ(r.Enum("missing", 0, 2, 2), 2);
  EXPECT_TRUE(logs.Contains("Data 'Talents/A', entry 'a', field 'maxLevel': expected a number", LogLevel::Error));
  // Only the wrong type counts as an error; the absent field quietly took its default.
  EXPECT_EQ(r.ErrorCount(), 1);
}

TEST_F(DataAssetsTest, NamesCannotLeaveTheDataFolder) {
  LogCapture logs;
  EXPECT_FALSE(DataAssets::Load("../etc/passwd"));
  EXPECT_TRUE(DataAssets::LoadFolder("/etc").empty());
  // Both the climbing name and the absolute one are refused with an error of their own.
  EXPECT_EQ(logs.Count(LogLevel::Error), 2);
}

TEST_F(DataAssetsTest, JsonFilesReadByPathNameTheirOwnerWhenTheyCannotBeUsed) {
  Write("deep.json", std::string(80, '[') + std::string(80, ']'));
  struct Case {
    std::string file;
    bool wantJson;
  };
  const Case cases[] = {
      {root + "/Talents/B.json", true},
      {root + "/Talents/Broken.json", false},
      {root + "/deep.json", false},  // nested past the limit
      {root + "/missing.json", false},
      {root + "/Talents", false},  // a folder
  };
  for (const Case& c : cases) {
    // A fresh capture for each case keeps an earlier error line from satisfying a later check.
    LogCapture logs;
    auto json = AssetPaths::ReadJson(c.file, "Picture list");
    EXPECT_EQ(json.has_value(), c.wantJson) << c.file;
    if (!c.wantJson) {
      EXPECT_TRUE(logs.Contains("Picture list", LogLevel::Error)) << c.file;
    }
  }
  auto b = AssetPaths::ReadJson(root + "/Talents/B.json", "Picture list");
  ASSERT_TRUE(b);
  EXPECT_EQ((*b)["maxLevel"], 3);
}

TEST(AssetPathsTest, PathsFromDataFilesStayInsideTheirFolder) {
  // The third climbing path enters sub, returns to the folder and then goes one level above it, so
  // a harmless first part does not help. An empty path names no file and is refused too.
  const std::pair<const char*, bool> cases[] = {
      {"a.png", true},       {"sub/a.png", true},      {"", false},       {"/etc/passwd", false},
      {"../a.png", false},   {"sub/../../a.png", false}, {"..", false},
  };
  for (auto [path, inside] : cases) EXPECT_EQ(AssetPaths::IsInsideFolder(path), inside) << path;
  EXPECT_EQ(AssetPaths::Join(AssetPaths::FolderOf("/x/pictures/list.json"), "hero.png"), "/x/pictures/hero.png");
}

TEST(AssetPathsTest, AFolderWithoutTheInstalledAssetsKeepsTheBuildFolders) {
  // Earlier tests may have moved the roots, so they are put back before the values to compare are
  // taken.
  AssetPaths::Reset();
  // These are copies, so a root changed by a refused call would show up in the comparison below.
  const std::string generated = AssetPaths::GeneratedRoot(), source = AssetPaths::SourceRoot();
  EXPECT_FALSE(AssetPaths::UseInstalledAssets(""));
  EXPECT_FALSE(AssetPaths::UseInstalledAssets(testsupport::MakeTempDir("no-assets-here")));
  EXPECT_EQ(AssetPaths::GeneratedRoot(), generated);
  EXPECT_EQ(AssetPaths::SourceRoot(), source);
}

}  // namespace
