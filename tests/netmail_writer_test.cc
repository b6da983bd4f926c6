// The message writer inside the test process, where the moment between
// the scan and the commit, and the list that is copied, can be arranged.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console/console.h"
#include "dbridge/system_info.h"
#include "netmail/netmail.h"
#include "platform/platform.h"
#include "run/run_options.h"
#include "support/e2e.h"
#include "support/msg_reader.h"
#include "support/run_end.h"

namespace tolm {
namespace {

using testing::ListDir;
using testing::ReadFile;
using testing::StoredMsg;
using testing::TempDir;

class NetmailWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    console::CaptureInto(&console_);
    netmail_ = dir_.MakeDir("netmail") + "/";
    system_.primary_address = "2:250/101";
    system_.netmail_path = netmail_;
    system_.msg_base_type = 'F';
    options_.Set(OptNetmail | OptMailBody);
    options_.netmail_dest = {2, 250, 200, 0};
    options_.output_name = dir_.Write("Areas.Bbs", "; the list\r\nTEST.AREA\r\n");
  }
  void TearDown() override {
    platform::SetBeforeCommitHook(nullptr);
    console::CaptureInto(nullptr);
  }

  // The exit code of the run's end, or -1 when the writer returned.
  int Write() {
    try {
      WriteNetmail(options_, system_);
    } catch (const RunEnd& end) {
      return end.exit_code;
    }
    return -1;
  }

  TempDir dir_;
  std::string netmail_;
  std::string console_;
  RunOptions options_;
  SystemInfo system_;
};

TEST_F(NetmailWriterTest, NameTakenAfterTheScanMovesToTheNextNumber) {
  dir_.Write("netmail/5.msg", "five");
  std::vector<std::string> offered;
  platform::SetBeforeCommitHook([&](const std::string& name) {
    offered.push_back(name);
    if (offered.size() == 1) dir_.Write("netmail/6.msg", "taken meanwhile");
  });
  EXPECT_EQ(Write(), -1) << console_;
  EXPECT_EQ(offered, (std::vector<std::string>{netmail_ + "6.msg", netmail_ + "7.msg"}));
  EXPECT_EQ(ListDir(netmail_), (std::vector<std::string>{"5.msg", "6.msg", "7.msg"}));
  EXPECT_EQ(ReadFile(netmail_ + "6.msg"), "taken meanwhile");
  StoredMsg msg;
  ASSERT_TRUE(testing::ParseStoredMsg(ReadFile(netmail_ + "7.msg"), msg));
  EXPECT_EQ(msg.body, "; the list\r\nTEST.AREA\r\n");
  EXPECT_EQ(msg.trailing_zeros, 3u);
}

TEST_F(NetmailWriterTest, DirectoryThatKeepsFillingIsGivenUp) {
  std::vector<std::string> offered;
  platform::SetBeforeCommitHook([&](const std::string& name) {
    offered.push_back(name);
    std::FILE* f = std::fopen(name.c_str(), "wb");
    std::fputs("taken", f);
    std::fclose(f);
  });
  EXPECT_EQ(Write(), 80);
  EXPECT_NE(console_.find(" Error Type : File exists\n\r " + offered.back() + "\n\r"),
            std::string::npos)
      << console_;
  // Every name that was taken keeps what it held, and no temporary file
  // is left behind.
  EXPECT_EQ(ListDir(netmail_).size(), offered.size());
  for (const std::string& name : offered) EXPECT_EQ(ReadFile(name), "taken");
  EXPECT_TRUE(testing::PathExists(options_.output_name));
}

// A list shorter than the size that its file reports ends the copy through
// the failure report instead of leaving a message cut short.
TEST_F(NetmailWriterTest, ListShorterThanItsSize) {
  const std::string kSysfsFile = "/sys/kernel/mm/transparent_hugepage/enabled";
  if (!platform::IsRegularFile(kSysfsFile)) GTEST_SKIP() << "no sysfs file to read";
  options_.output_name = kSysfsFile;
  EXPECT_EQ(Write(), 100);
  EXPECT_NE(console_.find(" Runtime Error : 100 Detected - ABORTING !!!!!\n\r"
                          " Error Type : Disk Read Error\n\r " +
                          kSysfsFile + "\n\r"),
            std::string::npos)
      << console_;
  EXPECT_TRUE(ListDir(netmail_).empty());
}

// With "-" the list goes only once the message has its name.
TEST_F(NetmailWriterTest, MinusDeletesTheListAfterTheCommit) {
  options_.Set(OptDeleteOutput);
  bool list_there_at_commit = false;
  platform::SetBeforeCommitHook([&](const std::string&) {
    list_there_at_commit = testing::PathExists(options_.output_name);
  });
  EXPECT_EQ(Write(), -1) << console_;
  EXPECT_TRUE(list_there_at_commit);
  EXPECT_FALSE(testing::PathExists(options_.output_name));
  EXPECT_EQ(ListDir(netmail_), std::vector<std::string>{"2.msg"});
}

}  // namespace
}  // namespace tolm
