/*
 * Formats numbers and text into strings and parses numbers back, with the same result in whatever
 * locale the program runs. FormatList splits a template into literals and
 * "{index,alignment:format}" items, and each valid item is rendered by FormatArg::ToString.
 * Numbers become a Number that holds their exact decimal digits, and FormatNumberValue sends it to
 * a standard one-letter format or to a custom digit pattern. Rounding is done on those decimal
 * digits, not in binary. Parsing runs the other way: lenient input is scanned into plain text that
 * from_chars accepts. Nothing here keeps state between calls.
 */
#include "engine/core/Format.hpp"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Log.hpp"

namespace engine {

namespace {

// ---------------------------------------------------------------------------------------------
// Exact decimal value of a number: value = 0.<digits> x 10^intDigits. `digits` has no leading or
// trailing zeros; an empty digit string is zero.
struct Decimal {
  bool negative = false;
  std::string digits;
  // Position of the decimal point relative to the start of `digits`. 1200 is "12" with 4, 12.5 is
  // "125" with 2, and 0.004 is "4" with -2.
  int intDigits = 0;

  bool IsZero() const { return digits.empty(); }

  // Restores the no-outer-zeros rule after digits were set or rounded: "00120" with 5 becomes "12"
  // with 3, still 120. The sign is kept even for zero, so code that prints must decide whether
  // "-0" may appear.
  void Normalize() {
    size_t lead = digits.find_first_not_of('0');
    if (lead == std::string::npos) {
      digits.clear();
      intDigits = 0;
      return;
    }
    digits.erase(0, lead);
    intDigits -= static_cast<int>(lead);
    digits.erase(digits.find_last_not_of('0') + 1);
  }

  void Shift(int powerOfTen) {
    if (!IsZero()) intDigits += powerOfTen;
  }

  // Keeps `keep` leading digits, rounding half away from zero on the exact value.
  void RoundAt(int keep) {
    if (keep >= static_cast<int>(digits.size())) return;
    // The first digit lies at least one place below the rounding digit, so the value is under a
    // tenth of a unit and cannot round up. 0.004 at one decimal gives keep = -2 + 1 = -1 and
    // becomes zero.
    if (keep < 0) {
      digits.clear();
      intDigits = 0;
      return;
    }
    bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up) {
      int i = keep - 1;
      for (; i >= 0; --i) {
        if (digits[i] == '9') {
          digits[i] = '0';
        } else {
          ++digits[i];
          break;
        }
      }
      // The carry ran off the front, so a new leading 1 is needed. 9.96 at one decimal keeps "99",
      // which turns into "00", then "100" with intDigits 2, which is 10. With keep 0 the loop does
      // not run and the 1 stands alone: 0.006 at two decimals becomes 0.01.
      if (i < 0) {
        digits.insert(digits.begin(), '1');
        ++intDigits;
      }
    }
    Normalize();
  }

  void RoundFraction(int decimals) { RoundAt(intDigits + decimals); }
  void RoundSignificant(int count) { RoundAt(count); }

  // Digits before the decimal point ("" for values below 1).
  std::string IntPart() const {
    if (intDigits <= 0) return {};
    std::string s = digits.substr(0, std::min<size_t>(digits.size(), intDigits));
    // Puts back the trailing zeros that Normalize removed: "12" with intDigits 4 becomes "1200".
    s.append(intDigits - s.size(), '0');
    return s;
  }

  // The j-th digit after the decimal point.
  char FracDigit(int j) const {
    int idx = intDigits + j;
    // A negative index is a zero between the point and the first stored digit, as in 0.004; an
    // index past the end is a trimmed trailing zero.
    if (idx < 0 || idx >= static_cast<int>(digits.size())) return '0';
    return digits[idx];
  }

  // Fraction digits up to the last non-zero one.
  int FracLength() const { return std::max(0, static_cast<int>(digits.size()) - intDigits); }
};

Decimal FromUnsigned(uint64_t v, bool negative) {
  Decimal d;
  d.negative = negative;
  d.digits = std::to_string(v);
  d.intDigits = static_cast<int>(d.digits.size());
  d.Normalize();
  return d;
}

Decimal FromSigned(int64_t v) {
  // Negated as unsigned because -INT64_MIN does not fit in int64_t.
  uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  return FromUnsigned(mag, v < 0);
}

// Every finite double has a finite decimal expansion; print all of it so that rounding sees the
// true value (2.675 is stored below the half and stays 2.67).
Decimal FromDouble(double v) {
  Decimal d;
  d.negative = std::signbit(v);
  double mag = std::fabs(v);
  if (mag == 0) return d;
  int exp2 = 0;
  double m = std::frexp(mag, &exp2);
  // The 53-bit significand as an integer, so that mag = mant x 2^e exactly. Once the factors of
  // two are stripped, an odd mant with negative e needs exactly -e decimals: 0.375 is 3 x 2^-3 and
  // has three.
  auto mant = static_cast<uint64_t>(std::ldexp(m, 53));
  int e = exp2 - 53;
  while (mant != 0 && (mant & 1) == 0) {
    mant >>= 1;
    ++e;
  }
  int fracDigits = e < 0 ? -e : 0;
  // Large enough for the extremes: the smallest subnormal needs 1074 decimals and the largest
  // double has 309 integer digits, so the result of to_chars needs no error check.
  std::array<char, 1500> buf;
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), mag, std::chars_format::fixed, fracDigits);
  std::string_view text(buf.data(), res.ptr - buf.data());
  size_t point = text.find('.');
  std::string intText(text.substr(0, point));
  std::string fracText(point == std::string_view::npos ? std::string_view{} : text.substr(point + 1));
  d.digits = intText + fracText;
  d.intDigits = static_cast<int>(intText.size());
  d.Normalize();
  return d;
}

void AppendGrouped(std::string& out, const std::string& intDigits) {
  for (size_t i = 0; i < intDigits.size(); ++i) {
    // A comma goes in where the number of digits still to come is a multiple of three: 1234567
    // gets one before index 1 and one before index 4.
    if (i > 0 && (intDigits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(intDigits[i]);
  }
}

std::string Fixed(Decimal d, int decimals, bool grouped) {
  d.RoundFraction(decimals);
  std::string out;
  // The sign is decided after rounding, so -0.001 at two decimals prints "0.00" and not "-0.00".
  if (d.negative && !d.IsZero()) out.push_back('-');
  std::string ip = d.IntPart();
  if (ip.empty()) ip = "0";
  if (grouped)
    AppendGrouped(out, ip);
  else
    out += ip;
  if (decimals > 0) {
    out.push_back('.');
    for (int j = 0; j < decimals; ++j) out.push_back(d.FracDigit(j));
  }
  return out;
}

// General layout of significant digits: fixed from 0.0001 up to the larger of `precision` and
// the digit count before the point, else "d.dddE+XX".
std::string General(const Decimal& d, int precision) {
  std::string out;
  if (d.negative) out.push_back('-');
  if (d.IsZero()) return out + "0";
  int exponent = d.intDigits - 1;
  // Taking the digit count into account keeps a number in fixed form when its digits reach the
  // units place. With precision 7, 16777216 has eight digits and exponent 7 and stays fixed, while
  // 10000000 has one digit and becomes "1E+07". At the small end 0.0001 is fixed and 0.00001 is
  // "1E-05".
  if (exponent >= std::max(precision, static_cast<int>(d.digits.size())) || exponent < -4) {
    out.push_back(d.digits[0]);
    if (d.digits.size() > 1) {
      out.push_back('.');
      out.append(d.digits, 1);
    }
    out.push_back('E');
    out.push_back(exponent < 0 ? '-' : '+');
    std::string e = std::to_string(std::abs(exponent));
    if (e.size() < 2) e.insert(e.begin(), '0');
    return out + e;
  }
  std::string ip = d.IntPart();
  out += ip.empty() ? "0" : ip;
  int frac = d.FracLength();
  if (frac > 0) {
    out.push_back('.');
    for (int j = 0; j < frac; ++j) out.push_back(d.FracDigit(j));
  }
  return out;
}

// Gets the fewest digits that read back as the same T from to_chars, then lays them out with
// General, since to_chars has its own rules for exponents. T matters: 0.1f widened to double would
// print the digits of its binary error.
template <class T>
std::string Shortest(T value, int sciFrom) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  std::array<char, 64> buf;
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific);
  std::string_view text(buf.data(), res.ptr - buf.data());
  Decimal d;
  size_t pos = 0;
  if (text[0] == '-') {
    d.negative = true;
    pos = 1;
  }
  size_t e = text.find('e');
  for (size_t i = pos; i < e; ++i)
    if (text[i] != '.') d.digits.push_back(text[i]);
  int exponent = 0;
  // from_chars accepts a minus but not a plus, so the plus is stepped over.
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
  // Scientific text has one digit before the point and Decimal has none, hence the extra one:
  // 1.5e+02 is "15" with intDigits 3.
  d.intDigits = exponent + 1;
  d.Normalize();
  return General(d, sciFrom);
}

// A number argument with what the standard formats need to know about its type.
struct Number {
  Decimal exact;
  bool isInteger = false;
  bool isFloat = false;  // single precision
  bool isNaN = false;
  bool isInfinite = false;
  double asDouble = 0;
  uint64_t rawBits = 0;  // two's complement bits for hex
  int bits = 64;
};

Number NumberFromDouble(double v, bool isFloat) {
  Number n;
  n.isFloat = isFloat;
  n.asDouble = v;
  n.isNaN = std::isnan(v);
  n.isInfinite = std::isinf(v);
  // A non-finite value leaves `exact` at zero, so the format functions must test isNaN and
  // isInfinite before they use it.
  if (!n.isNaN && !n.isInfinite) n.exact = FromDouble(v);
  return n;
}

Number NumberFromSigned(int64_t v, int bits) {
  Number n;
  n.isInteger = true;
  n.exact = FromSigned(v);
  n.asDouble = static_cast<double>(v);
  n.rawBits = static_cast<uint64_t>(v);
  // Cuts the sign extension down to the argument's own width, so a 32-bit -1 prints in hex as
  // FFFFFFFF. 64 is left out because shifting by the full width is undefined.
  if (bits < 64) n.rawBits &= (uint64_t{1} << bits) - 1;
  n.bits = bits;
  return n;
}

Number NumberFromUnsigned(uint64_t v, int bits) {
  Number n;
  n.isInteger = true;
  n.exact = FromUnsigned(v, false);
  n.asDouble = static_cast<double>(v);
  n.rawBits = v;
  n.bits = bits;
  return n;
}

std::string NonFinite(const Number& n) {
  if (n.isNaN) return "NaN";
  return n.asDouble < 0 ? "-Infinity" : "Infinity";
}

// Accepts one letter with nothing but digits after it; anything else is a custom pattern. A
// precision of -1 means that none was written, which differs from an explicit 0.
bool IsStandardFormat(std::string_view f, char& letter, int& precision) {
  if (f.empty() || !((f[0] >= 'A' && f[0] <= 'Z') || (f[0] >= 'a' && f[0] <= 'z'))) return false;
  // At most nine digits, so the precision cannot overflow an int.
  if (f.size() > 10) return false;
  precision = -1;
  if (f.size() > 1) {
    precision = 0;
    for (size_t i = 1; i < f.size(); ++i) {
      if (f[i] < '0' || f[i] > '9') return false;
      precision = precision * 10 + (f[i] - '0');
    }
  }
  letter = f[0];
  return true;
}

// ---------------------------------------------------------------------------------------------
// Custom formats: "0" and "#" digit places, "." point, "," thousands (between digit places) or
// scaling by 1000 (just before the point), "%" per cent, quoted and escaped literals, up to three
// ";" sections for positive, negative and zero values.

std::vector<std::string_view> SplitSections(std::string_view f) {
  // Splits at no more than two semicolons, so a later one stays in the third section as literal
  // text. Quoted and escaped semicolons do not split. At least one section comes back, even for an
  // empty format.
  std::vector<std::string_view> sections;
  size_t start = 0;
  char quote = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    char c = f[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\\') {
      ++i;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ';' && sections.size() < 2) {
      sections.push_back(f.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(f.substr(start));
  return sections;
}

struct CustomToken {
  enum Type { Digit, Point, Literal } type;
  char placeholder = 0;  // '0' or '#'
  std::string text;
};

struct CustomSection {
  std::vector<CustomToken> tokens;
  int intPlaces = 0, fracPlaces = 0;
  // The fewest digits to print on each side of the point, zeros included. The places run from the
  // first "0" to the point and from the point to the last "0": "#,##0.0#" gives 1 and 1, "0##"
  // gives 3 and 0.
  int forcedInt = 0, forcedFrac = 0;
  bool grouping = false;
  int scale = 0;  // power of ten applied to the value
};

CustomSection ParseSection(std::string_view f) {
  CustomSection s;
  bool afterPoint = false;
  bool seenIntDigit = false;
  // What a comma means depends on what follows, so commas are held back. A digit place turns them
  // into grouping ("#,##0"); the point or the end of the section turns each one into a division by
  // 1000, so "0,," shows millions.
  int pendingCommas = 0;
  int firstZeroInt = -1;
  int lastZeroFrac = -1;
  auto literal = [&](std::string text) {
    if (!s.tokens.empty() && s.tokens.back().type == CustomToken::Literal)
      s.tokens.back().text += text;
    else
      s.tokens.push_back({CustomToken::Literal, 0, std::move(text)});
  };
  for (size_t i = 0; i < f.size(); ++i) {
    char c = f[i];
    switch (c) {
      case '0':
      case '#':
        if (afterPoint) {
          if (c == '0') lastZeroFrac = s.fracPlaces;
          ++s.fracPlaces;
        } else {
          if (pendingCommas > 0) s.grouping = true;
          pendingCommas = 0;
          if (c == '0' && firstZeroInt < 0) firstZeroInt = s.intPlaces;
          ++s.intPlaces;
          seenIntDigit = true;
        }
        s.tokens.push_back({CustomToken::Digit, c, {}});
        break;
      case '.':
        if (!afterPoint) {
          afterPoint = true;
          s.scale -= 3 * pendingCommas;
          pendingCommas = 0;
          s.tokens.push_back({CustomToken::Point, 0, {}});
        }
        break;
      case ',':
        if (!afterPoint && seenIntDigit) ++pendingCommas;
        break;
      case '%':
        s.scale += 2;
        literal("%");
        break;
      case '\\':
        if (i + 1 < f.size()) literal(std::string(1, f[++i]));
        break;
      case '\'':
      case '"': {
        size_t end = f.find(c, i + 1);
        // An unclosed quote takes the rest of the section as literal text.
        if (end == std::string_view::npos) end = f.size();
        literal(std::string(f.substr(i + 1, end - i - 1)));
        i = end;
        break;
      }
      default:
        literal(std::string(1, c));
    }
  }
  if (!afterPoint) s.scale -= 3 * pendingCommas;
  s.forcedInt = firstZeroInt < 0 ? 0 : s.intPlaces - firstZeroInt;
  s.forcedFrac = lastZeroFrac + 1;
  return s;
}

std::string ApplySection(const CustomSection& s, Decimal d, bool autoMinus) {
  // Scaling comes before rounding, so that the decimals asked for are those of the number shown:
  // 0.1256 under "0.0%" becomes 12.56 and then "12.6%".
  d.Shift(s.scale);
  d.RoundFraction(s.fracPlaces);
  std::string digits = d.IntPart();
  if (static_cast<int>(digits.size()) < s.forcedInt) digits.insert(0, s.forcedInt - digits.size(), '0');
  // Optional places show up only as far as there are non-zero digits. Under "0.0##", 2 prints as
  // "2.0" and 1.25 as "1.25".
  int frac = std::max(s.forcedFrac, std::min(s.fracPlaces, d.FracLength()));
  std::string out;
  // The minus goes ahead of the whole section, leading literals included: -5 under "$0" gives
  // "-$5".
  if (autoMinus && d.negative && !d.IsZero()) out.push_back('-');
  int intSeen = 0, fracSeen = 0;
  int n = static_cast<int>(digits.size());
  // `fromRight` counts from the units digit, which is 0, so commas land correctly however many
  // digits the number has.
  auto emitDigit = [&](int fromRight) {
    out.push_back(digits[n - 1 - fromRight]);
    if (s.grouping && fromRight > 0 && fromRight % 3 == 0) out.push_back(',');
  };
  for (auto& t : s.tokens) {
    switch (t.type) {
      case CustomToken::Digit:
        if (intSeen < s.intPlaces) {
          int fromRight = s.intPlaces - 1 - intSeen;
          // The first place also prints the digits that have no place of their own. 1234567 under
          // "#,##0" has four places, so 1, 2 and 3 come out here before the 4.
          if (intSeen == 0)
            for (int p = n - 1; p > fromRight; --p) emitDigit(p);
          // A "#" place with no digit left for it prints nothing; places from the first "0" on
          // have digits because of the padding above.
          if (fromRight < n) emitDigit(fromRight);
          ++intSeen;
        } else {
          if (fracSeen < frac) out.push_back(d.FracDigit(fracSeen));
          ++fracSeen;
        }
        break;
      case CustomToken::Point:
        if (s.intPlaces == 0) out += digits;  // ".##" still shows the integer part
        if (frac > 0) out.push_back('.');
        break;
      case CustomToken::Literal:
        out += t.text;
        break;
    }
  }
  return out;
}

std::string FormatCustom(const Number& n, std::string_view format) {
  if (n.isNaN || n.isInfinite) return NonFinite(n);
  auto sections = SplitSections(format);
  const Decimal& d = n.exact;
  size_t index = 0;
  bool autoMinus = true;
  if (d.IsZero()) {
    // An empty section counts as not given, so the first one is used instead; the same holds for
    // an empty negative section.
    if (sections.size() >= 3 && !sections[2].empty()) index = 2;
  } else if (d.negative && sections.size() >= 2 && !sections[1].empty()) {
    index = 1;
    // The negative section supplies its own sign: -5 under "0;(0)" gives "(5)".
    autoMinus = false;
  }
  CustomSection section = ParseSection(sections[index]);
  // A trial run finds values that only become zero once scaled and rounded, so 0.01 under
  // "0.0;-0.0;none" prints "none" instead of "0.0".
  Decimal probe = d;
  probe.Shift(section.scale);
  probe.RoundFraction(section.fracPlaces);
  if (!d.IsZero() && probe.IsZero() && sections.size() >= 3 && !sections[2].empty())
    return ApplySection(ParseSection(sections[2]), Decimal{}, true);
  Decimal value = d;
  if (!autoMinus) value.negative = false;
  return ApplySection(section, value, autoMinus);
}

// Returns nothing only for a letter it does not know. "G" is handled for every kind of number,
// which is what lets FormatNumberValue dereference the result of its "G" calls unchecked.
std::optional<std::string> FormatStandard(const Number& n, char letter, int precision) {
  char upper = static_cast<char>(letter >= 'a' && letter <= 'z' ? letter - 32 : letter);
  // X and D are let through so that their warning about the argument's type is logged before the
  // non-finite text is returned.
  if ((n.isNaN || n.isInfinite) && upper != 'X' && upper != 'D') return NonFinite(n);
  switch (upper) {
    case 'F':
      return Fixed(n.exact, precision < 0 ? 2 : precision, false);
    case 'N':
      return Fixed(n.exact, precision < 0 ? 2 : precision, true);
    case 'P': {
      Decimal d = n.exact;
      d.Shift(2);
      return Fixed(d, precision < 0 ? 2 : precision, true) + " %";
    }
    case 'D': {
      if (!n.isInteger) {
        Log::Warning("Format: \"D\" needs a whole number; the value is shown rounded.");
        if (n.isNaN || n.isInfinite) return NonFinite(n);
      }
      Decimal d = n.exact;
      d.RoundFraction(0);
      std::string ip = d.IntPart();
      if (ip.empty()) ip = "0";
      // The padding counts digits without the sign: -42 with "D5" is "-00042".
      if (precision > static_cast<int>(ip.size())) ip.insert(0, precision - ip.size(), '0');
      return (d.negative && !d.IsZero() ? "-" : "") + ip;
    }
    case 'X': {
      if (!n.isInteger) {
        Log::Warning("Format: \"X\" needs a whole number.");
        return n.isNaN || n.isInfinite ? NonFinite(n) : Fixed(n.exact, 0, false);
      }
      const char* hex = letter == 'x' ? "0123456789abcdef" : "0123456789ABCDEF";
      std::string out;
      uint64_t v = n.rawBits;
      // Runs at least once so that zero prints "0".
      do {
        out.insert(out.begin(), hex[v & 15]);
        v >>= 4;
      } while (v != 0);
      if (precision > static_cast<int>(out.size())) out.insert(0, precision - out.size(), '0');
      return out;
    }
    case 'G':
    case 'R':
      if (n.isInteger) return Fixed(n.exact, 0, false);
      if (upper == 'G' && precision > 0) {
        Decimal d = n.exact;
        d.RoundSignificant(precision);
        return General(d, precision);
      }
      // The cast back to float loses nothing, since the value came from one, and selects the
      // shortest digits for single precision.
      return n.isFloat ? Shortest(static_cast<float>(n.asDouble), 7) : Shortest(n.asDouble, 15);
    default:
      return std::nullopt;
  }
}

std::string FormatNumberValue(const Number& n, std::string_view format) {
  if (format.empty()) return *FormatStandard(n, 'G', -1);
  char letter = 0;
  int precision = -1;
  if (IsStandardFormat(format, letter, precision)) {
    if (auto out = FormatStandard(n, letter, precision)) return *out;
    Log::Error("Format: unknown number format \"" + std::string(format) + "\"; shown in the general form.");
    return *FormatStandard(n, 'G', -1);
  }
  return FormatCustom(n, format);
}

// ---------------------------------------------------------------------------------------------
// Parsing.

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimWhite(std::string_view s) {
  while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
  return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// Takes optional outer white space, one sign and plain digits; group commas, decimals and
// out-of-range values give nothing. The sign is read by hand because from_chars refuses "+", and
// the minus is put back before converting so that the lowest value of T still fits.
template <class T>
std::optional<T> ParseWhole(std::string_view text) {
  std::string_view s = TrimWhite(text);
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  for (char c : s)
    if (c < '0' || c > '9') return std::nullopt;
  std::string clean = negative ? "-" + std::string(s) : std::string(s);
  T value{};
  auto res = std::from_chars(clean.data(), clean.data() + clean.size(), value);
  if (res.ec != std::errc{} || res.ptr != clean.data() + clean.size()) return std::nullopt;
  return value;
}

constexpr std::string_view kCurrency = "\xC2\xA4";  // the invariant currency sign

// Scans the number styles into a plain "-123.45e6" text for from_chars.
struct ScannedNumber {
  std::string text;
  bool negative = false;
  bool special = false;
  double specialValue = 0;
  int magnitude = 0;  // decimal exponent of the leading digit, to tell overflow from underflow
};

std::optional<ScannedNumber> ScanFloat(std::string_view input) {
  std::string_view s = TrimWhite(input);
  ScannedNumber out;
  {
    std::string_view word = s;
    bool neg = false;
    if (!word.empty() && (word[0] == '+' || word[0] == '-')) {
      neg = word[0] == '-';
      word.remove_prefix(1);
    }
    if (EqualsIgnoreCase(word, "infinity")) {
      out.special = true;
      out.specialValue = neg ? -INFINITY : INFINITY;
      return out;
    }
    if (EqualsIgnoreCase(word, "nan")) {
      out.special = true;
      out.specialValue = NAN;
      return out;
    }
  }
  size_t i = 0;
  bool sign = false, paren = false, currency = false;
  // One sign or one opening parenthesis may come before the digits, and one currency sign on
  // either side of it. A parenthesis means negative, as in "(1.5)" for -1.5.
  for (;;) {
    if (i < s.size() && !sign && !paren && (s[i] == '+' || s[i] == '-')) {
      sign = true;
      out.negative = s[i] == '-';
      ++i;
    } else if (i < s.size() && !sign && !paren && s[i] == '(') {
      paren = true;
      out.negative = true;
      ++i;
    } else if (!currency && s.substr(i, kCurrency.size()) == kCurrency) {
      currency = true;
      i += kCurrency.size();
    } else {
      break;
    }
  }
  std::string mantissa;
  int pointAt = -1;
  bool anyDigit = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      mantissa.push_back(c);
      anyDigit = true;
    } else if (c == ',' && anyDigit && pointAt < 0) {
      continue;
    } else if (c == '.' && pointAt < 0) {
      // The number of digits before the point; the mantissa itself holds no point. "12.5" is "125"
      // with 2.
      pointAt = static_cast<int>(mantissa.size());
    } else {
      break;
    }
  }
  if (!anyDigit) return std::nullopt;
  long long exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    bool expNeg = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
      expNeg = s[j] == '-';
      ++j;
    }
    if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
      for (; j < s.size() && s[j] >= '0' && s[j] <= '9'; ++j)
        if (exponent < 100000) exponent = exponent * 10 + (s[j] - '0');
      if (expNeg) exponent = -exponent;
      i = j;
    }
  }
  for (;;) {
    if (i < s.size() && !sign && !paren && (s[i] == '+' || s[i] == '-')) {
      sign = true;
      out.negative = s[i] == '-';
      ++i;
    } else if (i < s.size() && paren && s[i] == ')') {
      paren = false;
      ++i;
    } else if (!currency && s.substr(i, kCurrency.size()) == kCurrency) {
      currency = true;
      i += kCurrency.size();
    } else {
      break;
    }
  }
  // An "e" without digits was not consumed above, so "1e" is rejected here along with other
  // leftover text and an unclosed parenthesis.
  if (paren || i != s.size()) return std::nullopt;
  if (pointAt < 0) pointAt = static_cast<int>(mantissa.size());
  size_t firstNonZero = mantissa.find_first_not_of('0');
  // INT_MIN marks a mantissa of zeros, and the clamp keeps real magnitudes away from it. Otherwise
  // this is the place of the first non-zero digit: 123 gives 3 and 0.001 gives -2.
  out.magnitude = firstNonZero == std::string::npos
                      ? INT_MIN
                      : static_cast<int>(std::clamp<long long>(pointAt - static_cast<long long>(firstNonZero) + exponent,
                                                               -1000000, 1000000));
  out.text = (out.negative ? "-" : "") + mantissa.substr(0, pointAt) + "." + mantissa.substr(pointAt) + "e" +
             std::to_string(exponent);
  if (pointAt == 0) out.text.insert(out.negative ? 1 : 0, "0");
  return out;
}

template <class T>
std::optional<T> ParseFloating(std::string_view text) {
  auto scanned = ScanFloat(text);
  if (!scanned) return std::nullopt;
  if (scanned->special) return static_cast<T>(scanned->specialValue);
  // A zero mantissa is zero whatever its exponent, and "-0" keeps its sign.
  if (scanned->magnitude == INT_MIN) return scanned->negative ? -T(0) : T(0);
  T value{};
  const std::string& s = scanned->text;
  auto res = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  // from_chars reports too large and too small with the same code, so the magnitude decides: 1e400
  // has 401 and becomes infinity, 1e-400 has -399 and becomes zero.
  if (res.ec == std::errc::result_out_of_range) {
    T big = scanned->magnitude > 0 ? std::numeric_limits<T>::infinity() : T(0);
    return scanned->negative ? -big : big;
  }
  if (res.ec != std::errc{}) return std::nullopt;
  return value;
}

// Only the letters a to z change. The bytes of multi-byte UTF-8 characters pass through, so the
// case functions below keep such text intact and its length the same.
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

}  // namespace

// -------------------------------------------------------------------------------------------------

int64_t RoundToInt64(double value) {
  if (std::isnan(value)) return 0;
  double fl = std::floor(value);
  double diff = value - fl;
  double r = fl;
  // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. The text formats
  // round halves away from zero instead, so "F0" shows 2.5 as "3".
  if (diff > 0.5 || (diff == 0.5 && std::fmod(fl, 2.0) != 0)) r = fl + 1;
  // As a double this constant is 2^63, the first value that no longer fits; without the two limits
  // the cast below would be undefined. Infinities end up here as well.
  if (r >= 9223372036854775807.0) return INT64_MAX;
  if (r <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(r);
}

int RoundToInt(double value) {
  int64_t r = RoundToInt64(value);
  return static_cast<int>(std::clamp<int64_t>(r, INT_MIN, INT_MAX));
}

int RoundToInt(float value) { return RoundToInt(static_cast<double>(value)); }

// Only numbers use the format; booleans and text ignore it.
std::string FormatArg::ToString(std::string_view format) const {
  switch (kind_) {
    case Kind::Signed: return FormatNumberValue(NumberFromSigned(i_, bits_), format);
    case Kind::Unsigned: return FormatNumberValue(NumberFromUnsigned(u_, bits_), format);
    case Kind::Float: return FormatNumberValue(NumberFromDouble(d_, true), format);
    case Kind::Double: return FormatNumberValue(NumberFromDouble(d_, false), format);
    case Kind::Bool: return b_ ? "True" : "False";
    case Kind::Text: return text_;
  }
  return {};
}

std::string FormatList(std::string_view format, std::initializer_list<FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 16);
  // A faulty item is logged and its source text copied to the output, so the rest of the message
  // still appears.
  auto bad = [&](size_t from, size_t to, const char* why) {
    Log::Error("Format: " + std::string(why) + " at " + std::to_string(from) + " in \"" + std::string(format) + "\".");
    out.append(format.substr(from, to - from));
  };
  size_t i = 0;
  while (i < format.size()) {
    char c = format[i];
    if (c == '}') {
      if (i + 1 < format.size() && format[i + 1] == '}') {
        out.push_back('}');
        i += 2;
      } else {
        bad(i, i + 1, "unmatched '}'");
        ++i;
      }
      continue;
    }
    if (c != '{') {
      out.push_back(c);
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      out.push_back('{');
      i += 2;
      continue;
    }
    size_t start = i;
    size_t close = format.find('}', i + 1);
    if (close == std::string_view::npos) {
      bad(start, format.size(), "unclosed '{'");
      break;
    }
    std::string_view item = format.substr(i + 1, close - i - 1);
    i = close + 1;
    std::string_view spec;
    // The colon is split off before the comma is looked for, so the comma in "{0:#,##0}" belongs
    // to the format and is not taken for an alignment.
    size_t colon = item.find(':');
    if (colon != std::string_view::npos) {
      spec = item.substr(colon + 1);
      item = item.substr(0, colon);
    }
    int alignment = 0;
    size_t comma = item.find(',');
    if (comma != std::string_view::npos) {
      auto a = ParseInt(item.substr(comma + 1));
      if (!a) {
        bad(start, close + 1, "bad alignment");
        continue;
      }
      alignment = *a;
      item = item.substr(0, comma);
    }
    auto index = ParseInt(item);
    // ParseInt accepts a sign, so "+0" and "-0" have to be refused separately.
    if (!index || *index < 0 || item.empty() || item.front() == '+' || item.front() == '-') {
      bad(start, close + 1, "bad format item");
      continue;
    }
    if (static_cast<size_t>(*index) >= args.size()) {
      bad(start, close + 1, "no argument for format item");
      continue;
    }
    std::string text = (args.begin() + *index)->ToString(spec);
    // The cap keeps a mistyped alignment from producing a huge string. A positive alignment pads
    // on the left and a negative one on the right.
    size_t width = static_cast<size_t>(std::min(std::abs(alignment), 1000));
    if (text.size() < width) {
      if (alignment > 0)
        text.insert(0, width - text.size(), ' ');
      else
        text.append(width - text.size(), ' ');
    }
    out += text;
  }
  return out;
}

std::string FormatNumber(double value, std::string_view format) {
  return FormatNumberValue(NumberFromDouble(value, false), format);
}
std::string FormatNumber(float value, std::string_view format) {
  // The flag affects the general form alone, where 0.1f prints "0.1". Formats with a fixed number
  // of decimals see the stored value, so "F10" gives "0.1000000015".
  return FormatNumberValue(NumberFromDouble(value, true), format);
}
std::string FormatNumber(int64_t value, std::string_view format) {
  return FormatNumberValue(NumberFromSigned(value, 64), format);
}

std::string ToRoundTrip(float value) { return Shortest(value, 7); }
std::string ToRoundTrip(double value) { return Shortest(value, 15); }

std::optional<int> ParseInt(std::string_view text) { return ParseWhole<int>(text); }
std::optional<int64_t> ParseInt64(std::string_view text) { return ParseWhole<int64_t>(text); }
std::optional<float> ParseFloat(std::string_view text) { return ParseFloating<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return ParseFloating<double>(text); }

std::string ToUpperInvariant(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

std::string ToLowerInvariant(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

// Turns a display text into a constant-style name: "Iron sword" becomes "IRON_SWORD". Other
// punctuation is left as it is.
std::string ToUpperIdentifier(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = c == ' ' ? '_' : AsciiUpper(c);
  return out;
}

std::string FirstCharUpper(std::string_view text) {
  std::string out(text);
  if (!out.empty()) out[0] = AsciiUpper(out[0]);
  return out;
}

}  // namespace engine
