// Date and time texts. Every operation that speaks of "now" reads the
// clock anew, so no state survives from one call to the next.
#ifndef TOLM_SUPPORT_DATE_TIME_H_
#define TOLM_SUPPORT_DATE_TIME_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tolm {

// A date and time given by the caller, usually a file's unpacked stamp.
struct DateTimeRec {
  std::uint16_t year = 1980;  // full year
  std::uint16_t month = 1;    // 1 to 12
  std::uint16_t day = 1;      // 1 to 31
  std::uint16_t hour = 0;
  std::uint16_t minute = 0;
  std::uint16_t second = 0;
  bool operator==(const DateTimeRec&) const = default;
};

// Index 1 to 12; entry 0 is there only so that the month is the index.
inline constexpr std::array<std::string_view, 13> MonthNames = {
    "", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Index 0 (Sunday) to 6 (Saturday), as the clock counts the days of a week.
inline constexpr std::array<std::string_view, 7> DayNames = {"Sun", "Mon", "Tue", "Wed",
                                                             "Thu", "Fri", "Sat"};

// Days since 1 January 1900 (day 0), modulo 65536: 6 June 2079 is 65535.
std::uint16_t DayNumber(std::uint16_t day, std::uint16_t month, std::uint16_t year);

// Today's day of the year, 0 on 1 January.
std::uint16_t DayOfYear();

// Today as "DD Mon YY " (the date half of a stored message's date field).
std::string MsgDateText();

// Now as "HH:MM:SS".
std::string TimeText();

// Now in the MS-DOS packed form as 8 lower-case hex digits.
std::string StampHex();

// Now as "Ddd DD-Mon-YYYY HH:MM:SS.hh".
std::string NowStampText();

// `when` as "DD-Mon-YYYY HH:MM:SS".
std::string FileTimeText(const DateTimeRec& when);

// The MS-DOS packed date and time; the second is halved, rounding down.
std::uint32_t PackDosDateTime(const DateTimeRec& when);
DateTimeRec UnpackDosDateTime(std::uint32_t packed);

}  // namespace tolm

#endif  // TOLM_SUPPORT_DATE_TIME_H_
