// ParseAddress over arbitrary text: it writes only what the text holds,
// stores no negative number, keeps the domain within its capacity, and a
// complete address that it read comes back the same when written out and
// read again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "support/address.h"
#include "support/text.h"

namespace {

using tolm::NetAddress;

// Values no parse can store, so that a written part is always told from an
// untouched one.
const NetAddress kUntouched{-1, -2, -3, -4, "Untouched"};

bool Written(std::int32_t after, std::int32_t before) { return after != before; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text = tolm::fuzz::AsText(data, size);
  NetAddress address = kUntouched;
  bool understood = tolm::ParseAddress(text, address);

  for (auto [after, before] :
       {std::pair{address.zone, kUntouched.zone}, std::pair{address.net, kUntouched.net},
        std::pair{address.node, kUntouched.node}, std::pair{address.point, kUntouched.point}}) {
    FUZZ_CHECK(after == before || after >= 0);
  }
  FUZZ_CHECK(address.domain.size() <= tolm::kDomainCapacity);
  std::string_view considered = text.substr(0, tolm::kMaxText);
  if (considered.find('@') == std::string_view::npos) {
    FUZZ_CHECK(address.domain == kUntouched.domain);
  }
  if (tolm::StripBlanks(considered).empty()) {
    FUZZ_CHECK(!understood);
    FUZZ_CHECK(address == kUntouched);
  }

  // The same text gives the same answer every time.
  NetAddress again = kUntouched;
  FUZZ_CHECK(tolm::ParseAddress(text, again) == understood);
  FUZZ_CHECK(again == address);

  if (understood && Written(address.zone, kUntouched.zone) &&
      Written(address.net, kUntouched.net) && Written(address.node, kUntouched.node)) {
    std::string written = std::to_string(address.zone) + ":" + std::to_string(address.net) + "/" +
                          std::to_string(address.node);
    if (Written(address.point, kUntouched.point)) written += "." + std::to_string(address.point);
    NetAddress reread;
    FUZZ_CHECK(tolm::ParseAddress(written, reread));
    FUZZ_CHECK(reread.zone == address.zone && reread.net == address.net &&
               reread.node == address.node);
    FUZZ_CHECK(reread.point == (Written(address.point, kUntouched.point) ? address.point : 0));
  }
  return 0;
}
