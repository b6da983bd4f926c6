// NextMsgNumber over a netmail directory of arbitrary entry names (the
// input split at line feeds; a name that starts with byte 01h is made a
// directory), against the numbering rule applied to the same names.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "fuzz_support.h"
#include "netmail/netmail.h"
#include "support/text.h"

namespace {

constexpr std::size_t kMaxEntries = 64;
constexpr std::size_t kHostNameMax = 255;

bool EndsInMsg(const std::string& name) {
  if (name.size() < 4) return false;
  return tolm::LowerStr(name.substr(name.size() - 4)) == ".msg";
}

// The number that a matching name stands for: the whole-number rule over at
// most 8 characters before the first ".", low 16 bits, 0 for no number.
std::uint16_t NumberOf(const std::string& name) {
  std::string base = tolm::Cut(name.substr(0, name.find('.')), 8);
  return static_cast<std::uint16_t>(
      static_cast<std::uint32_t>(tolm::WholeNumber(base).value_or(0)) & 0xFFFF);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tolm::fuzz::Quiet();
  static const std::string directory = [] {
    std::string d = tolm::fuzz::ScratchDir() + "/netmail";
    mkdir(d.c_str(), 0755);
    return d;
  }();
  tolm::fuzz::EmptyDirectory(directory);

  std::string_view input = tolm::fuzz::AsText(data, size);
  std::set<std::string> names;
  while (!input.empty() && names.size() < kMaxEntries) {
    std::size_t end = input.find('\n');
    std::string entry(input.substr(0, end));
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    bool as_directory = !entry.empty() && entry[0] == '\x01';
    if (as_directory) entry.erase(0, 1);
    std::string name;
    for (char ch : entry) {
      if (ch != '/' && ch != '\0') name += ch;
    }
    name = tolm::Cut(name, kHostNameMax);
    if (name.empty() || name == "." || name == ".." || names.count(name) > 0) continue;
    std::string path = directory + "/" + name;
    if (as_directory) {
      FUZZ_CHECK(mkdir(path.c_str(), 0755) == 0);
    } else {
      tolm::fuzz::WriteWholeFile(path, {});
    }
    names.insert(name);
  }

  bool any = false;
  std::uint16_t highest = 0;
  for (const std::string& name : names) {
    if (!EndsInMsg(name)) continue;
    any = true;
    highest = std::max(highest, NumberOf(name));
  }
  std::uint16_t expected = !any ? 2 : highest == 0 ? 0 : static_cast<std::uint16_t>(highest + 1);

  FUZZ_CHECK(tolm::NextMsgNumber(directory + "/") == expected);
  FUZZ_CHECK(tolm::fuzz::ConsoleSink().empty());
  return 0;
}
