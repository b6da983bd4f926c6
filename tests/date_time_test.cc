/*
 * Day numbers, clock texts and the packed DOS form are compared with fixed values. The functions
 * that read the clock take no argument, so FixedClock puts a reading in its place through
 * platform::SetClock for as long as the object lives. The other tests pass their dates in directly
 * and do not depend on the clock.
 */
#include "support/date_time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace tolm {
namespace {

using platform::ClockReading;

// Puts a fixed reading in place of the host's clock for one test.
class FixedClock {
 public:
  explicit FixedClock(const ClockReading& reading) {
    // The reading is copied into the function, so it stays valid whatever happens to the caller's
    // object.
    platform::SetClock([reading] { return reading; });
  }
  // The destructor ends the replacement however the scope is left, so that a later test does not
  // inherit the fixed time.
  ~FixedClock() { platform::SetClock({}); }
};

ClockReading At(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour = 0,
                std::uint16_t minute = 0, std::uint16_t second = 0, std::uint16_t hundredths = 0,
                std::uint16_t day_of_week = 0) {
  // The day of the week is the last parameter but the fourth field, before the hour. It is not
  // worked out from the date: 1 must be given for a Monday, 6 for a Saturday.
  return {year, month, day, day_of_week, hour, minute, second, hundredths};
}

TEST(DateTimeTest, DayNumber) {
  // Day 0 is 1 January 1900, and 1900 has no leap day, so 1 March is day 59. The number has 16
  // bits: 6 June 2079 is 65535 and the next day is 0 again.
  const struct {
    std::uint16_t day, month, year, number;
  } cases[] = {
      {1, 1, 1900, 0},      {31, 1, 1900, 30},   {28, 2, 1900, 58},   {1, 3, 1900, 59},
      {31, 12, 1900, 364},  {1, 1, 1901, 365},   {1, 1, 1980, 29219}, {1, 1, 2000, 36524},
      {29, 2, 2000, 36583}, {6, 6, 2079, 65535}, {7, 6, 2079, 0},     {31, 12, 2079, 207},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DayNumber(c.day, c.month, c.year), c.number)
        << c.day << "." << c.month << "." << c.year;
  }
}

TEST(DateTimeTest, TextsOfTheClock) {
  // Days of the year count from 0, so 1 March is 60 in the leap year 1996 and 59 in 1997. It must
  // stay right where the day numbers wrap, as in the last two rows.
  const struct {
    ClockReading now;
    std::uint16_t day_of_year;
    std::string msg_date, time, stamp, hex;
  } cases[] = {
      {At(1994, 12, 5, 13, 4, 9, 27, 1), 338, "05 Dec 94 ", "13:04:09",
       "Mon 05-Dec-1994 13:04:09.27", "1d856884"},
      {At(1980, 1, 1, 0, 0, 0, 0, 2), 0, "01 Jan 80 ", "00:00:00", "Tue 01-Jan-1980 00:00:00.00",
       "00210000"},
      {At(1996, 3, 1, 0, 0, 0, 0, 5), 60, "01 Mar 96 ", "00:00:00", "Fri 01-Mar-1996 00:00:00.00",
       "20610000"},
      {At(1997, 3, 1, 0, 0, 0, 0, 6), 59, "01 Mar 97 ", "00:00:00", "Sat 01-Mar-1997 00:00:00.00",
       "22610000"},
      {At(2000, 3, 1, 9, 5, 0, 3, 3), 60, "01 Mar 00 ", "09:05:00", "Wed 01-Mar-2000 09:05:00.03",
       "286148a0"},
      {At(1996, 12, 31, 23, 59, 59, 99, 2), 365, "31 Dec 96 ", "23:59:59",
       "Tue 31-Dec-1996 23:59:59.99", "219fbf7d"},
      {At(1997, 12, 31, 0, 0, 0, 0, 3), 364, "31 Dec 97 ", "00:00:00",
       "Wed 31-Dec-1997 00:00:00.00", "239f0000"},
      {At(2005, 7, 9, 12, 30, 1, 50, 6), 189, "09 Jul 05 ", "12:30:01",
       "Sat 09-Jul-2005 12:30:01.50", "32e963c0"},
      // Past the wrap of the day numbers on 7 June 2079.
      {At(2080, 12, 31, 0, 0, 0, 0, 2), 365, "31 Dec 80 ", "00:00:00",
       "Tue 31-Dec-2080 00:00:00.00", "c99f0000"},
      {At(2079, 6, 7, 0, 0, 0, 0, 3), 157, "07 Jun 79 ", "00:00:00", "Wed 07-Jun-2079 00:00:00.00",
       "c6c70000"},
  };
  for (const auto& c : cases) {
    // Needs a name: an unnamed object would be destroyed at the end of this statement, before the
    // checks read the clock.
    FixedClock clock(c.now);
    SCOPED_TRACE(c.stamp);
    EXPECT_EQ(DayOfYear(), c.day_of_year);
    EXPECT_EQ(MsgDateText(), c.msg_date);
    EXPECT_EQ(TimeText(), c.time);
    EXPECT_EQ(NowStampText(), c.stamp);
    EXPECT_EQ(StampHex(), c.hex);
  }
}

TEST(DateTimeTest, FileTimeText) {
  EXPECT_EQ(FileTimeText({1994, 12, 5, 13, 4, 8}), "05-Dec-1994 13:04:08");
  EXPECT_EQ(FileTimeText({2000, 1, 9, 0, 0, 0}), "09-Jan-2000 00:00:00");
}

TEST(DateTimeTest, PackedFormRoundsTheSecondDown) {
  // The date fills the high 16 bits and the time the low ones. For 5 December 1994 the date is 14
  // * 512 + 12 * 32 + 5 = 0x1D85, with years counted from 1980. For 13:04:09 the time is 13 * 2048
  // + 4 * 32 + 4 = 0x6884, since 9 seconds are stored as 4 pairs.
  const struct {
    DateTimeRec when;
    std::uint32_t packed;
    DateTimeRec unpacked;
  } cases[] = {
      {{1980, 1, 1, 0, 0, 0}, 0x00210000, {1980, 1, 1, 0, 0, 0}},
      {{1994, 12, 5, 13, 4, 9}, 0x1D856884, {1994, 12, 5, 13, 4, 8}},
      {{1994, 12, 5, 13, 4, 8}, 0x1D856884, {1994, 12, 5, 13, 4, 8}},
      {{2107, 12, 31, 23, 59, 59}, 0xFF9FBF7D, {2107, 12, 31, 23, 59, 58}},
      // Times the packed form cannot hold take its nearest end.
      {{1970, 6, 1, 12, 0, 0}, 0x00210000, {1980, 1, 1, 0, 0, 0}},
      {{2150, 1, 1, 0, 0, 0}, 0xFF9FBF7D, {2107, 12, 31, 23, 59, 58}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PackDosDateTime(c.when), c.packed) << FileTimeText(c.when);
    EXPECT_EQ(UnpackDosDateTime(c.packed), c.unpacked) << FileTimeText(c.when);
  }
}

}  // namespace
}  // namespace tolm
