// The run configuration: every choice made on the command line.
#ifndef TOLM_RUN_RUN_OPTIONS_H_
#define TOLM_RUN_RUN_OPTIONS_H_

#include <cstdint>
#include <string>
#include <vector>

namespace tolm {

// Bits of RunOptions::flags, one per option.
enum OptionBit : std::uint16_t {
  OptEchoOnly = 1,
  OptHelp = 2,
  OptDetailed = 4,
  OptXcs = 8,
  OptGroups = 16,
  OptSecurity = 32,
  OptInclude = 64,
  OptGroupSecurity = 128,
  OptDayNumber = 256,
  OptLocal = 512,
  OptNetmail = 2048,
  OptOutputName = 4096,
  OptMailBody = 8192,
  OptDeleteOutput = 16384,
  OptForwardCut = 32768,
};

// Bits of RunOptions::netmail_attr, one per /N modifier letter.
enum NetmailModifier : std::uint16_t {
  ModDirect = 1,     // D
  ModImmediate = 2,  // I
  ModCrash = 4,      // C
  ModHold = 8,       // H
  ModKill = 16,      // K
  ModExchange = 32,  // X
};

inline constexpr std::uint16_t kFormMask = 191;
inline constexpr char kAllGroups[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ ";
inline constexpr std::size_t kNameCapacity = 80;
inline constexpr std::size_t kGroupListCapacity = 27;
inline constexpr std::size_t kParameterCapacity = 80;

struct Address4D {
  std::int32_t zone = 0, net = 0, node = 0, point = 0;
  bool operator==(const Address4D&) const = default;
};

struct RunOptions {
  std::string include_name;               // IncludeName, /I
  std::string output_name = "Areas.Bbs";  // OutputName, /F (and /J)
  std::string group_list = kAllGroups;    // GroupList, /G
  std::uint16_t netmail_attr = 0;         // NetmailAttr, /N modifiers
  std::uint16_t form_mask = kFormMask;    // FormMask
  std::uint16_t flags = 0;                // Flags
  std::uint16_t security_limit = 9999;    // SecurityLimit, /S
  Address4D netmail_dest;                 // NetmailDest, /N address
  bool windowed = true;                   // Windowed, /W turns it off
  // The parameters exactly as the program received them (list header).
  std::vector<std::string> parameters;

  bool Has(std::uint16_t bit) const { return (flags & bit) != 0; }
  void Set(std::uint16_t bits) { flags = static_cast<std::uint16_t>(flags | bits); }
};

// The one run configuration of the program.
RunOptions& Options();

// Reads `parameters` into `options`, one "." on the console per parameter.
void ParseCommandLine(const std::vector<std::string>& parameters, RunOptions& options);

// Writes the usage text and ends the run with exit code 255.
[[noreturn]] void ShowUsage();

}  // namespace tolm

#endif  // TOLM_RUN_RUN_OPTIONS_H_
