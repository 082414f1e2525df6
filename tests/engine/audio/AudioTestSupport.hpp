#pragma once
// Shared fixture of the audio tests: a temp folder of generated WAV files served as the
// generated-assets root, so clips load by asset path like the game's.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/DataAssets.hpp"
#include "tests/support/EngineTest.hpp"
#include "tests/support/TestPaths.hpp"
#include "tools/common/Wav.hpp"

namespace audiotest {

constexpr float kFrame = 1.0f / 60.0f;

class AudioTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::AudioClip::Reset();
    root = testsupport::MakeTempDir("audio");
    engine::AssetPaths::SetGeneratedRoot(root);
    WriteTone("sounds/tone_half.wav", 0.5f);
    WriteTone("sounds/tone_long.wav", 3.0f);
  }
  void TearDown() override {
    world.reset();
    engine::AudioClip::Reset();
    EngineTest::TearDown();
  }

  // A quiet sine of `seconds` at 22050 Hz under the generated root.
  void WriteTone(const std::string& relative, float seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * 22050));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.2f * std::sin(i * 0.05f);
    std::string path = root + "/" + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(tools::SaveWav(path, samples, 22050));
  }

  std::string root;
};

}  // namespace audiotest
