/*
 * Checks how ReadParameterFrom turns the bytes of a parameter file into the fields and prepared
 * lines of a SystemInfo. Cases pairs the bytes of a file, made by editing the lines from Standard,
 * with an Expected, and ReadFrom puts the bytes on disk and reads them back for the comparison.
 * The expectations are largely copies of `standard` or of an earlier variant with a few fields
 * changed, so an edit to one of those reaches the cases that are derived from it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "dbridge/system_info.h"
#include "support/e2e.h"

namespace tolm {
namespace {

// A parameter file of the given lines, joined by `end`.
std::string Lines(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// Lines 1 to 21 with the given values at lines 2, 3, 15 to 19 and 21.
std::vector<std::string> Standard(const std::string& count = "3") {
  std::vector<std::string> lines(21, "unused");
  lines[1] = "F";
  lines[2] = "C:\\DB\\NETMAIL";
  lines[14] = "2:250/101";
  lines[15] = "The Test Board";
  lines[16] = "Jo Sysop";
  lines[17] = "+44-1-555-0100";
  lines[18] = "CM,XA";
  lines[20] = count;
  return lines;
}

// Takes `lines` by value, so a caller can pass the same vector again without finding it longer.
std::vector<std::string> With(std::vector<std::string> lines,
                              const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// The defaults repeat the values that Standard puts in the file. Only aka_lines starts empty, and
// a list shorter than the slots means that the remaining slots must be empty.
struct Expected {
  char msg_base_type = 'F';
  std::string netmail_path = "C:\\DB\\NETMAIL";
  std::string primary_address = "2:250/101";
  std::string system_name = "The Test Board";
  unsigned aka_count = 3;
  std::vector<std::string> aka_lines;
};

struct Case {
  std::string name;
  std::string bytes;
  Expected expected;
};

// The capture points at a local string, so it has to be ended before the function returns. The
// "stale" text sits in the last of the 30 slots: a reader that filled only the slots it needs
// would leave it there and fail the slot comparison.
SystemInfo ReadFrom(const std::string& bytes, std::string* console_out = nullptr) {
  testing::TempDir dir;
  std::string path = dir.Write("DBRIDGE.PRM", bytes);
  std::string console;
  console::CaptureInto(&console);
  SystemInfo info;
  info.aka_lines[29] = "stale";
  ReadParameterFrom(path, info);
  console::CaptureInto(nullptr);
  if (console_out) *console_out = console;
  return info;
}

// Pads only j; `count` must arrive with its two digits. Aka(1, "03", "2:250/0") gives ";    System
// Aka 01 Of 03 : 2:250/0".
std::string Aka(int j, const std::string& count, const std::string& address) {
  return ";    System Aka " + std::string(j < 10 ? "0" : "") + std::to_string(j) + " Of " + count +
         " : " + address;
}

// The second entry carries a remark that must not survive: the address ends at its first blank,
// which leaves "2:2500/1".
const std::vector<std::string> kThreeAkas = {"2:250/0", "2:2500/1 ; hub", "9:9/9"};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  Expected standard;
  standard.aka_lines = {Aka(1, "03", "2:250/0"), Aka(2, "03", "2:2500/1"), Aka(3, "03", "9:9/9")};
  cases.push_back({"standard", Lines(With(Standard(), kThreeAkas)), standard});

  Expected ten;
  ten.primary_address = "";
  ten.system_name = "";
  ten.aka_count = 0;
  cases.push_back(
      {"only ten lines", Lines({"v", "F", "C:\\DB\\NETMAIL", "", "", "", "", "", "", ""}), ten});

  // `none` keeps the base type 'F' of `standard`: of "fido" only the first letter is used, and in
  // upper case.
  auto lower = Standard("0");
  lower[1] = "fido";
  Expected none = standard;
  none.aka_count = 0;
  none.aka_lines = {};
  cases.push_back({"lower-case f, count 0", Lines(lower), none});

  auto hudson = Standard("0");
  hudson[1] = "";
  Expected blank = none;
  blank.msg_base_type = ' ';
  cases.push_back({"empty base type", Lines(hudson), blank});

  auto comment = Standard(" 3 ");
  comment[14] = "2:250/101 primary address";
  cases.push_back(
      {"comment after address, count between blanks", Lines(With(comment, kThreeAkas)), standard});

  // A count has to be a number as a whole. "3 AKAs" therefore yields 0 and not 3, and the three
  // addresses below it are ignored.
  cases.push_back({"count with a word", Lines(With(Standard("3 AKAs"), kThreeAkas)), none});
  cases.push_back({"count not a number", Lines(With(Standard("three"), kThreeAkas)), none});

  Expected twelve = standard;
  twelve.aka_count = 12;
  twelve.aka_lines.clear();
  std::vector<std::string> addresses;
  for (int j = 1; j <= 12; ++j) {
    addresses.push_back("1:1/" + std::to_string(j));
    twelve.aka_lines.push_back(Aka(j, "12", "1:1/" + std::to_string(j)));
  }
  cases.push_back({"twelve akas", Lines(With(Standard("12"), addresses)), twelve});

  // A count above the 30 slots keeps the first 30 addresses, counted as 30.
  Expected forty = standard;
  forty.aka_count = 30;
  forty.aka_lines.clear();
  std::vector<std::string> many;
  // All 40 addresses go into the file, but lines are expected for the first 30 only, and they read
  // "Of 30", not "Of 40".
  for (int j = 1; j <= 40; ++j) {
    many.push_back("1:2/" + std::to_string(j));
    if (j <= 30) forty.aka_lines.push_back(Aka(j, "30", "1:2/" + std::to_string(j)));
  }
  cases.push_back({"forty akas", Lines(With(Standard("40"), many)), forty});

  // The address ends at its first blank, here the very first character, so it comes out empty. The
  // AKA is still counted and its line keeps the lead-in.
  Expected blank_aka = standard;
  blank_aka.aka_count = 1;
  blank_aka.aka_lines = {Aka(1, "01", "")};
  cases.push_back(
      {"aka starting with a blank", Lines(With(Standard("1"), {" 2:250/7"})), blank_aka});

  // The count of 3 stands although the file holds one address; the two that are missing get lines
  // with an empty address.
  Expected missing = standard;
  missing.aka_lines = {Aka(1, "03", "2:250/0"), Aka(2, "03", ""), Aka(3, "03", "")};
  cases.push_back({"akas past the end", Lines(With(Standard(), {"2:250/0"})), missing});

  // The name is cut to 53 characters. Its lead-in in system_name_line has 27, so the longest
  // prepared line is 80 characters.
  auto long_name = Standard();
  long_name[15] = std::string(60, 'N');
  Expected cut = standard;
  cut.system_name = std::string(53, 'N');
  cases.push_back({"60-character system name", Lines(With(long_name, kThreeAkas)), cut});

  cases.push_back({"LF line ends", Lines(With(Standard(), kThreeAkas), "\n"), standard});
  cases.push_back({"CR line ends", Lines(With(Standard(), kThreeAkas), "\r"), standard});

  std::string stopped = Lines(Standard());
  stopped +=
      "2:250/0\r\n\x1a"
      "2:2500/1\r\n9:9/9\r\n";
  Expected ctrl_z = missing;
  cases.push_back({"Ctrl-Z ends the file", stopped, ctrl_z});

  auto long_line = Standard();
  long_line[3] = std::string(10000, 'x');
  long_line[15] = std::string(300, 'L');
  Expected long_cut = standard;
  long_cut.system_name = std::string(53, 'L');
  cases.push_back({"long lines", Lines(With(long_line, kThreeAkas)), long_cut});
  return cases;
}

TEST(ParameterFile, ReadsEachCase) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    std::string console;
    SystemInfo info = ReadFrom(c.bytes, &console);
    const Expected& e = c.expected;
    // Reading prints five progress dots whatever the file holds, even when it ends after ten
    // lines.
    EXPECT_EQ(console, ".....");
    EXPECT_EQ(info.msg_base_type, e.msg_base_type);
    EXPECT_EQ(info.netmail_path, e.netmail_path);
    EXPECT_EQ(info.primary_address, e.primary_address);
    EXPECT_EQ(info.primary_address_line, "; System Primary Address : " + e.primary_address);
    EXPECT_EQ(info.system_name_line, ";    System Primary Name : " + e.system_name);
    EXPECT_EQ(info.aka_count, e.aka_count);
    // Goes through every slot and not just the first aka_count, so that leftovers behind the last
    // AKA are noticed.
    for (std::size_t j = 0; j < kAkaSlots; ++j) {
      std::string want = j < e.aka_lines.size() ? e.aka_lines[j] : "";
      EXPECT_EQ(info.aka_lines[j], want) << "slot " << j + 1;
    }
  }
}

TEST(ParameterFile, PreparedLinesHaveTheirLeadIns) {
  SystemInfo info = ReadFrom(Lines(With(Standard(), kThreeAkas)));
  EXPECT_EQ(info.sysop_line, ";  System Operators Name : Jo Sysop");
  EXPECT_EQ(info.phone_line, ";       Telephone Number : +44-1-555-0100");
  EXPECT_EQ(info.flags_line, ";      Operational Flags : CM,XA");
}

}  // namespace
}  // namespace tolm
