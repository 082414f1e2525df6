/*
 * Turns instants into calendar fields and back, and reads the present from the system clock or
 * from one fixed value shared by the whole process. The calls for the present time go through
 * UtcNowUnixMicroseconds, so fixing the clock changes UTC and local readings alike. FromUnix then
 * splits the instant into fields, shifted by an offset taken from the fixed value or from the
 * system's zone rules.
 */
#include "engine/platform/Clock.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {

namespace {

struct FixedTime {
  bool active = false;
  int64_t unixMicroseconds = 0;
  int utcOffsetSeconds = 0;
};

// Built on first use, so static initialisers in other files can already call it.
FixedTime& Fixed() {
  static FixedTime fixed;
  return fixed;
}

// Rounds down where "/" truncates toward zero, so times before 1970 keep a non-negative remainder:
// second -1 is day -1, second 86399.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 of a civil date, and back (H. Hinnant's algorithms).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // January and February count as months 10 and 11 of the year before, which puts the leap day
  // last. 1970-01-01 becomes year 1969, day 306, and the sum below gives 0.
  y -= m <= 2;
  int64_t era = FloorDiv(y, 400);
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  int64_t era = FloorDiv(z, 146097);
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

int LocalOffsetAt(int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  return static_cast<int>(local.tm_gmtoff);
}

}  // namespace

std::string DateTime::ToIsoString() const {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
  std::string out(buf);
  if (utcOffsetSeconds == 0) return out + "Z";
  // The sign is printed separately: -19800 gives 330 minutes, so "-05:30".
  int off = std::abs(utcOffsetSeconds) / 60;
  std::snprintf(buf, sizeof buf, "%c%02d:%02d", utcOffsetSeconds < 0 ? '-' : '+', off / 60, off % 60);
  return out + buf;
}

int64_t Clock::UtcNowUnixMicroseconds() {
  if (Fixed().active) return Fixed().unixMicroseconds;
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t Clock::UtcNowUnixSeconds() { return FloorDiv(UtcNowUnixMicroseconds(), 1000000); }

DateTime Clock::UtcNow() {
  int64_t us = UtcNowUnixMicroseconds();
  return FromUnix(FloorDiv(us, 1000000), 0, static_cast<int>(us - FloorDiv(us, 1000000) * 1000000));
}

DateTime Clock::LocalNow() { return LocalNowPlus(0); }

DateTime Clock::LocalNowPlus(double seconds) {
  int64_t us = UtcNowUnixMicroseconds() + static_cast<int64_t>(std::llround(seconds * 1e6));
  int64_t s = FloorDiv(us, 1000000);
  // Looked up for the shifted second, not for now; a fixed clock keeps one offset.
  int offset = Fixed().active ? Fixed().utcOffsetSeconds : LocalOffsetAt(s);
  return FromUnix(s, offset, static_cast<int>(us - s * 1000000));
}

DateTime Clock::FromUnix(int64_t unixSeconds, int utcOffsetSeconds, int microsecond) {
  DateTime dt;
  int64_t local = unixSeconds + utcOffsetSeconds;
  int64_t days = FloorDiv(local, 86400);
  int64_t secs = local - days * 86400;
  CivilFromDays(days, dt.year, dt.month, dt.day);
  dt.hour = static_cast<int>(secs / 3600);
  dt.minute = static_cast<int>(secs / 60 % 60);
  dt.second = static_cast<int>(secs % 60);
  dt.microsecond = microsecond;
  // days % 7 may be as low as -6, so 11 is added before the second remainder: day -1 gives 3, a
  // Wednesday.
  dt.dayOfWeek = static_cast<int>((days % 7 + 11) % 7);  // 1970-01-01 was a Thursday
  dt.utcOffsetSeconds = utcOffsetSeconds;
  dt.unixSeconds = unixSeconds;
  return dt;
}

int64_t Clock::ToUnixSeconds(int year, int month, int day, int hour, int minute, int second) {
  return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

void Clock::SetFixed(int64_t unixSeconds, int utcOffsetSeconds) {
  Fixed() = {true, unixSeconds * 1000000, utcOffsetSeconds};
}

void Clock::Advance(double seconds) {
  // A running clock is first frozen at its current whole second.
  if (!Fixed().active) SetFixed(UtcNowUnixSeconds(), LocalOffsetAt(UtcNowUnixSeconds()));
  Fixed().unixMicroseconds += static_cast<int64_t>(std::llround(seconds * 1e6));
}

bool Clock::IsFixed() { return Fixed().active; }
void Clock::Reset() { Fixed() = {}; }

}  // namespace engine
