#pragma once
// A value or the text of what went wrong: for operations on outside data (files, ciphertext,
// JSON) that must report failure without throwing.
#include <string>
#include <utility>
#include <variant>

namespace engine {

struct Failure {
  std::string message;
};

template <class T>
class Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}     // NOLINT: implicit by design
  Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}  // NOLINT

  bool IsOk() const { return state_.index() == 0; }
  explicit operator bool() const { return IsOk(); }

  // Only valid when IsOk().
  T& Value() & { return std::get<0>(state_); }
  const T& Value() const& { return std::get<0>(state_); }
  T&& Value() && { return std::get<0>(std::move(state_)); }
  T ValueOr(T fallback) const& { return IsOk() ? std::get<0>(state_) : std::move(fallback); }

  // Empty when IsOk().
  const std::string& Error() const {
    static const std::string none;
    return IsOk() ? none : std::get<1>(state_).message;
  }

 private:
  std::variant<T, Failure> state_;
};

}  // namespace engine
