/*
 * These tests fix the wording of a runtime error report and what CheckIo does with it.
 * FailureReport is compared with literal text first; the CheckIo tests then call it to build the
 * console output they expect. CheckIo returns quietly on zero and otherwise writes the report and
 * throws RunEnd, whose exit code the tests catch.
 */
#include "support/check_io.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "support/run_end.h"

namespace tolm {
namespace {

// code_text is written out because the number is padded on the left to three characters and cut
// after the third: 2 gives "  2", 1000 gives "100" and -100 gives "-10".
struct Case {
  int code;
  std::string code_text;
  std::string message;
};

class FailureReportTable : public ::testing::TestWithParam<Case> {};

TEST_P(FailureReportTable, FormsTheThreeLines) {
  const Case& c = GetParam();
  EXPECT_EQ(FailureReport(static_cast<std::int16_t>(c.code), "AREAS.BBS"),
            " Runtime Error : " + c.code_text +
                " Detected - ABORTING !!!!!\n\r Error Type : " + c.message + "\n\r AREAS.BBS\n\r");
}

// Codes just past a known one, such as 81, 163 and -7, check that its message does not spread to
// its neighbours.
INSTANTIATE_TEST_SUITE_P(
    Codes, FailureReportTable,
    ::testing::Values(
        Case{2, "  2", "File Not Found"}, Case{18, " 18", "No more files"},
        Case{19, " 19", "Attempt to write on write-protected disk"},
        Case{150, "150", "Attempt to write on write-protected disk"},
        Case{152, "152", "Drive not ready"}, Case{162, "162", "General failure"},
        Case{163, "163", "Unknown Error !"}, Case{14, " 14", "Unknown Error !"},
        Case{300, "300", "Unknown Error !"}, Case{1000, "100", "Unknown Error !"},
        Case{-100, "-10", "Unknown Error !"}, Case{-6, " -6", "Not Enough EMS Memory"},
        Case{-7, " -7", "Unknown Error !"}, Case{53, " 53", "Network name not found"},
        Case{67, " 67", "Network name not found"}, Case{80, " 80", "File exists"},
        Case{81, " 81", "Unknown Error !"}, Case{106, "106", "Invailid Numeric Format"},
        Case{205, "205", "Foating Point Overflow"}, Case{206, "206", "Foating Point Underflow"},
        Case{216, "216", "General Protection Fault"}, Case{217, "217", "Unknown Error !"}));

TEST(FailureReport, EmptyNameStillGivesTheThirdLineAndLongNamesAreCut) {
  EXPECT_EQ(
      FailureReport(2, ""),
      " Runtime Error :   2 Detected - ABORTING !!!!!\n\r Error Type : File Not Found\n\r \n\r");
  // The limit of 255 characters holds for the whole report, not for the name alone.
  EXPECT_EQ(FailureReport(2, std::string(300, 'n')).size(), 255u);
}

TEST(CheckIo, ZeroReturnsSilently) {
  std::string console;
  console::CaptureInto(&console);
  CheckIo(0, "X");
  console::CaptureInto(nullptr);
  EXPECT_EQ(console, "");
}

TEST(CheckIo, FailureReportsOnItsOwnLineAndEndsWithTheLowEightBits) {
  // The status is the code modulo 256: -6 becomes 250 and 300 becomes 44. The report still shows
  // the full code.
  for (auto [code, status] : {std::pair{2, 2}, {150, 150}, {-6, 250}, {300, 44}}) {
    std::string console;
    console::CaptureInto(&console);
    int ended = -1;
    try {
      CheckIo(code, "AREAS.BBS");
    } catch (const RunEnd& end) {
      ended = end.exit_code;
    }
    console::CaptureInto(nullptr);
    EXPECT_EQ(ended, status) << code;
    EXPECT_EQ(console,
              "\r\n" + FailureReport(static_cast<std::int16_t>(code), "AREAS.BBS") + "\r\n");
  }
}

}  // namespace
}  // namespace tolm
