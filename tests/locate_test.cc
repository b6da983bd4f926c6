/*
 * Checks the splitting and joining of directory paths, and the search for a file by a name whose
 * case and separators may differ from those on disk. The two path helpers run over tables of input
 * and expected result. The search tests work on real files in a temporary directory, which the
 * fixture makes the current one, so relative names resolve there.
 */
#include "dbridge/locate.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/e2e.h"

namespace tolm {
namespace {

TEST(ProgramDir, TakesTheDirectoryPart) {
  // A root keeps its separator: "C:\TOLM.EXE" gives "C:\", since "C:" alone means the current
  // directory of that drive. The last separator of either kind decides, so "a\b/c" is cut at the
  // slash.
  const std::pair<std::string, std::string> cases[] = {{"C:\\DB\\X.EXE", "C:\\DB"},
                                                       {"C:\\TOLM.EXE", "C:\\"},
                                                       {"C:TOLM.EXE", "C:"},
                                                       {"TOLM.EXE", ""},
                                                       {"\\TOLM.EXE", "\\"},
                                                       {"/usr/bin/tolm", "/usr/bin"},
                                                       {"/tolm", "/"},
                                                       {"a\\b/c", "a\\b"},
                                                       {"", ""}};
  for (const auto& [path, directory] : cases) EXPECT_EQ(ProgramDir(path), directory) << path;
}

TEST(AddBackslash, AddsTheSeparatorThePathUses) {
  // The empty path and "C:" stay bare, because a separator would turn them into a root. "C:\DOS"
  // gains a backslash, but the mixed "a\b/c" and the plain "bin" gain a slash.
  const std::pair<std::string, std::string> cases[] = {{"", ""},
                                                       {"C:", "C:"},
                                                       {"C:\\", "C:\\"},
                                                       {"C:\\DOS", "C:\\DOS\\"},
                                                       {"/usr/bin", "/usr/bin/"},
                                                       {"/usr/bin/", "/usr/bin/"},
                                                       {"bin", "bin/"},
                                                       {"a\\b/c", "a\\b/c/"},
                                                       {".", "./"}};
  for (const auto& [directory, result] : cases) EXPECT_EQ(AddBackslash(directory), result);
}

class LocateFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getcwd(saved_, sizeof saved_), nullptr);
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  }
  // Goes back before dir_ is destroyed, so the process does not stay in a directory that belongs
  // to a finished test.
  void TearDown() override { ASSERT_EQ(chdir(saved_), 0); }
  testing::TempDir dir_;
  char saved_[4096];
};

TEST_F(LocateFileTest, SearchesHereThenProgramDirThenPath) {
  dir_.Write("prog/tolm", "");
  dir_.Write("p2/DBRIDGE.PRM", "x");
  dir_.Write("p3/dbridge.prm", "x");
  dir_.MakeDir("p1/Dbridge.Prm");  // a directory of that name is passed over
  // p0 does not exist and p1 holds only the directory, so p2 wins over p3. The result keeps the
  // spelling asked for, not the DBRIDGE.PRM on disk.
  SearchPlaces places{dir_ / "prog/tolm", "p0::p1:p2:p3"};
  std::string found;
  EXPECT_TRUE(LocateFile("Dbridge.Prm", found, places));
  EXPECT_EQ(found, "p2/Dbridge.Prm");

  // Each file added from here on lies in a place of higher rank and must win over those already
  // there.
  dir_.Write("prog/DBRIDGE.PRM", "x");
  EXPECT_TRUE(LocateFile("Dbridge.Prm", found, places));
  EXPECT_EQ(found, dir_ / "prog/Dbridge.Prm");

  dir_.Write("Dbridge.Prm", "x");
  EXPECT_TRUE(LocateFile("Dbridge.Prm", found, places));
  EXPECT_EQ(found, "Dbridge.Prm");
}

TEST_F(LocateFileTest, LastSingleCharacterElementIsTried) {
  dir_.Write("s/x.prm", "x");
  std::string found;
  EXPECT_TRUE(LocateFile("X.PRM", found, SearchPlaces{std::nullopt, "/nonexistent:s"}));
  EXPECT_EQ(found, "s/X.PRM");
}

TEST_F(LocateFileTest, HiddenAndReadOnlyFilesAreFound) {
  std::string path = dir_.Write(".hidden", "x");
  chmod(path.c_str(), 0444);
  std::string found;
  EXPECT_TRUE(LocateFile(".hidden", found, SearchPlaces{}));
}

TEST_F(LocateFileTest, FoundNowhereGivesTheNameAndEmptyNameLeavesItAlone) {
  // The preset text shows whether a failed search wrote to found: an empty name must not, a
  // missing file must.
  std::string found = "untouched";
  EXPECT_FALSE(LocateFile("", found, SearchPlaces{}));
  EXPECT_EQ(found, "untouched");
  EXPECT_FALSE(LocateFile("nothing.here", found, SearchPlaces{std::nullopt, ":/nonexistent:"}));
  EXPECT_EQ(found, "nothing.here");
}

TEST_F(LocateFileTest, BackslashesAndCaseAreTheHostsOwn) {
  dir_.Write("DB/SUB/DBRIDGE.ADF", "x");
  EXPECT_TRUE(FileExists("db\\sub\\dbridge.adf"));
  EXPECT_FALSE(FileExists("db\\sub"));
  EXPECT_FALSE(FileExists(""));
}

}  // namespace
}  // namespace tolm
