#pragma once
// Number rounding, formatting and parsing in the invariant culture ("." decimal point, ","
// thousands), with the semantics the game's texts and save data were written against:
//  - RoundToInt rounds halves to even.
//  - Display formats ("F1", "N0", "P0", "#", "0.##", "{0:F1}"...) work on the exact binary value
//    and round halves away from zero; a value that rounds to zero prints without a minus sign.
//  - "{0}" of a float or double is the shortest text that reads back to the same value.
// Nothing here throws or depends on the process locale; a bad format item is logged and copied
// through as written.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// Round half to even. Out-of-range values clamp to the type's limits, NaN gives 0.
int RoundToInt(float value);
int RoundToInt(double value);
int64_t RoundToInt64(double value);

// One argument of a composite format: a number, a bool ("True"/"False") or a text.
class FormatArg {
 public:
  enum class Kind { Signed, Unsigned, Float, Double, Bool, Text };

  template <class T, std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T> &&
                                          !std::is_same_v<T, char>, int> = 0>
  FormatArg(T v) : kind_(Kind::Signed), i_(v), bits_(sizeof(T) * 8) {}  // NOLINT: implicit by design
  template <class T, std::enable_if_t<std::is_integral_v<T> && std::is_unsigned_v<T> &&
                                          !std::is_same_v<T, bool>, int> = 0>
  FormatArg(T v) : kind_(Kind::Unsigned), u_(v), bits_(sizeof(T) * 8) {}  // NOLINT
  FormatArg(bool v) : kind_(Kind::Bool), b_(v) {}                     // NOLINT
  FormatArg(char c) : kind_(Kind::Text), text_(1, c) {}               // NOLINT
  FormatArg(float v) : kind_(Kind::Float), d_(v) {}                   // NOLINT
  FormatArg(double v) : kind_(Kind::Double), d_(v) {}                 // NOLINT
  FormatArg(const char* s) : kind_(Kind::Text), text_(s ? s : "") {}  // NOLINT
  FormatArg(std::string_view s) : kind_(Kind::Text), text_(s) {}      // NOLINT
  FormatArg(const std::string& s) : kind_(Kind::Text), text_(s) {}    // NOLINT

  // The argument formatted with a standard or custom format ("" = general).
  std::string ToString(std::string_view format) const;

 private:
  Kind kind_;
  int64_t i_ = 0;
  uint64_t u_ = 0;
  double d_ = 0;
  bool b_ = false;
  int bits_ = 64;
  std::string text_;
};

// Composite format: "{index[,alignment][:format]}" items, "{{" and "}}" for braces.
std::string FormatList(std::string_view format, std::initializer_list<FormatArg> args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
  return FormatList(format, {FormatArg(args)...});
}

// A single number with a standard ("F2", "N0", "P0", "D2", "X", "G", "R") or custom
// ("#", "0.#", "#.#", "0;-#0;0", "+#;-#;0", "0%") format.
std::string FormatNumber(double value, std::string_view format);
std::string FormatNumber(float value, std::string_view format);
std::string FormatNumber(int64_t value, std::string_view format);
inline std::string FormatNumber(int value, std::string_view format) {
  return FormatNumber(static_cast<int64_t>(value), format);
}

// Shortest text that parses back to the same value ("0.1", "1E+20", "NaN", "-Infinity").
std::string ToRoundTrip(float value);
std::string ToRoundTrip(double value);

// Whole numbers: optional white space, optional sign, digits, optional white space; nothing else.
// Empty when the text does not parse or the value does not fit.
std::optional<int> ParseInt(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);

// Floats with every number style: surrounding white space, leading or trailing sign, parentheses
// for negatives, "," thousands in the integer part, "." decimal point, exponent, the currency sign
// "¤", and "NaN"/"Infinity" (any case). Too large gives infinity, too small zero.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

// Invariant case mapping: ASCII letters change, every other byte (UTF-8 included) is kept.
std::string ToUpperInvariant(std::string_view text);
std::string ToLowerInvariant(std::string_view text);
// Upper case with every blank turned to "_" ("stone tower" -> "STONE_TOWER"): feature ids.
std::string ToUpperIdentifier(std::string_view text);
// The first character in upper case, the rest unchanged ("tank" -> "Tank").
std::string FirstCharUpper(std::string_view text);

}  // namespace engine
