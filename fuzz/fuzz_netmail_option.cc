// ReadNetmailOption over arbitrary /N parameters, two in a row (the input
// split at its first NUL byte): the modifiers of the second replace those of
// the first, the body bits only accumulate, and the receiver changes exactly
// when what is left after the modifiers is an address.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "netmail/netmail.h"
#include "support/address.h"
#include "support/text.h"

namespace {

// The parameter as the command-line reader hands it over: upper-cased and
// cut to 80 characters.
std::string AsParameter(std::string_view value) {
  return tolm::Cut("/N" + tolm::UpperStr(value), tolm::kParameterCapacity);
}

struct Expectation {
  std::uint16_t modifiers = 0;
  std::uint16_t body_bits = 0;
  std::string address_text;
};

Expectation Expect(const std::string& parameter) {
  Expectation e;
  for (char ch : std::string_view(parameter).substr(2)) {
    switch (ch) {
      case '+':
        e.body_bits |= tolm::OptMailBody;
        break;
      case '-':
        e.body_bits |= tolm::OptMailBody | tolm::OptDeleteOutput;
        break;
      case 'D':
        e.modifiers |= tolm::ModDirect;
        break;
      case 'I':
        e.modifiers |= tolm::ModImmediate;
        break;
      case 'C':
        e.modifiers |= tolm::ModCrash;
        break;
      case 'H':
        e.modifiers |= tolm::ModHold;
        break;
      case 'K':
        e.modifiers |= tolm::ModKill;
        break;
      case 'X':
        e.modifiers |= tolm::ModExchange;
        break;
      default:
        e.address_text += ch;
        break;
    }
  }
  return e;
}

void ReadAndCheck(const std::string& parameter, tolm::RunOptions& options) {
  Expectation e = Expect(parameter);
  std::uint16_t flags_before = options.flags;
  tolm::Address4D dest_before = options.netmail_dest;
  tolm::NetAddress predicted = tolm::WorkAddress();
  bool parses = tolm::ParseAddress(e.address_text, predicted);

  tolm::ReadNetmailOption(parameter, options);

  FUZZ_CHECK(options.netmail_attr == e.modifiers);
  FUZZ_CHECK(options.flags == (flags_before | e.body_bits));
  tolm::Address4D expected_dest =
      parses ? tolm::Address4D{predicted.zone, predicted.net, predicted.node, predicted.point}
             : dest_before;
  FUZZ_CHECK(options.netmail_dest == expected_dest);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tolm::fuzz::Quiet();
  tolm::WorkAddress() = tolm::NetAddress{};
  std::string_view input = tolm::fuzz::AsText(data, size);
  std::size_t split = input.find('\0');

  tolm::RunOptions options;
  options.Set(tolm::OptNetmail);
  ReadAndCheck(AsParameter(input.substr(0, split)), options);
  if (split != std::string_view::npos) ReadAndCheck(AsParameter(input.substr(split + 1)), options);
  // The option never writes to the console.
  FUZZ_CHECK(tolm::fuzz::ConsoleSink().empty());
  return 0;
}
