// tool_sounds <outDir> <assetsDir>: synthesises every sound effect and music loop of the game into
// <outDir>/sfx and <outDir>/music, with manifest.json and the waveform contact sheet.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/common/Wav.hpp"
#include "tools/sounds/MusicComposer.hpp"
#include "tools/sounds/SfxLibrary.hpp"
#include "tools/sounds/WaveformSheet.hpp"

namespace {

using tools::sounds::SfxEntry;
using Json = nlohmann::ordered_json;

// Music at half rate keeps the loops small; chip voices have little above 11 kHz anyway.
constexpr int kMusicRate = 22050;

// Rounds in double, so the manifest shows short decimals: 0.35f widens to 0.34999999..., scales to
// just under 350, rounds to 350 and is stored as 0.35.
double Round3(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }
// Effect files are saved, listed and referenced through this one helper, so the paths in the
// manifest cannot drift from the files on disk.
std::string SfxPath(const std::string& name) { return "sfx/" + name + ".wav"; }

// Only SoundType entries carry their name and number inside the object; the caller stores the
// other kinds under their name as the key. The ordered JSON type keeps keys in the order they are
// assigned here.
Json EntryJson(const SfxEntry& e) {
  Json j;
  if (e.kind == SfxEntry::Kind::SoundType) {
    j["type"] = e.name;
    j["value"] = e.typeValue;
  }
  Json clips = Json::array();
  for (const auto& c : e.clips) clips.push_back(SfxPath(c));
  j["clips"] = clips;
  j["volume"] = Round3(e.volume);
  j["cooldown"] = Round3(e.cooldown);
  j["maxInstances"] = e.maxInstances;
  j["use"] = e.use;
  return j;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: tool_sounds <outDir> [assetsDir]\n");
    return 2;
  }
  const auto started = std::chrono::steady_clock::now();
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(out / "sfx", ec);
  std::filesystem::create_directories(out / "music", ec);
  if (ec) {
    std::fprintf(stderr, "tool_sounds: cannot create folders under %s: %s\n", out.string().c_str(),
                 ec.message().c_str());
    return 1;
  }

  // A failed write is counted and the run goes on, so one run reports every file it could not
  // write; the count decides the exit code at the end.
  int failures = 0;
  auto save = [&](const std::string& relative, const tools::sounds::Clip& clip) {
    if (!tools::SaveWav((out / relative).string(), clip.Samples(), clip.SampleRate())) {
      std::fprintf(stderr, "tool_sounds: cannot write %s\n", (out / relative).string().c_str());
      ++failures;
    }
  };

  // Effects and music are synthesised at different rates, so each clip is saved with its own
  // SampleRate().
  tools::sounds::SfxLibrary library(tools::kSampleRate);
  library.Build();
  const tools::sounds::MusicComposer composer(kMusicRate);
  const std::vector<tools::sounds::MusicTrack> tracks = composer.ComposeAll();

  Json manifest;
  manifest["family"] = "sounds";
  manifest["sampleRates"] = {{"sfx", tools::kSampleRate}, {"music", kMusicRate}};
  // Effects and music share this map, keyed by clip name, so a track named like an effect would
  // replace that effect's entry.
  Json clips = Json::object();
  using Group = tools::sounds::WaveformSheet::Group;
  // The sheet's rows hold pointers to clips, so the library and the tracks have to stay alive and
  // unchanged until Render has run. The loops bind by reference for the same reason: a copied clip
  // would be gone after its iteration.
  tools::sounds::WaveformSheet sheet;
  for (const auto& c : library.Clips()) {
    save(SfxPath(c.name), c.clip);
    clips[c.name] = {{"path", SfxPath(c.name)}, {"seconds", Round3(c.clip.Seconds())}};
    // A clip that no entry uses stays Extra. When several entries use it, the first in library
    // order sets the tint.
    Group group = Group::Extra;
    for (const SfxEntry& e : library.Entries()) {
      if (std::find(e.clips.begin(), e.clips.end(), c.name) == e.clips.end()) continue;
      group = e.kind == SfxEntry::Kind::SoundType ? Group::GameplayKey
              : e.kind == SfxEntry::Kind::List    ? Group::InterfaceList
                                                  : Group::Extra;
      break;
    }
    sheet.AddEffect(c.name, c.clip, group);
  }

  // Sound types form an array whose elements name themselves; lists and extras are objects, where
  // a repeated name would overwrite the earlier entry.
  Json types = Json::array();
  Json lists = Json::object();
  Json extras = Json::object();
  for (const SfxEntry& e : library.Entries()) {
    switch (e.kind) {
      case SfxEntry::Kind::SoundType: types.push_back(EntryJson(e)); break;
      case SfxEntry::Kind::List: lists[e.name] = EntryJson(e); break;
      case SfxEntry::Kind::Extra: extras[e.name] = EntryJson(e); break;
    }
  }
  manifest["soundTypes"] = types;
  manifest["lists"] = lists;
  manifest["extras"] = extras;
  Json pickups = Json::object();
  for (const auto& [resource, clip] : library.ResourcePickups()) pickups[resource] = SfxPath(clip);
  manifest["resourcePickup"] = pickups;

  // Both playlists start as empty arrays, so the manifest has them even when no track belongs to
  // one. Any other playlist name would add a further key.
  Json music = {{"hubMusicTracks", Json::array()}, {"battleMusicTracks", Json::array()}};
  for (const auto& t : tracks) {
    const std::string path = "music/" + t.name + ".wav";
    save(path, t.clip);
    music[t.playlist].push_back(
        {{"name", t.name}, {"path", path}, {"seconds", Round3(t.clip.Seconds())}, {"bpm", Round3(t.bpm)}, {"bars", t.bars}});
    clips[t.name] = {{"path", path}, {"seconds", Round3(t.clip.Seconds())}};
    sheet.AddMusic(t.name, t.clip);
  }
  manifest["music"] = music;
  manifest["clips"] = clips;

  std::ofstream file(out / "manifest.json");
  file << manifest.dump(2) << "\n";
  if (!file) {
    std::fprintf(stderr, "tool_sounds: cannot write %s\n", (out / "manifest.json").string().c_str());
    ++failures;
  }
  if (!sheet.Render().SavePng((out / "contact_sounds.png").string())) {
    std::fprintf(stderr, "tool_sounds: cannot write the contact sheet\n");
    ++failures;
  }

  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("tool_sounds: %zu effects, %zu music loops in %.2f s\n", library.Clips().size(), tracks.size(), seconds);
  return failures == 0 ? 0 : 1;
}
