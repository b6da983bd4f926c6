/*
 * Looks for a file under its plain name, then in the program's directory, then in each PATH
 * element, and stops at the first regular file. ProgramDir and AddBackslash supply the directory
 * to which LocateFile joins the name.
 */
#include "dbridge/locate.h"

#include "platform/platform.h"

namespace tolm {

char SeparatorFor(std::string_view directory) {
  bool backslash = directory.find('\\') != std::string_view::npos;
  bool slash = directory.find('/') != std::string_view::npos;
  // A path that mixes both separators, or has neither, gets the host's own.
  return backslash && !slash ? '\\' : platform::NativeSeparator();
}

bool EndsDirectoryPart(char ch) { return ch == ':' || platform::IsSeparator(ch); }

bool FileExists(std::string_view path) { return platform::IsRegularFile(path); }

std::string ProgramDir(std::string_view path) {
  std::size_t last = std::string_view::npos;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (EndsDirectoryPart(path[i])) last = i;
  }
  if (last == std::string_view::npos) return {};
  if (last == 0) return std::string(path.substr(0, 1));
  // The separator stays where dropping it would change the meaning: "C:\X" gives "C:\" and "C:X"
  // gives "C:", while "C:\DB\X" gives "C:\DB".
  if (path[last] == ':' || path[last - 1] == ':') return std::string(path.substr(0, last + 1));
  return std::string(path.substr(0, last));
}

std::string AddBackslash(std::string_view directory) {
  if (directory.empty() || EndsDirectoryPart(directory.back())) return std::string(directory);
  return std::string(directory) + SeparatorFor(directory);
}

SearchPlaces HostSearchPlaces() { return {platform::ProgramPath(), platform::Environment("PATH")}; }

bool LocateFile(std::string_view name, std::string& found, const SearchPlaces& places) {
  if (name.empty()) return false;
  found = std::string(name);
  if (FileExists(found)) return true;
  if (places.program_path) {
    found = AddBackslash(ProgramDir(*places.program_path)) + std::string(name);
    if (FileExists(found)) return true;
  }
  std::string_view path = places.path_variable;
  while (!path.empty()) {
    std::size_t end = path.find(platform::ListSeparator());
    std::string_view element = path.substr(0, end);
    // The last element has no list separator behind it, so the rest becomes empty and the loop
    // ends after this try.
    path = end == std::string_view::npos ? std::string_view() : path.substr(end + 1);
    // An empty element would only repeat the first try under the plain name.
    if (element.empty()) continue;
    found = AddBackslash(element) + std::string(name);
    if (FileExists(found)) return true;
  }
  // The failed tries have overwritten `found`, so the plain name is put back.
  found = std::string(name);
  return false;
}

bool LocateFile(std::string_view name, std::string& found) {
  return LocateFile(name, found, HostSearchPlaces());
}

}  // namespace tolm
