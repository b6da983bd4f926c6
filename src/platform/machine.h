// The questions that the environment line asks of the processor and of
// resident programs. On DOS they are the processor probes, the multiplex
// interrupt and the DESQview set-date call; elsewhere the host answers them
// itself, and tests put in answers of their own.
#ifndef TOLM_PLATFORM_MACHINE_H_
#define TOLM_PLATFORM_MACHINE_H_

#include <cstdint>
#include <functional>

namespace tolm::platform {

// Registers that the DESQview set-date query answers in.
struct DesqviewReply {
  std::uint8_t al = 0xFF;  // FFh: the date was refused, so no DESQview
  std::uint8_t bh = 0;     // major version
  std::uint8_t bl = 0;     // minor version
};

struct MachineQueries {
  // The processor class, 0 (8088) to 10 (80486 or later); above 10 for a
  // processor outside the 8086 family.
  std::function<std::uint16_t()> cpu_class;
  // AL after the multiplex interrupt (2Fh) with the given AX.
  std::function<std::uint8_t(std::uint16_t ax)> multiplex_al;
  // The set-date call with the letters "DESQ" as its date.
  std::function<DesqviewReply()> desqview_set_date;
};

// This host's answers: an x86 processor is class 10, any other 11, and no
// resident program is there to answer.
MachineQueries HostMachineQueries();

}  // namespace tolm::platform

#endif  // TOLM_PLATFORM_MACHINE_H_
