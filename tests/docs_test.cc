// The documentation against the program: the README's tour is what the
// program writes today, the manual page renders cleanly and names every
// option, modifier and exit code, and an installed tree holds the programs
// and the manual pages.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <regex>
#include <set>
#include <string>

#include "support/e2e.h"

#ifndef TOLM_CMAKE_COMMAND
// Without a definition from the build, the cmake found on the path does the install.
#define TOLM_CMAKE_COMMAND "cmake"
#endif

namespace tolm::testing {
namespace {

// A status of -1 means that the command could not be started or did not end by a normal exit.
struct Shell {
  int status = -1;
  std::string output;  // standard output and standard error
};

// The output is read to its end before pclose, which waits for the command; a command blocked on a
// full pipe would never finish.
Shell RunShell(const std::string& command) {
  Shell result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

bool OnPath(const std::string& program) {
  return RunShell("command -v " + program + " >/dev/null").status == 0;
}

// Single quotes keep blanks and shell characters in a path as they are. The text must not hold a
// single quote itself, as that would end the quoting.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::string ManSource() { return ReadFile(SourceDir() + "/docs/tolm.1"); }

TEST(DocsTest, ReadmeTourIsCurrent) {
  if (!FaketimeAvailable() || !OnPath("python3")) GTEST_SKIP() << "needs faketime and python3";
  Shell check = RunShell("python3 " + Quoted(SourceDir() + "/tools/make_tour.py") + " --build " +
                         Quoted(BinaryDir()) + " --check " + Quoted(SourceDir() + "/README.md"));
  EXPECT_EQ(check.status, 0) << check.output;
}

TEST(DocsTest, ManPageRendersWithoutWarnings) {
  if (!OnPath("groff")) GTEST_SKIP() << "needs groff";
  // With -z groff prints no page, and -ww turns on all warnings, so anything in the output is a
  // complaint about the source.
  Shell render = RunShell("groff -man -ww -z " + Quoted(SourceDir() + "/docs/tolm.1"));
  EXPECT_EQ(render.status, 0);
  EXPECT_EQ(render.output, "");
}

// Every option of the usage screen, and those it leaves out, has its own
// entry in the manual page and a row in the README's table.
TEST(DocsTest, EveryOptionIsDocumented) {
  TempDir dir;
  RunResult usage = tolm::testing::Run({"/?"}, dir.path());
  ASSERT_EQ(usage.exit_code, 255);
  // Starts with the letters the usage screen leaves out; the loop adds those found at the start of
  // its lines.
  std::set<char> letters = {'E', 'H', 'W'};
  std::regex option_line(R"(\r\n /([A-Z]))");
  for (std::sregex_iterator it(usage.output.begin(), usage.output.end(), option_line), end;
       it != end; ++it) {
    letters.insert((*it)[1].str()[0]);
  }
  // Stops the test if the screen's layout no longer fits the pattern. Otherwise the checks below
  // would pass over the letters that were not found.
  ASSERT_EQ(letters.size(), 14u) << usage.output;

  std::string man = ManSource();
  std::string readme = ReadFile(SourceDir() + "/README.md");
  for (char letter : letters) {
    std::string option = std::string("/") + letter;
    // Matches a .TP line followed by a .B, .BI or .BR line with the option. A line end, blank or
    // backslash must come next, so a longer word starting the same way does not count.
    std::regex entry("\\n\\.TP\\n\\.B[IR]? " + option + "[\\n \\\\]");
    EXPECT_TRUE(std::regex_search(man, entry)) << "manual page: no entry for " << option;
    EXPECT_NE(readme.find("| `" + option), std::string::npos) << "README: no row for " << option;
  }
  // The last modifier is a backslash and a hyphen, which is how the page's source writes a minus
  // sign.
  for (const char* modifier : {"C", "H", "K", "D", "I", "X", "+", "\\-"}) {
    EXPECT_NE(man.find(std::string("\n.TP\n.B ") + modifier + "\n"), std::string::npos)
        << "manual page: no entry for the /N modifier " << modifier;
  }
}

TEST(DocsTest, EveryExitCodeIsDocumented) {
  std::string man = ManSource();
  std::string readme = ReadFile(SourceDir() + "/README.md");
  for (const char* code : {"0", "252", "253", "254", "255"}) {
    // The line end on both sides keeps a short code such as 0 from matching inside a longer
    // number.
    EXPECT_NE(man.find(std::string("\n.TP\n.B ") + code + "\n"), std::string::npos) << code;
    EXPECT_NE(readme.find(std::string("| ") + code + " |"), std::string::npos) << code;
  }
  // These two codes share one entry, so they are looked for as one text.
  EXPECT_NE(man.find("\n.B 129, 143\n"), std::string::npos);
  EXPECT_NE(readme.find("| 129, 143 |"), std::string::npos);
}

TEST(DocsTest, InstallHoldsTheProgramsAndManualPages) {
  TempDir prefix;
  // Installs from the finished build into a temporary prefix, which leaves the system's own
  // directories alone.
  Shell install = RunShell(std::string(TOLM_CMAKE_COMMAND) + " --install " + Quoted(BinaryDir()) +
                           " --prefix " + Quoted(prefix.path()));
  ASSERT_EQ(install.status, 0) << install.output;
  for (const char* program : {"bin/tolm", "bin/tolm286"}) {
    EXPECT_EQ(access((prefix / program).c_str(), X_OK), 0) << program;
  }
  // The pages may be installed compressed or plain. The form of the first decides the suffix
  // expected of the second, so a mixture fails.
  bool compressed = PathExists(prefix / "share/man/man1/tolm.1.gz");
  std::string suffix = compressed ? ".1.gz" : ".1";
  EXPECT_TRUE(compressed || PathExists(prefix / "share/man/man1/tolm.1"));
  EXPECT_TRUE(PathExists(prefix / ("share/man/man1/tolm286" + suffix)));
  EXPECT_TRUE(PathExists(prefix / "share/doc/tolm/README.md"));

  TempDir dir;
  RunEnv env;
  // Runs the installed copy and not the one in the build tree, to show that it also starts from
  // its new place.
  env.exe = prefix / "bin/tolm286";
  RunResult usage = tolm::testing::Run({"--help"}, dir.path(), env);
  EXPECT_EQ(usage.exit_code, 255);
  EXPECT_NE(usage.output.find("     Usage : TOLM! < Optional Parameters >"), std::string::npos);
}

}  // namespace
}  // namespace tolm::testing
