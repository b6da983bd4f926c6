// POSIX implementation of the host layer.
#include "platform/platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace tolm::platform {
namespace {

// Folds only A to Z, whatever the locale; other bytes, those above 127 included, compare exactly.
char ToLowerAscii(char ch) { return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch + 32) : ch; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ToLowerAscii(a[i]) != ToLowerAscii(b[i])) return false;
  }
  return true;
}

// The entry of `directory` whose name equals `name` without regard to case,
// when the exact name is absent.
std::string FindIgnoringCase(const std::string& directory, const std::string& name) {
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  // An unreadable directory gives the name back unchanged, so the caller's own file call meets the
  // error and reports it.
  if (dir == nullptr) return name;
  std::string found = name;
  while (dirent* entry = readdir(dir)) {
    if (SameIgnoringCase(entry->d_name, name)) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

// Looks at the entry itself and does not follow a link, so a link whose target is gone still
// counts as a taken name.
bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// An empty function means that the system clock is in use. The static inside the function is built
// at the first call, so it does not depend on the order in which globals are set up.
std::function<ClockReading()>& ClockOverride() {
  static std::function<ClockReading()> clock;
  return clock;
}

ClockReading FromTm(const tm& t, int hundredths) {
  ClockReading r;
  // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1. A leap second, 60,
  // is clipped to 59 below.
  r.year = static_cast<std::uint16_t>(t.tm_year + 1900);
  r.month = static_cast<std::uint16_t>(t.tm_mon + 1);
  r.day = static_cast<std::uint16_t>(t.tm_mday);
  r.day_of_week = static_cast<std::uint16_t>(t.tm_wday);
  r.hour = static_cast<std::uint16_t>(t.tm_hour);
  r.minute = static_cast<std::uint16_t>(t.tm_min);
  r.second = static_cast<std::uint16_t>(t.tm_sec > 59 ? 59 : t.tm_sec);
  r.hundredths = static_cast<std::uint16_t>(hundredths);
  return r;
}

// Temporary files that a signal must remove, kept in fixed storage so that
// the handler needs no allocation.
constexpr int kMaxTemporaries = 4;
// Each slot pairs a path with a flag, and the handler reads a path only while its flag is set.
char temporaries[kMaxTemporaries][PATH_MAX];
volatile sig_atomic_t temporary_used[kMaxTemporaries];
char restore_sequence[64];
std::size_t restore_length = 0;

// Uses only write, unlink and _exit, which POSIX allows inside a signal handler; destructors and
// stdio flushing do not run. The exit status follows the shell's custom: SIGTERM, 15, gives 143.
void OnTerminatingSignal(int signal_number) {
  if (restore_length > 0) {
    ssize_t ignored = write(STDOUT_FILENO, restore_sequence, restore_length);
    (void)ignored;
  }
  for (int i = 0; i < kMaxTemporaries; ++i) {
    if (temporary_used[i]) unlink(temporaries[i]);
  }
  _exit(128 + signal_number);
}

std::function<void(const std::string&)>& BeforeCommitHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

// A name beside `final_host_path` that no "*.MSG" or other DOS pattern of
// the final name matches.
std::string TemporaryNameBeside(const std::string& final_host_path) {
  // The temporary file goes into the final file's own directory, so that link or rename does not
  // have to cross file systems. A path without a slash gives an empty directory part, which means
  // the current directory.
  std::size_t slash = final_host_path.rfind('/');
  std::string directory =
      slash == std::string::npos ? std::string() : final_host_path.substr(0, slash + 1);
  static std::mt19937 random(static_cast<unsigned>(getpid()) ^
                             static_cast<unsigned>(time(nullptr)));
  char suffix[16];
  // The mask keeps 24 bits, which are at most six hex digits and fit the buffer with their ending
  // zero.
  std::snprintf(suffix, sizeof suffix, "%06x", static_cast<unsigned>(random() & 0xFFFFFF));
  return directory + ".tolm-" + std::to_string(getpid()) + "-" + suffix + ".tmp";
}

}  // namespace

// Turns errno into the DOS-style numbers that the host layer returns. The writing flag matters for
// EIO alone, where it chooses between a write and a read fault; a code not listed becomes the
// general failure.
int DosErrorFromErrno(int err, bool writing) {
  switch (err) {
    case 0:
      return kOk;
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case ENAMETOOLONG:
      return kPathNotFound;
    case ELOOP:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
      return kAccessDenied;
    case EBADF:
      return kInvalidHandle;
    case ENOMEM:
      return kNotEnoughMemory;
    case EROFS:
      return kWriteProtected;
    case EEXIST:
      return kFileExists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskWriteError;
    case EIO:
      return writing ? kWriteFault : kReadFault;
    case EPIPE:
      return kWriteFault;
    default:
      return kGeneralFailure;
  }
}

char NativeSeparator() { return '/'; }
char ListSeparator() { return ':'; }
bool IsSeparator(char ch) { return ch == '\\' || ch == '/'; }

// Turns a DOS-style path into one this host can open. A name that exists as spelled is returned at
// once. Otherwise "\MAIL\List.txt" becomes "/mail/list.txt" if those are the entries on disk, and
// a component found in no spelling stays as given, so that a new file can be created under it.
std::string HostPath(std::string_view path) {
  std::string native(path);
  for (char& ch : native) {
    if (ch == '\\') ch = '/';
  }
  if (native.empty() || Exists(native)) return native;
  // Rebuild the path component by component, each found without regard to
  // case where its exact name is missing.
  std::string result;
  std::size_t pos = 0;
  if (native[0] == '/') {
    result = "/";
    pos = 1;
  }
  // A path that ends in a slash takes one last pass with an empty component, which adds nothing;
  // pos then moves past the size and ends the loop.
  while (pos <= native.size()) {
    std::size_t end = native.find('/', pos);
    if (end == std::string::npos) end = native.size();
    std::string component = native.substr(pos, end - pos);
    if (!component.empty()) {
      std::string candidate = result + component;
      // Each component is looked up in the part already rebuilt, so a directory corrected earlier
      // is the one searched for the next name.
      if (component != "." && component != ".." && !Exists(candidate)) {
        std::string directory = result.empty() ? "." : result;
        candidate = result + FindIgnoringCase(directory, component);
      }
      result = candidate;
    }
    // A slash is added only where the input had one, so a trailing separator survives.
    if (end < native.size()) result += '/';
    pos = end + 1;
  }
  return result;
}

// Follows links, so a link to a regular file counts as one. An empty path or a failed lookup gives
// false.
bool IsRegularFile(std::string_view path) {
  if (path.empty()) return false;
  struct stat st;
  return stat(HostPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDirectory(std::string_view path) {
  if (path.empty()) return false;
  struct stat st;
  return stat(HostPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::string> ProgramPath() {
  char buffer[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  // readlink adds no ending zero, so the string is built from the returned length. A host without
  // this /proc entry gives no value.
  if (length <= 0) return std::nullopt;
  return std::string(buffer, static_cast<std::size_t>(length));
}

// A variable that is not set and one that is set to nothing both come back as an empty string.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::string CurrentDirectory() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) == nullptr ? std::string() : std::string(buffer);
}

ClockReading ReadClock() {
  // A clock put in by SetClock takes precedence; setting an empty function brings the system clock
  // back.
  if (ClockOverride()) return ClockOverride()();
  timeval now;
  gettimeofday(&now, nullptr);
  time_t seconds = now.tv_sec;
  tm local;
  localtime_r(&seconds, &local);
  // Microseconds run from 0 to 999999, so the division gives 0 to 99: 250000 becomes 25.
  return FromTm(local, static_cast<int>(now.tv_usec / 10000));
}

void SetClock(std::function<ClockReading()> clock) { ClockOverride() = std::move(clock); }

int FileModifiedTime(std::string_view path, ClockReading& out) {
  struct stat st;
  // On failure the caller's reading is left untouched.
  if (stat(HostPath(path).c_str(), &st) != 0) return DosErrorFromErrno(errno);
  tm local;
  time_t seconds = st.st_mtime;
  localtime_r(&seconds, &local);
  out = FromTm(local, 0);
  return kOk;
}

// ---- File -------------------------------------------------------------------

File::File(File&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

// Closes the descriptor held so far, then takes over the other's and leaves -1 there, so that one
// descriptor is never closed by two objects. Without the self test, moving a file onto itself
// would close it.
File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

File::~File() { Close(); }

int File::OpenRead(std::string_view path) {
  Close();
  std::string host = HostPath(path);
  int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return DosErrorFromErrno(errno);
  struct stat st;
  // POSIX lets a directory be opened for reading, and only a later read would fail, so it is
  // refused here.
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    return kAccessDenied;
  }
  fd_ = fd;
  return kOk;
}

// Takes a path already in host form and does no case search. O_EXCL makes an existing entry an
// error, which StagedFile::Create answers with another name.
int File::CreateNew(std::string_view host_path) {
  Close();
  std::string path(host_path);
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return DosErrorFromErrno(errno, true);
  fd_ = fd;
  return kOk;
}

// Reads on until the buffer is full or the file ends, so kOk with fewer bytes than asked means end
// of file. CopyList relies on this when it takes 0 bytes as a list that became shorter.
int File::Read(void* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  if (fd_ < 0) return kInvalidHandle;
  auto* bytes = static_cast<char*>(buffer);
  while (got < size) {
    ssize_t n = read(fd_, bytes + got, size - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return DosErrorFromErrno(errno, false);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return kOk;
}

int File::Write(const void* data, std::size_t size) {
  if (fd_ < 0) return kInvalidHandle;
  const auto* bytes = static_cast<const char*>(data);
  // The system may accept only part of the data, so the rest is offered again. A write that takes
  // nothing is an error, as the loop would otherwise never end.
  while (size > 0) {
    ssize_t n = write(fd_, bytes, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return DosErrorFromErrno(errno, true);
    }
    if (n == 0) return kDiskWriteError;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return kOk;
}

int File::Size(std::uint64_t& size) const {
  struct stat st;
  if (fd_ < 0) return kInvalidHandle;
  if (fstat(fd_, &st) != 0) return DosErrorFromErrno(errno);
  size = static_cast<std::uint64_t>(st.st_size);
  return kOk;
}

int File::Position(std::uint64_t& position) const {
  if (fd_ < 0) return kInvalidHandle;
  off_t at = lseek(fd_, 0, SEEK_CUR);
  if (at < 0) return DosErrorFromErrno(errno);
  position = static_cast<std::uint64_t>(at);
  return kOk;
}

// The descriptor is forgotten even when close fails, because its number may already belong to
// another file. Closing a closed file gives kOk, which lets CommitIfFree be called again after a
// taken name.
int File::Close() {
  if (fd_ < 0) return kOk;
  int result = close(fd_);
  fd_ = -1;
  return result == 0 ? kOk : DosErrorFromErrno(errno, true);
}

// ---- StagedFile ---------------------------------------------------------------

StagedFile::~StagedFile() { Discard(); }

// Drops any earlier staged file, settles the real target, checks that it may be replaced, then
// opens a temporary file beside it. Until a commit, the target itself is not touched.
int StagedFile::Create(std::string_view final_path) {
  Discard();
  final_host_path_ = HostPath(final_path);
  // A name that is a link stands for the file it points to: that file is
  // the one replaced, and the link stays.
  char resolved[PATH_MAX];
  struct stat link_st;
  if (lstat(final_host_path_.c_str(), &link_st) == 0 && S_ISLNK(link_st.st_mode) &&
      realpath(final_host_path_.c_str(), resolved) != nullptr) {
    final_host_path_ = resolved;
  }
  struct stat st;
  // -1 means that there is no earlier file whose permissions must be carried over.
  keep_mode_ = -1;
  if (stat(final_host_path_.c_str(), &st) == 0) {
    // A rename asks for rights on the directory, not on the file it replaces, so a read-only file
    // must be refused here: mode 0444 is denied, while 0644 passes and is kept for the commit.
    if (S_ISDIR(st.st_mode) || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
      return kAccessDenied;
    }
    keep_mode_ = static_cast<int>(st.st_mode & 07777);
  }
  std::size_t slash = final_host_path_.rfind('/');
  // A name without a slash lies in the current directory and one directly under "/" in the root,
  // so neither needs the check.
  if (slash != std::string::npos && slash > 0 && !IsDirectory(final_host_path_.substr(0, slash))) {
    return kPathNotFound;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temp = TemporaryNameBeside(final_host_path_);
    int result = file_.CreateNew(temp);
    if (result == kFileExists) continue;
    // The name is new, so "not found" can only concern its directory and is reported as a missing
    // path.
    if (result != kOk) return result == kFileNotFound ? kPathNotFound : result;
    temp_path_ = temp;
    // From here on a terminating signal removes the file; a commit or Discard ends that.
    RegisterTemporary(temp_path_);
    return kOk;
  }
  return kFileExists;
}

int StagedFile::Write(const void* data, std::size_t size) { return file_.Write(data, size); }

int StagedFile::CommitReplacing() {
  // The new file keeps the permissions that the earlier one had.
  if (keep_mode_ >= 0) chmod(temp_path_.c_str(), static_cast<mode_t>(keep_mode_));
  // Closing comes before the rename, so an error that shows only at close leaves the earlier file
  // in place. After a failure temp_path_ stays set, and Discard still removes the temporary file.
  if (int result = file_.Close(); result != kOk) return result;
  if (std::rename(temp_path_.c_str(), final_host_path_.c_str()) != 0) {
    return DosErrorFromErrno(errno, true);
  }
  UnregisterTemporary(temp_path_);
  temp_path_.clear();
  return kOk;
}

// When the name is taken, the temporary file and its registration remain, so the caller can try
// again with another name: CommitMessage goes from 12.msg to 13.msg this way.
int StagedFile::CommitIfFree(std::string_view final_path) {
  if (int result = file_.Close(); result != kOk) return result;
  // The case search also finds an entry spelled differently: with 12.MSG present, 12.msg resolves
  // to it and counts as taken.
  std::string target = HostPath(final_path);
  // A hard link never replaces an existing entry; where the file system has
  // none, fall back to a rename after checking that the name is free.
  if (link(temp_path_.c_str(), target.c_str()) == 0) {
    // Both names now lead to the same file, so removing the temporary one leaves the message
    // complete under its number.
    unlink(temp_path_.c_str());
  } else if (errno == EEXIST) {
    return kFileExists;
  } else if (errno == EPERM || errno == EOPNOTSUPP || errno == EXDEV || errno == EMLINK) {
    if (Exists(target)) return kFileExists;
    if (std::rename(temp_path_.c_str(), target.c_str()) != 0) {
      return DosErrorFromErrno(errno, true);
    }
  } else {
    return DosErrorFromErrno(errno, true);
  }
  UnregisterTemporary(temp_path_);
  temp_path_.clear();
  return kOk;
}

// Does nothing to a committed file, since the commit empties temp_path_. The file is removed
// before its registration, so a signal between the two steps still knows its name.
void StagedFile::Discard() {
  file_.Close();
  if (!temp_path_.empty()) {
    unlink(temp_path_.c_str());
    UnregisterTemporary(temp_path_);
    temp_path_.clear();
  }
}

int DeleteFile(std::string_view path) {
  std::string host = HostPath(path);
  struct stat st;
  // The directory test follows links, but unlink removes the link itself and not the file it
  // points to.
  if (stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return kAccessDenied;
  if (unlink(host.c_str()) != 0) return DosErrorFromErrno(errno, true);
  return kOk;
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  // DOS patterns: "*" any run, "?" any one character, no case.
  std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  // On a mismatch the latest "*" takes in one more character and matching resumes after it. For
  // "*.Msg" and "a.b.msg", the first dot matches, "b" fails against "M", and the star grows until
  // the second dot fits.
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] != '*' &&
        (pattern[p] == '?' || ToLowerAscii(pattern[p]) == ToLowerAscii(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Gives bare names in the order the system returns them, unsorted and with matching subdirectories
// included. No match is kNoMoreFiles, not kOk, which NextMsgNumber takes as an empty area.
int ListDirectory(std::string_view directory, std::string_view pattern,
                  std::vector<std::string>& names) {
  names.clear();
  std::string host = directory.empty() ? std::string(".") : HostPath(directory);
  DIR* dir = opendir(host.c_str());
  if (dir == nullptr) {
    int error = errno;
    // A missing directory would come out of the general table as a missing file, so it is mapped
    // here.
    if (error == ENOENT || error == ENOTDIR) return kPathNotFound;
    return DosErrorFromErrno(error);
  }
  errno = 0;
  while (dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name != "." && name != ".." && WildcardMatch(pattern, name)) names.emplace_back(name);
  }
  closedir(dir);
  return names.empty() ? kNoMoreFiles : kOk;
}

void RegisterTemporary(const std::string& host_path) {
  for (int i = 0; i < kMaxTemporaries; ++i) {
    // The size test leaves room for the ending zero that is copied along.
    if (!temporary_used[i] && host_path.size() < PATH_MAX) {
      std::memcpy(temporaries[i], host_path.c_str(), host_path.size() + 1);
      // Set only after the path is complete, so a signal during the copy cannot make the handler
      // use half a name.
      temporary_used[i] = 1;
      return;
    }
  }
}

void UnregisterTemporary(const std::string& host_path) {
  for (int i = 0; i < kMaxTemporaries; ++i) {
    // Clearing the flag is enough to free the slot; the old text stays until another path
    // overwrites it.
    if (temporary_used[i] && host_path == temporaries[i]) temporary_used[i] = 0;
  }
}

void SetBeforeCommitHook(std::function<void(const std::string&)> hook) {
  BeforeCommitHook() = std::move(hook);
}

// Called just before a commit with the name about to be used, once for each number that
// CommitMessage tries; without a hook it does nothing.
void RunBeforeCommitHook(const std::string& final_path) {
  if (BeforeCommitHook()) BeforeCommitHook()(final_path);
}

// ---- Process and console ----------------------------------------------------

int WriteStdout(std::string_view bytes) {
  // Goes on after a partial write or an interruption, so kOk means that all the bytes were handed
  // over.
  while (!bytes.empty()) {
    ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return DosErrorFromErrno(errno, true);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return kOk;
}

bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

void Sleep(int milliseconds) {
  timespec wait{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  // nanosleep puts the time still left into the same variable, so an interrupted wait goes on with
  // the rest and does not start over. 1500 ms is 1 s and 500000000 ns.
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

void InstallSignalHandling(std::string_view restore) {
  // A sequence of 64 bytes or more is dropped whole, since a cut one could leave the terminal in a
  // wrong state. It is stored before the handlers go in, so they find it ready.
  restore_length = restore.size() < sizeof restore_sequence ? restore.size() : 0;
  // An empty view may carry no pointer at all, which memcpy must not get.
  if (restore_length > 0) std::memcpy(restore_sequence, restore.data(), restore_length);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, nullptr);
  // Failed writes must come back as errors, to be reported by the program.
  sigaction(SIGPIPE, &ignore, nullptr);
  // With the signal ignored, a write beyond the file size limit fails with EFBIG and becomes
  // kDiskWriteError; a broken pipe likewise gives EPIPE and kWriteFault.
  sigaction(SIGXFSZ, &ignore, nullptr);
  struct sigaction terminate {};
  terminate.sa_handler = OnTerminatingSignal;
  sigemptyset(&terminate.sa_mask);
  sigaction(SIGTERM, &terminate, nullptr);
  sigaction(SIGHUP, &terminate, nullptr);
}

// Settled when the program is built, by the target processor; HostMachineQueries turns the answer
// into class 10 or 11.
bool HostIsX86() {
#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)
  return true;
#else
  return false;
#endif
}

}  // namespace tolm::platform
