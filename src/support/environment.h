// The machine line after the banner: processor class, SHARE, DESQview and
// NetWare Lite. Under DESQview the console stops writing straight into video
// memory for the rest of the run.
#ifndef TOLM_SUPPORT_ENVIRONMENT_H_
#define TOLM_SUPPORT_ENVIRONMENT_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace tolm {

// Indexed by processor class; in each of the first four pairs the even class
// is the part with the 8-bit bus.
inline constexpr std::array<std::string_view, 11> CpuNames = {
    "8088", "8086", "80C88", "80C86", "V20", "V30", "80188", "80186", "80286", "80386", "80486"};

// What the detections found; each runs once per run.
struct EnvironmentState {
  bool share_found = false;             // ShareFound
  std::uint8_t desqview_answer = 0;     // DesqviewAnswer, FFh: absent
  std::uint8_t desqview_major = 0;      // DesqviewMajor
  std::uint8_t desqview_minor = 0;      // DesqviewMinor
  std::uint8_t netware_lite_flags = 0;  // NetWareLiteFlags, 1, 2, 4 per query
  bool operator==(const EnvironmentState&) const = default;
};

// The program's one set of results.
EnvironmentState& ProgramEnvironment();

std::uint16_t CpuClass(const platform::MachineQueries& queries);
// The CpuNames entry of the class, "Unknown" above 10.
std::string CpuName(const platform::MachineQueries& queries);

void DetectShare(const platform::MachineQueries& queries, EnvironmentState& state);
// Also chooses the console writer: direct writes only without DESQview.
void DetectDesqview(const platform::MachineQueries& queries, EnvironmentState& state);
// True when any of the three queries answered.
bool DetectNetWareLite(const platform::MachineQueries& queries, EnvironmentState& state);

// Runs the detections and returns the console text of the line, line ends
// included (a second one when NetWare Lite is there).
std::string EnvironmentLine(const platform::MachineQueries& queries, EnvironmentState& state);

// Writes the line for this host in light green, into ProgramEnvironment().
void WriteEnvironmentLine();

}  // namespace tolm

#endif  // TOLM_SUPPORT_ENVIRONMENT_H_
