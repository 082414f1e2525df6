// The generated sounds: every key and list the audio manager needs is in the manifest, and every
// clip it names is a readable, audible, unclipped WAV; music loops join without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TestPaths.hpp"
#include "tools/common/Wav.hpp"

namespace {

using Json = nlohmann::json;

// The directory arrives as a compile-time macro. Wrapping it in std::string turns the + into
// string concatenation instead of pointer arithmetic.
const std::string kSoundsDir = std::string(RIFTWARDEN_GENERATED_DIR) + "/sounds";

// Samples stay at their native 16-bit scale, so readers divide by 32768 to get a fraction of full
// scale. ReadWav accepts only mono, which makes samples.size() / sampleRate the length in seconds.
struct WavData {
  int sampleRate = 0;
  std::vector<int16_t> samples;
};

// Each byte goes through uint8_t first because char may be signed, and a byte such as 0xAC would
// then smear ones over the higher bytes. The bytes 44 AC 00 00 give 0x0000AC44, which is 44100.
uint32_t Le32(const char* p) {
  return static_cast<uint32_t>(static_cast<uint8_t>(p[0])) | static_cast<uint32_t>(static_cast<uint8_t>(p[1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(p[2])) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(p[3])) << 24;
}
uint16_t Le16(const char* p) {
  return static_cast<uint16_t>(static_cast<uint8_t>(p[0]) | static_cast<uint8_t>(p[1]) << 8);
}

// Reads a mono 16-bit PCM WAV by walking its chunks; returns "" or what is wrong.
std::string ReadWav(const std::string& path, WavData& out) {
  // Opening at the end lets tellg report the file size for the buffer; the seek back to 0 must
  // come before the read.
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return "cannot open " + path;
  std::vector<char> bytes(static_cast<size_t>(file.tellg()));
  file.seekg(0);
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The length test comes first so that neither memcmp reads past a short buffer. The 11-byte junk
  // file in the last test already fails here on length.
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return "not a RIFF/WAVE file: " + path;
  }
  bool haveFormat = false;
  size_t at = 12;
  // A chunk header takes 8 bytes: a 4-byte tag and a 4-byte size. Fewer bytes left over end the
  // walk, and the file is reported as having no data chunk.
  while (at + 8 <= bytes.size()) {
    const char* chunk = bytes.data() + at;
    const uint32_t size = Le32(chunk + 4);
    // The size comes from the file itself, so it is held against the buffer before any of the
    // chunk body is read.
    if (at + 8 + size > bytes.size()) return "truncated chunk in " + path;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // The last field read below, bits per sample, ends at byte 24 of the chunk: 8 bytes of
      // header plus the 16 demanded here.
      if (size < 16) return "short fmt chunk in " + path;
      if (Le16(chunk + 8) != 1 || Le16(chunk + 10) != 1 || Le16(chunk + 22) != 16) {
        return "not mono 16-bit PCM: " + path;
      }
      out.sampleRate = static_cast<int>(Le32(chunk + 12));
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return "data before fmt in " + path;
      // Only whole samples are kept, and the copy length is taken from the vector. A 7-byte chunk
      // gives 3 samples and copies 6 bytes.
      out.samples.resize(size / 2);
      // WAV is little-endian, as is every machine we build on.
      std::memcpy(out.samples.data(), chunk + 8, out.samples.size() * 2);
      // The first data chunk ends the walk. Refusing an empty one here is what lets Rms divide by
      // the sample count.
      return out.samples.empty() ? "no samples in " + path : "";
    }
    // Chunks start on even offsets and the pad byte is not part of the stored size: a chunk of
    // size 5 moves on by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1u);
  }
  return "no data chunk in " + path;
}

// Root mean square as a fraction of full scale: a constant 16384 gives 0.5. The input must not be
// empty, or 0 / 0 gives NaN, which would pass the silence test.
double Rms(const std::vector<int16_t>& s) {
  double sum = 0.0;
  for (int16_t v : s) sum += static_cast<double>(v) * v;
  return std::sqrt(sum / static_cast<double>(s.size())) / 32768.0;
}

// Counts neighbouring samples by magnitude, so a jump from positive to negative full scale does
// not end a run. The samples 32700, -32768, 100, 32767 give 2.
size_t LongestClippedRun(const std::vector<int16_t>& s) {
  size_t longest = 0, run = 0;
  for (int16_t v : s) {
    run = std::abs(static_cast<int>(v)) >= 32700 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

constexpr double kSilentRms = 0.01;     // about -40 dBFS over the whole clip
constexpr size_t kClippedRunLimit = 8;  // a few touching samples are harmless, a flat top is not
constexpr double kEdgeLevel = 0.01;     // music loops begin and end this close to silence

// "" when the clip is fine, else what is wrong with it; the samples are left in wav.
std::string CheckClip(const std::string& path, int expectedRate, WavData& wav) {
  // The checks run from the most basic to the finest and only the first problem is returned.
  // Loudness and clipping are judged only on samples that were really read.
  if (std::string error = ReadWav(path, wav); !error.empty()) return error;
  if (wav.sampleRate != expectedRate) {
    return path + " has rate " + std::to_string(wav.sampleRate) + ", expected " + std::to_string(expectedRate);
  }
  if (Rms(wav.samples) < kSilentRms) return path + " is silent";
  // A run of 8 samples still passes; 9 is reported.
  if (LongestClippedRun(wav.samples) > kClippedRunLimit) return path + " is clipped";
  return "";
}

// For callers that need only the verdict; the music test uses the other overload because it also
// inspects the samples.
std::string CheckClip(const std::string& path, int expectedRate) {
  WavData wav;
  return CheckClip(path, expectedRate, wav);
}

// Names of expected that the manifest section does not hold (an array keyed by "type", or an object).
std::vector<std::string> MissingNames(const Json& section, const std::vector<std::string>& expected) {
  // A section that is neither array nor object, such as the null that indexing an absent key
  // yields, leaves found false, so every expected name is returned. The result keeps the order of
  // expected.
  std::vector<std::string> missing;
  for (const std::string& name : expected) {
    bool found = false;
    if (section.is_array()) {
      for (const Json& e : section) found = found || e.value("type", "") == name;
    } else if (section.is_object()) {
      found = section.contains(name);
    }
    if (!found) missing.push_back(name);
  }
  return missing;
}

// The order matters: a name's position is the number its manifest entry must carry, from BowShot =
// 0 to LevelComplete = 14. Inserting a name in the middle shifts all those after it.
const std::vector<std::string> kSoundTypes = {
    "BowShot", "SwordSwing", "Footstep",  "Staff",   "FireExplosion",  "Death",          "QuickHeal",    "Chest",
    "EquipmentPickup", "SpawnAllies", "SpawnEnemy", "LevelUp", "QuestCompleted", "DeathCharacter", "LevelComplete"};
const std::vector<std::string> kLists = {"coinPickup", "uiOpenSound", "clickSound", "positiveEffects", "bowSounds"};
const std::vector<std::string> kExtras = {"Hit",   "Hurt",           "Block",      "Dodge",         "Error",
                                          "Toast", "LevelUpFanfare", "Typewriter", "ResourcePickup"};
const std::vector<std::string> kResources = {"Iron_Ore",      "Steel_Bar",     "Mithril_Ore",      "Adamantite_Shard",
                                             "Powder",        "Mystic_Herb",   "Faint_Essence",    "Sparking_Core",
                                             "Resonant_Crystal", "Soul_Fragment", "Rift_Shard",     "Aquarite",
                                             "Emberite"};

// GoogleTest builds a new fixture for each test, so the manifest is parsed afresh and keys that
// indexing adds in one test do not reach another.
class SoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream file(kSoundsDir + "/manifest.json");
    ASSERT_TRUE(file) << "no sounds manifest at " << kSoundsDir << " (build the generated_assets target)";
    // The last argument turns exceptions off; bad JSON becomes a discarded value, which the next
    // line turns into a failure. A fatal failure in SetUp keeps the test body from running.
    manifest_ = Json::parse(file, nullptr, false);
    ASSERT_FALSE(manifest_.is_discarded()) << "sounds manifest is not valid JSON";
  }

  // Every clip of one entry: present, readable, audible, unclipped; returns how many were checked.
  int CheckEntry(const std::string& name, const Json& entry) {
    // These are EXPECT and not ASSERT because a fatal assertion needs a function returning void.
    // contains goes first, since indexing a const Json needs the key to exist.
    EXPECT_TRUE(entry.contains("clips") && !entry["clips"].empty()) << name << " has no clips";
    // Each default lies outside its allowed range, so a missing field fails just as a bad value
    // does.
    EXPECT_GT(entry.value("volume", 0.0), 0.0) << name;
    EXPECT_LE(entry.value("volume", 0.0), 1.0) << name;
    EXPECT_GE(entry.value("cooldown", -1.0), 0.0) << name;
    EXPECT_GE(entry.value("maxInstances", 0), 1) << name;
    int checked = 0;
    for (const Json& clip : entry.value("clips", Json::array())) {
      const std::string problem = CheckClip(kSoundsDir + "/" + clip.get<std::string>(), tools::kSampleRate);
      EXPECT_EQ(problem, "") << name;
      ++checked;
    }
    return checked;
  }

  Json manifest_;
};

TEST_F(SoundsTest, EverySoundTypeHasItsNumberAndAudibleClips) {
  const Json& types = manifest_["soundTypes"];
  for (const std::string& missing : MissingNames(types, kSoundTypes)) ADD_FAILURE() << "missing SoundType " << missing;
  for (const Json& entry : types) {
    const std::string name = entry.value("type", "?");
    const auto it = std::find(kSoundTypes.begin(), kSoundTypes.end(), name);
    // Fatal, because an unknown name has no position to compare with the number below.
    ASSERT_NE(it, kSoundTypes.end()) << "unknown SoundType " << name;
    // The expected number is the distance from the start of the list: Chest must carry 7. The
    // default of -1 matches no position.
    EXPECT_EQ(entry.value("value", -1), it - kSoundTypes.begin()) << name;
    CheckEntry(name, entry);
  }
}

TEST_F(SoundsTest, EveryListAndExtraHasAudibleClips) {
  for (const auto& [section, names] : {std::pair{"lists", kLists}, std::pair{"extras", kExtras}}) {
    const Json& json = manifest_[section];
    for (const std::string& missing : MissingNames(json, names)) ADD_FAILURE() << "missing " << section << " " << missing;
    for (const std::string& name : names) {
      // Absent names were reported just above, and the const section may be indexed only by keys
      // it holds.
      if (json.contains(name)) {
        CheckEntry(name, json[name]);
      }
    }
  }
}

TEST_F(SoundsTest, GameplayKeysThatRepeatOftenHaveVariants) {
  for (const std::string name : {"BowShot", "SwordSwing", "Footstep"}) {
    // The section is an array, so the entry is found by its type field. A name with no entry
    // passes silently here; EverySoundTypeHasItsNumberAndAudibleClips reports it.
    for (const Json& entry : manifest_["soundTypes"]) {
      if (entry.value("type", "") == name) {
        EXPECT_GE(entry["clips"].size(), 2u) << name;
      }
    }
  }
}

TEST_F(SoundsTest, EveryResourceKindHasAPickupClip) {
  // This section maps a resource name straight to one clip path, so there is no volume or cooldown
  // to check and CheckEntry does not fit.
  const Json& pickups = manifest_["resourcePickup"];
  for (const std::string& missing : MissingNames(pickups, kResources)) ADD_FAILURE() << "no pickup sound for " << missing;
  for (const std::string& name : kResources) {
    if (pickups.contains(name)) {
      EXPECT_EQ(CheckClip(kSoundsDir + "/" + pickups[name].get<std::string>(), tools::kSampleRate), "") << name;
    }
  }
}

TEST_F(SoundsTest, MusicPlaylistsHoldSeamlessLoops) {
  const int rate = manifest_["sampleRates"].value("music", 0);
  // Fatal because rate is the divisor for the track length below.
  ASSERT_GT(rate, 0) << "manifest gives no music sample rate";
  for (const std::string playlist : {"hubMusicTracks", "battleMusicTracks"}) {
    const Json& tracks = manifest_["music"][playlist];
    EXPECT_GE(tracks.size(), 2u) << playlist;
    for (const Json& track : tracks) {
      const std::string name = track.value("name", "?");
      const std::string path = kSoundsDir + "/" + track.value("path", "");
      WavData wav;
      const std::string problem = CheckClip(path, rate, wav);
      EXPECT_EQ(problem, "") << playlist << " " << name;
      // A track with the wrong rate, silence or clipping still has its samples and goes on to the
      // length and edge checks. Only one without samples is skipped, as front() and back() need an
      // element.
      if (wav.samples.empty()) continue;
      const double seconds = static_cast<double>(wav.samples.size()) / rate;
      EXPECT_GE(seconds, 30.0) << name;
      EXPECT_LE(seconds, 60.0) << name;
      const double first = wav.samples.front() / 32768.0, last = wav.samples.back() / 32768.0;
      EXPECT_LT(std::fabs(first), kEdgeLevel) << name << " starts on a click";
      EXPECT_LT(std::fabs(last), kEdgeLevel) << name << " ends on a click";
      // Both ends can be quiet enough and still be too far apart: 0.008 and -0.008 pass the two
      // checks above, but their gap of 0.016 fails.
      EXPECT_LT(std::fabs(last - first), kEdgeLevel) << name << " jumps at the loop seam";
    }
  }
}

TEST_F(SoundsTest, ContactSheetWasWritten) {
  EXPECT_TRUE(std::filesystem::exists(kSoundsDir + "/contact_sounds.png"));
}

// The checks themselves: each fault a broken generator could make is reported by name.
TEST(SoundChecks, ReportMissingSilentClippedAndWrongFiles) {
  const std::string dir = testsupport::MakeTempDir("sound-checks");
  const int rate = tools::kSampleRate;
  // A tenth of a second each, 4410 samples at 44100 Hz.
  std::vector<float> tone(rate / 10), silent(rate / 10, 0.0f), square(rate / 10);
  for (size_t i = 0; i < tone.size(); ++i) {
    // Half amplitude gives an RMS near 0.35, far above the silence limit and well below clipping.
    tone[i] = 0.5f * std::sin(static_cast<float>(i) * 0.05f);
    square[i] = (i / 200) % 2 ? 1.2f : -1.2f;  // flat tops held at full scale
  }
  ASSERT_TRUE(tools::SaveWav(dir + "/tone.wav", tone));
  ASSERT_TRUE(tools::SaveWav(dir + "/silent.wav", silent));
  ASSERT_TRUE(tools::SaveWav(dir + "/square.wav", square));
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // CheckClip opens the file.
  std::ofstream(dir + "/junk.wav") << "not a sound";

  struct Case {
    std::string file;
    int rate;
    std::string expected;  // part of the report; "" = fine
  };
  // The 22050 case reuses the good tone, so the rate is the only thing that can be wrong with it.
  const std::vector<Case> cases = {
      {"tone.wav", rate, ""},
      {"silent.wav", rate, "silent"},
      {"square.wav", rate, "clipped"},
      {"tone.wav", 22050, "has rate 44100"},
      {"junk.wav", rate, "not a RIFF/WAVE"},
      {"absent.wav", rate, "cannot open"},
  };
  for (const Case& c : cases) {
    const std::string report = CheckClip(dir + "/" + c.file, c.rate);
    // The fine case needs its own branch: searching for an empty string succeeds in any report, so
    // find could not tell a pass from a fault.
    if (c.expected.empty()) {
      EXPECT_EQ(report, "") << c.file;
    } else {
      EXPECT_NE(report.find(c.expected), std::string::npos) << c.file << ": " << report;
      EXPECT_NE(report.find(c.file), std::string::npos) << "report does not name the file: " << report;
    }
  }

  // The two inputs cover both manifest shapes, the array keyed by type and the object keyed by
  // name.
  const Json types = Json::parse(R"([{"type": "BowShot"}, {"type": "Footstep"}])");
  EXPECT_EQ(MissingNames(types, {"BowShot", "Chest", "Footstep"}), std::vector<std::string>{"Chest"});
  const Json lists = Json::parse(R"({"clickSound": {}})");
  EXPECT_EQ(MissingNames(lists, {"clickSound", "coinPickup"}), std::vector<std::string>{"coinPickup"});
  std::filesystem::remove_all(dir);
}

}  // namespace
