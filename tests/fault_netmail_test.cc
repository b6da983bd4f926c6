// The netmail message when D'Bridge's netmail directory is not as it should
// be, or the disk fills while the message is written. The mailer sends
// whatever "*.MSG" it finds there, so a run that fails must leave no message
// at all, neither a partial one nor one under a name already taken.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "fault_support.h"

namespace tolm {
namespace {

using fault::kTagLine;
using testing::TempDir;

// The system of the fault tests with a finished list run behind it.
class NetmailFault : public ::testing::Test {
 protected:
  void SetUp() override {
    fault::SetMode(dir_.path(), 0755);
    dir_.Write("DBRIDGE.PRM", fault::ParameterFile());
    dir_.Write("DBRIDGE.ADF", fault::SmallAreaFile());
  }
  std::string Netmail() const { return dir_ / "netmail"; }
  std::string List() const { return testing::ReadFile(dir_ / "Areas.Bbs"); }

  TempDir dir_;
};

struct DirectoryFault {
  const char* name;
  std::function<void(const TempDir&)> damage;
  bool as_nobody;
  int exit_code;
  std::string console;
  // The netmail directory's entries afterwards, when it is a directory;
  // those that were there before keep their bytes.
  std::vector<std::string> entries;
};

class NetmailDirectoryFaults : public NetmailFault,
                               public ::testing::WithParamInterface<DirectoryFault> {};

// Every entry of the netmail directory with its bytes.
std::map<std::string, std::string> Entries(const std::string& netmail) {
  std::map<std::string, std::string> entries;
  for (const std::string& name : testing::ListDir(netmail)) {
    entries[name] = testing::ReadFile(netmail + "/" + name);
  }
  return entries;
}

TEST_P(NetmailDirectoryFaults, EndWithTheirReportAndLeaveNoPartialMessage) {
  const DirectoryFault& fault = GetParam();
  if (fault.as_nobody && !fault::SetprivAvailable()) GTEST_SKIP() << "setpriv is not installed";
  fault.damage(dir_);
  std::map<std::string, std::string> before = Entries(Netmail());
  std::string netmail_file = testing::ReadFile(Netmail());

  testing::RunResult result =
      testing::Run({"/N"}, dir_.path(), fault.as_nobody ? fault::AsNobody() : testing::RunEnv{});

  EXPECT_EQ(result.exit_code, fault.exit_code) << result.output;
  EXPECT_NE(result.output.find(fault.console), std::string::npos) << result.output;
  // The list comes first and is finished whatever happens to the message.
  EXPECT_TRUE(List().ends_with(kTagLine));
  EXPECT_EQ(fault::TemporaryFiles(dir_.path()), std::vector<std::string>{});
  if (!std::filesystem::is_directory(Netmail())) {
    EXPECT_EQ(testing::ReadFile(Netmail()), netmail_file);
    return;
  }
  std::map<std::string, std::string> after = Entries(Netmail());
  std::vector<std::string> names;
  for (const auto& [name, bytes] : after) {
    names.push_back(name);
    if (before.count(name) > 0) {
      EXPECT_EQ(bytes, before[name]) << name << " was there before and must stay as it was";
    } else {
      EXPECT_EQ(bytes.substr(0, 10), "TOLM v1.27") << name << " is a whole message";
    }
  }
  EXPECT_EQ(names, fault.entries);
}

const std::string kScanFailure =
    fault::Report(3, "Path Not Found", "Problem Scanning MSG Directory netmail/");

INSTANTIATE_TEST_SUITE_P(
    Cases, NetmailDirectoryFaults,
    ::testing::Values(DirectoryFault{"Missing", [](const TempDir&) {}, false, 3, kScanFailure, {}},
                      DirectoryFault{
                          "IsAFile",
                          [](const TempDir& d) { d.Write("netmail", "not a directory\r\n"); },
                          false,
                          3,
                          kScanFailure,
                          {}},
                      // The list's own directory stays writable; only the netmail
                      // directory refuses the message.
                      DirectoryFault{"IsReadOnly",
                                     [](const TempDir& d) {
                                       fault::SetMode(d.path(), 0777);
                                       fault::SetMode(d.MakeDir("netmail"), 0755);
                                       d.Write("netmail/5.msg", "an earlier message");
                                     },
                                     true,
                                     5,
                                     fault::Report(5, "File Access Denied", "netmail/6.msg"),
                                     {"5.msg"}},
                      // 65535 makes the scan choose 0 (the count wraps), which is taken
                      // already; the message moves on to the next free number instead of
                      // replacing it.
                      DirectoryFault{"HoldsTheChosenNumber",
                                     [](const TempDir& d) {
                                       d.Write("netmail/0.msg", "an earlier message");
                                       d.Write("netmail/65535.msg", "another");
                                     },
                                     false,
                                     0,
                                     "has finished",
                                     {"0.msg", "1.msg", "65535.msg"}}),
    [](const ::testing::TestParamInfo<DirectoryFault>& info) { return info.param.name; });

// Every entry of a large directory is looked at, not only the first ones
// that the listing gives.
TEST_F(NetmailFault, DirectoryOfSeventyThousandEntriesIsScannedWhole) {
  std::string netmail = dir_.MakeDir("netmail");
  // Links of a few empty files, one call per entry; a file system allows
  // only so many links to one file.
  std::vector<std::string> sources;
  for (int k = 0; k < 8; ++k) sources.push_back(dir_.Write("empty" + std::to_string(k), ""));
  std::vector<std::string> names;
  for (int number = 1; number <= 60000; ++number) names.push_back(std::to_string(number) + ".msg");
  for (int note = 0; note < 10000; ++note) names.push_back("note" + std::to_string(note) + ".txt");
  for (std::size_t k = 0; k < names.size(); ++k) {
    const std::string& source = sources[k % sources.size()];
    ASSERT_EQ(link(source.c_str(), (netmail + "/" + names[k]).c_str()), 0) << names[k];
  }

  testing::RunResult result = testing::Run({"/N"}, dir_.path());

  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_EQ(testing::ReadFile(netmail + "/60001.msg").substr(0, 10), "TOLM v1.27");
  EXPECT_EQ(testing::ListDir(netmail).size(), 70001u);
  EXPECT_EQ(fault::TemporaryFiles(netmail), std::vector<std::string>{});
  for (const std::string& name : names) unlink((netmail + "/" + name).c_str());
}

// The disk fills (a file size limit for the run) while the list is copied
// into the message: the list itself fits under the limit, the message with
// its header does not. No message is left for the mailer, and the list that
// "-" would have deleted stays.
TEST_F(NetmailFault, DiskFullWhileTheMessageIsWrittenLeavesNoMessage) {
  if (access("/usr/bin/prlimit", X_OK) != 0) GTEST_SKIP() << "prlimit is not installed";
  dir_.Write("DBRIDGE.ADF", adfwriter::EncodeAreas(adfwriter::RandomAreas(2000, 11)));
  dir_.MakeDir("netmail");
  // "/N+" gives a list of the same size as "/N-": the command line in its
  // header is as long.
  ASSERT_EQ(testing::Run({"/N+"}, dir_.path()).exit_code, 0);
  std::size_t list_size = List().size();
  ASSERT_GT(list_size, 100000u);
  std::remove((Netmail() + "/2.msg").c_str());
  testing::RunEnv env;
  env.prefix = {"/usr/bin/prlimit", "--fsize=" + std::to_string(list_size + 50)};

  testing::RunResult result = testing::Run({"/N-"}, dir_.path(), env);

  EXPECT_EQ(result.exit_code, 101);
  EXPECT_NE(result.output.find(fault::Report(101, "Disk Write Error", "netmail/2.msg")),
            std::string::npos)
      << result.output;
  EXPECT_EQ(result.output.find("Deleting"), std::string::npos);
  EXPECT_EQ(testing::ListDir(Netmail()), std::vector<std::string>{});
  EXPECT_EQ(List().size(), list_size);
  EXPECT_TRUE(List().ends_with(kTagLine));
  EXPECT_EQ(fault::TemporaryFiles(dir_.path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace tolm
