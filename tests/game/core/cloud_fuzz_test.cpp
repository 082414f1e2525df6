// Random and mutated cloud records through the start-up sync (seeded, bounded): no crash, the
// store starts, every stored number ends in range, and the local copy is never lost.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "game/core/GPSLoader/StoredNumbers.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "tests/game/core/SaveFixture.hpp"

namespace {

using game::DataState;
using game::VoziDAZ;

class CloudFuzzTest : public SaveFixture {};

TEST_F(CloudFuzzTest, TheSyncSurvivesRandomAndMutatedCloudRecords) {
  // The base record is valid and has a play time of 5000 against 100 in the local copy, so a
  // mutation that leaves it readable usually wins. It includes an inventory so that changes hit
  // that part too.
  DataState sample;
  sample.playTime = 5000;
  sample.items = {{"who", "cloud"}, {"gold", "1200"}, {"talentPoints", "7"}, {"PlayerLevel", "12"},
                  {"maxLevelNormalMode", "9"}, {"UnlockedFeaturesList_v1", R"({"items":["A"]})"}};
  sample.inventoryData = game::PlayerInventorySaveData{};
  sample.inventoryData->inventoryItems.push_back({"Item", 1, 1, 0, "u", {1}, {2}});
  const std::string good = VoziDAZ::SerializeData(sample);
  const char pieces[] = "{}[]\",:0123456789-e.E+ntrufalse\\";
  uint32_t state = 20261227;
  // A fixed start value and wrapping 32-bit arithmetic give the same 120 records in each run, so a
  // failing case number can be repeated.
  auto next = [&] { return state = state * 1664525u + 1013904223u; };
  engine::LogCapture quiet;
  for (int i = 0; i < 120; ++i) {
    std::string record = good;
    switch (i % 3) {
      case 0:  // a few bytes changed
        // The bound is drawn again at each check. It is at least 1 and at most 4, so one to four
        // bytes are written.
        for (int m = 0; m < 1 + int(next() % 4); ++m) record[next() % record.size()] = static_cast<char>(next() & 0xff);
        break;
      case 1:  // a few JSON pieces inserted
        for (int m = 0; m < 1 + int(next() % 4); ++m)
          record.insert(next() % record.size(), 1, pieces[next() % (sizeof(pieces) - 1)]);
        break;
      default:  // noise, sometimes deeply nested
        // The length runs from 0 to 199, so an empty record is possible.
        record = std::string(next() % 200, '[');
        for (char& c : record)
          if (next() % 4 == 0) c = static_cast<char>(next() & 0xff);
        break;
    }
    SCOPED_TRACE(testing::Message() << "case " << i);
    DataState local;
    local.playTime = 100;
    local.items = {{"who", "local"}};
    VoziDAZ::data = local;
    VoziDAZ::SaveLocal();
    // Cleared so that local values can only come back from the stored text.
    VoziDAZ::data = {};
    const std::string localBefore = StoredLocal();
    cloud->AddVersion(VoziDAZ::CLOUD_SAVE_NAME, record, 5000);
    VoziDAZ::Initialize(true, nullptr);
    // The wait is bounded: a start that hangs fails the assertion after 30 steps.
    for (int s = 0; s < 30 && !VoziDAZ::isInitialized; ++s) Step();
    ASSERT_TRUE(VoziDAZ::isInitialized);
    for (const auto& rule : game::StoredNumbers::Rules())
      if (auto v = engine::ParseInt(VoziDAZ::GetString(rule.key, std::to_string(rule.min)))) {
        EXPECT_GE(*v, rule.min) << rule.key;
        EXPECT_LE(*v, rule.max) << rule.key;
      }
    EXPECT_TRUE(game::StoredNumbers::PlayTimeInRange(VoziDAZ::data.playTime));
    // Whichever side won, the old local text must survive: unchanged in its place, or under the
    // backup key. A record whose marker was damaged counts as the cloud side.
    if (VoziDAZ::GetString("who", "") == "local")
      EXPECT_EQ(StoredLocal(), localBefore);
    else
      EXPECT_EQ(engine::PreferencesStore::GetString(VoziDAZ::REPLACED_LOCAL_SAVE_KEY), localBefore);
    // The next case must begin uninitialized and without a stored copy or backup from this one.
    Relaunch();
    engine::PreferencesStore::DeleteAll();
  }
}

}  // namespace
