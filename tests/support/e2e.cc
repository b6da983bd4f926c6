/*
 * Gives the tests private directories, small file helpers and a way to run a built executable. Run
 * forks, starts the program with a controlled environment, collects its standard output through a
 * pipe until that closes, and then turns the wait status into an exit code.
 */
#include "support/e2e.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace tolm::testing {

TempDir::TempDir() {
  // mkdtemp overwrites the XXXXXX in place, so it needs a writable string of its own; afterwards
  // that string is the real path.
  std::string pattern = (fs::temp_directory_path() / "tolm-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

// Passes an error_code to the file system calls, because an exception leaving a destructor would
// end the test process. A directory's permissions are widened before increment tries to descend
// into it.
TempDir::~TempDir() {
  std::error_code ignored;
  // Tests may leave read-only entries behind; make them removable first.
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& relative, const std::string& bytes) const {
  fs::path full = fs::path(path_) / relative;
  fs::create_directories(full.parent_path());
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out << bytes;
  return full.string();
}

std::string TempDir::MakeDir(const std::string& relative) const {
  fs::path full = fs::path(path_) / relative;
  fs::create_directories(full);
  return full.string();
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Asks about the entry itself, so a symbolic link whose target is gone still counts as present.
bool PathExists(const std::string& path) {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(path, ignored));
}

// A directory that is missing or unreadable gives an empty list. Sorting is needed because the
// order of directory entries is unspecified.
std::vector<std::string> ListDir(const std::string& path) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(path, ignored)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string TolmExe() { return TOLM_EXE; }
std::string Tolm286Exe() { return TOLM286_EXE; }
std::string SourceDir() { return TOLM_SOURCE_DIR; }
std::string BinaryDir() { return TOLM_BINARY_DIR; }
std::string ExampleSystemDir() { return SourceDir() + "/examples/dbridge"; }

bool FaketimeAvailable() { return access("/usr/bin/faketime", X_OK) == 0; }

void CopyTree(const std::string& from, const std::string& to) {
  fs::create_directories(to);
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// The command is put together as prefix, faketime, program, arguments. execve does not search
// PATH, so the first word has to be a path, and a relative one would be resolved after the change
// to `dir`.
RunResult Run(const std::vector<std::string>& args, const std::string& dir, const RunEnv& env) {
  std::vector<std::string> argv = env.prefix;
  if (!env.frozen_time.empty()) {
    argv.insert(argv.end(), {"/usr/bin/faketime", "-f", env.frozen_time});
  }
  argv.push_back(env.exe.empty() ? TolmExe() : env.exe);
  argv.insert(argv.end(), args.begin(), args.end());

  // Nothing is inherited from the environment of the test process.
  std::vector<std::string> envp = {"TZ=UTC", "PATH=" + env.path_variable};
  // Keeps faketime from altering the file times that stat reports.
  if (!env.frozen_time.empty()) envp.push_back("NO_FAKE_STAT=1");
  envp.insert(envp.end(), env.extra_env.begin(), env.extra_env.end());

  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = fork();
  if (pid == 0) {
    // Only standard output goes into the pipe; standard error stays that of the test process.
    dup2(pipe_fds[1], STDOUT_FILENO);
    int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, STDIN_FILENO);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    // Exit code 126 means that `dir` could not be entered, 127 that the program could not be
    // started. _exit keeps the child from flushing buffers and running exit handlers copied from
    // the parent.
    if (chdir(dir.c_str()) != 0) _exit(126);
    std::vector<char*> cargv, cenvp;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    for (auto& e : envp) cenvp.push_back(e.data());
    cenvp.push_back(nullptr);
    execve(cargv[0], cargv.data(), cenvp.data());
    _exit(127);
  }
  // While the parent held the write end open, the read loop would never see the end of the output.
  close(pipe_fds[1]);
  std::thread terminator;
  if (env.term_after_ms >= 0) {
    terminator = std::thread([pid, ms = env.term_after_ms] {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      kill(pid, SIGTERM);
    });
  }
  RunResult result;
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipe_fds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, n);
  close(pipe_fds[0]);
  int status = 0;
  // Waiting comes after reading: a child that fills the pipe blocks until someone empties it.
  waitpid(pid, &status, 0);
  if (terminator.joinable()) terminator.join();
  // A run ended by SIGTERM, signal 15, is reported as 143.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace tolm::testing
