// What the program knows of the D'Bridge system, read from DBRIDGE.PRM.
#ifndef TOLM_DBRIDGE_SYSTEM_INFO_H_
#define TOLM_DBRIDGE_SYSTEM_INFO_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tolm {

inline constexpr std::size_t kAkaSlots = 30;
inline constexpr std::size_t kLineCapacity = 80;

struct SystemInfo {
  std::string primary_address_line;              // PrimaryAddressLine
  std::string system_name_line;                  // SystemNameLine
  std::string sysop_line;                        // SysopLine
  std::string phone_line;                        // PhoneLine
  std::string flags_line;                        // FlagsLine
  std::string primary_address;                   // PrimaryAddress
  std::string netmail_path;                      // NetmailPath
  std::array<std::string, kAkaSlots> aka_lines;  // AkaLines, slot j at [j - 1]
  std::uint8_t aka_count = 0;                    // AkaCount
  char msg_base_type = ' ';                      // MsgBaseType
};

// The one system description of the program.
SystemInfo& System();

// Locates DBRIDGE.PRM and fills `info`; five "." on the console. Ends the
// run with 253 when the file cannot be located.
void ReadParameterFile(SystemInfo& info);

// Fills `info` from the parameter file at `path` (already located).
void ReadParameterFrom(std::string_view path, SystemInfo& info);

}  // namespace tolm

#endif  // TOLM_DBRIDGE_SYSTEM_INFO_H_
