/*
 * Converts instants in Unix microseconds to and from two stored forms, a date text and a tick
 * count. Text is checked position by position and against the calendar before Clock turns its
 * fields into seconds. The binary form is plain arithmetic, ten ticks to the microsecond plus the
 * ticks up to 1970. Input that does not fit gives no value; it is not clamped.
 */
#include "engine/platform/DateText.hpp"

#include <charconv>
#include <cstdio>

#include "engine/platform/Clock.hpp"

namespace engine {

namespace {

constexpr int64_t kTicksAtUnixEpoch = 621355968000000000LL;  // ticks from year 1 to 1970
// The two top bits hold the kind, the lower 62 the ticks.
constexpr uint64_t kKindMask = 0xC000000000000000ULL;
constexpr uint64_t kLocalFlag = 0x8000000000000000ULL;
// kMaxUnixMicros in ticks, plus 9: the last tick of year 9999.
constexpr int64_t kMaxTicks = 3155378975999999999LL;

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool Digits(std::string_view text, size_t at, size_t count, int& out) {
  if (at + count > text.size()) return false;
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  out = value;
  return true;
}

bool ValidDate(int y, int m, int d) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1 || m < 1 || m > 12 || d < 1) return false;
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

}  // namespace

std::string DateText::RoundTrip(int64_t unixMicros) {
  int64_t seconds = FloorDiv(unixMicros, 1000000);
  int micro = static_cast<int>(unixMicros - seconds * 1000000);
  DateTime t = Clock::FromUnix(seconds, 0, micro);
  char buf[64];
  // Microseconds fill six digits, so the seventh is always 0: 345678 prints as 3456780.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07d", t.year, t.month, t.day, t.hour, t.minute,
                t.second, micro * 10);
  std::string out(buf);
  if (unixMicros != kMinUnixMicros) out += "Z";
  return out;
}

std::optional<int64_t> DateText::ParseRoundTrip(std::string_view text) {
  int y, mo, d, h, mi, s;
  // The length test comes first because the separators are indexed directly.
  if (text.size() < 19 || !Digits(text, 0, 4, y) || text[4] != '-' || !Digits(text, 5, 2, mo) || text[7] != '-' ||
      !Digits(text, 8, 2, d) || text[10] != 'T' || !Digits(text, 11, 2, h) || text[13] != ':' ||
      !Digits(text, 14, 2, mi) || text[16] != ':' || !Digits(text, 17, 2, s))
    return std::nullopt;
  if (!ValidDate(y, mo, d) || h > 23 || mi > 59 || s > 59) return std::nullopt;
  size_t at = 19;
  int64_t micros = 0;
  if (at < text.size() && text[at] == '.') {
    ++at;
    size_t first = at;
    int64_t scale = 100000;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      // The seventh digit finds scale at 0 and is dropped: ".3456789" gives 345678.
      if (scale > 0) micros += (text[at] - '0') * scale;
      scale /= 10;
      ++at;
    }
    if (at == first || at - first > 7) return std::nullopt;
  }
  int offsetSeconds = 0;
  if (at < text.size()) {
    if (text[at] == 'Z') {
      ++at;
    } else if (text[at] == '+' || text[at] == '-') {
      int oh, om;
      if (!Digits(text, at + 1, 2, oh) || at + 3 >= text.size() || text[at + 3] != ':' ||
          !Digits(text, at + 4, 2, om) || oh > 14 || om > 59)
        return std::nullopt;
      offsetSeconds = (oh * 3600 + om * 60) * (text[at] == '-' ? -1 : 1);
      at += 6;
    }
  }
  if (at != text.size()) return std::nullopt;
  // The offset is subtracted to reach UTC: 13:00+03:00 is 10:00.
  int64_t seconds = Clock::ToUnixSeconds(y, mo, d, h, mi, s) - offsetSeconds;
  int64_t result = seconds * 1000000 + micros;
  // An offset can push a valid date out of range, as in 0001-01-01T00:00:00+01:00.
  if (result < kMinUnixMicros || result > kMaxUnixMicros) return std::nullopt;
  return result;
}

int64_t DateText::ToLocalBinary(int64_t unixMicros) {
  // The instant must lie within kMinUnixMicros and kMaxUnixMicros; its ticks then leave the kind
  // bits clear and FromBinary can recover it.
  int64_t ticks = unixMicros * 10 + kTicksAtUnixEpoch;
  return static_cast<int64_t>(static_cast<uint64_t>(ticks) | kLocalFlag);
}

std::optional<int64_t> DateText::FromBinary(int64_t binary) {
  // With the kind bits cleared the ticks cannot be negative, so only the upper limit needs a test.
  int64_t ticks = static_cast<int64_t>(static_cast<uint64_t>(binary) & ~kKindMask);
  if (ticks > kMaxTicks) return std::nullopt;
  return FloorDiv(ticks - kTicksAtUnixEpoch, 10);
}

std::optional<int64_t> DateText::ParseBinaryText(std::string_view text) {
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Comparing end with the end of the text rejects trailing characters such as "12x".
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return FromBinary(value);
}

}  // namespace engine
