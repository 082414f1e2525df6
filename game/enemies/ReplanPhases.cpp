/*
 * Hands out phases within a re-plan interval from one shared table of seat counts. NextWait takes
 * a seat and Leave returns it; the generation number ties each seat to the table it was counted
 * in.
 */
#include "game/enemies/ReplanPhases.hpp"

#include <cmath>

namespace game {

ReplanPhases::State& ReplanPhases::Slots() {
  static State state;
  return state;
}

void ReplanPhases::Reset() {
  // The generation outlives the wipe, so seats from before it no longer match and cannot lower the
  // new counts.
  const unsigned generation = Slots().generation + 1;
  Slots() = State{};
  Slots().generation = generation;
}

int ReplanPhases::Seated(int slot) {
  return slot >= 0 && slot < kSlots ? Slots().seated[static_cast<size_t>(slot)] : 0;
}

float ReplanPhases::Seat::NextWait(double now, float interval) {
  // Written as a negation so that a NaN interval also returns here, without taking a seat.
  if (!(interval > 0) || !std::isfinite(now)) return interval;
  State& state = Slots();
  if (slot_ >= 0 && generation_ == state.generation) return interval;
  slot_ = -1;
  const double width = static_cast<double>(interval) / kSlots;
  const double phase = std::fmod(now, static_cast<double>(interval));
  int best = -1;
  double bestWait = 0;
  for (int s = 0; s < kSlots; ++s) {
    // With interval 3 and now 10, width is 0.1 and phase 1: slot 9 gives -0.05, wrapped to 2.95,
    // and wins if all slots are equally busy.
    double wait = (static_cast<double>(s) + 0.5) * width - phase;
    if (wait <= 0.5 * width) wait += interval;
    if (wait > interval) wait -= interval;
    const int seated = state.seated[static_cast<size_t>(s)];
    if (best < 0 || seated < state.seated[static_cast<size_t>(best)] ||
        (seated == state.seated[static_cast<size_t>(best)] && wait > bestWait)) {
      best = s;
      bestWait = wait;
    }
  }
  slot_ = best;
  generation_ = state.generation;
  ++state.seated[static_cast<size_t>(best)];
  return static_cast<float>(bestWait);
}

void ReplanPhases::Seat::Leave() {
  if (slot_ < 0) return;
  State& state = Slots();
  if (generation_ == state.generation && state.seated[static_cast<size_t>(slot_)] > 0)
    --state.seated[static_cast<size_t>(slot_)];
  slot_ = -1;
}

}  // namespace game
