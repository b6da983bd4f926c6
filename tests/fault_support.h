// Shared pieces of the fault tests: a small D'Bridge system of the tests'
// own, the failure report as the console shows it, and runs as an
// unprivileged user, for which permissions mean something even when the
// suite itself runs as root.
#ifndef TOLM_TESTS_FAULT_SUPPORT_H_
#define TOLM_TESTS_FAULT_SUPPORT_H_

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "adfwriter/adf_writer.h"
#include "support/e2e.h"

namespace tolm::fault {

inline std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Stored messages in "netmail" beside the other files, primary address
// 2:250/101, no AKAs.
inline std::string ParameterFile() {
  std::vector<std::string> lines = {"Fault test parameters", "F", "netmail"};
  while (lines.size() < 14) lines.push_back("unused line " + std::to_string(lines.size() + 1));
  for (const char* line :
       {"2:250/101 ; primary", "Fault Test BBS", "Test Sysop", "1-555-0100", "CM,XA", "", "0"}) {
    lines.push_back(line);
  }
  return CrLfLines(lines);
}

// Three areas: two echomail areas and a local one.
inline std::string SmallAreaFile() {
  adfwriter::AreaSpec chat;
  chat.tag = "FAULT.CHAT";
  chat.name = "CHAT";
  chat.description = "Chatter";
  chat.group = 'A';
  chat.forward_to[0] = "2:250/102 2:250/103";
  adfwriter::AreaSpec test = chat;
  test.tag = "FAULT.TEST";
  test.name = "TEST";
  adfwriter::AreaSpec local;
  local.name = "LOCAL";
  local.kind = 'L';
  return adfwriter::EncodeAreas({chat, test, local});
}

// What a run that failed must leave of an earlier list.
inline const std::string kEarlierList = "; the list of an earlier run\r\n";

// The last line of every finished list.
inline const std::string kTagLine = "--- via TOLM v1.27\r\n";

// The three report lines of a failed file operation.
inline std::string Report(int code, const std::string& message, const std::string& name) {
  std::string number = std::to_string(code);
  if (number.size() < 3) number.insert(0, 3 - number.size(), ' ');
  return " Runtime Error : " + number + " Detected - ABORTING !!!!!\n\r Error Type : " + message +
         "\n\r " + name + "\n\r";
}

// The D'Bridge file that cannot be located, as the console shows it.
inline std::string Unlocated(const std::string& file) {
  return "\r\nERROR : Unable to locate the " + file + " file\r\n\r\n";
}

// Names of the list's and the message's unfinished files in `directory`.
inline std::vector<std::string> TemporaryFiles(const std::string& directory) {
  std::vector<std::string> found;
  for (const std::string& name : testing::ListDir(directory)) {
    if (name.rfind(".tolm-", 0) == 0) found.push_back(name);
  }
  return found;
}

inline bool SetprivAvailable() { return access("/usr/bin/setpriv", X_OK) == 0; }

// A run as the unprivileged user 65534, who owns none of the files.
inline testing::RunEnv AsNobody() {
  testing::RunEnv env;
  env.prefix = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  return env;
}

inline void SetMode(const std::string& path, mode_t mode) { chmod(path.c_str(), mode); }

}  // namespace tolm::fault

#endif  // TOLM_TESTS_FAULT_SUPPORT_H_
