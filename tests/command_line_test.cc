/*
 * Parameter lists are given to ParseCommandLine, and the resulting RunOptions and console text are
 * compared with what is expected. Parse does this for every test with fresh options, so no case
 * sees the values of another. The table covers the options one by one, and the tests after it
 * cover the console output, repeated options and odd input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "run/run_options.h"

namespace tolm {
namespace {

struct Parsed {
  RunOptions options;
  std::string console;
};

Parsed Parse(const std::vector<std::string>& parameters) {
  Parsed parsed;
  console::CaptureInto(&parsed.console);
  ParseCommandLine(parameters, parsed.options);
  // Ended before returning, because the capture writes into a member of this local object.
  console::CaptureInto(nullptr);
  return parsed;
}

// The defaults are the values expected when no parameter changes them. Rows are filled by
// position, so one that changes a late field must repeat the earlier ones.
struct Case {
  std::vector<std::string> parameters;
  std::uint16_t flags;
  std::string output_name = "Areas.Bbs";
  std::string group_list = "ABCDEFGHIJKLMNOPQRSTUVWXYZ ";
  std::uint16_t security_limit = 9999;
  std::string include_name = "";
  bool windowed = true;
};

class CommandLineTable : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineTable, FillsRunOptions) {
  const Case& c = GetParam();
  Parsed parsed = Parse(c.parameters);
  // A question mark adds OptHelp without undoing the option it stands in: "/Fwhat?.lst" still sets
  // the name. A parameter without a slash also asks for help, but an unknown letter such as /Z is
  // passed over.
  EXPECT_EQ(parsed.options.flags, c.flags);
  EXPECT_EQ(parsed.options.output_name, c.output_name);
  // Letters are turned to upper case and the list is cut to 27 characters. After that the first
  // dollar sign is taken out and a blank put at the end: "$A$" gives "A$ ". With 27 letters before
  // it, the dollar sign is cut off and no blank is added.
  EXPECT_EQ(parsed.options.group_list, c.group_list);
  // The number wraps to 16 bits: 70000 - 65536 = 4464, and -1 gives 65535. A text that is no
  // number, or one beyond 32 signed bits, asks for help and leaves 9999, even after an earlier
  // valid /S100.
  EXPECT_EQ(parsed.options.security_limit, c.security_limit);
  EXPECT_EQ(parsed.options.include_name, c.include_name);
  EXPECT_EQ(parsed.options.windowed, c.windowed);
  EXPECT_EQ(parsed.options.form_mask, 191);
}

// Two characters of option and 79 of name make 81. Only the first 80 are read, so 78 remain of the
// name.
const std::string k81 = "/F" + std::string(79, 'n');

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineTable,
    ::testing::Values(
        Case{{}, 0}, Case{{"/a"}, OptEchoOnly}, Case{{"/A", "/a"}, OptEchoOnly}, Case{{"/B"}, 129},
        Case{{"/A", "/B"}, 129}, Case{{"/D"}, OptDetailed}, Case{{"/E"}, OptForwardCut},
        Case{{"/H"}, OptHelp}, Case{{"/J"}, OptDayNumber}, Case{{"/L"}, OptLocal},
        Case{{"/X"}, OptXcs}, Case{{"/N"}, OptNetmail},
        Case{{"/W"}, 0, "Areas.Bbs", "ABCDEFGHIJKLMNOPQRSTUVWXYZ ", 9999, "", false},
        // Names keep the case typed; the option letter does not matter.
        Case{{"/fLists/Areas.Lst"}, OptOutputName, "Lists/Areas.Lst"},
        Case{{k81}, OptOutputName, std::string(78, 'n')}, Case{{"/F"}, OptHelp},
        Case{{"/I"}, OptHelp},
        Case{{"/iHead.Txt"},
             OptInclude,
             "Areas.Bbs",
             "ABCDEFGHIJKLMNOPQRSTUVWXYZ ",
             9999,
             "Head.Txt"},
        Case{{"/Fwhat?.lst"}, OptHelp | OptOutputName, "what?.lst"},
        Case{{"/G"}, OptGroups, "Areas.Bbs", ""}, Case{{"/gab$"}, OptGroups, "Areas.Bbs", "AB "},
        Case{{"/G$"}, OptGroups, "Areas.Bbs", " "}, Case{{"/G$A$"}, OptGroups, "Areas.Bbs", "A$ "},
        Case{{"/G" + std::string(27, 'Q') + "$"}, OptGroups, "Areas.Bbs", std::string(27, 'Q')},
        Case{{"/G$" + std::string(27, 'Q')}, OptGroups, "Areas.Bbs", std::string(26, 'Q') + " "},
        Case{{"/S100"}, OptSecurity, "Areas.Bbs", "ABCDEFGHIJKLMNOPQRSTUVWXYZ ", 100},
        Case{{"/S0"}, OptSecurity, "Areas.Bbs", "ABCDEFGHIJKLMNOPQRSTUVWXYZ ", 0},
        Case{{"/S65535"}, OptSecurity, "Areas.Bbs", "ABCDEFGHIJKLMNOPQRSTUVWXYZ ", 65535},
        Case{{"/S70000"}, OptSecurity, "Areas.Bbs", "ABCDEFGHIJKLMNOPQRSTUVWXYZ ", 4464},
        Case{{"/S-1"}, OptSecurity, "Areas.Bbs", "ABCDEFGHIJKLMNOPQRSTUVWXYZ ", 65535},
        Case{{"/S$1F"}, OptSecurity, "Areas.Bbs", "ABCDEFGHIJKLMNOPQRSTUVWXYZ ", 31},
        Case{{"/S 12"}, OptSecurity, "Areas.Bbs", "ABCDEFGHIJKLMNOPQRSTUVWXYZ ", 12},
        Case{{"/S"}, OptSecurity | OptHelp}, Case{{"/S12X"}, OptSecurity | OptHelp},
        Case{{"/S12 "}, OptSecurity | OptHelp}, Case{{"/S2147483648"}, OptSecurity | OptHelp},
        Case{{"/S100", "/S12X"}, OptSecurity | OptHelp}, Case{{"/Z"}, 0}, Case{{"/"}, 0},
        Case{{""}, OptHelp}, Case{{"--help"}, OptHelp}, Case{{"areas"}, OptHelp},
        Case{{"/?"}, OptHelp}, Case{{"/X?"}, OptXcs | OptHelp},
        // The 81st character is never looked at.
        Case{{"/X" + std::string(78, 'x') + "?"}, OptXcs}));

TEST(CommandLine, WritesOneDotPerParameterAndNothingWithoutParameters) {
  EXPECT_EQ(Parse({}).console, "");
  EXPECT_EQ(Parse({"/A", "/Z", "x"}).console, "...");
}

TEST(CommandLine, MissingNameIsReportedAndReadingGoesOn) {
  Parsed parsed = Parse({"/F", "/I", "/X"});
  // Each dot comes before the message for its parameter. The last dot belongs to /X and shows that
  // reading went on after both errors.
  EXPECT_EQ(parsed.console,
            ".\r\n ERROR : You Must Specify A Filename With The /F Option\r\n"
            ".\r\n ERROR : You Must Specify A Filename With The /I Option\r\n.");
  EXPECT_EQ(parsed.options.flags, OptHelp | OptXcs);
}

TEST(CommandLine, LaterValuesReplaceEarlierOnes) {
  Parsed parsed = Parse({"/Fone", "/Ftwo", "/GA", "/GB"});
  EXPECT_EQ(parsed.options.output_name, "two");
  EXPECT_EQ(parsed.options.group_list, "B");
}

TEST(CommandLine, ManyOddParametersAreSafe) {
  std::vector<std::string> parameters;
  // Lengths run from 0 to 597 and characters from 1 to 200, so the list includes an empty
  // parameter and many longer than 80.
  for (int i = 0; i < 200; ++i) parameters.push_back(std::string(i * 3, static_cast<char>(i + 1)));
  Parsed parsed = Parse(parameters);
  EXPECT_EQ(parsed.console.size(), 200u);
  EXPECT_TRUE(parsed.options.Has(OptHelp));
}

}  // namespace
}  // namespace tolm
