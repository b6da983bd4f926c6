/*
 * Asks the machine queries for the processor class, SHARE, DESQview and NetWare Lite and joins the
 * answers into one console line. EnvironmentLine sets the order: each detection stores its
 * findings in the EnvironmentState it is given, and the text is built from those findings. The
 * queries come in as a parameter, so only WriteEnvironmentLine ties the code to the real host and
 * the shared state.
 */
#include "support/environment.h"

#include "console/console.h"

namespace tolm {
namespace {

constexpr std::uint8_t kAnswered = 0xFF;
constexpr std::uint16_t kShareInstalled = 0x1000;
constexpr std::array<std::uint16_t, 3> kNetWareLiteQueries = {0xD800, 0xD880, 0xD8C0};

std::string Piece(std::string_view text) {
  return " " + std::string(console::kMiddleDot) + " " + std::string(text);
}

}  // namespace

EnvironmentState& ProgramEnvironment() {
  static EnvironmentState state;
  return state;
}

std::uint16_t CpuClass(const platform::MachineQueries& queries) { return queries.cpu_class(); }

std::string CpuName(const platform::MachineQueries& queries) {
  std::uint16_t cpu_class = CpuClass(queries);
  return std::string(cpu_class < CpuNames.size() ? CpuNames[cpu_class] : "Unknown");
}

// Only ever sets the flag: a state that already says found stays so when this query goes
// unanswered.
void DetectShare(const platform::MachineQueries& queries, EnvironmentState& state) {
  if (queries.multiplex_al(kShareInstalled) == kAnswered) state.share_found = true;
}

void DetectDesqview(const platform::MachineQueries& queries, EnvironmentState& state) {
  platform::DesqviewReply reply = queries.desqview_set_date();
  state.desqview_answer = reply.al;
  state.desqview_major = reply.bh;
  state.desqview_minor = reply.bl;
  // DESQview's windows only stay intact when the screen is written through
  // the video services.
  console::SetDirectScreenWrites(reply.al == kAnswered);
}

bool DetectNetWareLite(const platform::MachineQueries& queries, EnvironmentState& state) {
  state.netware_lite_flags = 0;
  // Query i owns bit i, so answers to D800h and D8C0h alone give 1 + 4 = 5.
  for (std::size_t i = 0; i < kNetWareLiteQueries.size(); ++i) {
    if (queries.multiplex_al(kNetWareLiteQueries[i]) == kAnswered) {
      state.netware_lite_flags = static_cast<std::uint8_t>(state.netware_lite_flags | (1u << i));
    }
  }
  return state.netware_lite_flags != 0;
}

std::string EnvironmentLine(const platform::MachineQueries& queries, EnvironmentState& state) {
  DetectShare(queries, state);
  std::string line = "CPU: " + CpuName(queries);
  if (state.share_found) line += Piece("SHARE: Detected");
  // Must come before the test below, because a fresh state holds answer 0, which would read as
  // DESQview present.
  DetectDesqview(queries, state);
  if (state.desqview_answer != kAnswered) {
    line += Piece("DESQview: v" + std::to_string(state.desqview_major) + "." +
                  std::to_string(state.desqview_minor) + " Detected");
  }
  if (DetectNetWareLite(queries, state)) line += Piece("NetWare Lite Detected") + "\r\n";
  return line + "\r\n";
}

void WriteEnvironmentLine() {
  console::SetColour(console::kLightGreen);
  console::Write(EnvironmentLine(platform::HostMachineQueries(), ProgramEnvironment()));
}

}  // namespace tolm
