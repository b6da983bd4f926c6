// Finding D'Bridge's files: as named, beside the program, along PATH.
#ifndef TOLM_DBRIDGE_LOCATE_H_
#define TOLM_DBRIDGE_LOCATE_H_

#include <optional>
#include <string>
#include <string_view>

namespace tolm {

// The separator to add to `directory`: "\" to a path written with "\"
// only, so that it keeps reading as one, else the host's own.
char SeparatorFor(std::string_view directory);

// ":", "\" and "/" end the directory part of a path.
bool EndsDirectoryPart(char ch);

bool FileExists(std::string_view path);
std::string ProgramDir(std::string_view path);
std::string AddBackslash(std::string_view directory);

// The places searched: the program's own path (none when the host cannot
// tell) and the PATH value. Tests give their own.
struct SearchPlaces {
  std::optional<std::string> program_path;
  std::string path_variable;
};
SearchPlaces HostSearchPlaces();

// True when a regular file was found; `found` then names it exactly as it
// was tried, else `found` is the name itself (untouched for an empty name).
bool LocateFile(std::string_view name, std::string& found, const SearchPlaces& places);
bool LocateFile(std::string_view name, std::string& found);

}  // namespace tolm

#endif  // TOLM_DBRIDGE_LOCATE_H_
