// The area list when its writing goes wrong: a list that cannot be created,
// a disk that fills, an include file that cannot be copied, a run that is
// ended by a signal. A mailer may pick the list up at any moment, so the
// earlier list must stay whole until the new one is finished, and no
// unfinished file may stay behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>

#include "fault_support.h"

namespace tolm {
namespace {

using fault::kEarlierList;
using fault::kTagLine;
using testing::TempDir;

struct ListFault {
  const char* name;
  std::vector<std::string> args;
  // Damages the system in the run's directory; answers where the earlier
  // list lies (relative to it).
  std::function<std::string(const TempDir&)> damage;
  bool as_nobody;
  int exit_code;
  std::string console;    // what the console must show
  std::string list = {};  // what a finished list must hold
};

class ListFaults : public ::testing::TestWithParam<ListFault> {};

TEST_P(ListFaults, EndWithTheirReportAndKeepTheEarlierList) {
  const ListFault& fault = GetParam();
  if (fault.as_nobody && !fault::SetprivAvailable()) GTEST_SKIP() << "setpriv is not installed";
  TempDir dir;
  fault::SetMode(dir.path(), 0755);
  dir.Write("DBRIDGE.PRM", fault::ParameterFile());
  dir.Write("DBRIDGE.ADF", fault::SmallAreaFile());
  std::string earlier = fault.damage(dir);
  std::vector<std::string> before = testing::ListDir(dir.path());
  struct stat earlier_stat {};
  stat((dir / earlier).c_str(), &earlier_stat);

  testing::RunResult result =
      testing::Run(fault.args, dir.path(), fault.as_nobody ? fault::AsNobody() : testing::RunEnv{});

  EXPECT_EQ(result.exit_code, fault.exit_code) << result.output;
  EXPECT_NE(result.output.find(fault.console), std::string::npos) << result.output;
  std::string list = testing::ReadFile(dir / earlier);
  if (fault.exit_code == 0) {
    EXPECT_TRUE(list.ends_with(kTagLine)) << list;
    EXPECT_NE(list.find(fault.list), std::string::npos);
  } else {
    EXPECT_EQ(list, kEarlierList);
    struct stat after {};
    stat((dir / earlier).c_str(), &after);
    EXPECT_EQ(after.st_mode, earlier_stat.st_mode);
    EXPECT_EQ(testing::ListDir(dir.path()), before);
  }
  EXPECT_EQ(fault::TemporaryFiles(dir.path()), std::vector<std::string>{});
}

std::string EarlierList(const TempDir& dir) {
  dir.Write("Areas.Bbs", kEarlierList);
  return "Areas.Bbs";
}

// The list's directory becomes writable for the unprivileged run, so that
// only the include file stands in its way.
std::string EarlierListInOpenDirectory(const TempDir& dir) {
  fault::SetMode(dir.path(), 0777);
  return EarlierList(dir);
}

const std::string kLongLine(100000, 'x');
const std::string kNulLine = std::string("a\0b", 3) + std::string(299, '\0');

INSTANTIATE_TEST_SUITE_P(
    Cases, ListFaults,
    ::testing::Values(ListFault{"ListDirectoryIsMissing",
                                {"/Fmissing/Areas.Bbs"},
                                EarlierList,
                                false,
                                3,
                                fault::Report(3, "Path Not Found", "missing/Areas.Bbs")},
                      ListFault{"ListDirectoryIsReadOnly",
                                {},
                                EarlierList,
                                true,
                                5,
                                fault::Report(5, "File Access Denied", "Areas.Bbs")},
                      ListFault{"EarlierListIsReadOnly",
                                {},
                                [](const TempDir& d) {
                                  std::string name = EarlierList(d);
                                  fault::SetMode(d / name, 0444);
                                  return name;
                                },
                                false,
                                5,
                                fault::Report(5, "File Access Denied", "Areas.Bbs")},
                      ListFault{"ListNameIsADirectory",
                                {"/Flists"},
                                [](const TempDir& d) {
                                  d.MakeDir("lists");
                                  return EarlierList(d);
                                },
                                false,
                                5,
                                fault::Report(5, "File Access Denied", "lists")},
                      ListFault{"IncludeFileIsMissing",
                                {"/Inotes.txt"},
                                EarlierList,
                                false,
                                2,
                                fault::Report(2, "File Not Found", "notes.txt")},
                      ListFault{"IncludeFileIsADirectory",
                                {"/Inotes"},
                                [](const TempDir& d) {
                                  d.MakeDir("notes");
                                  return EarlierList(d);
                                },
                                false,
                                5,
                                fault::Report(5, "File Access Denied", "notes")},
                      ListFault{"IncludeFileIsUnreadable",
                                {"/Inotes.txt"},
                                [](const TempDir& d) {
                                  fault::SetMode(d.Write("notes.txt", "private\r\n"), 0600);
                                  return EarlierListInOpenDirectory(d);
                                },
                                true,
                                5,
                                fault::Report(5, "File Access Denied", "notes.txt")},
                      // Of each line the first 255 characters are copied, NUL bytes and all.
                      ListFault{"IncludeFileHoldsNulBytesAndLongLines",
                                {"/Inotes.txt"},
                                [](const TempDir& d) {
                                  d.Write("notes.txt", kNulLine + "\r\n" + kLongLine + "\n" +
                                                           kLongLine + "\r" + kNulLine);
                                  return EarlierList(d);
                                },
                                false,
                                0,
                                "has finished",
                                fault::CrLfLines({";", "; " + kNulLine.substr(0, 255),
                                                  "; " + kLongLine.substr(0, 255),
                                                  "; " + kLongLine.substr(0, 255),
                                                  "; " + kNulLine.substr(0, 255), ";"}) +
                                    kTagLine}),
    [](const ::testing::TestParamInfo<ListFault>& info) { return info.param.name; });

// The disk fills (a file size limit for the run) while the list is written:
// the run ends with the report, and the earlier list is not replaced by the
// part that was written.
TEST(ListDiskFull, EndsWithTheReportAndKeepsTheEarlierList) {
  if (access("/usr/bin/prlimit", X_OK) != 0) GTEST_SKIP() << "prlimit is not installed";
  TempDir dir;
  dir.Write("DBRIDGE.PRM", fault::ParameterFile());
  // A list of about 120 KB against a limit of 20 KB.
  dir.Write("DBRIDGE.ADF", adfwriter::EncodeAreas(adfwriter::RandomAreas(2000, 7)));
  dir.Write("Areas.Bbs", kEarlierList);
  testing::RunEnv env;
  env.prefix = {"/usr/bin/prlimit", "--fsize=20000"};

  testing::RunResult result = testing::Run({}, dir.path(), env);

  EXPECT_EQ(result.exit_code, 101);
  EXPECT_NE(result.output.find(fault::Report(101, "Disk Write Error", "Areas.Bbs")),
            std::string::npos)
      << result.output;
  EXPECT_EQ(testing::ReadFile(dir / "Areas.Bbs"), kEarlierList);
  EXPECT_EQ(testing::ListDir(dir.path()),
            (std::vector<std::string>{"Areas.Bbs", "DBRIDGE.ADF", "DBRIDGE.PRM"}));
}

// A run that a signal ends while it is writing the list. The run is held at
// a known point without any timing: its include file is a FIFO, which it
// opens after the last area line, before the list is finished; the test
// sees it arrive there when its own end of the FIFO opens.
struct SignalCase {
  const char* name;
  int signal;
  bool on_terminal;  // standard output a pseudo-terminal (TERM=xterm)
};

class ListSignals : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { area_file_ = new std::string(adfwriter::RandomRecords(65535, 4)); }
  static void TearDownTestSuite() {
    delete area_file_;
    area_file_ = nullptr;
  }
  static std::string* area_file_;
};
std::string* ListSignals::area_file_ = nullptr;

struct SignalledRun {
  int exit_code = -1;
  std::string output;
  std::vector<std::string> unfinished;  // temporary files while the run was held
};

// Starts the run, waits until it has opened `fifo`, sends `signal` and
// collects what the run wrote.
SignalledRun RunAndSignal(const std::string& dir, const std::string& fifo, const SignalCase& c) {
  std::string command = "echo $$ > tolm.pid && exec '" + testing::TolmExe() + "' /Ififo";
  std::vector<std::string> argv;
  if (c.on_terminal) {
    argv = {"/usr/bin/script", "-qec", command, "/dev/null"};
  } else {
    argv = {"/bin/sh", "-c", command};
  }
  std::vector<std::string> envp = {"TZ=UTC", "PATH=/usr/bin:/bin", "SHELL=/bin/sh",
                                   c.on_terminal ? "TERM=xterm" : "TERM=dumb"};
  int out[2];
  if (pipe(out) != 0) ADD_FAILURE() << "pipe";
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, STDIN_FILENO);
    close(out[0]);
    close(out[1]);
    if (chdir(dir.c_str()) != 0) _exit(126);
    std::vector<char*> cargv, cenvp;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    for (std::string& e : envp) cenvp.push_back(e.data());
    cenvp.push_back(nullptr);
    execve(cargv[0], cargv.data(), cenvp.data());
    _exit(127);
  }
  close(out[1]);
  SignalledRun run;
  std::thread reader([&] {
    char buffer[4096];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) run.output.append(buffer, n);
  });

  // A FIFO opens for writing only once its reader has opened it; until
  // then the run is still reading its area file.
  int writer = -1;
  int status = 0;
  bool ended_early = false;
  while ((writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) < 0 && errno == ENXIO) {
    if (waitpid(pid, &status, WNOHANG) == pid) {
      ended_early = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (!ended_early && writer < 0) {
    ADD_FAILURE() << "cannot open the FIFO: " << std::strerror(errno);
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  } else if (!ended_early) {
    run.unfinished = fault::TemporaryFiles(dir);
    pid_t tolm = std::stoi(testing::ReadFile(dir + "/tolm.pid"));
    kill(tolm, c.signal);
    waitpid(pid, &status, 0);
    close(writer);
  }
  reader.join();
  close(out[0]);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

TEST_F(ListSignals, EndTheRunWithoutALeftoverAndWithTheCursorBack) {
  if (access("/usr/bin/script", X_OK) != 0) GTEST_SKIP() << "script(1) is not installed";
  const std::string kShowCursor = "\x1b[?25h";
  for (const SignalCase& c :
       {SignalCase{"TermOnATerminal", SIGTERM, true}, SignalCase{"TermIntoAPipe", SIGTERM, false},
        SignalCase{"HangUpIntoAPipe", SIGHUP, false}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.Write("DBRIDGE.PRM", fault::ParameterFile());
    dir.Write("DBRIDGE.ADF", *area_file_);
    dir.Write("Areas.Bbs", kEarlierList);
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);

    SignalledRun run = RunAndSignal(dir.path(), dir / "fifo", c);

    EXPECT_EQ(run.exit_code, 128 + c.signal) << run.output.substr(0, 2000);
    EXPECT_EQ(run.unfinished.size(), 1u) << "the list was being written when the signal came";
    EXPECT_NE(run.output.find("\b\b\b\b65535"), std::string::npos) << "every record was read";
    if (c.on_terminal) {
      EXPECT_NE(run.output.find("\x1b[?25l"), std::string::npos);
      EXPECT_TRUE(run.output.ends_with(kShowCursor + "\x1b[0m"))
          << run.output.substr(run.output.size() - std::min<std::size_t>(run.output.size(), 80));
    } else {
      EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
    }
    EXPECT_EQ(testing::ReadFile(dir / "Areas.Bbs"), kEarlierList);
    EXPECT_EQ(fault::TemporaryFiles(dir.path()), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace tolm
