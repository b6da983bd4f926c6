/*
 * Counts days, packs and unpacks 32-bit DOS time stamps, and writes dates and times as text.
 * Functions that need the present moment read platform::ReadClock once per call, so that all parts
 * of one result belong to the same instant and a test clock reaches every one of them. DateTimeRec
 * carries a time between the clock, the packed form and the texts.
 */
#include "support/date_time.h"

#include "platform/platform.h"
#include "support/text.h"

namespace tolm {
namespace {

// A table entry, or nothing for a value that a damaged time stamp may hold.
template <std::size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, std::uint16_t index) {
  // A packed month has four bits and can be as high as 15; such a value gives an empty name
  // instead of a read past the table.
  return index < N ? names[index] : std::string_view();
}

DateTimeRec FromClock(const platform::ClockReading& now) {
  return {now.year, now.month, now.day, now.hour, now.minute, now.second};
}

std::string ClockTime(std::uint16_t hour, std::uint16_t minute, std::uint16_t second) {
  return ZeroPad2(hour) + ":" + ZeroPad2(minute) + ":" + ZeroPad2(second);
}

}  // namespace

// Day 0 is 1 January 1900. For 13 November 1993 the month index is 8 and the year index 93: 33968
// + 245 + 13 + 58 = 34284.
std::uint16_t DayNumber(std::uint16_t day, std::uint16_t month, std::uint16_t year) {
  // The March-based formula counts 1900 as a leap year; its first two
  // months come before that false 29 February and are counted directly.
  if (year == 1900 && month < 3) {
    return static_cast<std::uint16_t>(month == 1 ? day - 1 : day + 30);
  }
  std::uint16_t month_index;
  std::uint16_t year_index;
  if (month >= 3) {
    month_index = static_cast<std::uint16_t>(month - 3);
    year_index = static_cast<std::uint16_t>(year - 1900);
  } else {
    // January and February count as months 10 and 11 of the year before, which puts a leap day at
    // the very end of the counted year.
    month_index = static_cast<std::uint16_t>(month + 9);
    year_index = static_cast<std::uint16_t>(year - 1901);
  }
  // Four years have 1461 days, and (153 * m + 2) / 5 is the number of days before month m counted
  // from March: 0, 31, 61 and so on. The divisions must round down separately.
  std::uint32_t days =
      std::uint32_t{year_index} * 1461 / 4 + (153 * std::uint32_t{month_index} + 2) / 5 + day + 58;
  return static_cast<std::uint16_t>(days);
}

// Counts from zero: 1 January gives 0 and 13 November 1993 gives 316.
std::uint16_t DayOfYear() {
  platform::ClockReading today = platform::ReadClock();
  // Both numbers wrap alike after 2079, so the 16-bit difference stays right.
  return static_cast<std::uint16_t>(DayNumber(today.day, today.month, today.year) -
                                    DayNumber(1, 1, today.year));
}

std::string MsgDateText() {
  platform::ClockReading today = platform::ReadClock();
  std::string year = std::to_string(today.year);
  // Drops the century, so 1993 becomes "93".
  year.erase(0, 2);
  return ZeroPad2(today.day) + " " + std::string(NameAt(MonthNames, today.month)) + " " + year +
         " ";
}

std::string TimeText() {
  platform::ClockReading now = platform::ReadClock();
  return ClockTime(now.hour, now.minute, now.second);
}

// Packed seconds go in steps of two, so two calls within one step give the same text.
std::string StampHex() {
  return LowerStr(HexLong(PackDosDateTime(FromClock(platform::ReadClock()))));
}

std::string NowStampText() {
  platform::ClockReading now = platform::ReadClock();
  return std::string(NameAt(DayNames, now.day_of_week)) + " " + ZeroPad2(now.day) + "-" +
         std::string(NameAt(MonthNames, now.month)) + "-" + ZeroPad2(now.year) + " " +
         ClockTime(now.hour, now.minute, now.second) + "." + ZeroPad2(now.hundredths);
}

std::string FileTimeText(const DateTimeRec& when) {
  return ZeroPad2(when.day) + "-" + std::string(NameAt(MonthNames, when.month)) + "-" +
         ZeroPad2(when.year) + Spaces(1) + ClockTime(when.hour, when.minute, when.second);
}

namespace {

// The packed form holds the years 1980 to 2107; a time outside them takes
// the nearest end, rather than wrapping into another century.
DateTimeRec WithinDosRange(const DateTimeRec& when) {
  if (when.year < 1980) return {1980, 1, 1, 0, 0, 0};
  // The last second is 58 because the packed form holds only even seconds.
  if (when.year > 2107) return {2107, 12, 31, 23, 59, 58};
  return when;
}

}  // namespace

std::uint32_t PackDosDateTime(const DateTimeRec& given) {
  DateTimeRec when = WithinDosRange(given);
  // The mask keeps a value that is too large from spilling into the field above it.
  auto field = [](unsigned value, unsigned bits, unsigned shift) {
    return (static_cast<std::uint32_t>(value) & ((1u << bits) - 1)) << shift;
  };
  // For 13 November 1993, 12:34:56, the year field is 13 and the seconds field 28, and the whole
  // is 0x1B6D645C. With the date in the high bits, later times give larger numbers.
  return field(when.year - 1980u, 7, 25) | field(when.month, 4, 21) | field(when.day, 5, 16) |
         field(when.hour, 5, 11) | field(when.minute, 6, 5) | field(when.second / 2u, 5, 0);
}

// Checks no ranges, so a damaged stamp can give month 0 or 15. An odd second does not come back:
// 57 is packed as 28 and returns as 56.
DateTimeRec UnpackDosDateTime(std::uint32_t packed) {
  auto field = [packed](unsigned bits, unsigned shift) {
    return static_cast<std::uint16_t>((packed >> shift) & ((1u << bits) - 1));
  };
  return {static_cast<std::uint16_t>(1980 + field(7, 25)),
          field(4, 21),
          field(5, 16),
          field(5, 11),
          field(6, 5),
          static_cast<std::uint16_t>(field(5, 0) * 2)};
}

}  // namespace tolm
