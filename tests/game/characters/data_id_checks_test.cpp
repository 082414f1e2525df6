// Ids in data that name another asset (a skill, a talent, a look) are checked when the data loads:
// a bad one is logged with file, entry and field and made harmless.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/DataAssets.hpp"
#include "engine/core/Log.hpp"
#include "game/characters/PlayerSkills/PlayerSkillsManager.hpp"
#include "game/characters/TalentSystem/TalentManager.hpp"
#include "game/content/HeroAbilityList.hpp"
#include "game/enemies/EnemyKindDatabase.hpp"
#include "tests/support/EngineTest.hpp"
#include "tests/support/TestPaths.hpp"

namespace {

namespace fs = std::filesystem;

// Each test writes small JSON files into a temporary data root, lets the real loaders read them
// and looks at both the log and the loaded values. A bad id must be reported by file, entry and
// field, and what is left of the data must do no harm: an entry is dropped, an effect loses its
// type, an index becomes -1 or a built-in value takes over. The files have to be written, and the
// log capture started, before the loader under test runs.
class DataIdChecksTest : public testsupport::EngineTest {
 protected:
  std::string root;
  void SetUp() override {
    EngineTest::SetUp();
    // The shipped root must be read before SetRoot replaces it, since the presets are copied from
    // there.
    const std::string shipped = engine::DataAssets::Root();
    root = testsupport::MakeTempDir("data-ids");
    // Enemy kind names are checked against these presets; without the file "Merman" and "Skeleton"
    // would have nothing to match.
    fs::copy_file(shipped + "/CharacterPresets.json", root + "/CharacterPresets.json");
    engine::DataAssets::SetRoot(root);
  }
  void TearDown() override {
    EngineTest::TearDown();
    // The root is reset before the folder is deleted, so it does not go on pointing at a missing
    // directory.
    engine::DataAssets::Reset();
    fs::remove_all(root);
  }
  void Write(const std::string& name, const std::string& text) {
    // The name may hold folders: "Talents/a" becomes Talents/a.json under the root, and the parent
    // folder is made first.
    fs::path path = fs::path(root) / (name + ".json");
    fs::create_directories(path.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the text is written
    // out before a loader opens the file.
    std::ofstream(path) << text;
  }
};

TEST_F(DataIdChecksTest, AHeroSkillNumberThatIsNoSkillIsLeftOut) {
  Write("Abilities/List", R"({"abilities":[{"abilityName":"Whirlwind","abilityIndex":1},
                                           {"abilityName":"Typo","abilityIndex":999}]})");
  engine::LogCapture log;
  auto list = game::HeroAbilityList::Load("Abilities/List");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].abilityIndex, 1);
  // The index is the position in the file, not in the loaded list, which has only one entry left.
  EXPECT_TRUE(log.Contains("Data 'Abilities/List', entry 'abilities[1]', field 'abilityIndex'", engine::LogLevel::Error));
}

TEST_F(DataIdChecksTest, TalentIdsAndSkillNumbersAreCheckedAgainstTheCatalogue) {
  // Three effects: one on a skill that does not exist, one on a real skill, and one on a base stat
  // that names no skill and so must not be reported for lacking one.
  Write("Talents/a", R"({"talentID":"a","levelsData":[{"cost":1,"effects":[
                          {"effectType":1,"targetPlayerAbilityIndex":99,"statOrPropertyName":"radius","modificationValue":5},
                          {"effectType":0,"targetPlayerAbilityIndex":5},
                          {"effectType":2,"statOrPropertyName":"maxHP","modificationValue":5}]}]})");
  Write("Talents/b", R"({"talentID":"b","prerequisiteMainTalentID":"a","secondPrerequisiteTalentID":"ghost","levelsData":[{}]})");
  Write("AbilityDefinitions/x", R"({"abilityID":"X","requiredTalentIDToUnlock":"nowhere","abilityIndexForTalentSystem":40})");
  engine::LogCapture log;
  game::TalentManager* talents = game::TalentManager::CreatePersistent(*world);
  const game::TalentData* a = talents->GetTalentData("a");
  ASSERT_NE(a, nullptr);
  const auto& effects = a->levelsData[0].effects;
  // A bad effect stays in the list with its type changed, so the effects after it keep their
  // places.
  ASSERT_EQ(effects.size(), 3u);
  EXPECT_EQ(effects[0].effectType, game::TalentEffectType::Other) << "an effect on no skill does nothing";
  EXPECT_EQ(effects[1].effectType, game::TalentEffectType::UnlockPlayerAbility);
  EXPECT_EQ(effects[2].effectType, game::TalentEffectType::ModifyPlayerBaseStat);
  EXPECT_TRUE(log.Contains("Data 'Talents/a', entry 'levelsData[0].effects[0]', field 'targetPlayerAbilityIndex'",
                           engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("Data 'Talents/b', entry 'b', field 'secondPrerequisiteTalentID': 'ghost' is no talent",
                           engine::LogLevel::Error));
  // Talent "b" names "a" correctly, so a message about this field would be a false alarm.
  EXPECT_FALSE(log.Contains("field 'prerequisiteMainTalentID'"));

  // The talents already exist at this point, so the definition's required talent can be looked up
  // among them.
  engine::GameObject* go = world->CreateObject("PlayerSkillsManager");
  auto* skills = go->AddComponent<game::PlayerSkillsManager>();
  ASSERT_EQ(skills->allAbilityDefinitions.size(), 1u);
  // Only the number is made harmless; the definition itself stays in the list.
  EXPECT_EQ(skills->allAbilityDefinitions[0].abilityIndexForTalentSystem, -1);
  EXPECT_TRUE(log.Contains("Data 'AbilityDefinitions/x', field 'abilityIndexForTalentSystem'", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("Data 'AbilityDefinitions/x', entry 'X', field 'requiredTalentIDToUnlock'", engine::LogLevel::Error));
  auto rows = skills->GetAbilitiesForWeapon(game::WeaponType::Sword);
  ASSERT_EQ(rows.size(), 1u);
  // The required talent does not exist and so cannot be learned: the skill is listed but stays
  // locked.
  EXPECT_FALSE(rows[0].IsUnlocked);
}

TEST_F(DataIdChecksTest, AnEnemyKindWithNoPresetOrAnAbsurdSpeedTakesTheBuiltInValues) {
  Write("Enemies/Kinds/0", R"({"roll":0,"name":"Nobody","role":0,"minMoveSpeed":1,"maxMoveSpeed":1.5})");
  Write("Enemies/Kinds/1", R"({"roll":1,"name":"Merman","role":1,"projectile":"Prefabs/Effects/Arrow","minMoveSpeed":1,"maxMoveSpeed":1e300})");
  // 500 fits a float and is read without trouble, so it is refused for its size alone.
  Write("Enemies/Kinds/2", R"({"roll":2,"name":"Skeleton","role":0,"minMoveSpeed":1,"maxMoveSpeed":500})");
  engine::LogCapture log;
  const auto& kinds = game::EnemyKindDatabase::All();
  const auto& builtIn = game::EnemyKindDatabase::BuiltIn();
  // The entry does not keep the unknown name; the built-in one for this roll comes back.
  EXPECT_EQ(kinds[0].name, "Goblin");
  EXPECT_TRUE(log.Contains("Data 'Enemies/Kinds/0', field 'name': 'Nobody' is no appearance preset", engine::LogLevel::Error));
  // A number past float's range is unreadable: the built-in top speed stands in.
  EXPECT_FLOAT_EQ(kinds[1].maxMoveSpeed, builtIn[1].maxMoveSpeed);
  // One past the sane range: both speeds are the built-in ones.
  EXPECT_FLOAT_EQ(kinds[2].minMoveSpeed, builtIn[2].minMoveSpeed);
  EXPECT_FLOAT_EQ(kinds[2].maxMoveSpeed, builtIn[2].maxMoveSpeed);
  EXPECT_TRUE(log.Contains("Data 'Enemies/Kinds/1', field 'maxMoveSpeed'", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("Data 'Enemies/Kinds/2', field 'maxMoveSpeed'", engine::LogLevel::Error));
}

}  // namespace
