// Every call to the host system goes through here. The rest of the program
// speaks DOS: paths with "\" or "/", names matched without regard to case,
// and DOS error numbers for every failure.
#ifndef TOLM_PLATFORM_PLATFORM_H_
#define TOLM_PLATFORM_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolm::platform {

// DOS error numbers that the program names itself.
enum DosError : int {
  kOk = 0,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kNotEnoughMemory = 8,
  kNoMoreFiles = 18,
  kWriteProtected = 19,
  kWriteFault = 29,
  kReadFault = 30,
  kGeneralFailure = 31,
  kFileExists = 80,
  kDiskWriteError = 101,
};

// The DOS error number for a host errno; `writing` tells an I/O error while
// writing (29) from one while reading (30).
int DosErrorFromErrno(int err, bool writing = false);

// ---- Names and paths -------------------------------------------------------

char NativeSeparator();
char ListSeparator();
bool IsSeparator(char ch);  // "\" or "/"

// The host path for a DOS-style path: "\" read as the host separator, and
// on a case-sensitive host each existing component found without regard to
// case when its exact name is absent.
std::string HostPath(std::string_view path);

// True when the path names an existing regular file (not a directory or
// anything else).
bool IsRegularFile(std::string_view path);
bool IsDirectory(std::string_view path);

std::optional<std::string> ProgramPath();
std::string Environment(const char* name);
// The current directory as a full path; empty when the host cannot tell.
std::string CurrentDirectory();

// ---- Clock ------------------------------------------------------------------

struct ClockReading {
  std::uint16_t year = 1980, month = 1, day = 1, day_of_week = 2;
  std::uint16_t hour = 0, minute = 0, second = 0, hundredths = 0;
};

// The local date and time. Tests put in a clock of their own.
ClockReading ReadClock();
void SetClock(std::function<ClockReading()> clock);  // empty: the host's clock

// The file's last change in local time; DOS error on failure.
int FileModifiedTime(std::string_view path, ClockReading& out);

// ---- Files ------------------------------------------------------------------

// An open file handle. Every operation answers a DOS error number (0: done).
class File {
 public:
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  ~File();

  int OpenRead(std::string_view path);  // read-only, shared, not inherited
  // Creates a new file that must not exist yet (for temporary names).
  int CreateNew(std::string_view host_path);
  int Read(void* buffer, std::size_t size, std::size_t& got);
  int Write(const void* data, std::size_t size);  // all or an error
  int Size(std::uint64_t& size) const;
  int Position(std::uint64_t& position) const;
  int Close();
  bool IsOpen() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// A file written under a temporary name beside its final name and put in
// place only when finished. Destroyed unfinished, it leaves nothing behind.
class StagedFile {
 public:
  StagedFile() = default;
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;
  ~StagedFile();

  // `final_path` as the program names it. Fails with 5 when the final name
  // is a read-only file or a directory, as creating it on DOS would.
  int Create(std::string_view final_path);
  int Write(const void* data, std::size_t size);
  int Write(std::string_view text) { return Write(text.data(), text.size()); }
  // Closes the file and moves it over the final name.
  int CommitReplacing();
  // Closes the file and gives it the final name only if that name is free;
  // kFileExists when it has been taken.
  int CommitIfFree(std::string_view final_path);
  // Closes and removes the temporary file.
  void Discard();

 private:
  File file_;
  std::string temp_path_;
  std::string final_host_path_;
  int keep_mode_ = -1;  // permissions of the file being replaced
};

int DeleteFile(std::string_view path);

// Directory entries of every kind, in the host's listing order, whose names
// match the DOS wildcard pattern (without regard to case). The directory is
// a DOS-style path; an empty one is the current directory.
int ListDirectory(std::string_view directory, std::string_view pattern,
                  std::vector<std::string>& names);
bool WildcardMatch(std::string_view pattern, std::string_view name);

// Names of temporary files that a signal ending the run must remove.
void RegisterTemporary(const std::string& host_path);
void UnregisterTemporary(const std::string& host_path);

// Called between the netmail scan and the message taking its name; tests
// use it to take that name first.
void SetBeforeCommitHook(std::function<void(const std::string& final_path)> hook);
void RunBeforeCommitHook(const std::string& final_path);

// ---- Process and console ----------------------------------------------------

// Writes to standard output; DOS error on failure.
int WriteStdout(std::string_view bytes);
bool StdoutIsTerminal();
void Sleep(int milliseconds);

// Ignores Ctrl-C for the run; SIGTERM and SIGHUP write `restore` (when not
// empty), remove registered temporary files and end with 128 + the signal.
void InstallSignalHandling(std::string_view restore);

// ---- Machine ----------------------------------------------------------------

// The processor family of the host: true on x86.
bool HostIsX86();

}  // namespace tolm::platform

#endif  // TOLM_PLATFORM_PLATFORM_H_
