#pragma once
// Date texts of stored records: the round-trip text ("2025-01-31T10:00:12.3456789Z", seven
// fractional digits) and the signed 64-bit "binary" date (100-ns ticks since 1 January of year 1,
// the top bit marking a local time). Instants are Unix microseconds (UTC).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DateText {
 public:
  // 0001-01-01T00:00:00 UTC, the smallest date a text can hold.
  static constexpr int64_t kMinUnixMicros = -62135596800LL * 1000000LL;
  // 9999-12-31T23:59:59.9999999 (in whole microseconds).
  static constexpr int64_t kMaxUnixMicros = 253402300799LL * 1000000LL + 999999LL;

  // The instant as UTC round-trip text with "Z"; the minimum date is written without a zone.
  static std::string RoundTrip(int64_t unixMicros);
  // Reads "YYYY-MM-DDTHH:MM:SS[.f..f][Z|+HH:MM|-HH:MM]"; a text without zone counts as UTC and an
  // offset is applied, so the stored moment is kept. None for anything else.
  static std::optional<int64_t> ParseRoundTrip(std::string_view text);

  // The local-time binary of an instant: its UTC ticks with the top bit set (a negative number).
  static int64_t ToLocalBinary(int64_t unixMicros);
  // The instant of a binary date (local, UTC or unspecified kind, all read as UTC ticks); none
  // when the ticks lie outside the representable range.
  static std::optional<int64_t> FromBinary(int64_t binary);
  // Decimal text of a binary date, read back; none when it is no whole number or out of range.
  static std::optional<int64_t> ParseBinaryText(std::string_view text);
};

}  // namespace engine
