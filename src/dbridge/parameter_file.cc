// DBRIDGE.PRM: one setting per line, known by its line number.
#include <string>

#include "console/console.h"
#include "dbridge/locate.h"
#include "dbridge/system_info.h"
#include "support/check_io.h"
#include "support/error_end.h"
#include "support/line_reader.h"
#include "support/text.h"

namespace tolm {
namespace {

constexpr int kMsgBaseTypeLine = 2;
constexpr int kNetmailPathLine = 3;
constexpr int kPrimaryAddressLine = 15;
constexpr int kSystemNameLine = 16;
constexpr int kSysopLine = 17;
constexpr int kPhoneLine = 18;
constexpr int kFlagsLine = 19;
// This must stay the highest of the line numbers: ReadParameterFrom stops its numbered loop here
// and takes the lines that follow as aka addresses.
constexpr int kAkaCountLine = 21;

// The line up to its first blank.
std::string FirstWord(const std::string& line) { return line.substr(0, line.find(' ')); }

// The limit covers lead-in and value together. The 27 characters before the primary address leave
// 53 for the address itself.
std::string Prepared(std::string_view lead_in, std::string_view value) {
  return Cut(std::string(lead_in) + std::string(value), kLineCapacity);
}

// Two digits, or two asterisks for a number that has more.
std::string TwoDigits(unsigned number) {
  return number >= 100 ? std::string("**") : ZeroPad2(static_cast<std::uint16_t>(number));
}

std::uint8_t AkaCountOf(const std::string& line) {
  std::optional<std::int32_t> count = WholeNumber(Cut(StripBlanks(line), kLineCapacity));
  // A line that holds no number counts as 0, so no aka lines are read. Only the low byte is kept,
  // before the limit below: 300 becomes 44 and then 30, while 256 becomes 0.
  auto value = static_cast<std::uint8_t>(count.value_or(0) & 0xFF);
  // Only 30 slots exist; a larger count keeps the first 30 addresses.
  return value > kAkaSlots ? static_cast<std::uint8_t>(kAkaSlots) : value;
}

void TakeNumberedLine(int number, const std::string& line, SystemInfo& info) {
  switch (number) {
    case kMsgBaseTypeLine:
      // An empty line has no first character to take, so a blank stands for it.
      info.msg_base_type = line.empty() ? ' ' : UpperStr(line.substr(0, 1))[0];
      break;
    case kNetmailPathLine:
      info.netmail_path = line;
      break;
    case kPrimaryAddressLine:
      // Three of the five dots come from this switch, the other two from ReadParameterFrom.
      console::Write(".");
      info.primary_address = FirstWord(line);
      info.primary_address_line = Prepared("; System Primary Address : ", info.primary_address);
      break;
    case kSystemNameLine:
      info.system_name_line = Prepared(";" + Spaces(4) + "System Primary Name : ", line);
      break;
    case kSysopLine:
      console::Write(".");
      info.sysop_line = Prepared(";" + Spaces(2) + "System Operators Name : ", line);
      break;
    case kPhoneLine:
      info.phone_line = Prepared(";" + Spaces(7) + "Telephone Number : ", line);
      break;
    case kFlagsLine:
      info.flags_line = Prepared(";" + Spaces(6) + "Operational Flags : ", line);
      break;
    case kAkaCountLine:
      console::Write(".");
      info.aka_count = AkaCountOf(line);
      break;
    default:
      break;
  }
}

}  // namespace

SystemInfo& System() {
  // Built on the first call and shared by all later ones, so a change through the reference is
  // seen everywhere.
  static SystemInfo info;
  return info;
}

void ReadParameterFrom(std::string_view path, SystemInfo& info) {
  // Clears what an earlier read left, above all aka slots beyond the new count.
  info = SystemInfo();
  LineReader reader;
  CheckIo(reader.Open(path), path);
  std::string line;
  for (int number = 1; number <= kAkaCountLine; ++number) {
    // A file that ends early is no error: each missing line is taken as empty, so every numbered
    // setting is still handled.
    if (!reader.Next(line, kLineCapacity)) line.clear();
    TakeNumberedLine(number, line, info);
  }
  console::Write(".");
  // AkaCountOf has limited the count to the 30 slots, which keeps the index j - 1 inside the
  // array.
  for (unsigned j = 1; j <= info.aka_count; ++j) {
    if (!reader.Next(line, kLineCapacity)) line.clear();
    info.aka_lines[j - 1] = Prepared(
        ";" + Spaces(4) + "System Aka " + TwoDigits(j) + " Of " + TwoDigits(info.aka_count) + " : ",
        FirstWord(line));
  }
  // Closing is checked as well, so a failure there is reported under the same path.
  CheckIo(reader.Close(), path);
  console::Write(".");
}

void ReadParameterFile(SystemInfo& info) {
  info = SystemInfo();
  std::string found;
  // The run ends here when nothing is found, so the read below gets a path that named a regular
  // file.
  if (!LocateFile("Dbridge.Prm", found)) EndWithError("Unable to locate the DBRIDGE.PRM file", 253);
  ReadParameterFrom(found, info);
}

}  // namespace tolm
