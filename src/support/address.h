// FidoNet addresses: zone:net/node.point@domain, most parts optional.
#ifndef TOLM_SUPPORT_ADDRESS_H_
#define TOLM_SUPPORT_ADDRESS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tolm {

inline constexpr std::size_t kDomainCapacity = 64;

struct NetAddress {
  std::int32_t zone = 0;
  std::int32_t net = 0;
  std::int32_t node = 0;
  std::int32_t point = 0;  // 0: no point
  std::string domain;      // up to kDomainCapacity; "Fidonet" case
  bool operator==(const NetAddress&) const = default;
};

// Reads `text` into `address`, writing only the parts that the text holds,
// so the caller chooses every missing part by what it puts in beforehand.
// Numbers are read from the right; on a false result the parts to the right
// of where reading stopped have been written already.
bool ParseAddress(std::string_view text, NetAddress& address);

// The program's one work address, all zero at start.
NetAddress& WorkAddress();

}  // namespace tolm

#endif  // TOLM_SUPPORT_ADDRESS_H_
