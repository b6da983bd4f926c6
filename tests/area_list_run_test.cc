// Whole runs of the built executables that make an area list.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "adfwriter/adf_writer.h"
#include "support/e2e.h"

namespace tolm {
namespace {

namespace fs = std::filesystem;
using adfwriter::AreaSpec;
using testing::RunEnv;
using testing::RunResult;
using testing::TempDir;

std::string Blanks(std::size_t count) { return std::string(count, ' '); }

// Ends each line with CR LF, the last one included.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

const std::string kParameterFile = Lines({"Test system parameters",
                                          "F",
                                          "netmail",
                                          "4",
                                          "5",
                                          "6",
                                          "7",
                                          "8",
                                          "9",
                                          "10",
                                          "11",
                                          "12",
                                          "13",
                                          "14",
                                          "2:250/101 ; primary",
                                          "Test BBS",
                                          "Sysop Name",
                                          "1-555-0100",
                                          "CM,XA",
                                          "",
                                          "1",
                                          "21:4/101 ; othernet"});

// The run's clock is frozen at this moment (a Monday, day 36 of the year);
// the area file is dated as the second line says.
const std::string kFrozenTime = "2024-02-05 10:20:30";
// The frozen time as the list prints it; it has to change together with kFrozenTime, weekday
// included.
const std::string kNowText = "Mon 05-Feb-2024 10:20:30.00";
// The same moment as kAreaFileSeconds, which WriteAreaFile stamps on the file, so the two must
// change together.
const std::string kAreaFileText = "13-Nov-2023 08:09:10";
constexpr std::int64_t kAreaFileSeconds = 1699862950;  // 2023-11-13 08:09:10 UTC

// Sets four fields and leaves the rest at the defaults of AreaSpec, among them the status of a
// defined area and the kind of an echomail area.
AreaSpec Echo(std::string tag, std::string name, std::string description, std::uint8_t group) {
  AreaSpec area;
  area.tag = std::move(tag);
  area.name = std::move(name);
  area.description = std::move(description);
  area.group = group;
  return area;
}

// Seven records: echomail areas of groups A, B, a and none, a deleted slot,
// a local area and a netmail area.
std::vector<AreaSpec> SmallAreas() {
  AreaSpec chat = Echo("NET.CHAT", "CHAT", "Chatter", 'A');
  chat.base_type = 'Q';
  chat.board = 12;
  chat.security = 10;
  // An address of its own, which the /X list shows for this area in place of the primary
  // 2:250/101.
  chat.zone = 21, chat.net = 4, chat.node = 101;
  // With /D all three addresses appear with their letters. The default list drops the H and leaves
  // out 2:250/103,A, but the blank before that address stays, hence the trailing blank in the
  // expected line.
  chat.forward_to[0] = "2:250/0,H 2:250/102";
  chat.forward_to[1] = "2:250/103,A";
  // The deleted slot still takes up record number 2, so FIDO.TECH is number 4 in the /B list.
  AreaSpec gone = Echo("GONE", "GONE", "Deleted", 'A');
  gone.status = 0;
  // Without a tag the list falls back on the name, here GENERAL. The area appears only in the case
  // with /l.
  AreaSpec general = Echo("", "GENERAL", "Local chat", ' ');
  general.kind = 'L';
  general.security = 5;
  AreaSpec tech = Echo("FIDO.TECH", "TECH", "Tech", 'B');
  // This 100 and the 101 of SECURE lie on either side of the boundary for /S100: the limit itself
  // still passes, one more does not.
  tech.security = 100;
  tech.forward_to[0] = "2:250/0,C";
  AreaSpec secure = Echo("SECURE", "SECURE", "Staff", 'a');
  secure.base_type = 'N';
  secure.security = 101;
  secure.zone = 2, secure.net = 250, secure.node = 5;
  secure.forward_to[0] = "21:4/0";
  AreaSpec netmail = Echo("", "NETMAIL", "Netmail", ' ');
  netmail.kind = 'N';
  netmail.security = 9999;
  AreaSpec ungrouped = Echo("NOGROUP", "NOGRP", "Ungrouped", ' ');
  // The one area here that is printed without the four-character board column, so its tag starts
  // four places further left than the others.
  ungrouped.base_type = 'X';
  ungrouped.forward_to[0] = "1:2/3,N 1:2/4";
  return {chat, gone, general, tech, secure, netmail, ungrouped};
}

// Expected header for the system in kParameterFile. list_name is the name as shown, already cut to
// eight and three characters. Two quotes and a blank add 3 to its length, so Areas.Bbs needs 9 + 3
// = 12 blanks to put Created On under Created By. command_line includes the program name.
std::string Header(const std::string& list_name, const std::string& command_line,
                   const std::string& tag = "TOLM") {
  return Lines({";", "; \"" + list_name + "\" Created By : " + tag + " v1.27",
                "; " + Blanks(list_name.size() + 3) + "Created On : " + kNowText, ";",
                "; \"DBRIDGE.ADF\" Last Updated On " + kAreaFileText, ";",
                "; Command Line : \"" + command_line + "\"", ";",
                "; System Primary Address : 2:250/101", ";    System Primary Name : Test BBS",
                ";  System Operators Name : Sysop Name", ";       Telephone Number : 1-555-0100",
                ";      Operational Flags : CM,XA", ";    System Aka 01 Of 01 : 21:4/101", ";"});
}

// Has to stay above kForwardHeading, which copies it: constants in one file are initialised from
// top to bottom.
const std::string kRule = ";" + std::string(77, '-');
const std::string kForwardHeading =
    Lines({";   Area Tag" + Blanks(28) + "Forward To Address's", kRule, ";"});

// The include lines must come finished, with their comment signs and the bare line that closes the
// block. An empty vector stands for a run without /I.
std::string Footer(int total, const std::vector<std::string>& include = {},
                   const std::string& tag = "TOLM") {
  std::string text = Lines({";", "; Total Number Of Areas Listed : " + std::to_string(total), ";"});
  if (!include.empty()) text += Lines(include);
  return text + Lines({"--- via " + tag + " v1.27"});
}

// Each test gets its own directory with a parameter file, adds an area file if it needs one, runs
// the executable there and then looks at the list, the console output or the exit code.
class AreaListRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so no list is compared against a
    // moving date.
    if (!testing::FaketimeAvailable()) GTEST_SKIP() << "faketime is needed for fixed dates";
    dir_.Write("DBRIDGE.PRM", kParameterFile);
  }

  void WriteAreaFile(const std::string& bytes) {
    std::string path = dir_.Write("DBRIDGE.ADF", bytes);
    // last_write_time expects file clock time, whose epoch may differ from that of the system
    // clock, so the seconds are converted first.
    auto when = std::chrono::sys_seconds{std::chrono::seconds{kAreaFileSeconds}};
    fs::last_write_time(path, std::chrono::file_clock::from_sys(when));
  }

  // env is a copy: a caller can choose the executable or a prefix, but a frozen_time it sets is
  // overwritten here.
  RunResult Run(const std::vector<std::string>& args, RunEnv env = {}) {
    env.frozen_time = kFrozenTime;
    return testing::Run(args, dir_.path(), env);
  }

  std::string List(const std::string& name = "Areas.Bbs") { return testing::ReadFile(dir_ / name); }

  TempDir dir_;
};

struct FormRun {
  std::vector<std::string> args;
  std::string body;  // heading and area lines
  // The number in the footer, given separately because it need not equal the area lines in body:
  // the /l case has six lines and a total of 5.
  int total;
};

void PrintTo(const FormRun& run, std::ostream* out) {
  *out << "TOLM";
  for (const std::string& arg : run.args) *out << " " << arg;
}

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from AreaListRun.
class AreaListRunForms : public AreaListRun, public ::testing::WithParamInterface<FormRun> {};

TEST_P(AreaListRunForms, WriteTheWholeList) {
  WriteAreaFile(adfwriter::EncodeAreas(SmallAreas()));
  const FormRun& form = GetParam();
  RunResult result = Run(form.args);
  EXPECT_EQ(result.exit_code, 0) << result.output;
  std::string command_line = "TOLM";
  for (const std::string& arg : form.args) command_line += " " + arg;
  EXPECT_EQ(List(), Header("Areas.Bbs", command_line) + form.body + Footer(form.total));
  // One blank and a four-character gap follow the colon; four backspaces then let the count
  // overwrite the gap. It is 7 in each case, since deleted and unlisted records count as well.
  EXPECT_NE(result.output.find("Areas Processed :     \b\b\b\b   7\r\n"), std::string::npos);
}

// Addresses start after 40 characters, 4 for the board column and 36 for the tag: P   FIDO.TECH is
// 13 long and gets 27 blanks. With /G the tag has 24, so 15 blanks follow. /B numbers areas by
// record (1, 4, 5, 7), /X by printed line (1, 2, 3). The $ in /GB$ adds areas without a group to
// those of group B. /E keeps the first address of each area.
INSTANTIATE_TEST_SUITE_P(
    Options, AreaListRunForms,
    ::testing::Values(
        FormRun{{},
                kForwardHeading + Lines({"12  NET.CHAT" + Blanks(28) + "2:250/0 2:250/102 ",
                                         "P   FIDO.TECH" + Blanks(27) + "2:250/0",
                                         "P   SECURE" + Blanks(30) + "21:4/0",
                                         "NOGROUP" + Blanks(29) + "1:2/3 1:2/4"}),
                4},
        FormRun{{"/l"},
                kForwardHeading + Lines({"12  NET.CHAT" + Blanks(28) + "2:250/0 2:250/102 ",
                                         "P   GENERAL", "P   FIDO.TECH" + Blanks(27) + "2:250/0",
                                         "P   SECURE" + Blanks(30) + "21:4/0", "P   NETMAIL",
                                         "NOGROUP" + Blanks(29) + "1:2/3 1:2/4"}),
                5},
        FormRun{{"/A"},
                Lines({"; Area Tag" + Blanks(26) + "Description", kRule, ";",
                       "NET.CHAT" + Blanks(28) + "Chatter", "FIDO.TECH" + Blanks(27) + "Tech",
                       "SECURE" + Blanks(30) + "Staff", "NOGROUP" + Blanks(29) + "Ungrouped"}),
                4},
        FormRun{{"/B"},
                Lines({";" + Blanks(10) + "Area Tag" + Blanks(27) + "Grp  Sec  Description", kRule,
                       ";", "  1  Q12   NET.CHAT" + Blanks(28) + "A    10  Chatter",
                       "  4  F     FIDO.TECH" + Blanks(27) + "B   100  Tech",
                       "  5  P     SECURE" + Blanks(30) + "a   101  Staff",
                       "  7    NOGROUP" + Blanks(29) + "      0  Ungrouped"}),
                4},
        FormRun{{"/D"},
                kForwardHeading +
                    Lines({"12  NET.CHAT" + Blanks(28) + "2:250/0,H 2:250/102 2:250/103,A",
                           "P   FIDO.TECH" + Blanks(27) + "2:250/0,C",
                           "P   SECURE" + Blanks(30) + "21:4/0",
                           "NOGROUP" + Blanks(29) + "1:2/3,N 1:2/4"}),
                4},
        FormRun{{"/X", "/S100"},
                Lines({";    Area Tag" + Blanks(29) + "Address/Aka" + Blanks(5) + "Description",
                       kRule, ";", "1   , NET.CHAT" + Blanks(28) + ", 21:4/101,    ,Chatter,",
                       "2   , FIDO.TECH" + Blanks(27) + ", 2:250/101,    ,Tech,",
                       "3   , NOGROUP" + Blanks(29) + ", 2:250/101,    ,Ungrouped,"}),
                3},
        FormRun{{"/GB$"},
                kForwardHeading + Lines({"P   FIDO.TECH" + Blanks(15) + "2:250/0",
                                         "NOGROUP" + Blanks(17) + "1:2/3 1:2/4"}),
                2},
        FormRun{
            {"/G$", "/S0"}, kForwardHeading + Lines({"NOGROUP" + Blanks(17) + "1:2/3 1:2/4"}), 1},
        FormRun{{"/E"},
                kForwardHeading +
                    Lines({"12  NET.CHAT" + Blanks(28) + "2:250/0 ",
                           "P   FIDO.TECH" + Blanks(27) + "2:250/0",
                           "P   SECURE" + Blanks(30) + "21:4/0", "NOGROUP" + Blanks(29) + "1:2/3"}),
                4}));

TEST_F(AreaListRun, IncludeFileGoesBelowTheTotal) {
  // An area file of no bytes is accepted: it gives no area lines, a total of 0 and a single
  // progress count of 0.
  WriteAreaFile("");
  // Covers a CR LF end, a lone LF after 300 characters, of which 255 are kept, and a last line
  // without an end.
  dir_.Write("notes.txt", "First line\r\n" + std::string(300, 'x') + "\nlast line");
  RunResult result = Run({"/Inotes.txt"});
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_EQ(List(),
            Header("Areas.Bbs", "TOLM /Inotes.txt") + kForwardHeading +
                Footer(0, {"; First line", "; " + std::string(255, 'x'), "; last line", ";"}));
  EXPECT_NE(result.output.find("Areas Processed :     \b\b\b\b   0\r\n"), std::string::npos);
}

// 5 February is day 31 + 5 = 36, hence 036. The header has to show the new name too, and no
// Areas.Bbs may appear beside it.
TEST_F(AreaListRun, DayNumberBecomesTheExtension) {
  WriteAreaFile("");
  RunResult result = Run({"/j"});
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_FALSE(testing::PathExists(dir_ / "Areas.Bbs"));
  EXPECT_EQ(List("Areas.036"), Header("Areas.036", "TOLM /j") + kForwardHeading + Footer(0));
}

TEST_F(AreaListRun, ListInAnotherDirectoryShowsOnlyItsName) {
  WriteAreaFile("");
  dir_.MakeDir("lists");
  // The backslash must work as a directory separator on the host as well. On disk the file keeps
  // its full name Weekly.List, while the header cuts the extension to Lis.
  RunResult result = Run({"/Flists\\Weekly.List"});
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_EQ(List("lists/Weekly.List"),
            Header("Weekly.Lis", "TOLM /Flists\\Weekly.List") + kForwardHeading + Footer(0));
}

TEST_F(AreaListRun, The286BuildNamesItself) {
  WriteAreaFile("");
  RunEnv env;
  // This executable shows itself as TOLM! in the command line but as TOLM/286 in the Created By
  // and tag lines, so Header takes the two separately.
  env.exe = testing::Tolm286Exe();
  RunResult result = Run({"/W"}, env);
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_EQ(List(), Header("Areas.Bbs", "TOLM! /W", "TOLM/286") + kForwardHeading +
                        Footer(0, {}, "TOLM/286"));
  // Not windowed: the progress line has no leading blank.
  EXPECT_NE(result.output.find("\r\nAreas Processed :     \b\b\b\b   0\r\n"), std::string::npos);
}

// The refusal comes after the header and heading are written, so the list stays, with the error
// line where areas and footer would be. The heading is the default one, not that of /A. On the
// console the gap for the count stays blank.
TEST_F(AreaListRun, RefusedCombinationLeavesHeaderHeadingAndErrorLine) {
  WriteAreaFile(adfwriter::EncodeAreas(SmallAreas()));
  RunResult result = Run({"/A", "/D"});
  EXPECT_EQ(result.exit_code, 254);
  EXPECT_EQ(List(), Header("Areas.Bbs", "TOLM /A /D") + kForwardHeading +
                        Lines({"; ERROR : Check Combination Of Command Line Paraemters"}));
  EXPECT_NE(result.output.find(" Areas Processed :     \r\n\r\nERROR : Incorrect number or "
                               "combination of options specified\r\n\r\n"),
            std::string::npos)
      << result.output;
  EXPECT_EQ(testing::ListDir(dir_.path()),
            (std::vector<std::string>{"Areas.Bbs", "DBRIDGE.ADF", "DBRIDGE.PRM"}));
}

// The same options as in the test before, but the one record is deleted. No defined area is met,
// so the refusal does not happen and the run ends normally with a footer.
TEST_F(AreaListRun, RefusedCombinationWithoutDefinedAreasStillCompletes) {
  AreaSpec deleted;
  deleted.status = 0;
  WriteAreaFile(adfwriter::EncodeAreas({deleted}));
  RunResult result = Run({"/A", "/D"});
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_EQ(List(), Header("Areas.Bbs", "TOLM /A /D") + kForwardHeading + Footer(0));
}

TEST_F(AreaListRun, MissingAreaFileEndsWith252AndNoList) {
  // The fixture writes no area file by itself, so not calling WriteAreaFile is the whole setup.
  // The run must end before it creates a list.
  RunResult result = Run({});
  EXPECT_EQ(result.exit_code, 252);
  EXPECT_NE(result.output.find("\r\nERROR : Unable to locate the DBRIDGE.ADF file\r\n\r\n"),
            std::string::npos)
      << result.output;
  EXPECT_EQ(testing::ListDir(dir_.path()), (std::vector<std::string>{"DBRIDGE.PRM"}));
}

TEST_F(AreaListRun, ProgressCountsEveryRecordReadBlockByBlock) {
  std::vector<AreaSpec> areas(40, Echo("ECHO", "ECHO", "", 'A'));
  // Deletes records 0, 3, 6 and so on up to 39, which is 14 of the 40 and leaves 26 for the total.
  for (std::size_t i = 0; i < areas.size(); i += 3) areas[i].status = 0;
  WriteAreaFile(adfwriter::EncodeAreas(areas));
  RunResult result = Run({});
  EXPECT_EQ(result.exit_code, 0) << result.output;
  // The count moves on once per block of 30 records: 30 after the first block, 40 after the
  // remaining 10.
  EXPECT_NE(result.output.find(" Areas Processed :     \b\b\b\b  30\b\b\b\b  40\r\n"),
            std::string::npos)
      << result.output;
  EXPECT_NE(List().find("; Total Number Of Areas Listed : 26\r\n"), std::string::npos);
}

TEST_F(AreaListRun, ReadOnlyListRefusesTheRunAndStays) {
  WriteAreaFile("");
  std::string old = dir_.Write("Areas.Bbs", "earlier list\r\n");
  // Write permission goes from the file but not from the directory, where a rename over the file
  // would still succeed. The run has to refuse because of the list's own permission.
  fs::permissions(old, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  RunResult result = Run({});
  EXPECT_EQ(result.exit_code, 5);
  EXPECT_NE(result.output.find(" Runtime Error :   5 Detected - ABORTING !!!!!\n\r"
                               " Error Type : File Access Denied\n\r Areas.Bbs\n\r"),
            std::string::npos)
      << result.output;
  EXPECT_EQ(List(), "earlier list\r\n");
  EXPECT_EQ(testing::ListDir(dir_.path()),
            (std::vector<std::string>{"Areas.Bbs", "DBRIDGE.ADF", "DBRIDGE.PRM"}));
}

TEST_F(AreaListRun, FailureMidwayKeepsTheEarlierListAndLeavesNoTemporaryFile) {
  AreaSpec wide = Echo("WIDE.ECHO", "WIDE", "", 'A');
  for (std::string& entry : wide.forward_to) entry = std::string(76, '9');
  WriteAreaFile(adfwriter::EncodeCycled({wide}, 200));  // a list of about 290 KB
  dir_.Write("Areas.Bbs", "earlier list\r\n");
  RunEnv env;
  // Caps any file the run writes at 20000 bytes, so the list fails partway. By default the system
  // also kills such a process with SIGXFSZ; exit code 101 shows that the run outlived the signal
  // and reported the failed write itself.
  env.prefix = {"/usr/bin/prlimit", "--fsize=20000"};
  RunResult result = Run({"/D"}, env);
  EXPECT_EQ(result.exit_code, 101);
  EXPECT_NE(result.output.find(" Runtime Error : 101 Detected - ABORTING !!!!!\n\r"
                               " Error Type : Disk Write Error\n\r Areas.Bbs\n\r"),
            std::string::npos)
      << result.output;
  EXPECT_EQ(List(), "earlier list\r\n");
  EXPECT_EQ(testing::ListDir(dir_.path()),
            (std::vector<std::string>{"Areas.Bbs", "DBRIDGE.ADF", "DBRIDGE.PRM"}));
}

// The example system of the repository, with its DBRIDGE.ADF as the build
// writes it from areas.txt.
TEST_F(AreaListRun, ExampleSystem) {
  std::string example = testing::ExampleSystemDir();
  if (!testing::PathExists(example + "/DBRIDGE.ADF")) GTEST_SKIP() << "example not built";
  // Copied over what SetUp wrote, so the example's parameter file takes effect: the list shows
  // Harbour Light BBS, not Test BBS.
  testing::CopyTree(example, dir_.path());
  RunResult result = Run({"/D"});
  EXPECT_EQ(result.exit_code, 0) << result.output;
  std::string list = List();
  for (const std::string& line : std::vector<std::string>{
           "; System Primary Address : 2:250/101",
           ";    System Primary Name : Harbour Light BBS",
           ";    System Aka 01 Of 03 : 21:4/101",
           ";    System Aka 03 Of 03 : 2:25/0",
           "P   SYSLOG",
           "10  NET250.CHAT" + Blanks(25) + "2:250/102 2:250/103 2:250/110 2:250/111",
           "11  NET250.SYSOP" + Blanks(24) + "2:250/0,H 2:250/102 2:250/103,I",
           "P   NET250.TEST" + Blanks(25) + "2:250/102,A 2:250/103 2:250/104,A",
       }) {
    // CR LF on both sides makes this match a whole line, so a stray trailing blank or an extra
    // address fails.
    EXPECT_NE(list.find("\r\n" + line + "\r\n"), std::string::npos) << line;
  }
  EXPECT_EQ(list.find("NET250.OLDCHAT"), std::string::npos) << "a deleted slot";
  EXPECT_EQ(list.find("\r\n1   GENERAL\r\n"), std::string::npos) << "a local area without /L";
  // Backspaces after the 30 mean that another count followed, so the example holds more than 30
  // records.
  EXPECT_NE(result.output.find("\b\b\b\b  30\b\b\b\b"), std::string::npos);
}

}  // namespace
}  // namespace tolm
