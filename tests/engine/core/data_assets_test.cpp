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
    Write("Talents/B.json", R"({"talentID":"b","maxLevel":3})");
    Write("Talents/A.json", R"({"talentID":"a","maxLevel":"three"})");
    Write("Talents/Broken.json", R"({"talentID": )");
    DataAssets::SetRoot(root);
  }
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
  EXPECT_EQ(r.Int("maxLevel", 1), 1);
  EXPECT_EQ(r.Enum("missing", 0, 2, 2), 2);
  EXPECT_TRUE(logs.Contains("Data 'Talents/A', entry 'a', field 'maxLevel': expected a number", LogLevel::Error));
  EXPECT_EQ(r.ErrorCount(), 1);
}

TEST_F(DataAssetsTest, NamesCannotLeaveTheDataFolder) {
  LogCapture logs;
  EXPECT_FALSE(DataAssets::Load("../etc/passwd"));
  EXPECT_TRUE(DataAssets::LoadFolder("/etc").empty());
  EXPECT_EQ(logs.Count(LogLevel::Error), 2);
}

}  // namespace
