#pragma once
// Wall-clock time, injectable for tests: UTC now as Unix time, and broken-down UTC and local
// date-times. Tests fix the time (with a fixed offset for "local") and advance it by hand.
#include <cstdint>
#include <string>

#include "engine/core/StaticState.hpp"

namespace engine {

struct DateTime {
  int year = 1970, month = 1, day = 1;  // month 1..12, day 1..31
  int hour = 0, minute = 0, second = 0;
  int microsecond = 0;
  int dayOfWeek = 4;          // 0 = Sunday
  int utcOffsetSeconds = 0;   // 0 for UTC; local = UTC + offset
  int64_t unixSeconds = 0;    // the instant, whatever the offset

  // "2025-01-31T10:00:00Z" or "2025-01-31T13:00:00+03:00".
  std::string ToIsoString() const;
};

class Clock {
 public:
  static int64_t UtcNowUnixSeconds();
  static int64_t UtcNowUnixMicroseconds();
  static DateTime UtcNow();
  static int UtcHour() { return UtcNow().hour; }
  static DateTime LocalNow();
  // Local date-time of the moment `seconds` from now (DST of that moment applied).
  static DateTime LocalNowPlus(double seconds);

  // The instant as a broken-down date-time at a given offset from UTC.
  static DateTime FromUnix(int64_t unixSeconds, int utcOffsetSeconds = 0, int microsecond = 0);
  // Unix seconds of a UTC calendar date-time (proleptic Gregorian; month 1..12).
  static int64_t ToUnixSeconds(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  // Tests: time stands still at this instant, local time is UTC + offset.
  static void SetFixed(int64_t unixSeconds, int utcOffsetSeconds = 0);
  static void Advance(double seconds);
  static bool IsFixed();
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};
};

}  // namespace engine
