/*
 * Writes five looping tracks from a fixed song table and renders each into one clip. Render walks
 * a song's form letter by letter, gets the melody from ComposePhrase, then adds arpeggio or pad,
 * bass and drums bar by bar on top of what the clip already holds. Positions are counted in
 * sixteenth steps and become seconds when a sound is placed. Randomness comes from generators
 * seeded by the song, so changing the order of draws changes the music.
 */
#include "tools/sounds/MusicComposer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "tools/sounds/Filter.hpp"
#include "tools/sounds/Noise.hpp"
#include "tools/sounds/Voice.hpp"

namespace tools::sounds {

namespace {

using Wave = Oscillator::Wave;

constexpr int kStepsPerBar = 16;  // sixteenth notes in 4/4
constexpr int kBarsPerPhrase = 4;
constexpr float kMusicPeak = 0.72f;
constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor = {0, 2, 3, 5, 7, 8, 10};

enum class BassStyle { Walking, Pulse, Octaves };

struct Phrase {
  char letter;
  std::array<int, 4> chords;  // scale degree of each bar's triad, 0-based
};

// Songs fills these fields by position, so moving or inserting one means editing all five entries
// to match.
struct Song {
  std::string name, playlist;
  float bpm;
  bool minor;
  uint32_t seed;
  std::string form;  // one letter per four-bar phrase
  std::vector<Phrase> phrases;
  int leadTonic, arpTonic, bassTonic;  // midi notes of the key's tonic in each voice's register
  float leadDuty;
  bool busy;  // denser melody rhythm, fills, crashes
  std::string kick, snare, hat, openHat;  // 16 steps each: 'x' full, 'o' soft, '.' none
  BassStyle bass;
  int arpStep;  // sixteenths per arpeggio note; 0 = no arpeggio
  bool pad;
};

// Floors the octave, since plain division would round negative degrees toward zero. In major,
// degree 9 is octave 1, index 2, so 12 + 4 = 16 semitones; degree -1 is octave -1, index 6, so -12
// + 11 = -1.
int Semitones(int degree, bool minor) {
  const auto& scale = minor ? kMinor : kMajor;
  const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  return octave * 12 + scale[static_cast<size_t>(degree - octave * 7)];
}

struct MelodyNote {
  int step;    // from the start of the phrase
  int length;  // sixteenths
  int degree;  // from the lead's tonic
};

// Two-beat rhythm cells in sixteenths; a negative length is a rest.
const std::vector<std::vector<int>> kCalmCells = {{4, 4}, {2, 2, 4}, {4, 2, 2}, {6, 2},
                                                  {8},    {4, -2, 2}, {3, 3, 2}, {2, 4, 2}};
// As with the calm cells, the lengths of each cell add up to 8 with rests counted as positive, so
// two cells fill a bar.
const std::vector<std::vector<int>> kBusyCells = {{2, 2, 2, 2}, {2, 2, 4}, {4, 2, 2},    {3, 3, 2},
                                                  {1, 1, 2, 2, 2}, {2, -2, 2, 2}, {4, 4}, {2, 1, 1, 4}};
// A cadence fills the whole bar alone, so its lengths add up to 16.
const std::vector<std::vector<int>> kCadences = {{12, -4}, {8, -4, 2, 2}, {8, 4, -4}};

// Scans the range upward for the root, third or fifth of the chord, counted in scale degrees. On a
// tie the lower degree wins: wanted 4 on chord 3 finds 3 and 5 equally near and returns 3. If the
// range holds no chord tone, wanted comes back unchanged.
int NearestChordTone(int wanted, int chord, int lo, int hi) {
  int best = wanted, bestDistance = 1000;
  for (int d = lo; d <= hi; ++d) {
    // Adding 7 before the second modulo keeps the result in 0..6 when d lies below the chord root.
    const int inChord = ((d - chord) % 7 + 7) % 7;
    if (inChord != 0 && inChord != 2 && inChord != 4) continue;
    const int distance = std::abs(d - wanted);
    if (distance < bestDistance) {
      best = d;
      bestDistance = distance;
    }
  }
  return best;
}

// A phrase's melody: bars 1 and 2 are a motif, bar 3 repeats bar 1's shape on its own chord,
// bar 4 is a cadence. The same letter always gives the same motif, so a song's form repeats.
std::vector<MelodyNote> ComposePhrase(const Song& song, const Phrase& phrase) {
  // Mixing in the letter gives the phrases of one song different motifs. The draws below run in a
  // fixed order, so a new draw placed between them shifts those that follow.
  Noise rng(song.seed * 2654435761u + static_cast<uint32_t>(phrase.letter) * 7919u);
  const auto& cells = song.busy ? kBusyCells : kCalmCells;
  auto pickBar = [&] {
    // Copied rather than referenced, because the second cell is appended to it.
    std::vector<int> bar = cells[static_cast<size_t>(rng.Range(0, static_cast<int>(cells.size())))];
    const auto& second = cells[static_cast<size_t>(rng.Range(0, static_cast<int>(cells.size())))];
    bar.insert(bar.end(), second.begin(), second.end());
    return bar;
  };
  // No zero step: repeated pitches come only from snapping, and the snap avoids those too.
  const std::array<int, 8> kSteps = {-3, -2, -1, -1, 1, 1, 2, 3};
  auto pickDeltas = [&](size_t count) {
    std::vector<int> deltas;
    // Both -1 and 1 stand twice in the table, so about half of the moves go to a neighbouring
    // degree.
    for (size_t i = 0; i < count; ++i) deltas.push_back(kSteps[static_cast<size_t>(rng.Range(0, 8))]);
    return deltas;
  };
  const std::vector<int> bar0 = pickBar(), bar1 = pickBar();
  const std::vector<int> cadence = kCadences[static_cast<size_t>(rng.Range(0, static_cast<int>(kCadences.size())))];
  const std::vector<int> deltas0 = pickDeltas(bar0.size()), deltas1 = pickDeltas(bar1.size());
  const std::vector<int> deltasC = pickDeltas(cadence.size());
  const std::array<const std::vector<int>*, 4> rhythms = {&bar0, &bar1, &bar0, &cadence};
  // Each contour has one entry per rhythm entry, rests included, so both are read with the same
  // index.
  const std::array<const std::vector<int>*, 4> contours = {&deltas0, &deltas1, &deltas0, &deltasC};

  // The lead's span in degrees above its tonic: 11 is one octave plus a fifth.
  constexpr int lo = 0, hi = 11;
  int degree = NearestChordTone(4, phrase.chords[0], lo, hi);
  bool first = true;
  std::vector<MelodyNote> notes;
  for (int bar = 0; bar < kBarsPerPhrase; ++bar) {
    int step = 0;
    const auto& rhythm = *rhythms[static_cast<size_t>(bar)];
    const auto& contour = *contours[static_cast<size_t>(bar)];
    for (size_t i = 0; i < rhythm.size(); ++i) {
      const int length = std::abs(rhythm[i]);
      if (rhythm[i] > 0) {
        // The opening note keeps the starting degree, which is already a chord tone, and so uses
        // no step.
        const int delta = first ? 0 : contour[i];
        // A pitch outside the range folds back two degrees at a time instead of sticking to the
        // edge: 11 + 3 = 14 becomes 12, then 10.
        int wanted = degree + delta;
        first = false;
        while (wanted > hi) wanted -= 2;
        while (wanted < lo) wanted += 2;
        // Notes on a beat, notes of a beat or longer and the whole cadence must fit the chord.
        // Short notes between beats stay as drawn and pass through.
        const bool strong = step % 4 == 0 || length >= 4 || bar == kBarsPerPhrase - 1;
        const int chord = phrase.chords[static_cast<size_t>(bar)];
        int next = strong ? NearestChordTone(wanted, chord, lo, hi) : wanted;
        // On chord 0, a step from 4 to 5 snaps back to 4. Searching again from 6 gives 7, so the
        // line moves up after all. At the edge of the range there may be no further tone, and the
        // pitch then repeats.
        if (strong && next == degree && delta != 0) {
          // Snapped back onto the same pitch: take the next chord tone the way the contour goes.
          const int further = NearestChordTone(degree + (delta > 0 ? 2 : -2), chord, lo, hi);
          if (further != degree) next = further;
        }
        degree = next;
        notes.push_back({bar * kStepsPerBar + step, length, degree});
      }
      // Rests move the position on as well, but leave degree alone, so the next note steps from
      // the last one heard.
      step += length;
    }
  }
  return notes;
}

// --- drums -----------------------------------------------------------------------------------

// Every hit is cut at the loop's end with a short fade, so nothing spills over the seam.
float TailGate(float t, float length) { return std::clamp((length - t) / 0.005f, 0.0f, 1.0f); }

// The pitch drops from 160 Hz toward 50 Hz within a few hundredths of a second, which makes the
// thump. The 1 ms rise avoids a click at the start.
void Kick(Clip& out, float start, float gain) {
  Oscillator body(Wave::Sine, out.SampleRate());
  const int first = out.IndexOf(start);
  const float length = std::min(0.25f, out.Seconds() - start);
  // Start and length are rounded separately, so their sum can run past the last sample; the second
  // bound keeps the writes inside the clip.
  const int count = std::min(out.IndexOf(length), out.Size() - first);
  for (int i = 0; i < count; ++i) {
    const float t = out.TimeOf(i);
    const float env = std::min(1.0f, t / 0.001f) * std::exp(-t * 9.0f) * TailGate(t, length);
    out[first + i] += gain * env * body.Next(50.0f + 110.0f * std::exp(-t * 35.0f));
  }
}

// Used for snare, hats and crash. The filter is new for each hit, while the noise generator is
// shared and runs on, so repeated hits differ slightly. With toneHz above zero a triangle tone is
// mixed in.
void NoiseHit(Clip& out, Noise& noise, Filter::Mode mode, float cutoff, float start, float maxLength, float decay,
              float gain, float toneHz = 0.0f) {
  Filter filter(mode, out.SampleRate());
  Oscillator tone(Wave::Triangle, out.SampleRate());
  const int first = out.IndexOf(start);
  const float length = std::min(maxLength, out.Seconds() - start);
  const int count = std::min(out.IndexOf(length), out.Size() - first);
  for (int i = 0; i < count; ++i) {
    const float t = out.TimeOf(i);
    const float env = std::min(1.0f, t / 0.001f) * std::exp(-t * decay) * TailGate(t, length);
    float s = filter.Process(noise.White(), cutoff, 0.7f);
    // The tone is multiplied by env below too, so on the snare it decays at 18 + 25 = 43 per
    // second and leaves the noise to ring on.
    if (toneHz > 0.0f) s += 0.5f * tone.Next(toneHz) * std::exp(-t * 25.0f);
    out[first + i] += gain * env * s;
  }
}

// A pattern that is not exactly 16 characters long silences its drum for the whole song, and it
// also keeps the index within the string.
float PatternGain(const std::string& pattern, int step) {
  if (pattern.size() != kStepsPerBar) return 0.0f;
  const char c = pattern[static_cast<size_t>(step)];
  return c == 'x' ? 1.0f : c == 'o' ? 0.55f : 0.0f;
}

// --- rendering -------------------------------------------------------------------------------

MusicTrack Render(const Song& song, int rate) {
  // A form of four letters gives 16 bars or 256 steps. At 92 bpm a step lasts about 0.163 s, so
  // the loop runs about 41.7 s.
  const int bars = static_cast<int>(song.form.size()) * kBarsPerPhrase;
  const double stepSeconds = 60.0 / song.bpm / 4.0;
  const int totalSteps = bars * kStepsPerBar;
  Clip clip(rate, static_cast<float>(totalSteps * stepSeconds));
  // Each time is a product of the step number and not a running sum, so rounding does not build up
  // along the track.
  auto at = [&](int step) { return static_cast<float>(step * stepSeconds); };
  auto span = [&](int steps) { return static_cast<float>(steps * stepSeconds); };

  const Voice lead = Voice(Wave::Square, song.leadDuty).Shape(0.005f, 0.08f, 0.6f, 0.05f).Vibrato(0.008f, 5.5f, 0.15f);
  const Voice arp = Voice(Wave::Square, 0.125f).Shape(0.002f, 0.04f, 0.4f, 0.02f);
  const Voice pad = Voice(Wave::Triangle).Shape(0.2f, 0.3f, 0.7f, 0.3f);
  const Voice bass = Voice(Wave::Triangle).Shape(0.004f, 0.06f, 0.8f, 0.03f);
  Noise drumNoise(song.seed + 17u);

  for (size_t p = 0; p < song.form.size(); ++p) {
    const char letter = song.form[p];
    const auto found = std::find_if(song.phrases.begin(), song.phrases.end(),
                                    [&](const Phrase& ph) { return ph.letter == letter; });
    // A letter without a phrase falls back to the first one, so phrases must not be empty.
    const Phrase& phrase = found != song.phrases.end() ? *found : song.phrases.front();
    const int phraseStep = static_cast<int>(p) * kBarsPerPhrase * kStepsPerBar;

    for (const MelodyNote& n : ComposePhrase(song, phrase)) {
      const float midi = static_cast<float>(song.leadTonic + Semitones(n.degree, song.minor));
      // Sounding for 92% of the slot leaves a small gap that separates repeated notes.
      lead.Play(clip, at(phraseStep + n.step), span(n.length) * 0.92f, Voice::MidiToHz(midi), 0.22f);
    }

    for (int bar = 0; bar < kBarsPerPhrase; ++bar) {
      const int barStep = phraseStep + bar * kStepsPerBar;
      const int chord = phrase.chords[static_cast<size_t>(bar)];
      // The offset counts scale degrees above the chord root: 2 is the third, 4 the fifth and 7
      // the octave. The key then decides whether a chord is major or minor.
      auto chordMidi = [&](int tonic, int offset) {
        return static_cast<float>(tonic + Semitones(chord + offset, song.minor));
      };

      if (song.arpStep > 0) {
        const std::array<int, 4> shape = song.busy ? std::array{0, 2, 4, 7} : std::array{0, 2, 4, 2};
        // k runs through the four-note shape whatever the step size: arpStep 1 plays it four times
        // a bar, arpStep 2 twice.
        for (int s = 0, k = 0; s < kStepsPerBar; s += song.arpStep, ++k) {
          const float midi = chordMidi(song.arpTonic, shape[static_cast<size_t>(k % 4)]);
          arp.Play(clip, at(barStep + s), span(song.arpStep) * 0.8f, Voice::MidiToHz(midi), 0.05f);
        }
      }
      if (song.pad) {
        // The pad holds third and fifth, since the bass already sounds the root at the start of
        // the bar.
        for (int offset : {2, 4}) {
          pad.Play(clip, at(barStep), span(kStepsPerBar), Voice::MidiToHz(chordMidi(song.arpTonic, offset)), 0.06f);
        }
      }

      struct Hit {
        int step, length, offset;
      };
      std::vector<Hit> line;
      switch (song.bass) {
        case BassStyle::Walking:
          // Root, fifth, octave, fifth; the lengths 6 + 2 + 4 + 4 fill the bar.
          line = {{0, 6, 0}, {6, 2, 4}, {8, 4, 7}, {12, 4, 4}};
          break;
        case BassStyle::Pulse:
          for (int s = 0; s < kStepsPerBar; s += 2) line.push_back({s, 2, s == 14 ? 4 : 0});
          break;
        case BassStyle::Octaves:
          for (int s = 0; s < kStepsPerBar; s += 2) line.push_back({s, 2, (s / 2) % 2 == 1 ? 7 : 0});
          break;
      }
      for (const Hit& h : line) {
        bass.Play(clip, at(barStep + h.step), span(h.length) * 0.9f,
                  Voice::MidiToHz(chordMidi(song.bassTonic, h.offset)), 0.38f);
      }

      const bool fillBar = bar == kBarsPerPhrase - 1;
      for (int s = 0; s < kStepsPerBar; ++s) {
        const float t = at(barStep + s);
        if (float g = PatternGain(song.kick, s); g > 0.0f) Kick(clip, t, 0.5f * g);
        float snare = PatternGain(song.snare, s);
        // In a phrase's last bar the fill replaces the snare pattern: busy songs get four rising
        // hits, calm songs the last two steps.
        if (fillBar && song.busy && s >= 12) snare = std::array{0.5f, 0.6f, 0.8f, 1.0f}[static_cast<size_t>(s - 12)];
        if (fillBar && !song.busy && s >= 14) snare = s == 14 ? 0.4f : 0.6f;
        if (snare > 0.0f) NoiseHit(clip, drumNoise, Filter::Mode::BandPass, 1800.0f, t, 0.2f, 18.0f, 0.3f * snare, 190.0f);
        if (float g = PatternGain(song.hat, s); g > 0.0f) {
          NoiseHit(clip, drumNoise, Filter::Mode::HighPass, 7000.0f, t, 0.06f, 60.0f, 0.15f * g);
        }
        if (float g = PatternGain(song.openHat, s); g > 0.0f) {
          NoiseHit(clip, drumNoise, Filter::Mode::HighPass, 6000.0f, t, 0.25f, 12.0f, 0.1f * g);
        }
      }
      // A long, slowly decaying hit marks the start of each phrase.
      if (song.busy && bar == 0) {
        NoiseHit(clip, drumNoise, Filter::Mode::HighPass, 4000.0f, at(barStep), 0.7f, 4.0f, 0.18f);
      }
    }
  }

  // The summed voices have no fixed ceiling, so the level is set once the mix is complete. The
  // fade comes last and brings the first and last samples to zero.
  clip.Normalize(kMusicPeak);
  clip.FadeEdges(0.003f);
  return {song.name, song.playlist, std::move(clip), song.bpm, bars};
}

// Chords are 0-based, so {0, 5, 3, 4} in major reads I, vi, IV, V.
std::vector<Song> Songs() {
  std::vector<Song> songs;
  // Hub: warm, unhurried, major keys.
  songs.push_back({"Hub_Hearthside", "hubMusicTracks", 92.0f, false, 11u, "AABA",
                   {{'A', {0, 5, 3, 4}}, {'B', {3, 0, 1, 4}}},
                   72, 60, 36, 0.25f, false,
                   "x.......x.......", "....o.......o...", "o.o.o.o.o.o.o.o.", "................",
                   BassStyle::Walking, 0, true});
  // The tonics 65, 53 and 41 are the same note in three octaves; to change the key, move all three
  // by the same amount.
  songs.push_back({"Hub_Marketday", "hubMusicTracks", 108.0f, false, 23u, "ABAC",
                   {{'A', {0, 3, 4, 0}}, {'B', {5, 3, 0, 4}}, {'C', {1, 4, 3, 4}}},
                   65, 53, 41, 0.5f, false,
                   "x.....x...x.....", "....o.......o...", "..o...o...o...o.", "................",
                   BassStyle::Walking, 2, false});
  // Battle: minor keys, driving sixteenths.
  songs.push_back({"Battle_Expedition", "battleMusicTracks", 144.0f, true, 37u, "AABACB",
                   {{'A', {0, 5, 2, 6}}, {'B', {3, 0, 5, 6}}, {'C', {5, 6, 0, 0}}},
                   69, 57, 45, 0.5f, true,
                   "x.....x.x.......", "....x.......x...", "xoxoxoxoxoxoxoxo", "................",
                   BassStyle::Pulse, 1, false});
  // Here the arpeggio's tonic lies an octave above the lead's, not below it.
  songs.push_back({"Battle_Rift", "battleMusicTracks", 132.0f, true, 41u, "ABABCC",
                   {{'A', {0, 0, 5, 6}}, {'B', {3, 6, 2, 5}}, {'C', {0, 6, 5, 6}}},
                   62, 74, 38, 0.25f, true,
                   "x..x..x...x..x..", "....x.......x..o", "x.x.x.x.x.x.x.x.", "..............o.",
                   BassStyle::Pulse, 1, false});
  // Closed hats take the odd steps and open hats steps 2, 6, 10 and 14, so the two do not fall
  // together.
  songs.push_back({"Battle_Arena", "battleMusicTracks", 156.0f, true, 53u, "AABACAB",
                   {{'A', {0, 6, 5, 6}}, {'B', {0, 3, 6, 2}}, {'C', {5, 6, 0, 0}}},
                   64, 76, 40, 0.5f, true,
                   "x...x...x...x...", "....x.......x...", ".o.o.o.o.o.o.o.o", "..o...o...o...o.",
                   BassStyle::Octaves, 1, false});
  return songs;
}

}  // namespace

MusicComposer::MusicComposer(int sampleRate) : rate_(sampleRate) {}

std::vector<MusicTrack> MusicComposer::ComposeAll() const {
  std::vector<MusicTrack> tracks;
  for (const Song& song : Songs()) tracks.push_back(Render(song, rate_));
  return tracks;
}

}  // namespace tools::sounds
