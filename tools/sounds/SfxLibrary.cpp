/*
 * Synthesizes the game's sound effects and builds the table that describes their use. Build
 * empties the lists, runs one recipe method per sound and variant, stores the clips by name and
 * records an entry with volume, cooldown and instance limit. A recipe mixes oscillators, filtered
 * noise and voices into a clip, then passes it to Finish, which evens out loudness. The noise
 * seeds are fixed, so a rebuild at the same rate draws the same noise.
 */
#include "tools/sounds/SfxLibrary.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "tools/sounds/Filter.hpp"
#include "tools/sounds/Noise.hpp"
#include "tools/sounds/Oscillator.hpp"
#include "tools/sounds/Voice.hpp"

namespace tools::sounds {

namespace {

using Wave = Oscillator::Wave;
using Mode = Filter::Mode;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kSfxPeak = 0.89f;  // about -1 dBFS
// Bare square blips would be far louder than noisy impacts at the same peak, so clips are also
// held to a common loudness; the manifest's volumes then only express importance.
constexpr float kSfxRms = 0.2f;

// Fills a clip sample by sample from f(t).
template <class F>
Clip Render(int rate, float seconds, F f) {
  // Calls f once per sample in rising time order. Recipes rely on that, because their lambdas
  // advance oscillators, filters and noise by one step per call.
  Clip clip(rate, seconds);
  for (int i = 0; i < clip.Size(); ++i) clip[i] = f(clip.TimeOf(i));
  return clip;
}

float Hz(float midi) { return Voice::MidiToHz(midi); }

// Rise-and-fall bump over length: 0 at both ends, 1 in the middle.
float Bump(float t, float length) {
  // Zero outside the range lets a bump be shorter than its clip. Squaring the sine also flattens
  // the slope at both ends, so the sound swells in and out without a corner.
  if (t <= 0.0f || t >= length) return 0.0f;
  const float s = std::sin(kPi * t / length);
  return s * s;
}

// Fast attack then exponential decay.
float Strike(float t, float attack, float decayRate) {
  if (t <= 0.0f) return 0.0f;
  if (t < attack) return t / attack;
  // The rate is per second: at 14 the level falls to about 37% roughly 71 ms after the attack
  // ends.
  return std::exp(-(t - attack) * decayRate);
}

// Inharmonic partials: metal, bells and glass.
void AddPartials(Clip& out, float start, float base, const std::vector<std::array<float, 3>>& partials,
                 float gain) {
  // Each partial is a frequency ratio to base, a level and a decay rate, and has an oscillator of
  // its own so their phases stay independent.
  for (const auto& [ratio, level, decay] : partials) {
    Oscillator osc(Wave::Sine, out.SampleRate());
    const int first = out.IndexOf(start);
    for (int i = 0; first + i < out.Size(); ++i) {
      const float t = out.TimeOf(i);
      const float env = Strike(t, 0.002f, decay);
      // The envelope starts at zero, so without the time test the loop would stop on its first
      // sample. A decay of 18 reaches the cutoff after about 0.51 s.
      if (t > 0.01f && env < 1e-4f) break;
      out[first + i] += gain * level * env * osc.Next(base * ratio);
    }
  }
}

// A short shaped noise burst, filtered.
void AddNoise(Clip& out, Noise& noise, Mode mode, float start, float length, float cutoff, float q, float gain,
              float decayRate) {
  Filter filter(mode, out.SampleRate());
  const int first = out.IndexOf(start);
  // The burst is cut at the end of the clip when start plus length reaches beyond it.
  const int count = std::min(out.IndexOf(length), out.Size() - first);
  for (int i = 0; i < count; ++i) {
    const float t = out.TimeOf(i);
    // The last 10 ms fall linearly to zero, since the exponential alone may still be audible when
    // the burst stops.
    const float tail = std::min(1.0f, (length - t) / 0.01f);
    out[first + i] += gain * Strike(t, 0.002f, decayRate) * tail * filter.Process(noise.White(), cutoff, q);
  }
}

// Start and length are in seconds. Notes in a list may overlap, which is how the recipes write
// chords.
struct Note {
  float midi, start, length, gain;
};

void PlayNotes(Clip& out, const Voice& voice, const std::vector<Note>& notes) {
  for (const Note& n : notes) voice.Play(out, n.start, n.length, Hz(n.midi), n.gain);
}

// Gentle saturation for weight on the impacts, then the shared peak.
void Finish(Clip& clip, float drive = 0.0f) {
  // Saturation depends on the level the recipe produced, so it must come before Normalize; the
  // same drive on a louder mix bends it more.
  if (drive > 0.0f) {
    for (float& s : clip.Samples()) s = std::tanh(s * drive);
  }
  // This 2 ms ramp multiplies the recipe's own attack, so even a 0.3 ms strike rises under it.
  // Fading before the measurements below lets peak and loudness describe the final shape.
  clip.FadeEdges(0.002f);
  clip.Normalize(kSfxPeak);
  const float rms = clip.Rms();
  // The correction turns clips down and does not turn them up, as raising a quiet clip could push
  // its peak past kSfxPeak. An rms of 0.5 gives a scale of 0.4, which lowers the peak from 0.89 to
  // 0.356.
  if (rms > kSfxRms) {
    const float scale = kSfxRms / rms;
    for (float& s : clip.Samples()) s *= scale;
  }
}

}  // namespace

SfxLibrary::SfxLibrary(int sampleRate) : rate_(sampleRate) {}

// Hands the name back so that callers can collect it for the entry's clip list.
std::string SfxLibrary::AddOne(const std::string& name, Clip clip) {
  clips_.push_back({name, std::move(clip)});
  return name;
}

// The member pointer lets one loop drive any recipe. Variants count from 0 but names from 1: three
// of BowShot become BowShot_1 to BowShot_3, while a single clip keeps the bare name. Recipes index
// their tables by v without a check, so count must not exceed the table's size.
std::vector<std::string> SfxLibrary::AddVariants(const std::string& base, int count, Clip (SfxLibrary::*make)(int)) {
  std::vector<std::string> names;
  for (int v = 0; v < count; ++v) {
    const std::string name = count == 1 ? base : base + "_" + std::to_string(v + 1);
    names.push_back(AddOne(name, (this->*make)(v)));
  }
  return names;
}

// Volume, cooldown and instance limit are recorded here and not applied to the samples. Clips are
// listed by name, so two entries can share them.
void SfxLibrary::Entry(SfxEntry::Kind kind, const std::string& name, int typeValue, std::vector<std::string> clips,
                       float volume, float cooldown, int maxInstances, const std::string& use) {
  entries_.push_back({kind, name, typeValue, std::move(clips), volume, cooldown, maxInstances, use});
}

// Clearing all three lists first means that a second call rebuilds the library and does not append
// to it.
void SfxLibrary::Build() {
  clips_.clear();
  entries_.clear();
  resourcePickups_.clear();
  using K = SfxEntry::Kind;

  // Gameplay keys, in the order of their numbers.
  const auto bow = AddVariants("BowShot", 3, &SfxLibrary::BowShot);
  // typeValue counts from 0 to 14 across these entries; the lists and extras further down store -1
  // instead.
  Entry(K::SoundType, "BowShot", 0, bow, 0.7f, 0.08f, 5, "bow attacks of hero, archer ally, enemy archers");
  Entry(K::SoundType, "SwordSwing", 1, AddVariants("SwordSwing", 3, &SfxLibrary::SwordSwing), 0.7f, 0.08f, 5,
        "sword attack start of hero, melee ally, enemy melee");
  Entry(K::SoundType, "Footstep", 2, AddVariants("Footstep", 4, &SfxLibrary::Footstep), 0.3f, 0.06f, 4,
        "walk animation events");
  Entry(K::SoundType, "Staff", 3, AddVariants("Staff", 2, &SfxLibrary::Staff), 0.65f, 0.1f, 4,
        "wand attack start, mage fire wall, enemy mages");
  Entry(K::SoundType, "FireExplosion", 4, AddVariants("FireExplosion", 2, &SfxLibrary::FireExplosion), 0.85f, 0.08f,
        4, "splash projectiles on hit or arrival");
  Entry(K::SoundType, "Death", 5, AddVariants("Death", 2, &SfxLibrary::Death), 0.7f, 0.05f, 5, "an enemy dies");
  Entry(K::SoundType, "QuickHeal", 6, AddVariants("QuickHeal", 1, &SfxLibrary::QuickHeal), 0.8f, 0.3f, 1,
        "quick-heal button");
  Entry(K::SoundType, "Chest", 7, AddVariants("Chest", 1, &SfxLibrary::Chest), 0.9f, 0.2f, 2, "a chest opens");
  Entry(K::SoundType, "EquipmentPickup", 8, AddVariants("EquipmentPickup", 2, &SfxLibrary::EquipmentPickup), 0.7f,
        0.05f, 3, "loot and crafting resources picked up");
  Entry(K::SoundType, "SpawnAllies", 9, AddVariants("SpawnAllies", 1, &SfxLibrary::SpawnAllies), 0.8f, 0.1f, 3,
        "a summoned ally appears");
  Entry(K::SoundType, "SpawnEnemy", 10, AddVariants("SpawnEnemy", 1, &SfxLibrary::SpawnEnemy), 0.6f, 0.15f, 3,
        "an enemy appears");
  Entry(K::SoundType, "LevelUp", 11, AddVariants("LevelUp", 1, &SfxLibrary::LevelUp), 1.0f, 0.5f, 1,
        "the hero levels up");
  Entry(K::SoundType, "QuestCompleted", 12, AddVariants("QuestCompleted", 1, &SfxLibrary::QuestCompleted), 0.9f,
        0.5f, 1, "a quest is completed");
  Entry(K::SoundType, "DeathCharacter", 13, AddVariants("DeathCharacter", 1, &SfxLibrary::DeathCharacter), 1.0f,
        1.0f, 1, "the hero dies");
  Entry(K::SoundType, "LevelComplete", 14, AddVariants("LevelComplete", 1, &SfxLibrary::LevelComplete), 1.0f, 1.0f,
        1, "the level boss dies");

  // Flat interface lists of the audio manager.
  Entry(K::List, "coinPickup", -1, AddVariants("Coin", 3, &SfxLibrary::Coin), 0.7f, 0.04f, 3,
        "gold pickup, selling, buying");
  Entry(K::List, "uiOpenSound", -1, AddVariants("UiOpen", 2, &SfxLibrary::UiOpen), 0.6f, 0.1f, 2, "a window opens");
  Entry(K::List, "clickSound", -1, AddVariants("Click", 2, &SfxLibrary::Click), 0.6f, 0.03f, 3, "button clicks");
  Entry(K::List, "positiveEffects", -1, AddVariants("Positive", 3, &SfxLibrary::Positive), 0.8f, 0.2f, 2,
        "crafting, upgrades, unlocks");
  Entry(K::List, "bowSounds", -1, bow, 0.7f, 0.08f, 5, "bound in scenes; shares the BowShot clips");

  // Sounds the game's own feedback uses beyond the manager's keys.
  Entry(K::Extra, "Hit", -1, AddVariants("Hit", 3, &SfxLibrary::Hit), 0.6f, 0.04f, 6, "a blow lands on an enemy");
  Entry(K::Extra, "Hurt", -1, AddVariants("Hurt", 2, &SfxLibrary::Hurt), 0.7f, 0.15f, 2, "the hero takes damage");
  Entry(K::Extra, "Block", -1, AddVariants("Block", 2, &SfxLibrary::Block), 0.7f, 0.1f, 2, "\"Block!\"");
  Entry(K::Extra, "Dodge", -1, AddVariants("Dodge", 1, &SfxLibrary::Dodge), 0.6f, 0.1f, 2, "\"Dodge!\"");
  Entry(K::Extra, "Error", -1, AddVariants("Error", 1, &SfxLibrary::Error), 0.6f, 0.25f, 1,
        "a refused action (not enough gold, locked)");
  Entry(K::Extra, "Toast", -1, AddVariants("Toast", 1, &SfxLibrary::Toast), 0.5f, 0.3f, 1, "a toast message appears");
  Entry(K::Extra, "LevelUpFanfare", -1, AddVariants("LevelUpFanfare", 1, &SfxLibrary::LevelUpFanfare), 0.9f, 1.0f,
        1, "the HUD's level-up toast");
  // The one entry with no cooldown, as text may ask for a tick on each character.
  Entry(K::Extra, "Typewriter", -1, AddVariants("Typewriter", 2, &SfxLibrary::Typewriter), 0.5f, 0.0f, 2,
        "tutorial text, one per character");

  // The order must match the cases in ResourcePickup: index 0 makes the ore sound, 1 the herb, 2
  // the essence and 3 the crystal.
  const std::array<std::string, 4> kinds = {"Ore", "Herb", "Essence", "Crystal"};
  std::vector<std::string> pickupNames;
  // Calls AddOne directly, because these clips are named after their kind and not numbered.
  for (int v = 0; v < 4; ++v) pickupNames.push_back(AddOne("ResourcePickup_" + kinds[v], ResourcePickup(v)));
  Entry(K::Extra, "ResourcePickup", -1, pickupNames, 0.6f, 0.05f, 4,
        "each resource kind's pickupSound (see resourcePickup)");
  // Thirteen resources share the four clips. The choice is made by hand, not by name:
  // Adamantite_Shard clinks like ore, while Rift_Shard chimes like crystal.
  resourcePickups_ = {
      {"Iron_Ore", pickupNames[0]},      {"Steel_Bar", pickupNames[0]},        {"Mithril_Ore", pickupNames[0]},
      {"Adamantite_Shard", pickupNames[0]}, {"Powder", pickupNames[1]},       {"Mystic_Herb", pickupNames[1]},
      {"Faint_Essence", pickupNames[2]}, {"Sparking_Core", pickupNames[2]},    {"Resonant_Crystal", pickupNames[3]},
      {"Soul_Fragment", pickupNames[2]}, {"Rift_Shard", pickupNames[3]},       {"Aquarite", pickupNames[3]},
      {"Emberite", pickupNames[3]},
  };
}

// --- gameplay keys ---------------------------------------------------------------------------

Clip SfxLibrary::BowShot(int v) {
  // Each recipe starts from its own seed base and adds v, so the variants get different noise as
  // well as different pitches.
  Noise noise(101 + v);
  Oscillator string(Wave::Triangle, rate_), body(Wave::Square, rate_);
  body.SetDuty(0.3f);
  Filter air(Mode::BandPass, rate_);
  const float f0 = std::array{196.0f, 220.0f, 175.0f}[v];
  Clip clip = Render(rate_, 0.42f, [&](float t) {
    // The string starts at 2.5 times its resting pitch and relaxes quickly: the first variant
    // begins at 490 Hz and settles toward 196 Hz.
    const float pitch = f0 * (1.0f + 1.5f * std::exp(-t * 45.0f));
    const float twang = (0.7f * string.Next(pitch) + 0.3f * body.Next(pitch * 2.0f)) * Strike(t, 0.002f, 14.0f);
    // The band slides from 3100 Hz down toward 500 Hz as the arrow's rush fades.
    const float whoosh = air.Process(noise.White(), 500.0f + 2600.0f * std::exp(-t * 6.0f), 1.2f) *
                         Strike(t, 0.012f, 11.0f) * 1.3f;
    // A second draw per sample keeps the snap independent of the whoosh. It is nearly gone after
    // 20 ms.
    const float snap = noise.White() * Strike(t, 0.0005f, 250.0f) * 0.5f;
    return twang + whoosh + snap;
  });
  Finish(clip);
  return clip;
}

Clip SfxLibrary::SwordSwing(int v) {
  Noise noise(201 + v);
  Filter edge(Mode::BandPass, rate_), body(Mode::LowPass, rate_);
  const float length = std::array{0.24f, 0.3f, 0.27f}[v];
  const float top = std::array{3600.0f, 3000.0f, 4200.0f}[v];
  Clip clip = Render(rate_, length, [&](float t) {
    const float u = t / length;
    // The exponent 0.7 moves the top of the sweep forward to about 37% of the swing. The first
    // variant peaks there at 500 + 3600 = 4100 Hz and falls back to 500 Hz.
    const float sweep = 500.0f + top * std::sin(kPi * std::pow(u, 0.7f));
    // Both filters share one noise value, so edge and body are two bands of the same rush of air.
    const float n = noise.White();
    return (edge.Process(n, sweep, 1.6f) * 1.4f + body.Process(n, 700.0f) * 0.4f) * Bump(t, length);
  });
  Finish(clip);
  return clip;
}

Clip SfxLibrary::Footstep(int v) {
  Noise noise(301 + v);
  Filter soil(Mode::LowPass, rate_), grit(Mode::HighPass, rate_);
  Oscillator thump(Wave::Sine, rate_);
  const float cutoff = std::array{450.0f, 600.0f, 380.0f, 520.0f}[v];
  const float pitch = std::array{90.0f, 110.0f, 80.0f, 100.0f}[v];
  Clip clip = Render(rate_, 0.14f, [&](float t) {
    // One noise value feeds both filters, so the dull and the gritty part belong to the same step.
    const float n = noise.White();
    const float body = soil.Process(n, cutoff) * Strike(t, 0.003f, 38.0f) * 1.6f;
    // The thump starts at twice its pitch, 180 Hz falling to 90 Hz in the first variant. The
    // gravel below decays twice as fast, leaving the low part to end the step.
    const float low = thump.Next(pitch * (1.0f + std::exp(-t * 60.0f))) * Strike(t, 0.002f, 45.0f) * 0.6f;
    const float gravel = grit.Process(n, 3000.0f) * Strike(t, 0.001f, 90.0f) * 0.25f;
    return body + low + gravel;
  });
  Finish(clip);
  return clip;
}

Clip SfxLibrary::Staff(int v) {
  Noise noise(401 + v);
  Oscillator core(Wave::Sine, rate_), edge(Wave::Square, rate_), ping(Wave::Sine, rate_);
  edge.SetDuty(0.25f);
  Filter soften(Mode::LowPass, rate_);
  const float f0 = std::array{440.0f, 494.0f}[v];
  float pingFreq = 2500.0f, pingStart = -1.0f;
  Clip clip = Render(rate_, 0.5f, [&](float t) {
    // Pitch climbs 1.8 octaves per second, so 440 Hz reaches about 821 Hz after half a second,
    // with a 3% wobble 14 times a second.
    const float f = f0 * std::pow(2.0f, t * 1.8f) * (1.0f + 0.03f * std::sin(2.0f * kPi * 14.0f * t));
    const float tone = core.Next(f) * 0.6f + soften.Process(edge.Next(f), 3000.0f) * 0.3f;
    // The start value of -1 lets the first ping come at once; after that, pings stay at least 30
    // ms apart. The chance is per sample, so at 44100 Hz the wait beyond that gap averages about
    // 11 ms, and another rate changes the density.
    if (t - pingStart > 0.03f && noise.Uniform(0.0f, 1.0f) < 0.002f) {
      pingStart = t;
      pingFreq = noise.Uniform(2200.0f, 4200.0f);
    }
    // While pingStart is negative no ping has begun, so the sparkle stays silent.
    const float sparkle = pingStart >= 0.0f ? ping.Next(pingFreq) * Strike(t - pingStart, 0.001f, 70.0f) * 0.25f : 0.0f;
    // The last factor brings the final 50 ms to zero, because the slow decay would still be
    // audible at the end.
    return (tone + sparkle) * Strike(t, 0.015f, 5.0f) * std::min(1.0f, (0.5f - t) / 0.05f);
  });
  Finish(clip);
  return clip;
}

Clip SfxLibrary::FireExplosion(int v) {
  Noise noise(501 + v);
  Filter roar(Mode::LowPass, rate_);
  Oscillator boom(Wave::Sine, rate_);
  const float bright = std::array{5000.0f, 4000.0f}[v];
  float crackleLevel = 0.0f;
  Clip clip = Render(rate_, 1.0f, [&](float t) {
    const float n = noise.White();
    // The cutoff falls from 5200 Hz toward 200 Hz in the first variant, so a bright burst darkens
    // into a rumble.
    const float body = roar.Process(n, 200.0f + bright * std::exp(-t * 7.0f)) * Strike(t, 0.005f, 4.5f) * 1.4f;
    const float low = boom.Next(55.0f * (1.0f + 1.5f * std::exp(-t * 20.0f))) * Strike(t, 0.003f, 6.0f) * 0.9f;
    // Now and then a crackle sets a new level, which then shrinks by 0.5% per sample and halves in
    // about 138 samples, or 3 ms at 44100 Hz. Both figures depend on the sample rate.
    if (noise.Uniform(0.0f, 1.0f) < 0.0015f) crackleLevel = noise.Uniform(0.3f, 1.0f);
    crackleLevel *= 0.995f;
    const float crackle = n * crackleLevel * std::exp(-t * 3.0f) * 0.35f;
    return (body + low + crackle) * std::min(1.0f, (1.0f - t) / 0.1f);
  });
  // The drive thickens the roar and rounds off the peaks where boom, roar and crackle add up.
  Finish(clip, 1.6f);
  return clip;
}

Clip SfxLibrary::Death(int v) {
  Noise noise(601 + v);
  Oscillator voice(Wave::Square, rate_);
  Filter soften(Mode::LowPass, rate_), puff(Mode::LowPass, rate_);
  const float f0 = std::array{330.0f, 294.0f}[v];
  const float length = 0.55f;
  Clip clip = Render(rate_, length, [&](float t) {
    // The pulse narrows from half to 15% of the cycle, so the tone thins out as it dies.
    voice.SetDuty(0.5f - 0.35f * t / length);
    // Four octaves per second downward: 330 Hz ends near 72 Hz after 0.55 s.
    const float tone = soften.Process(voice.Next(f0 * std::pow(2.0f, -t * 4.0f)), 2500.0f) *
                       std::min(1.0f, t / 0.005f) * (1.0f - t / length);
    const float air = puff.Process(noise.White(), 1200.0f) * Strike(t, 0.003f, 12.0f) * 0.8f;
    return tone * 0.8f + air;
  });
  Finish(clip);
  return clip;
}

Clip SfxLibrary::QuickHeal(int) {
  Noise noise(701);
  Clip clip(rate_, 0.8f);
  const Voice bellish = Voice(Wave::Triangle).Shape(0.01f, 0.3f, 0.3f, 0.15f);
  const Voice octave = Voice(Wave::Sine).Shape(0.01f, 0.2f, 0.2f, 0.15f);
  const std::array<float, 4> notes = {72, 76, 79, 84};
  // Notes start 70 ms apart but last 0.45 s, so the rising C major arpeggio piles up into a chord.
  // The last one ends at 0.66 s, inside the clip.
  for (int i = 0; i < 4; ++i) {
    bellish.Play(clip, 0.07f * i, 0.45f, Hz(notes[i]), 0.35f);
    octave.Play(clip, 0.07f * i, 0.45f, Hz(notes[i] + 12), 0.12f);
  }
  Filter air(Mode::HighPass, rate_);
  Oscillator rise(Wave::Sine, rate_);
  for (int i = 0; i < clip.Size(); ++i) {
    const float t = clip.TimeOf(i);
    clip[i] += air.Process(noise.White(), 6000.0f) * Bump(t, 0.8f) * 0.1f;
    // Adds a quiet glide from 600 to 1800 Hz under the notes already in the clip, hence += and not
    // an assignment.
    clip[i] += rise.Next(600.0f * std::pow(3.0f, t / 0.8f)) * Bump(t, 0.8f) * 0.06f;
  }
  Finish(clip);
  return clip;
}

Clip SfxLibrary::Chest(int) {
  Noise noise(801);
  Clip clip(rate_, 1.0f);
  Oscillator creak(Wave::Saw, rate_);
  Filter wood(Mode::BandPass, rate_);
  for (int i = 0; i < clip.IndexOf(0.3f); ++i) {
    const float t = clip.TimeOf(i);
    // The saw wanders between 70 and 120 Hz seven times a second, and the narrow band filter turns
    // that into a creak.
    const float f = 95.0f + 25.0f * std::sin(2.0f * kPi * 7.0f * t);
    clip[i] += wood.Process(creak.Next(f), 900.0f, 4.0f) * Bump(t, 0.3f) * 1.2f;
  }
  // Noise click and metallic ring both start at 0.3 s, the moment the creak's bump has closed.
  // Changing the creak's length means moving these two and the sparkle as well.
  AddNoise(clip, noise, Mode::BandPass, 0.3f, 0.05f, 2500.0f, 1.0f, 0.8f, 300.0f);
  AddPartials(clip, 0.3f, 1200.0f, {{1.0f, 1.0f, 60.0f}, {2.7f, 0.5f, 90.0f}}, 0.3f);
  const Voice sparkle = Voice(Wave::Triangle).Shape(0.003f, 0.1f, 0.4f, 0.15f);
  const std::array<float, 4> notes = {91, 95, 98, 103};
  // The last of the four notes starts at 0.60 s and ends at 0.95 s, just inside the one-second
  // clip.
  for (int i = 0; i < 4; ++i) sparkle.Play(clip, 0.36f + 0.08f * i, 0.35f, Hz(notes[i]), 0.25f);
  Finish(clip);
  return clip;
}

Clip SfxLibrary::EquipmentPickup(int v) {
  Clip clip(rate_, 0.3f);
  const Voice blip = Voice(Wave::Square, 0.25f).Shape(0.002f, 0.05f, 0.5f, 0.06f);
  const float a = v == 0 ? 81.0f : 79.0f;
  blip.Play(clip, 0.0f, 0.08f, Hz(a), 0.3f);
  // The second blip is a fifth higher and enters 20 ms before the first one ends, so there is no
  // gap between them.
  blip.Play(clip, 0.06f, 0.22f, Hz(a + 7), 0.3f);
  AddPartials(clip, 0.0f, v == 0 ? 1800.0f : 1650.0f, {{1.0f, 1.0f, 18.0f}, {2.76f, 0.6f, 25.0f}, {5.4f, 0.3f, 40.0f}},
              0.15f);
  Finish(clip);
  return clip;
}

Clip SfxLibrary::SpawnAllies(int) {
  Noise noise(901);
  Clip clip(rate_, 0.9f);
  Filter sweep(Mode::BandPass, rate_);
  Oscillator whoom(Wave::Sine, rate_);
  for (int i = 0; i < clip.Size(); ++i) {
    const float t = clip.TimeOf(i);
    // The band rises exponentially from 300 to 3900 Hz over 0.6 s and then holds, while the bump
    // closes it at 0.7 s.
    clip[i] += sweep.Process(noise.White(), 300.0f * std::pow(13.0f, std::min(t / 0.6f, 1.0f)), 2.0f) *
               Bump(t, 0.7f) * 0.7f;
    clip[i] += whoom.Next(200.0f * std::pow(4.0f, t / 0.9f)) * Bump(t, 0.9f) * 0.25f;
  }
  const Voice chime = Voice(Wave::Triangle).Shape(0.005f, 0.15f, 0.5f, 0.15f);
  const std::array<float, 4> notes = {67, 71, 74, 79};
  // The chime starts during the sweep; its last note ends at 0.89 s in a 0.9 s clip, so longer
  // notes would need a longer clip.
  for (int i = 0; i < 4; ++i) chime.Play(clip, 0.25f + 0.08f * i, 0.4f, Hz(notes[i]), 0.3f);
  Finish(clip);
  return clip;
}

Clip SfxLibrary::SpawnEnemy(int) {
  Noise noise(1001);
  Oscillator growlA(Wave::Saw, rate_), growlB(Wave::Saw, rate_);
  Filter throat(Mode::LowPass, rate_), rumble(Mode::LowPass, rate_);
  const float length = 0.8f;
  Clip clip = Render(rate_, length, [&](float t) {
    const float f = 75.0f * std::pow(2.0f, -t * 0.8f) * (1.0f + 0.04f * std::sin(2.0f * kPi * 6.0f * t));
    // Two saws 6% apart beat roughly against each other. The filter opens from 300 to 1800 Hz at
    // the middle and closes again, like a mouth.
    const float growl = throat.Process(growlA.Next(f) + growlB.Next(f * 1.06f), 300.0f + 1500.0f * Bump(t, length));
    const float ground = rumble.Process(noise.White(), 200.0f) * 1.5f;
    return (growl * 0.6f + ground) * Bump(t, length);
  });
  Finish(clip, 1.3f);
  return clip;
}

Clip SfxLibrary::LevelUp(int) {
  Clip clip(rate_, 1.0f);
  const Voice lead = Voice(Wave::Square, 0.5f).Shape(0.003f, 0.05f, 0.6f, 0.03f);
  const Voice hold = Voice(Wave::Square, 0.25f).Shape(0.005f, 0.2f, 0.5f, 0.25f).Vibrato(0.012f, 6.0f, 0.1f);
  const Voice bass = Voice(Wave::Triangle).Shape(0.005f, 0.2f, 0.6f, 0.25f);
  PlayNotes(clip, lead, {{72, 0.0f, 0.1f, 0.25f}, {76, 0.08f, 0.1f, 0.25f}, {79, 0.16f, 0.1f, 0.25f},
                         {84, 0.24f, 0.1f, 0.25f}});
  // The held chord starts at 0.32 s, while the last run note lasts until 0.34 s, so the run flows
  // into it. The bass lies three octaves below the chord's lower note.
  PlayNotes(clip, hold, {{84, 0.32f, 0.65f, 0.22f}, {88, 0.32f, 0.65f, 0.16f}});
  bass.Play(clip, 0.32f, 0.65f, Hz(48), 0.4f);
  Finish(clip);
  return clip;
}

Clip SfxLibrary::QuestCompleted(int) {
  Clip clip(rate_, 1.2f);
  const Voice lead = Voice(Wave::Square, 0.5f).Shape(0.003f, 0.06f, 0.6f, 0.03f);
  const Voice hold = Voice(Wave::Triangle).Shape(0.005f, 0.3f, 0.5f, 0.3f).Vibrato(0.01f, 5.5f, 0.12f);
  PlayNotes(clip, lead, {{79, 0.0f, 0.12f, 0.22f}, {84, 0.12f, 0.12f, 0.22f}, {88, 0.24f, 0.12f, 0.22f},
                         {91, 0.36f, 0.7f, 0.22f}});
  PlayNotes(clip, hold, {{84, 0.36f, 0.8f, 0.3f}, {88, 0.36f, 0.8f, 0.25f}, {60, 0.36f, 0.8f, 0.4f}});
  // The bell is tuned to the lead's final note, 91, and starts with it, so transposing or retiming
  // the tune means changing this line too.
  AddPartials(clip, 0.36f, Hz(91), {{1.0f, 1.0f, 4.0f}, {2.0f, 0.4f, 6.0f}, {3.01f, 0.2f, 9.0f}}, 0.12f);
  Finish(clip);
  return clip;
}

Clip SfxLibrary::DeathCharacter(int) {
  Noise noise(1301);
  Clip clip(rate_, 1.8f);
  const Voice lead = Voice(Wave::Triangle).Shape(0.01f, 0.2f, 0.6f, 0.1f).Vibrato(0.015f, 5.0f, 0.15f);
  const Voice low = Voice(Wave::Square, 0.5f).Shape(0.01f, 0.3f, 0.4f, 0.1f);
  const std::array<float, 4> melody = {76, 74, 72, 71};
  // Each start is the sum of the lengths before it: 0.35, 0.70, then 1.05 s. The final note ends
  // at 1.75 s, so the two tables must be edited together.
  const std::array<float, 4> starts = {0.0f, 0.35f, 0.7f, 1.05f};
  const std::array<float, 4> lengths = {0.35f, 0.35f, 0.35f, 0.7f};
  for (int i = 0; i < 4; ++i) {
    lead.Play(clip, starts[i], lengths[i], Hz(melody[i]), 0.45f);
    // Doubles the melody two octaves lower at a much smaller gain.
    low.Play(clip, starts[i], lengths[i], Hz(melody[i] - 24), 0.1f);
  }
  Filter wind(Mode::LowPass, rate_);
  for (int i = 0; i < clip.Size(); ++i) {
    const float t = clip.TimeOf(i);
    clip[i] += wind.Process(noise.White(), 400.0f) * Bump(t, 1.8f) * 0.25f;
  }
  Finish(clip);
  return clip;
}

Clip SfxLibrary::LevelComplete(int) {
  Noise noise(1401);
  Clip clip(rate_, 2.4f);
  const Voice lead = Voice(Wave::Square, 0.5f).Shape(0.003f, 0.06f, 0.65f, 0.03f).Vibrato(0.012f, 6.0f, 0.2f);
  const Voice harmony = Voice(Wave::Square, 0.25f).Shape(0.003f, 0.06f, 0.5f, 0.03f);
  const Voice bass = Voice(Wave::Triangle).Shape(0.005f, 0.1f, 0.7f, 0.05f);
  const std::vector<Note> top = {{67, 0.0f, 0.12f, 0.22f}, {72, 0.12f, 0.12f, 0.22f}, {76, 0.24f, 0.12f, 0.22f},
                                 {79, 0.36f, 0.36f, 0.22f}, {76, 0.72f, 0.12f, 0.22f}, {79, 0.84f, 1.4f, 0.24f}};
  PlayNotes(clip, lead, top);
  std::vector<Note> under;
  // Derives the second voice from the first, three semitones below 79 and four below the rest: 79
  // gives 76, and 76 gives 72. Comparing floats with == works here because small whole numbers are
  // exact.
  for (const Note& n : top) under.push_back({n.midi - (n.midi == 79 ? 3.0f : 4.0f), n.start, n.length, 0.12f});
  PlayNotes(clip, harmony, under);
  PlayNotes(clip, bass, {{48, 0.0f, 0.36f, 0.45f}, {55, 0.36f, 0.36f, 0.45f}, {48, 0.72f, 1.5f, 0.45f}});
  for (int i = 0; i < 12; ++i) {
    // Twelve bursts 60 ms apart swell from 0.15 to 0.5 and lead up to the final note.
    const float gain = 0.15f + 0.35f * static_cast<float>(i) / 11.0f;
    AddNoise(clip, noise, Mode::BandPass, 0.06f * i, 0.06f, 2000.0f, 0.8f, gain, 30.0f);
  }
  // The wash of noise starts with the last top note at 0.84 s and lasts as long, to 2.24 s.
  AddNoise(clip, noise, Mode::HighPass, 0.84f, 1.4f, 5000.0f, 0.7f, 0.35f, 2.5f);
  Finish(clip);
  return clip;
}

// --- interface lists ---------------------------------------------------------------------------

Clip SfxLibrary::Coin(int v) {
  Clip clip(rate_, 0.35f);
  const Voice blip = Voice(Wave::Square, 0.5f).Shape(0.002f, 0.06f, 0.6f, 0.2f);
  // Each row is a short first note and the longer one it jumps to, five semitones up in the first
  // pair and seven in the others.
  const std::array<std::array<float, 2>, 3> pairs = {{{83, 88}, {84, 91}, {86, 93}}};
  blip.Play(clip, 0.0f, 0.065f, Hz(pairs[v][0]), 0.3f);
  blip.Play(clip, 0.06f, 0.29f, Hz(pairs[v][1]), 0.3f);
  Finish(clip);
  return clip;
}

Clip SfxLibrary::UiOpen(int v) {
  Noise noise(1601 + v);
  Clip clip(rate_, 0.3f);
  Filter sweep(Mode::BandPass, rate_);
  for (int i = 0; i < clip.Size(); ++i) {
    const float t = clip.TimeOf(i);
    // The band climbs from 800 toward 3000 Hz, but the bump ends at 0.25 s, shortly before the
    // clip does.
    clip[i] += sweep.Process(noise.White(), 800.0f + 2200.0f * t / 0.3f, 1.5f) * Bump(t, 0.25f) * 0.5f;
  }
  const Voice tone = Voice(Wave::Triangle).Shape(0.004f, 0.05f, 0.6f, 0.06f);
  const float a = v == 0 ? 76.0f : 74.0f;
  tone.Play(clip, 0.05f, 0.1f, Hz(a), 0.4f);
  // The second tone is five semitones higher and enters 30 ms before the first one ends.
  tone.Play(clip, 0.12f, 0.16f, Hz(a + 5), 0.4f);
  Finish(clip);
  return clip;
}

Clip SfxLibrary::Click(int v) {
  Noise noise(1701 + v);
  Oscillator tick(Wave::Square, rate_);
  const float f0 = v == 0 ? 1400.0f : 1800.0f;
  Clip clip = Render(rate_, 0.05f, [&](float t) {
    // The pitch starts half as high again and drops at once, 2100 to 1400 Hz in the first variant.
    // The noise lasts only a few milliseconds and marks the contact.
    return tick.Next(f0 * (1.0f + 0.5f * std::exp(-t * 80.0f))) * Strike(t, 0.0005f, 120.0f) * 0.7f +
           noise.White() * Strike(t, 0.0003f, 600.0f) * 0.3f;
  });
  Finish(clip);
  return clip;
}

Clip SfxLibrary::Positive(int v) {
  Noise noise(1801 + v);
  Clip clip(rate_, 0.75f);
  // Three major chords of different sizes, so the loop below runs to notes.size() and not to a
  // fixed count.
  const std::array<std::vector<float>, 3> chords = {{{72, 76, 79, 84, 88}, {74, 78, 81, 86}, {77, 81, 84, 89}}};
  const Voice tone = Voice(Wave::Triangle).Shape(0.003f, 0.1f, 0.4f, 0.2f);
  const Voice glint = Voice(Wave::Square, 0.125f).Shape(0.003f, 0.08f, 0.3f, 0.15f);
  const auto& notes = chords[v];
  for (size_t i = 0; i < notes.size(); ++i) {
    // Notes enter 50 ms apart. The fifth note of the longest chord starts at 0.2 s and ends at 0.6
    // s, where the air bump closes too.
    const float start = 0.05f * static_cast<float>(i);
    tone.Play(clip, start, 0.4f, Hz(notes[i]), 0.3f);
    glint.Play(clip, start, 0.3f, Hz(notes[i] + 12), 0.06f);
  }
  Filter air(Mode::HighPass, rate_);
  for (int i = 0; i < clip.Size(); ++i) {
    clip[i] += air.Process(noise.White(), 7000.0f) * Bump(clip.TimeOf(i), 0.6f) * 0.08f;
  }
  Finish(clip);
  return clip;
}

// --- game feedback ---------------------------------------------------------------------------

Clip SfxLibrary::Hit(int v) {
  Noise noise(1901 + v);
  Filter crunch(Mode::LowPass, rate_);
  Oscillator thump(Wave::Sine, rate_);
  const float pitch = std::array{160.0f, 140.0f, 180.0f}[v];
  Clip clip = Render(rate_, 0.16f, [&](float t) {
    // The noise darkens from 3300 Hz while the thump falls to 40% of its pitch over the clip, 160
    // to 64 Hz in the first variant.
    return crunch.Process(noise.White(), 3000.0f * std::exp(-t * 10.0f) + 300.0f) * Strike(t, 0.001f, 35.0f) * 1.2f +
           thump.Next(pitch * std::pow(0.4f, t / 0.16f)) * Strike(t, 0.001f, 30.0f) * 0.9f;
  });
  Finish(clip, 1.5f);
  return clip;
}

Clip SfxLibrary::Hurt(int v) {
  Noise noise(2001 + v);
  Oscillator cry(Wave::Square, rate_);
  Filter soften(Mode::LowPass, rate_);
  const float f0 = v == 0 ? 420.0f : 380.0f;
  Clip clip = Render(rate_, 0.22f, [&](float t) {
    // The cry drops six octaves per second, so 420 Hz is down to about 277 Hz after 0.1 s. The
    // noise on top is unfiltered, which keeps the onset sharp.
    return soften.Process(cry.Next(f0 * std::pow(2.0f, -t * 6.0f)), 2000.0f) * Strike(t, 0.002f, 12.0f) * 0.8f +
           noise.White() * Strike(t, 0.001f, 30.0f) * 0.4f;
  });
  Finish(clip);
  return clip;
}

Clip SfxLibrary::Block(int v) {
  Noise noise(2101 + v);
  Clip clip(rate_, 0.4f);
  // The ratios avoid whole multiples, which gives a clang and not a note. Higher partials decay
  // faster, from 9 up to 28 per second, so the ring grows darker.
  AddPartials(clip, 0.0f, v == 0 ? 620.0f : 700.0f,
              {{1.0f, 1.0f, 9.0f}, {2.41f, 0.6f, 12.0f}, {3.77f, 0.45f, 16.0f}, {5.33f, 0.3f, 22.0f},
               {6.9f, 0.2f, 28.0f}},
              0.4f);
  AddNoise(clip, noise, Mode::HighPass, 0.0f, 0.05f, 2000.0f, 0.7f, 0.6f, 400.0f);
  Finish(clip);
  return clip;
}

Clip SfxLibrary::Dodge(int) {
  Noise noise(2201);
  Filter air(Mode::HighPass, rate_), body(Mode::BandPass, rate_);
  const float length = 0.2f;
  Clip clip = Render(rate_, length, [&](float t) {
    const float n = noise.White();
    // The high-pass cutoff rises from 1500 toward 5000 Hz and thins the air, while a fixed band at
    // 2500 Hz from the same noise gives it some body.
    return (air.Process(n, 1500.0f + 3500.0f * t / length) + body.Process(n, 2500.0f, 2.0f) * 0.6f) * Bump(t, length);
  });
  Finish(clip);
  return clip;
}

Clip SfxLibrary::Error(int) {
  Clip clip(rate_, 0.34f);
  const Voice buzz = Voice(Wave::Square, 0.5f).Shape(0.003f, 0.03f, 0.8f, 0.03f);
  const Voice growl = Voice(Wave::Saw).Shape(0.003f, 0.03f, 0.8f, 0.03f);
  buzz.Play(clip, 0.0f, 0.12f, Hz(58), 0.3f);
  // A saw 0.2 semitone above the square makes the pair beat, which roughens the buzz. The second
  // pair repeats this five semitones lower.
  growl.Play(clip, 0.0f, 0.12f, Hz(58.2f), 0.15f);
  buzz.Play(clip, 0.15f, 0.18f, Hz(53), 0.3f);
  growl.Play(clip, 0.15f, 0.18f, Hz(53.2f), 0.15f);
  Filter soften(Mode::LowPass, rate_);
  // Filters the finished mix in sample order to take off the harsh top. It has to run before
  // Finish, because filtering changes the level that Finish measures.
  for (float& s : clip.Samples()) s = soften.Process(s, 1500.0f);
  Finish(clip);
  return clip;
}

Clip SfxLibrary::Toast(int) {
  Clip clip(rate_, 0.5f);
  AddPartials(clip, 0.0f, Hz(81), {{1.0f, 1.0f, 8.0f}, {2.0f, 0.3f, 12.0f}}, 0.4f);
  // The second bell is a fifth higher and starts 80 ms later, while the first is still ringing.
  AddPartials(clip, 0.08f, Hz(88), {{1.0f, 1.0f, 7.0f}, {2.0f, 0.3f, 11.0f}}, 0.4f);
  Finish(clip);
  return clip;
}

Clip SfxLibrary::LevelUpFanfare(int) {
  Noise noise(2501);
  Clip clip(rate_, 1.8f);
  const Voice lead = Voice(Wave::Square, 0.5f).Shape(0.003f, 0.04f, 0.6f, 0.02f);
  const Voice hold = Voice(Wave::Square, 0.25f).Shape(0.005f, 0.3f, 0.55f, 0.4f).Vibrato(0.012f, 6.0f, 0.15f);
  const Voice pad = Voice(Wave::Triangle).Shape(0.01f, 0.3f, 0.6f, 0.4f);
  const std::array<float, 8> run = {60, 64, 67, 72, 76, 79, 84, 88};
  // Eight notes 60 ms apart: the last starts at 0.42 s and ends at 0.50 s, exactly where the held
  // chord, the pad and the noise wash come in. A change to the run's spacing must move those as
  // well.
  for (int i = 0; i < 8; ++i) lead.Play(clip, 0.06f * i, 0.08f, Hz(run[i]), 0.2f);
  PlayNotes(clip, hold, {{84, 0.5f, 1.25f, 0.2f}, {88, 0.5f, 1.25f, 0.15f}, {91, 0.5f, 1.25f, 0.12f}});
  PlayNotes(clip, pad, {{48, 0.5f, 1.25f, 0.45f}, {60, 0.5f, 1.25f, 0.2f}});
  AddNoise(clip, noise, Mode::HighPass, 0.5f, 1.2f, 5000.0f, 0.7f, 0.3f, 3.0f);
  Finish(clip);
  return clip;
}

Clip SfxLibrary::Typewriter(int v) {
  Noise noise(2601 + v);
  Filter click(Mode::BandPass, rate_);
  Oscillator tick(Wave::Square, rate_);
  const float centre = v == 0 ? 3000.0f : 4000.0f;
  Clip clip = Render(rate_, 0.03f, [&](float t) {
    // At a decay of 300 per second the click is down to 37% in about 3 ms, so 30 ms is ample and
    // quick repeats stay distinct.
    return click.Process(noise.White(), centre, 1.5f) * Strike(t, 0.0003f, 300.0f) * 1.5f +
           tick.Next(2000.0f) * Strike(t, 0.0003f, 400.0f) * 0.3f;
  });
  Finish(clip);
  return clip;
}

Clip SfxLibrary::ResourcePickup(int v) {
  Noise noise(2701 + v);
  // Ore and herb are short; the other two need 0.6 s, the length that the shimmer's bumps and
  // sweeps are written for.
  Clip clip(rate_, v < 2 ? 0.35f : 0.6f);
  switch (v) {
    case 0:  // ore and metal: a clink
      AddPartials(clip, 0.0f, 1500.0f, {{1.0f, 1.0f, 14.0f}, {2.76f, 0.7f, 20.0f}, {5.4f, 0.4f, 30.0f},
                                        {8.9f, 0.2f, 45.0f}}, 0.3f);
      AddNoise(clip, noise, Mode::HighPass, 0.0f, 0.02f, 4000.0f, 0.7f, 0.4f, 300.0f);
      break;
    case 1: {  // herbs and powder: a soft pluck and a rustle
      Voice(Wave::Triangle).Shape(0.003f, 0.1f, 0.3f, 0.1f).Bend(-0.2f, 30.0f).Play(clip, 0.0f, 0.3f, Hz(72), 0.5f);
      AddNoise(clip, noise, Mode::BandPass, 0.0f, 0.2f, 3500.0f, 1.0f, 0.35f, 18.0f);
      break;
    }
    case 2: {  // essences and souls: an airy rising shimmer
      Filter air(Mode::BandPass, rate_);
      Oscillator glow(Wave::Sine, rate_);
      for (int i = 0; i < clip.Size(); ++i) {
        const float t = clip.TimeOf(i);
        clip[i] += air.Process(noise.White(), 1500.0f + 4000.0f * t / 0.6f, 3.0f) * Bump(t, 0.6f) * 0.6f;
        // The glow rises by half its frequency, 880 to 1320 Hz, which is a fifth.
        clip[i] += glow.Next(880.0f * std::pow(1.5f, t / 0.6f)) * Bump(t, 0.6f) * 0.3f;
      }
      break;
    }
    default:  // crystals and shards: a glassy chime with a slow beat
      // Partials at 1 and 1.004 times 1760 Hz lie about 7 Hz apart, and that difference is heard
      // as the beat. The second group does the same near 8 Hz.
      AddPartials(clip, 0.0f, 1760.0f, {{1.0f, 1.0f, 6.0f}, {1.004f, 0.8f, 6.0f}, {1.5f, 0.5f, 8.0f}}, 0.3f);
      AddPartials(clip, 0.07f, 2637.0f, {{1.0f, 0.7f, 7.0f}, {1.003f, 0.5f, 7.0f}}, 0.3f);
      break;
  }
  Finish(clip);
  return clip;
}

}  // namespace tools::sounds
