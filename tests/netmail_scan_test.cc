// The next message number from what the netmail directory holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "console/console.h"
#include "netmail/netmail.h"
#include "platform/platform.h"
#include "support/e2e.h"
#include "support/run_end.h"

namespace tolm {
namespace {

using testing::TempDir;

struct ScanCase {
  const char* what;
  std::vector<std::string> entries;  // a trailing "/" makes a directory
  std::uint16_t next;
};

// Turns names into files or directories inside dir. An entry must not be empty, because its last
// character is looked at.
void MakeEntries(const TempDir& dir, const std::vector<std::string>& entries) {
  for (const std::string& entry : entries) {
    if (entry.back() == '/') {
      dir.MakeDir(entry);
    } else {
      dir.Write(entry, "x");
    }
  }
}

TEST(NextMsgNumberTest, DirectoryContents) {
  // The result is the highest number plus one, kept in 16 bits. 99999 is 34463 after dropping
  // 65536, which gives 34464; -5 is 65531, which gives 65532; and 65535 wraps to 0. Of "123456789"
  // only 12345678 is read, whose low 16 bits are 24910. With no *.MSG entry at all the result is
  // 2, but entries that yield no number above zero give 0.
  const ScanCase kCases[] = {
      {"empty", {}, 2},
      {"plain numbers", {"17.MSG", "1.MSG", "2.MSG"}, 18},
      {"leading zeros", {"0001.MSG", "0009.MSG"}, 10},
      {"no number", {"README.MSG"}, 0},
      {"zero only", {"0.MSG"}, 0},
      {"negative", {"-5.MSG"}, 65532},
      {"hex", {"$1F.MSG"}, 32},
      {"top number wraps", {"65535.MSG", "3.MSG"}, 0},
      {"low 16 bits", {"99999.MSG"}, 34464},
      {"first 8 characters", {"123456789.MSG"}, 24911},
      {"numeric subdirectory", {"50.MSG/", "7.MSG"}, 51},
      {"any case", {"3.msg", "12.Msg", "40.mSG", "90.txt"}, 41},
      {"other extensions only", {"90.txt", "5.msg.bak", "6.msgx", ".tolm-1-00abcd.tmp"}, 2},
      {"empty base name", {".msg", "4.MSG"}, 5},
  };
  for (const ScanCase& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    MakeEntries(dir, c.entries);
    EXPECT_EQ(NextMsgNumber(dir.path() + "/"), c.next);
  }
}

// The highest number counts wherever the listing puts it, also past the
// first 1024 entries.
TEST(NextMsgNumberTest, LooksAtEveryEntry) {
  TempDir dir;
  constexpr int kEntries = 1100, kFirstLook = 1024;
  // Makes 1099 files, so each trial file below brings the total to 1100.
  for (int n = 1; n < kEntries; ++n) dir.Write(std::to_string(n) + ".MSG", "");
  // Try high numbers until the host lists one of them past the first 1024.
  int high = 5000;
  for (;; ++high) {
    ASSERT_LT(high, 6000) << "the host never listed a new entry late";
    std::string name = std::to_string(high) + ".MSG";
    dir.Write(name, "");
    std::vector<std::string> names;
    ASSERT_EQ(platform::ListDirectory(dir.path(), "*.MSG", names), 0);
    ASSERT_EQ(names.size(), static_cast<std::size_t>(kEntries));
    // A position counted from zero, so 1024 is the first entry past the first 1024.
    auto at = std::find(names.begin(), names.end(), name) - names.begin();
    if (at >= kFirstLook) break;
    // A number listed too early is removed again, which keeps the total at 1100 and leaves only
    // one high number in the end.
    std::remove((dir / name).c_str());
  }
  // Had the late entry been overlooked, the highest number would be 1099 and the result 1100.
  EXPECT_EQ(NextMsgNumber(dir.path() + "/"), high + 1);
}

TEST(NextMsgNumberTest, MissingDirectoryEndsTheRun) {
  TempDir dir;
  std::string missing = dir.path() + "/absent/";
  std::string console;
  console::CaptureInto(&console);
  // Stays -1 if the call returns normally, so a run that does not end fails the check below.
  int exit_code = -1;
  try {
    NextMsgNumber(missing);
  } catch (const RunEnd& end) {
    exit_code = end.exit_code;
  }
  // Capture stops before the checks and before the string it points to goes out of scope.
  console::CaptureInto(nullptr);
  EXPECT_EQ(exit_code, 3);
  EXPECT_NE(console.find(" Runtime Error :   3 Detected - ABORTING !!!!!\n\r"
                         " Error Type : Path Not Found\n\r"
                         " Problem Scanning MSG Directory " +
                         missing + "\n\r"),
            std::string::npos)
      << console;
}

}  // namespace
}  // namespace tolm
