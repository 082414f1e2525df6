#pragma once
// Classes that keep state in static members register how to put it back to its start, so a test
// fixture can start every test from a fresh process's state by one call, and a new class with
// static state cannot be forgotten in a hand-kept list:
//
//   static void Reset();
//   static inline const engine::StaticState resetsWith_{&Reset};
//
// Declared in the class, the registration runs in every program that uses the class's header.
#include <vector>

namespace engine {

class StaticState {
 public:
  using ResetFunction = void (*)();
  explicit StaticState(ResetFunction reset) { Resets().push_back(reset); }

  // Runs every registered reset, in the order they were registered.
  static void ResetAll() {
    for (ResetFunction reset : Resets()) reset();
  }

 private:
  static std::vector<ResetFunction>& Resets() {
    static std::vector<ResetFunction> resets;
    return resets;
  }
};

}  // namespace engine
