// Running the built executables in a fresh temporary directory.
#ifndef TOLM_TESTS_SUPPORT_E2E_H_
#define TOLM_TESTS_SUPPORT_E2E_H_

#include <string>
#include <vector>

namespace tolm::testing {

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // `path()/relative`.
  std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }
  // Writes a file (directories created as needed); returns its full path.
  std::string Write(const std::string& relative, const std::string& bytes) const;
  std::string MakeDir(const std::string& relative) const;

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);  // empty when absent
bool PathExists(const std::string& path);
std::vector<std::string> ListDir(const std::string& path);  // sorted, no . and ..

struct RunEnv {
  std::string exe;                     // default: the built tolm
  std::string path_variable;           // PATH of the run (default: empty)
  std::string frozen_time;             // "YYYY-MM-DD hh:mm:ss": run under faketime
  std::vector<std::string> extra_env;  // "NAME=value" pairs
  std::vector<std::string> prefix;     // a command to run the program under (prlimit, ...)
  int term_after_ms = -1;              // send SIGTERM after this long
};

struct RunResult {
  int exit_code = -1;  // exit status, or 128 + signal
  std::string output;  // everything written to standard output
};

// Runs the program in `dir` with `args`; TZ is UTC, standard input empty.
RunResult Run(const std::vector<std::string>& args, const std::string& dir, const RunEnv& env = {});

std::string TolmExe();
std::string Tolm286Exe();
std::string SourceDir();
std::string BinaryDir();
std::string ExampleSystemDir();  // the example D'Bridge system of the repo
bool FaketimeAvailable();

// Copies a directory tree (the example system into a test's own directory).
void CopyTree(const std::string& from, const std::string& to);

}  // namespace tolm::testing

#endif  // TOLM_TESTS_SUPPORT_E2E_H_
