#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/errors/result.h"

namespace velqor::calendar {

// A Gregorian date and a time of day, as a clock on the wall shows them.
struct Civil {
  int Year = 1;
  int Month = 1;
  int Day = 1;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
};

// A point in time, and the offset from UTC in which it is written. The default is the zero time,
// 0001-01-01T00:00:00Z, which stands for "never". Comparisons ignore the offset.
struct Time {
  static constexpr int64_t ZeroUnixSeconds = -62'135'596'800;

  int64_t UnixSeconds = ZeroUnixSeconds;
  int32_t Nanoseconds = 0;
  int32_t OffsetSeconds = 0;

  bool IsZero() const { return *this == Time{}; }
  Civil ToCivil() const;

  bool operator==(const Time& other) const { return (*this <=> other) == 0; }
  std::strong_ordering operator<=>(const Time& other) const {
    return UnixSeconds != other.UnixSeconds ? UnixSeconds <=> other.UnixSeconds : Nanoseconds <=> other.Nanoseconds;
  }
};

// The current time in UTC; os::InLocalZone gives it the user's offset.
Time Now();

// The time at which a clock in UTC shows `civil`.
Time FromUTC(const Civil& civil);

// Whether that day exists. The year is 0 to 9999.
bool ValidDate(int year, int month, int day);

// The fraction of a second has at most nine digits and no trailing zeros.
std::string FormatRFC3339(const Time& time);
Result<Time> ParseRFC3339(std::string_view text);

}  // namespace velqor::calendar
