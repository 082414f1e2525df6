/*
 * Checks how WAV files become clips: loading by asset path, the errors logged for files that
 * cannot be used, and header reading on an awkward but readable file. The fixture tests load files
 * written under a temp root, while the last test follows the manifest of the generated sounds.
 * Clips are cached in static state, so the cache is reset before each test loads anything;
 * otherwise a path from an earlier test could answer with a stale clip.
 */
#include <fstream>

#include "engine/audio/WavInfo.hpp"
#include "engine/core/Log.hpp"
#include "tests/engine/audio/AudioTestSupport.hpp"

namespace {

using audiotest::AudioTest;
using engine::AudioClip;

TEST_F(AudioTest, ClipLoadsByAssetPathWithLengthAndName) {
  auto clip = AudioClip::Load("sounds/tone_half.wav");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, "tone_half");
  EXPECT_NEAR(clip->length(), 0.5f, 1e-4f);
  EXPECT_EQ(clip->frequency(), 22050);
  EXPECT_EQ(clip->channels(), 1);
  // Cached: the same object, also when the extension is left out.
  EXPECT_EQ(AudioClip::Load("sounds/tone_half.wav"), clip);
  EXPECT_NEAR(AudioClip::Load("sounds/tone_long")->length(), 3.0f, 1e-4f);
}

TEST_F(AudioTest, BadClipsAreLoggedOnceWithTheirPathAndGiveNone) {
  {
    std::ofstream out(root + "/sounds/broken.wav", std::ios::binary);
    // The explicit length of 20 keeps the zero bytes in the size field; without it the string
    // would end at the first one. The header passes as RIFF/WAVE, but no fmt or data chunk
    // follows.
    const std::string bytes("RIFF\x10\0\0\0WAVEjunkjunk", 20);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  {
    std::ofstream out(root + "/sounds/text.wav");
    out << "not a sound at all";
  }
  engine::LogCapture log;
  EXPECT_FALSE(AudioClip::Load("sounds/missing.wav"));
  EXPECT_FALSE(AudioClip::Load("sounds/missing.wav"));
  EXPECT_FALSE(AudioClip::Load("sounds/broken.wav"));
  EXPECT_FALSE(AudioClip::Load("sounds/text.wav"));
  EXPECT_FALSE(AudioClip::Load(""));
  EXPECT_TRUE(log.Contains("sounds/missing.wav", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("broken.wav", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("not a RIFF/WAVE file", engine::LogLevel::Error));
  // Five failed loads give four errors, because the second load of the missing file stays quiet.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 4);
}

TEST_F(AudioTest, WavInfoSkipsUnknownChunksAndClampsAnOversizedDataChunk) {
  // RIFF header, a LIST chunk before fmt, and a data chunk that claims more than the file holds.
  std::string path = root + "/odd.wav";
  {
    std::ofstream out(path, std::ios::binary);
    // Both helpers write the low byte first, the order RIFF needs whatever the host's own order
    // is.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF)); };
    auto u16 = [&](uint16_t v) { out.put(static_cast<char>(v & 0xFF)); out.put(static_cast<char>(v >> 8)); };
    out << "RIFF";
    u32(0xFFFFFFFF);
    out << "WAVE" << "LIST";
    u32(3);
    out << "abc" << '\0';  // odd size is padded
    out << "fmt ";
    u32(16);
    // PCM, 2 channels, 8000 Hz, 32000 bytes per second, 4 bytes per frame, 16 bits per sample.
    u16(1); u16(2); u32(8000); u32(8000 * 4); u16(4); u16(16);
    out << "data";
    u32(0xFFFFFFFF);
    for (int i = 0; i < 8000; ++i) u32(0);  // one second of stereo frames
  }
  engine::WavInfo info;
  std::string error;
  ASSERT_TRUE(engine::WavInfo::Read(path, info, error)) << error;
  EXPECT_EQ(info.channels, 2);
  // The claimed data size is cut to the 32000 bytes present: 32000 / 4 = 8000 frames, and at 8000
  // Hz that is 1 second.
  EXPECT_EQ(info.frameCount, 8000u);
  EXPECT_DOUBLE_EQ(info.LengthSeconds(), 1.0);
}

}  // namespace

namespace {

// The generated sound set, when the build has made it: every clip the manifest lists loads by
// asset path with the length the generator wrote down.
TEST(GeneratedSounds, EveryManifestClipLoadsWithItsLength) {
  testsupport::ResetStatics();
  engine::AudioClip::Reset();
  std::string manifestPath = engine::AssetPaths::Resolve("sounds/manifest.json");
  if (manifestPath.empty()) GTEST_SKIP() << "sounds not generated in this build";
  std::ifstream in(manifestPath);
  // With exceptions off, malformed JSON gives a discarded value, which the is_object check below
  // turns into a test failure.
  auto manifest = engine::OrderedJson::parse(in, nullptr, false);
  ASSERT_TRUE(manifest.is_object() && manifest.contains("clips"));
  engine::LogCapture log;
  int count = 0;
  for (auto& [name, entry] : manifest["clips"].items()) {
    auto clip = engine::AudioClip::Load("sounds/" + entry["path"].get<std::string>());
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->name, name);
    EXPECT_NEAR(clip->length(), entry["seconds"].get<float>(), 0.01f) << name;
    ++count;
  }
  EXPECT_GT(count, 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  engine::AudioClip::Reset();
  testsupport::ResetStatics();
}

}  // namespace
