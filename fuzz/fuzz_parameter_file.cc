// The parameter file reader over arbitrary bytes, against the file's lines
// split independently of the program's line reader: lines end at CR LF, CR
// or LF, Ctrl-Z ends the file, and of a line only its first 80 characters
// count.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dbridge/system_info.h"
#include "fuzz_support.h"
#include "support/text.h"

namespace {

constexpr std::size_t kLeadIn = 27;

std::vector<std::string> LinesOf(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\x1a'));
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    std::size_t end = bytes.find_first_of("\r\n");
    lines.push_back(tolm::Cut(bytes.substr(0, end), tolm::kLineCapacity));
    if (end == std::string_view::npos) break;
    std::size_t next = end + 1;
    if (bytes[end] == '\r' && next < bytes.size() && bytes[next] == '\n') ++next;
    bytes.remove_prefix(next);
  }
  return lines;
}

std::string FirstWord(const std::string& line) { return line.substr(0, line.find(' ')); }

void CheckPrepared(const std::string& prepared, std::string_view value) {
  FUZZ_CHECK(prepared.size() <= tolm::kLineCapacity);
  FUZZ_CHECK(prepared.size() >= kLeadIn);
  FUZZ_CHECK(prepared.substr(kLeadIn) == tolm::Cut(value, tolm::kLineCapacity - kLeadIn));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tolm::fuzz::Quiet();
  static const std::string path = tolm::fuzz::ScratchDir() + "/DBRIDGE.PRM";
  std::string_view bytes = tolm::fuzz::AsText(data, size);
  tolm::fuzz::WriteWholeFile(path, bytes);

  tolm::SystemInfo info;
  tolm::ReadParameterFrom(path, info);

  std::vector<std::string> lines = LinesOf(bytes);
  auto line = [&](std::size_t number) {
    return number <= lines.size() ? lines[number - 1] : std::string();
  };
  FUZZ_CHECK(tolm::fuzz::ConsoleSink() == ".....");
  FUZZ_CHECK(info.msg_base_type == (line(2).empty() ? ' ' : tolm::UpperStr(line(2))[0]));
  FUZZ_CHECK(info.netmail_path == line(3));
  FUZZ_CHECK(info.primary_address == FirstWord(line(15)));
  CheckPrepared(info.primary_address_line, FirstWord(line(15)));
  CheckPrepared(info.system_name_line, line(16));
  CheckPrepared(info.sysop_line, line(17));
  CheckPrepared(info.phone_line, line(18));
  CheckPrepared(info.flags_line, line(19));

  std::int32_t count = tolm::WholeNumber(tolm::StripBlanks(line(21))).value_or(0) & 0xFF;
  // Thirty slots exist; a larger count keeps the first thirty addresses.
  FUZZ_CHECK(info.aka_count == std::min<std::int32_t>(count, tolm::kAkaSlots));
  for (std::size_t j = 1; j <= tolm::kAkaSlots; ++j) {
    const std::string& slot = info.aka_lines[j - 1];
    if (j > info.aka_count) {
      FUZZ_CHECK(slot.empty());
    } else {
      CheckPrepared(slot, FirstWord(line(21 + j)));
    }
  }
  return 0;
}
