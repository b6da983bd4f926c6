/*
 * Checks three parts of the platform layer against the real file system and errno values: DOS
 * wildcard matching, replacing a file through a staged copy, and translating host errors to DOS
 * numbers. The StagedFile tests go through Create, Write and then either CommitReplacing or plain
 * destruction, and look at the directory afterwards.
 */
#include "platform/platform.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/e2e.h"

namespace tolm {
namespace {

TEST(WildcardMatch, MatchesDosPatternsWithoutCase) {
  // A '*' may stand for nothing, so ".msg" matches "*.Msg", while '?' takes exactly one character,
  // so "12.msg" fails "?.msg". A star in the name is an ordinary character.
  const struct {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.Msg", "1.msg", true},
      {"*.Msg", "17.MSG", true},
      {"*.Msg", "x.Msg", true},
      {"*.Msg", "*1.msg", true},
      {"*.Msg", "**.msg", true},
      {"*.Msg", "1.msgx", false},
      {"*.Msg", "1msg", false},
      {"*.Msg", ".msg", true},
      {"?.msg", "12.msg", false},
      {"?.msg", "a.MSG", true},
      {"*", "", true},
      {"*.Msg", "a.b.msg", true},
      {"DBRIDGE.ADF", "dbridge.adf", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
  }
}

TEST(StagedFile, ReplacesTheFileALinkPointsToAndKeepsItsPermissions) {
  testing::TempDir dir;
  std::string target = dir.Write("lists/Areas.Bbs", "old");
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  // The link text is relative and resolves from the directory of the link, not from the working
  // directory of the test.
  ASSERT_EQ(symlink("lists/Areas.Bbs", (dir / "Areas.Bbs").c_str()), 0);

  platform::StagedFile staged;
  ASSERT_EQ(staged.Create(dir / "Areas.Bbs"), 0);
  ASSERT_EQ(staged.Write("new"), 0);
  ASSERT_EQ(staged.CommitReplacing(), 0);

  struct stat st;
  // lstat looks at the link itself, to show that the commit did not put a plain file in its place;
  // the later stat follows it to the target.
  ASSERT_EQ(lstat((dir / "Areas.Bbs").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(testing::ReadFile(target), "new");
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(testing::ListDir(dir / "lists"), std::vector<std::string>{"Areas.Bbs"});
}

TEST(StagedFile, UnfinishedFileLeavesNothingBehind) {
  testing::TempDir dir;
  dir.Write("Areas.Bbs", "old");
  {
    // The inner block ends the object without a commit, so its destructor has run before the
    // directory is inspected.
    platform::StagedFile staged;
    ASSERT_EQ(staged.Create(dir / "Areas.Bbs"), 0);
    ASSERT_EQ(staged.Write("half"), 0);
  }
  EXPECT_EQ(testing::ListDir(dir.path()), std::vector<std::string>{"Areas.Bbs"});
  EXPECT_EQ(testing::ReadFile(dir / "Areas.Bbs"), "old");
}

TEST(DosErrors, HostErrorsTakeTheirDosNumbers) {
  const std::pair<int, int> cases[] = {{ENOENT, 2},   {ENOTDIR, 3}, {EMFILE, 4}, {EACCES, 5},
                                       {EBADF, 6},    {ENOMEM, 8},  {EROFS, 19}, {EEXIST, 80},
                                       {ENOSPC, 101}, {EFBIG, 101}, {EINVAL, 31}};
  for (auto [err, dos] : cases) EXPECT_EQ(platform::DosErrorFromErrno(err), dos) << err;
  // EIO is the one error here whose number depends on the second argument: 29 with true, 30 with
  // false.
  EXPECT_EQ(platform::DosErrorFromErrno(EIO, true), 29);
  EXPECT_EQ(platform::DosErrorFromErrno(EIO, false), 30);
}

}  // namespace
}  // namespace tolm
