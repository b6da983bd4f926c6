#include "platform/machine.h"

#include "platform/platform.h"

namespace tolm::platform {

MachineQueries HostMachineQueries() {
  MachineQueries queries;
  // Every x86 processor that runs a current system is of the 80486
  // generation or later.
  queries.cpu_class = [] { return static_cast<std::uint16_t>(HostIsX86() ? 10 : 11); };
  // An unanswered multiplex call leaves AL as it went in: the installation
  // queries all go in with AL = 0.
  queries.multiplex_al = [](std::uint16_t) { return std::uint8_t{0}; };
  queries.desqview_set_date = [] { return DesqviewReply{}; };
  return queries;
}

}  // namespace tolm::platform
