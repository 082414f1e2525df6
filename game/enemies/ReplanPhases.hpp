#pragma once
// Spreads the enemies' path re-plans (and the allies' searches, which share the slots) over the
// frames of their interval. Every enemy re-plans once per interval; enemies that start together (a
// zone's spawns a tenth of a second apart, a wave made in one frame) would otherwise re-plan in the
// same few frames, and those frames would carry every search. An enemy that starts planning takes
// the least busy of the interval's slots: its first wait ends in that slot (it is never longer than
// the interval), and from then on it waits the whole interval, so it keeps its phase and its interval.
#include <array>

#include "engine/core/StaticState.hpp"

namespace game {

class ReplanPhases {
 public:
  // Slots per interval: one per frame at 60 frames per second for the half-second interval.
  static constexpr int kSlots = 30;

  // One enemy's place in the slots, given back when it goes (a routine's frame holds it, so a
  // stopped or finished routine frees it).
  class Seat {
   public:
    Seat() = default;
    ~Seat() { Leave(); }
    Seat(const Seat&) = delete;
    Seat& operator=(const Seat&) = delete;

    // The wait from `now` (scaled seconds) to the next re-plan: the whole interval while seated;
    // unseated, until the middle of the least busy slot (of equally busy ones, the latest, so an
    // uncrowded enemy waits nearly the whole interval), and the seat is taken.
    float NextWait(double now, float interval);
    // Gives the slot back (an enemy that stops planning for a while takes a new one when it resumes).
    void Leave();
    int slot() const { return slot_; }

   private:
    int slot_ = -1;
    unsigned generation_ = 0;
  };

  // Enemies seated in each slot.
  static int Seated(int slot);
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};

 private:
  struct State {
    std::array<int, kSlots> seated{};
    unsigned generation = 1;  // seats taken before a reset are not counted off after it
  };
  static State& Slots();
};

}  // namespace game
