// The netmail message that carries or attaches the area list.
#ifndef TOLM_NETMAIL_NETMAIL_H_
#define TOLM_NETMAIL_NETMAIL_H_

#include <cstdint>
#include <string_view>

#include "dbridge/system_info.h"
#include "run/run_options.h"

namespace tolm {

// Reads an /N parameter (upper-cased, cut to 80, starting with "/N") into
// the modifiers, the receiver and the two body bits.
void ReadNetmailOption(std::string_view parameter, RunOptions& options);

// The number for a new message in `directory` (ending in a separator).
std::uint16_t NextMsgNumber(std::string_view directory);

// Writes the stored message into the netmail directory, or ends the run.
void WriteNetmail(RunOptions& options, SystemInfo& system);

}  // namespace tolm

#endif  // TOLM_NETMAIL_NETMAIL_H_
