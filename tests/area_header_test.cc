// The list's name, its header and its footer.
#include <gtest/gtest.h>

#include "arealist/area_list.h"
#include "console/console.h"
#include "platform/platform.h"
#include "run/product_names.h"
#include "support/e2e.h"
#include "support/run_end.h"

namespace tolm {
namespace {

// The expected texts below name the TOLM build. (This reference also makes
// the linker take the name texts before the library that needs them.)
TEST(AreaProductNames, InProcessTestsAreTheTolmBuild) { EXPECT_EQ(Product().tag, "TOLM"); }

struct DayCase {
  std::string name;
  std::uint16_t day_of_year;
  std::string result;
};

// GoogleTest prints a failing case through this overload instead of as raw bytes.
void PrintTo(const DayCase& c, std::ostream* out) { *out << c.name << " day " << c.day_of_year; }

class AreaDayNumberNames : public ::testing::TestWithParam<DayCase> {};

TEST_P(AreaDayNumberNames, ReplaceEverythingAfterTheFirstDot) {
  EXPECT_EQ(DayNumberName(GetParam().name, GetParam().day_of_year), GetParam().result);
}

// The number is the day plus one in three digits, so 35 gives 036 and 0 gives 001. The cut falls
// at the first dot of the whole string, directory included: C:\BBS.DIR\AREAS.BBS becomes
// C:\BBS.036. A name without a dot gets the extension added. The last case shows a limit of 80
// characters: 78 letters plus .036 would make 82, so the result ends after .0.
INSTANTIATE_TEST_SUITE_P(
    Names, AreaDayNumberNames,
    ::testing::Values(DayCase{"Areas.Bbs", 35, "Areas.036"}, DayCase{"Areas.Bbs", 0, "Areas.001"},
                      DayCase{"Areas.Bbs", 365, "Areas.366"},
                      DayCase{"C:\\LISTS\\AREAS", 35, "C:\\LISTS\\AREAS.036"},
                      DayCase{"C:\\BBS.DIR\\AREAS.BBS", 35, "C:\\BBS.036"},
                      DayCase{"Areas.", 9, "Areas.010"},
                      DayCase{std::string(78, 'n'), 35, std::string(78, 'n') + ".0"}));

struct FileNameCase {
  std::string output_name;
  std::string shown;
};

void PrintTo(const FileNameCase& c, std::ostream* out) { *out << c.output_name; }

class AreaListFileNames : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(AreaListFileNames, DropTheDirectoryAndKeepEightDotThree) {
  EXPECT_EQ(ListFileName(GetParam().output_name), GetParam().shown);
}

// Drive and directory go first, then the rest is split at its first dot into at most eight
// characters and an extension of at most three. In A.B.C.D the name is A and the three characters
// after the dot are B.C. A path that ends in a separator leaves an empty name.
INSTANTIATE_TEST_SUITE_P(Names, AreaListFileNames,
                         ::testing::Values(FileNameCase{"Areas.Bbs", "Areas.Bbs"},
                                           FileNameCase{"C:\\LISTS\\AREAS.LST", "AREAS.LST"},
                                           FileNameCase{"lists/areas.lst", "areas.lst"},
                                           FileNameCase{"C:AREAS.BBS", "AREAS.BBS"},
                                           FileNameCase{"C:\\BBS.DIR\\AREAS", "AREAS"},
                                           FileNameCase{"VERYLONGNAME.TEXT", "VERYLONG.TEX"},
                                           FileNameCase{"A.B.C.D", "A.B.C"},
                                           FileNameCase{"lists\\", ""}));

// The third aka line lies beyond aka_count, so it would show up in the header if the writer went
// by filled lines and not by the count.
SystemInfo TwoAkaSystem() {
  SystemInfo system;
  system.primary_address_line = "; System Primary Address : 2:250/101";
  system.system_name_line = ";    System Primary Name : Test BBS";
  system.sysop_line = ";  System Operators Name : Sysop";
  system.phone_line = ";       Telephone Number : 1-555";
  system.flags_line = ";      Operational Flags : CM";
  system.aka_lines[0] = ";    System Aka 01 Of 02 : 21:4/101";
  system.aka_lines[1] = ";    System Aka 02 Of 02 : 2:250/0";
  system.aka_lines[2] = "; not one of the AKAs";
  system.aka_count = 2;
  return system;
}

class AreaListHeader : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetClock([] {
      platform::ClockReading now;
      // Day of week 1 has to come out as Mon, which is right for 5 December 1994.
      now.year = 1994, now.month = 12, now.day = 5, now.day_of_week = 1;
      now.hour = 13, now.minute = 4, now.second = 9, now.hundredths = 27;
      return now;
    });
  }
  // The clock set above would outlast the fixture, so an empty function takes its place before the
  // next test.
  void TearDown() override { platform::SetClock({}); }
};

// The list name loses its directory but keeps its case, while the area file's path keeps its
// directory and slashes and is put in capitals. Created On stands under Created By: the 13 blanks
// match two blanks, two quotes and the nine characters of areas.lst.
TEST_F(AreaListHeader, DescribesListAreaFileCommandLineAndSystem) {
  RunOptions options;
  options.output_name = "C:\\LISTS\\areas.lst";
  options.parameters = {"/fareas.lst", "/l"};
  ListText list;
  WriteListHeader(list, options, TwoAkaSystem(), "c:\\db/Dbridge.adf",
                  DateTimeRec{1993, 11, 13, 8, 9, 10});
  EXPECT_EQ(list.Text(),
            ";\r\n"
            "; \"areas.lst\" Created By : TOLM v1.27\r\n"
            ";             Created On : Mon 05-Dec-1994 13:04:09.27\r\n"
            ";\r\n"
            "; \"C:\\DB/DBRIDGE.ADF\" Last Updated On 13-Nov-1993 08:09:10\r\n"
            ";\r\n"
            "; Command Line : \"TOLM /fareas.lst /l\"\r\n"
            ";\r\n"
            "; System Primary Address : 2:250/101\r\n"
            ";    System Primary Name : Test BBS\r\n"
            ";  System Operators Name : Sysop\r\n"
            ";       Telephone Number : 1-555\r\n"
            ";      Operational Flags : CM\r\n"
            ";    System Aka 01 Of 02 : 21:4/101\r\n"
            ";    System Aka 02 Of 02 : 2:250/0\r\n"
            ";\r\n");
}

TEST_F(AreaListHeader, WithoutParametersOrAkas) {
  RunOptions options;
  SystemInfo system = TwoAkaSystem();
  // The aka lines are still filled, so the search for Aka below proves that a count of 0 hides
  // them.
  system.aka_count = 0;
  ListText list;
  WriteListHeader(list, options, system, "DBRIDGE.ADF", DateTimeRec{2000, 1, 2, 3, 4, 6});
  const std::string& text = list.Text();
  EXPECT_NE(text.find("\r\n; \"Areas.Bbs\" Created By : TOLM v1.27\r\n;" + std::string(13, ' ') +
                      "Created On : "),
            std::string::npos);
  EXPECT_NE(text.find("\r\n; Command Line : \"TOLM\"\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n;      Operational Flags : CM\r\n;\r\n"), std::string::npos);
  EXPECT_EQ(text.find("Aka"), std::string::npos);
}

struct IncludeCase {
  std::string label;
  std::string file;
  std::string lines;  // what comes between the total and the tag line
};

// Prints the label because the file text can hold control characters or hundreds of letters.
void PrintTo(const IncludeCase& c, std::ostream* out) { *out << c.label; }

class AreaListFooter : public ::testing::TestWithParam<IncludeCase> {};

// 65535 is the largest unsigned 16-bit count; as a signed one it would print as -1.
const std::string kTotalLines = ";\r\n; Total Number Of Areas Listed : 65535\r\n;\r\n";

TEST_P(AreaListFooter, CopiesTheIncludeFileAsCommentLines) {
  testing::TempDir dir;
  RunOptions options;
  options.Set(OptInclude);
  options.include_name = dir.Write("include.txt", GetParam().file);
  ListText list;
  WriteListFooter(list, 65535, options);
  EXPECT_EQ(list.Text(), kTotalLines + GetParam().lines + "--- via TOLM v1.27\r\n");
}

// CR LF, LF and CR each end a line, and a final line end adds no empty line. Ctrl-Z stops the
// reading in mid-line, so tw is kept and the line three is lost. Of 300 characters 255 are kept
// and 45 dropped, not wrapped. The hex escape in the Ctrl-Z string ends before the o because o is
// no hex digit; a letter from a to f there would become part of it.
INSTANTIATE_TEST_SUITE_P(
    IncludeFiles, AreaListFooter,
    ::testing::Values(IncludeCase{"empty", "", ";\r\n"},
                      IncludeCase{"line ends", "one\r\ntwo\nthree\rfour\r\n",
                                  "; one\r\n; two\r\n; three\r\n; four\r\n;\r\n"},
                      IncludeCase{"last line without line end", "one\r\nlast",
                                  "; one\r\n; last\r\n;\r\n"},
                      IncludeCase{"Ctrl-Z ends the file", "one\r\ntw\x1Ao\r\nthree\r\n",
                                  "; one\r\n; tw\r\n;\r\n"},
                      IncludeCase{"empty lines", "\r\n\r\n", "; \r\n; \r\n;\r\n"},
                      IncludeCase{"300 characters", std::string(300, 'x') + "\r\nnext",
                                  "; " + std::string(255, 'x') + "\r\n; next\r\n;\r\n"}));

TEST(AreaListFooterWithoutInclude, HasTheTotalAndTheTagLine) {
  RunOptions options;
  // Opening this name would end the run, so a normal return shows that the name is ignored while
  // the option is off. The bare line that closes an include block is absent too.
  options.include_name = "not read without /I";
  ListText list;
  WriteListFooter(list, 0, options);
  EXPECT_EQ(list.Text(), ";\r\n; Total Number Of Areas Listed : 0\r\n;\r\n--- via TOLM v1.27\r\n");
}

TEST(AreaListFooterWithoutInclude, MissingIncludeFileIsReportedUnderItsName) {
  RunOptions options;
  options.Set(OptInclude);
  options.include_name = "no such.txt";
  ListText list;
  std::string console;
  console::CaptureInto(&console);
  // Stays -1 if WriteListFooter returns normally, which makes the check for 2 fail.
  int exit_code = -1;
  try {
    WriteListFooter(list, 0, options);
  } catch (const RunEnd& end) {
    exit_code = end.exit_code;
  }
  // Ends the capture before the checks, while the string it writes to still exists.
  console::CaptureInto(nullptr);
  EXPECT_EQ(exit_code, 2);
  EXPECT_NE(console.find("File Not Found\n\r no such.txt\n\r"), std::string::npos);
}

}  // namespace
}  // namespace tolm
