/*
 * The line that describes the machine, and the state kept with it, are checked against machines
 * made up by the test. Machine wraps fixed answers in a MachineQueries, and EnvironmentLine and
 * CpuName ask that instead of the host. EnvironmentLine also turns direct screen writes off when
 * DESQview answers, a setting shared by the whole process, so the table test puts it back. The
 * last two tests use the queries of the real host.
 */
#include "support/environment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "console/console.h"
#include "platform/machine.h"
#include "platform/platform.h"

namespace tolm {
namespace {

const std::string kDot(console::kMiddleDot);

// A machine whose processor class, answering multiplex queries and DESQview
// reply are given by the test.
platform::MachineQueries Machine(std::uint16_t cpu_class, std::set<std::uint16_t> answering,
                                 platform::DesqviewReply desqview = {}) {
  platform::MachineQueries queries;
  queries.cpu_class = [cpu_class] { return cpu_class; };
  // A query in the set answers 0xFF, meaning present, and any other answers 0. The set is copied
  // into the function, so it outlives the call to Machine.
  queries.multiplex_al = [answering](std::uint16_t ax) {
    return static_cast<std::uint8_t>(answering.count(ax) != 0 ? 0xFF : 0);
  };
  queries.desqview_set_date = [desqview] { return desqview; };
  return queries;
}

TEST(EnvironmentTest, LineAndStateForEachMachine) {
  // The first DESQview byte is 0xFF when there is none; 0, 1 and 2 all count as present. The last
  // number of the state has a bit for each NetWare Lite query: 0xD800 gives 1, 0xD8C0 gives 4 and
  // all three give 7. One answer is enough for the text, which ends with an extra empty line.
  const struct {
    std::string_view name;
    platform::MachineQueries queries;
    std::string line;
    EnvironmentState state;
    bool direct_writes;
  } cases[] = {
      {"nothing present", Machine(9, {}), "CPU: 80386\r\n", {false, 0xFF, 0, 0, 0}, true},
      {"SHARE only",
       Machine(8, {0x1000}),
       "CPU: 80286 " + kDot + " SHARE: Detected\r\n",
       {true, 0xFF, 0, 0, 0},
       true},
      {"DESQview 2.26",
       Machine(10, {}, {0x02, 2, 26}),
       "CPU: 80486 " + kDot + " DESQview: v2.26 Detected\r\n",
       {false, 0x02, 2, 26, 0},
       false},
      {"DESQview 2.1",
       Machine(4, {}, {0x00, 2, 1}),
       "CPU: V20 " + kDot + " DESQview: v2.1 Detected\r\n",
       {false, 0x00, 2, 1, 0},
       false},
      {"third NetWare Lite query",
       Machine(0, {0xD8C0}),
       "CPU: 8088 " + kDot + " NetWare Lite Detected\r\n\r\n",
       {false, 0xFF, 0, 0, 4},
       true},
      {"all at once",
       Machine(3, {0x1000, 0xD800, 0xD880, 0xD8C0}, {0x01, 3, 5}),
       "CPU: 80C86 " + kDot + " SHARE: Detected " + kDot + " DESQview: v3.5 Detected " + kDot +
           " NetWare Lite Detected\r\n\r\n",
       {true, 0x01, 3, 5, 7},
       false},
      {"class above 10",
       Machine(11, {0xD800}),
       "CPU: Unknown " + kDot + " NetWare Lite Detected\r\n\r\n",
       {false, 0xFF, 0, 0, 1},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again for each row, since a row with DESQview turns it off and the next may expect it
    // on.
    console::SetDirectScreenWrites(true);
    EnvironmentState state;
    EXPECT_EQ(EnvironmentLine(c.queries, state), c.line);
    EXPECT_EQ(state, c.state);
    EXPECT_EQ(console::DirectScreenWrites(), c.direct_writes);
  }
  // Later tests in this process expect direct writes to be on.
  console::SetDirectScreenWrites(true);
}

TEST(EnvironmentTest, CpuNameOfEveryClass) {
  const char* const names[] = {"8088",  "8086",  "80C88", "80C86", "V20",   "V30",
                               "80188", "80186", "80286", "80386", "80486", "Unknown"};
  // Classes 0 to 10 have names, and 11 is the first without one. The check after the loop takes
  // the largest 16-bit value.
  for (std::uint16_t cpu_class = 0; cpu_class < 12; ++cpu_class) {
    EXPECT_EQ(CpuName(Machine(cpu_class, {})), names[cpu_class]) << cpu_class;
  }
  EXPECT_EQ(CpuName(Machine(0xFFFF, {})), "Unknown");
}

TEST(EnvironmentTest, HostLineIsTheProcessorAlone) {
  if (!platform::HostIsX86()) GTEST_SKIP() << "the host's processor is not x86";
  EnvironmentState state;
  EXPECT_EQ(EnvironmentLine(platform::HostMachineQueries(), state), "CPU: 80486\r\n");
  EXPECT_EQ(state.desqview_answer, 0xFF);
  EXPECT_TRUE(console::DirectScreenWrites());
}

TEST(EnvironmentTest, WriteEnvironmentLineFillsTheProgramState) {
  // Holds only as long as nothing in this process has called WriteEnvironmentLine before, because
  // the program's state must still be at its initial values.
  EXPECT_EQ(ProgramEnvironment(), EnvironmentState{});
  std::string written;
  console::CaptureInto(&written);
  WriteEnvironmentLine();
  console::CaptureInto(nullptr);
  EnvironmentState expected_state;
  // The expected line is worked out from the same host queries, so this holds on any processor.
  EXPECT_EQ(written, EnvironmentLine(platform::HostMachineQueries(), expected_state));
  EXPECT_EQ(ProgramEnvironment(), expected_state);
}

}  // namespace
}  // namespace tolm
