// Whole runs of the built executables: banner, command line, usage, ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/e2e.h"

namespace tolm {
namespace {

using testing::RunEnv;
using testing::TempDir;

// The two UTF-8 bytes of the middle dot, U+00B7.
const std::string kDot = "\xC2\xB7";

// The runs' output is compared whole, so a changed blank or line end in the banner fails nearly
// all tests here.
std::string Banner(const std::string& tag) {
  return "\r\n" + tag + " " + kDot + " D'Bridge Area List & Netmail Attach Utility " + kDot +
         " v1.27\r\n" + " Lists the message areas of DBRIDGE.ADF and sends them as netmail\r\n" +
         " Freeware for FidoNet sysops, released 13-Nov-1993\r\n" + "CPU: 80486\r\n";
}

std::string Usage(const std::string& command) {
  return "\r\n     Usage : " + command +
         " < Optional Parameters >\r\n"
         "\r\n"
         " /A - Create ECHOMAIL area tag and descriptions only\r\n"
         " /B - Add group/security details\r\n"
         " /D - Detailed output mode\r\n"
         " /F<d:\\path\\filename.ext> - Output filename\r\n"
         " /G<abc...xyz> - Only areas in these groups, use a \"$\"\r\n"
         "                 character to include undefined groups\r\n"
         " /I<d:\\path\\filename.ext> - Include this file in output file\r\n"
         " /J - Modify output filename with a day number \".nnn\" extension\r\n"
         " /L - Include LOCAL areas in ouput file\r\n"
         " /N - Create Netmail file attach of output file\r\n"
         " /S<nnnn> - Where nnnn is area security of 1 to 9999\r\n"
         " /X - Create an XCS compatable output\r\n"
         "\r\n"
         " Refer to the documentation for full and detailed information\r\n"
         "\r\n";
}

// Fixture for runs that are meant to end at the usage text. Each run starts in dir_, so a stray
// output file would show up in its listing.
class RunSequence : public ::testing::Test {
 protected:
  void SetUp() override {
    // The usage end must not read D'Bridge's files: make them unreadable
    // directories, which any attempt to open would trip over.
    dir_.MakeDir("DBRIDGE.PRM");
    dir_.MakeDir("DBRIDGE.ADF");
  }
  TempDir dir_;
};

// The start line has two dots plus one for each parameter: {"/A", "/S12X"} gives four. The dot for
// a rejected parameter is printed too, before the usage appears.
TEST_F(RunSequence, HelpRequestsShowTheUsageAndEndWith255) {
  const std::vector<std::vector<std::string>> requests = {
      {"/?"}, {"/H"}, {"/h"}, {"areas"}, {"--help"}, {"/A", "/S12X"}, {"/X?"}};
  for (const auto& parameters : requests) {
    SCOPED_TRACE(parameters.back());
    testing::RunResult result = testing::Run(parameters, dir_.path());
    EXPECT_EQ(result.exit_code, 255);
    EXPECT_EQ(result.output, Banner("TOLM") + "Initialising.." +
                                 std::string(parameters.size(), '.') + Usage("TOLM"));
    EXPECT_EQ(testing::ListDir(dir_.path()),
              (std::vector<std::string>{"DBRIDGE.ADF", "DBRIDGE.PRM"}));
  }
}

// The error text comes between the progress line and the usage, and the exit code stays 255 as for
// a plain help request.
TEST_F(RunSequence, MissingFileNameIsReportedBeforeTheUsage) {
  testing::RunResult result = testing::Run({"/F"}, dir_.path());
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_EQ(result.output, Banner("TOLM") + "Initialising..." +
                               "\r\n ERROR : You Must Specify A Filename With The /F Option\r\n" +
                               Usage("TOLM"));
}

// The two names differ on purpose in the expectation: "TOLM/286" in the banner, "TOLM!" in the
// usage line.
TEST_F(RunSequence, The286BuildNamesItselfInItsTexts) {
  RunEnv env;
  env.exe = testing::Tolm286Exe();
  testing::RunResult result = testing::Run({"/?"}, dir_.path(), env);
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_EQ(result.output, Banner("TOLM/286") + "Initialising..." + Usage("TOLM!"));
}

// /Z is not in the usage list, yet it does not bring up the usage: the run goes on to look for the
// parameter file. PATH is empty by default in RunEnv, so no copy elsewhere on the machine can be
// found.
TEST(RunSequenceEnds, MissingParameterFileEndsWith253BelowTheProgressLine) {
  TempDir dir;
  testing::RunResult result = testing::Run({"/Z"}, dir.path());
  EXPECT_EQ(result.exit_code, 253);
  EXPECT_EQ(result.output, Banner("TOLM") + "Initialising..." +
                               "\r\nERROR : Unable to locate the DBRIDGE.PRM file\r\n\r\n");
  EXPECT_TRUE(testing::ListDir(dir.path()).empty());
}

TEST(RunSequenceEnds, ParameterFileIsFoundAlongPath) {
  TempDir dir;
  // The name is in lower case here, so the search along PATH has to ignore case.
  dir.Write("db/dbridge.prm", "x\r\nQ\r\n");
  dir.MakeDir("work");
  RunEnv env;
  // A directory that does not exist and an empty entry come before the right one; neither may stop
  // the search.
  env.path_variable = "/nonexistent::" + (dir / "db");
  // Without parameters the line starts with two dots, and reading the file adds five, seven in
  // all.
  testing::RunResult result = testing::Run({}, dir / "work", env);
  // The parameter file was read (six dots); the area file is looked for next.
  EXPECT_NE(result.output.find("Initialising." + std::string(6, '.') + "\r\n"), std::string::npos)
      << result.output;
  EXPECT_EQ(result.output.find("DBRIDGE.PRM"), std::string::npos);
}

TEST(RunSequenceEnds, ColoursAndCursorOnlyOnATerminalThatWantsThem) {
  TempDir dir;
  // Run collects the output through a pipe, which is not a terminal, so no escape sequence may
  // appear.
  testing::RunResult plain = testing::Run({"/?"}, dir.path());
  EXPECT_EQ(plain.output.find('\x1b'), std::string::npos);
  if (access("/usr/bin/script", X_OK) != 0) GTEST_SKIP() << "script(1) is not installed";
  // Under a pseudo-terminal the cursor is hidden first and shown again at the end.
  RunEnv env;
  // script(1) supplies the pseudo-terminal. With -e it passes on the exit code of its command,
  // which the check for 255 relies on; -q drops its own messages and /dev/null takes the
  // transcript.
  env.exe = "/usr/bin/script";
  // Run builds the environment from scratch, so TERM has to be given here.
  env.extra_env = {"TERM=xterm"};
  testing::RunResult terminal =
      testing::Run({"-qec", testing::TolmExe() + " /?", "/dev/null"}, dir.path(), env);
  EXPECT_EQ(terminal.exit_code, 255);
  EXPECT_NE(terminal.output.find("\x1b[?25l"), std::string::npos);
  // rfind takes the last time the cursor is shown, which must come after the usage text and not
  // merely somewhere in the output.
  EXPECT_NE(terminal.output.rfind("\x1b[?25h"), std::string::npos);
  EXPECT_GT(terminal.output.rfind("\x1b[?25h"), terminal.output.find("Refer to the documentation"));
}

}  // namespace
}  // namespace tolm
