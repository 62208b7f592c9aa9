#include "base/calendar/calendar.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>

#include "base/text/text.h"

namespace velqor::calendar {
namespace {

namespace chrono = std::chrono;

constexpr size_t FractionDigits = 9;

chrono::year_month_day dateOf(int year, int month, int day) { return chrono::year(year) / month / day; }

// Whether `text` begins as `pattern` does, in which each "0" stands for any digit.
bool startsLike(std::string_view text, std::string_view pattern) {
  const auto fits = [](char c, char wanted) { return wanted == '0' ? text::IsDigit(c) : c == wanted; };
  return std::ranges::equal(text.substr(0, pattern.size()), pattern, fits);
}

int numberAt(std::string_view text, size_t offset, size_t digits) {
  return static_cast<int>(text::ParseUnsigned(text.substr(offset, digits)).value_or(0));
}

std::optional<Civil> takeCivil(std::string_view& text) {
  constexpr std::string_view Pattern = "0000-00-00T00:00:00";
  if (!startsLike(text, Pattern)) return std::nullopt;
  const Civil civil{numberAt(text, 0, 4),  numberAt(text, 5, 2),  numberAt(text, 8, 2),
                    numberAt(text, 11, 2), numberAt(text, 14, 2), numberAt(text, 17, 2)};
  text.remove_prefix(Pattern.size());
  const bool valid =
      ValidDate(civil.Year, civil.Month, civil.Day) && civil.Hour < 24 && civil.Minute < 60 && civil.Second < 60;
  return valid ? std::optional(civil) : std::nullopt;
}

int32_t takeNanoseconds(std::string_view& text) {
  if (!startsLike(text, ".0")) return 0;
  std::string digits(text.substr(1, text.find_first_not_of("0123456789", 1) - 1));
  text.remove_prefix(1 + digits.size());
  digits.resize(FractionDigits, '0');
  return numberAt(digits, 0, FractionDigits);
}

std::optional<int32_t> parseOffset(std::string_view text) {
  if (text == "Z") return 0;
  if (text.size() != 6 || !(startsLike(text, "+00:00") || startsLike(text, "-00:00"))) return std::nullopt;
  const int hours = numberAt(text, 1, 2);
  const int minutes = numberAt(text, 4, 2);
  if (hours >= 24 || minutes >= 60) return std::nullopt;
  return (text[0] == '-' ? -60 : 60) * (hours * 60 + minutes);
}

std::string formatFraction(int32_t nanoseconds) {
  if (nanoseconds == 0) return {};
  return std::string(text::Trim(fmt::format(".{:09}", nanoseconds), "0"));
}

std::string formatOffset(int32_t seconds) {
  if (seconds == 0) return "Z";
  const int minutes = std::abs(seconds) / 60;
  return fmt::format("{}{:02}:{:02}", seconds < 0 ? '-' : '+', minutes / 60, minutes % 60);
}

}  // namespace

Civil Time::ToCivil() const {
  const chrono::sys_seconds local{chrono::seconds(UnixSeconds + OffsetSeconds)};
  const auto midnight = chrono::floor<chrono::days>(local);
  const chrono::year_month_day date(midnight);
  const auto second = static_cast<int>((local - midnight).count());
  return {.Year = static_cast<int>(date.year()),
          .Month = static_cast<int>(static_cast<unsigned>(date.month())),
          .Day = static_cast<int>(static_cast<unsigned>(date.day())),
          .Hour = second / 3600,
          .Minute = second / 60 % 60,
          .Second = second % 60};
}

Time FromUTC(const Civil& civil) {
  const chrono::sys_seconds midnight = chrono::sys_days(dateOf(civil.Year, civil.Month, civil.Day));
  return {.UnixSeconds = midnight.time_since_epoch().count() + civil.Hour * 3600 + civil.Minute * 60 + civil.Second};
}

bool ValidDate(int year, int month, int day) {
  return year >= 0 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31 &&
         dateOf(year, month, day).ok();
}

std::string FormatRFC3339(const Time& time) {
  const auto [year, month, day, hour, minute, second] = time.ToCivil();
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}{}{}", year, month, day, hour, minute, second,
                     formatFraction(time.Nanoseconds), formatOffset(time.OffsetSeconds));
}

Result<Time> ParseRFC3339(std::string_view text) {
  std::string_view rest = text;
  const auto civil = takeCivil(rest);
  const int32_t nanoseconds = takeNanoseconds(rest);
  const auto offset = parseOffset(rest);
  if (!civil || !offset) return Errorf("invalid RFC 3339 time {}", text::Quote(text));
  return Time{FromUTC(*civil).UnixSeconds - *offset, nanoseconds, *offset};
}

Time Now() {
  const auto now = chrono::system_clock::now().time_since_epoch();
  const auto seconds = chrono::floor<chrono::seconds>(now);
  return {.UnixSeconds = seconds.count(),
          .Nanoseconds = static_cast<int32_t>(chrono::nanoseconds(now - seconds).count())};
}

}  // namespace velqor::calendar
