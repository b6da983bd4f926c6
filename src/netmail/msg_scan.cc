// Choosing the number of a new stored message: one past the highest number
// that the netmail directory already holds.
#include <string>
#include <vector>

#include "netmail/netmail.h"
#include "platform/platform.h"
#include "support/check_io.h"
#include "support/text.h"

namespace tolm {
namespace {

constexpr std::size_t kBaseNameLength = 8;

// The number that a message file's name stands for. Anything the
// whole-number rule reads counts, signs and "$" hex included, because the
// mailer and its tools number by the same rule; a name that is no number
// counts as 0 and so never raises the highest number.
std::uint16_t NumberOfName(std::string_view name) {
  std::string_view base = name.substr(0, name.find('.'));
  std::int32_t value = WholeNumber(Cut(base, kBaseNameLength)).value_or(0);
  return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFF);
}

}  // namespace

std::uint16_t NextMsgNumber(std::string_view directory) {
  std::vector<std::string> names;
  int result = platform::ListDirectory(directory, "*.Msg", names);
  // An empty area starts at 2: number 1 is kept for the tossers' high-water
  // mark.
  if (result == platform::kNoMoreFiles) return 2;
  CheckIo(result, "Problem Scanning MSG Directory " + std::string(directory));
  std::uint16_t highest = 0;
  for (const std::string& name : names) {
    std::uint16_t number = NumberOfName(name);
    if (number > highest) highest = number;
  }
  if (highest == 0) return 0;
  return static_cast<std::uint16_t>(highest + 1);
}

}  // namespace tolm
