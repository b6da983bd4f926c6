// The command line: one option per parameter, "/" and a letter, the value
// right behind the letter.
#include <string>

#include "console/console.h"
#include "netmail/netmail.h"
#include "run/run_options.h"
#include "support/text.h"

namespace tolm {
namespace {

// Only writes the message; TakeName then sets OptHelp, so the usage text follows once the whole
// command line has been read.
void ReportMissingName(std::string_view option) {
  console::SetColour(console::kLightRed);
  console::Write("\r\n ERROR : ");
  console::SetColour(console::kWhite);
  console::WriteLine("You Must Specify A Filename With The " + std::string(option) + " Option");
  console::SetColour(console::kLightGrey);
}

// /F and /I: the name as typed, since names keep their case on this host.
void TakeName(const std::string& upper, const std::string& typed, std::string_view option,
              std::string& name, std::uint16_t bit, RunOptions& options) {
  // A bare "/F" is two characters long, so three is the least that holds a name. Without one, an
  // earlier name and its bit stay as they were.
  if (upper.size() < 3) {
    ReportMissingName(option);
    options.Set(OptHelp);
    return;
  }
  name = typed.substr(2);
  options.Set(bit);
}

void TakeGroups(const std::string& value, RunOptions& options) {
  options.Set(OptGroups);
  std::string groups = Cut(value, kGroupListCapacity);
  // An area without a group is matched by a blank in the list, so "AB$C" becomes "ABC ". Only the
  // first "$" is taken out.
  if (std::size_t dollar = groups.find('$'); dollar != std::string::npos) {
    groups.erase(dollar, 1);
    // Taking out the "$" made room, so the blank fits even a full list: 27 characters go down to
    // 26 and back to 27.
    groups = Cut(groups + ' ', kGroupListCapacity);
  }
  options.group_list = groups;
}

void TakeSecurity(const std::string& value, RunOptions& options) {
  options.Set(OptSecurity);
  // Text that is no whole number puts the default 9999 back, even after an earlier /S, and asks
  // for help.
  if (std::optional<std::int32_t> number = WholeNumber(value)) {
    options.security_limit = static_cast<std::uint16_t>(*number);
  } else {
    options.security_limit = 9999;
    options.Set(OptHelp);
  }
}

void ReadParameter(const std::string& parameter, RunOptions& options) {
  std::string typed = Cut(parameter, kParameterCapacity);
  // The upper-case copy picks the option, while the typed one gives TakeName its name.
  std::string p = UpperStr(typed);
  if (p.find('?') != std::string::npos) options.Set(OptHelp);
  if (p.empty() || p[0] != '/') {
    options.Set(OptHelp);
    return;
  }
  // A lone "/" is passed over without asking for help.
  if (p.size() < 2) return;
  std::string value = p.size() > 2 ? p.substr(2) : std::string();
  switch (p[1]) {
    case 'A':
      options.Set(OptEchoOnly);
      break;
    case 'B':
      // /B implies /A, so both bits go in: 128 + 1 = 129.
      options.Set(OptGroupSecurity | OptEchoOnly);
      break;
    case 'D':
      options.Set(OptDetailed);
      break;
    case 'E':
      options.Set(OptForwardCut);
      break;
    case 'F':
      TakeName(p, typed, "/F", options.output_name, OptOutputName, options);
      break;
    case 'G':
      TakeGroups(value, options);
      break;
    case 'H':
      options.Set(OptHelp);
      break;
    case 'I':
      TakeName(p, typed, "/I", options.include_name, OptInclude, options);
      break;
    case 'J':
      options.Set(OptDayNumber);
      break;
    case 'L':
      options.Set(OptLocal);
      break;
    case 'N':
      options.Set(OptNetmail);
      ReadNetmailOption(p, options);
      break;
    case 'S':
      TakeSecurity(value, options);
      break;
    case 'W':
      options.windowed = false;
      break;
    case 'X':
      options.Set(OptXcs);
      break;
    default:
      break;
  }
}

}  // namespace

RunOptions& Options() {
  static RunOptions options;
  return options;
}

// Bits add up over the parameters, while a later name, group list or security value replaces an
// earlier one. A help request does not stop the reading.
void ParseCommandLine(const std::vector<std::string>& parameters, RunOptions& options) {
  options.parameters = parameters;
  for (const std::string& parameter : parameters) {
    console::Write(".");
    ReadParameter(parameter, options);
  }
}

}  // namespace tolm
