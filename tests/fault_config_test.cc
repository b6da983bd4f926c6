// D'Bridge's own files as the program may find them on a damaged or
// hand-edited system: DBRIDGE.PRM and DBRIDGE.ADF that are directories,
// unreadable, empty, junk or very large. Every run ends with its message and
// exit code, and a run that fails leaves the earlier list as it was.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>

#include "fault_support.h"

namespace tolm {
namespace {

using fault::kEarlierList;
using fault::kTagLine;
using testing::TempDir;

// Bytes from a fixed seed, so that a failure can be repeated.
std::string Junk(std::size_t size, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  return bytes;
}

struct ConfigFault {
  const char* name;
  std::function<void(const TempDir&)> damage;
  bool as_nobody;
  int exit_code;
  std::string console;    // what the console must show
  std::string list = {};  // what a finished list must hold
};

void PrintTo(const ConfigFault& fault, std::ostream* out) { *out << fault.name; }

class ConfigFaults : public ::testing::TestWithParam<ConfigFault> {};

TEST_P(ConfigFaults, EndWithTheirMessageAndKeepTheEarlierList) {
  const ConfigFault& fault = GetParam();
  if (fault.as_nobody && !fault::SetprivAvailable()) GTEST_SKIP() << "setpriv is not installed";
  TempDir dir;
  fault::SetMode(dir.path(), 0755);
  dir.Write("DBRIDGE.PRM", fault::ParameterFile());
  dir.Write("DBRIDGE.ADF", fault::SmallAreaFile());
  dir.Write("Areas.Bbs", kEarlierList);
  fault.damage(dir);

  testing::RunResult result =
      testing::Run({}, dir.path(), fault.as_nobody ? fault::AsNobody() : testing::RunEnv{});

  EXPECT_EQ(result.exit_code, fault.exit_code) << result.output;
  EXPECT_NE(result.output.find(fault.console), std::string::npos) << result.output;
  std::string list = testing::ReadFile(dir / "Areas.Bbs");
  if (fault.exit_code == 0) {
    EXPECT_TRUE(list.ends_with(kTagLine)) << list;
    EXPECT_NE(list.find(fault.list), std::string::npos) << list;
  } else {
    EXPECT_EQ(list, kEarlierList);
  }
  EXPECT_EQ(fault::TemporaryFiles(dir.path()), std::vector<std::string>{});
}

void Replace(const TempDir& dir, const std::string& name, const std::string& bytes) {
  dir.Write(name, bytes);
}

void MakeDirectoryOf(const TempDir& dir, const std::string& name) {
  std::remove((dir / name).c_str());
  dir.MakeDir(name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigFaults,
    ::testing::Values(
        ConfigFault{"ParameterFileIsADirectory",
                    [](const TempDir& d) { MakeDirectoryOf(d, "DBRIDGE.PRM"); }, false, 253,
                    fault::Unlocated("DBRIDGE.PRM")},
        ConfigFault{"AreaFileIsADirectory",
                    [](const TempDir& d) { MakeDirectoryOf(d, "DBRIDGE.ADF"); }, false, 252,
                    fault::Unlocated("DBRIDGE.ADF")},
        // The report names the file as it was looked for.
        ConfigFault{"ParameterFileIsUnreadable",
                    [](const TempDir& d) { fault::SetMode(d / "DBRIDGE.PRM", 0600); }, true, 5,
                    fault::Report(5, "File Access Denied", "Dbridge.Prm")},
        ConfigFault{"AreaFileIsUnreadable",
                    [](const TempDir& d) { fault::SetMode(d / "DBRIDGE.ADF", 0600); }, true, 5,
                    fault::Report(5, "File Access Denied", "dbridge.adf")},
        ConfigFault{"ParameterFileIsEmpty", [](const TempDir& d) { Replace(d, "DBRIDGE.PRM", ""); },
                    false, 0, "has finished",
                    "\r\n; System Primary Address : \r\n;    System Primary Name : \r\n"},
        ConfigFault{"AreaFileIsEmpty", [](const TempDir& d) { Replace(d, "DBRIDGE.ADF", ""); },
                    false, 0, "Areas Processed :     \b\b\b\b   0\r\n",
                    "\r\n; Total Number Of Areas Listed : 0\r\n"},
        ConfigFault{"ParameterFileIsJunk",
                    [](const TempDir& d) { Replace(d, "DBRIDGE.PRM", Junk(64 * 1024, 1)); }, false,
                    0, "has finished"},
        // Five whole records and part of a sixth.
        ConfigFault{"AreaFileIsJunk",
                    [](const TempDir& d) { Replace(d, "DBRIDGE.ADF", Junk(10000, 2)); }, false, 0,
                    "Areas Processed :     \b\b\b\b   5\r\n"}),
    [](const ::testing::TestParamInfo<ConfigFault>& info) { return info.param.name; });

// Runs the program with its output thrown away and answers its exit code
// and the most memory it held at once, in kilobytes.
struct Usage {
  int exit_code = -1;
  long peak_kilobytes = 0;
};

Usage RunMeasured(const std::string& dir) {
  pid_t pid = fork();
  if (pid == 0) {
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "r", stdin);
    if (chdir(dir.c_str()) != 0) _exit(126);
    std::string exe = testing::TolmExe();
    char* argv[] = {exe.data(), nullptr};
    char path[] = "PATH=";
    char tz[] = "TZ=UTC";
    char* envp[] = {path, tz, nullptr};
    execve(argv[0], argv, envp);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), usage.ru_maxrss};
}

// A parameter file of one line of 200 MB is read a piece at a time: only
// the first 80 characters of a line are kept, and the rest is skipped
// without being held.
TEST(ConfigFaultsLarge, ParameterFileOfOneHugeLineIsSkippedWithoutHoldingIt) {
  constexpr std::size_t kSize = 200u * 1000 * 1000;
  constexpr long kMostKilobytes = 150 * 1024;  // far below the line itself
  TempDir dir;
  {
    std::ofstream prm(dir / "DBRIDGE.PRM", std::ios::binary);
    std::string piece;
    for (int i = 0; i < 100000; ++i) piece += "2:250/101 ";  // one MB, no line end
    for (std::size_t written = 0; written < kSize; written += piece.size()) prm << piece;
  }
  dir.Write("DBRIDGE.ADF", fault::SmallAreaFile());
  dir.Write("Areas.Bbs", kEarlierList);

  Usage usage = RunMeasured(dir.path());

  EXPECT_EQ(usage.exit_code, 0);
  EXPECT_LT(usage.peak_kilobytes, kMostKilobytes);
  std::string list = testing::ReadFile(dir / "Areas.Bbs");
  EXPECT_NE(list.find("\r\n; System Primary Address : \r\n"), std::string::npos) << list;
  EXPECT_TRUE(list.ends_with(kTagLine));
  EXPECT_EQ(fault::TemporaryFiles(dir.path()), std::vector<std::string>{});
}

// 65,535 records of random bytes: about one in 256 has the status of a
// defined area, and those are listed by whatever their bytes say.
TEST(ConfigFaultsLarge, AreaFileOfRandomRecordsIsListedWhole) {
  constexpr std::size_t kRecords = 65535;
  std::string area_file = adfwriter::RandomRecords(kRecords, 65535);
  // The plain form counts every defined echomail or local area with a tag.
  std::uint16_t listed = 0;
  for (std::size_t k = 0; k < kRecords; ++k) {
    const char* record = area_file.data() + k * adf::kRecordSize;
    char kind = static_cast<char>(record[adf::kKind] | 0x20);
    if (record[adf::kStatus] == adf::kDefined && record[adf::kTag] != 0 &&
        (kind == 'e' || kind == 'l')) {
      ++listed;
    }
  }
  TempDir dir;
  dir.Write("DBRIDGE.PRM", fault::ParameterFile());
  dir.Write("DBRIDGE.ADF", area_file);
  dir.Write("Areas.Bbs", kEarlierList);

  testing::RunResult result = testing::Run({}, dir.path());

  EXPECT_EQ(result.exit_code, 0) << result.output.substr(0, 2000);
  EXPECT_NE(result.output.find("\b\b\b\b65520\b\b\b\b65535\r\n"), std::string::npos);
  std::string list = testing::ReadFile(dir / "Areas.Bbs");
  EXPECT_NE(list.find("\r\n; Total Number Of Areas Listed : " + std::to_string(listed) +
                      "\r\n;\r\n" + kTagLine),
            std::string::npos);
  EXPECT_TRUE(list.ends_with(kTagLine));
  EXPECT_EQ(fault::TemporaryFiles(dir.path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace tolm
