#include "support/address.h"

#include <optional>

#include "support/text.h"

namespace tolm {
namespace {

// "Fidonet" case: lower case with a leading letter made upper case.
std::string DomainCase(std::string_view domain) {
  std::string result = LowerStr(domain);
  if (!result.empty() && result[0] >= 'a' && result[0] <= 'z') {
    result[0] = static_cast<char>(result[0] - 32);
  }
  return result;
}

// Takes the domain off `text` into `address`; a text without "@" leaves the
// stored domain as it was.
void TakeDomain(std::string& text, NetAddress& address) {
  std::size_t at = text.find('@');
  if (at == std::string::npos) return;
  address.domain = DomainCase(Cut(std::string_view(text).substr(at + 1), kDomainCapacity));
  text.resize(at);
}

// Reading from the right, a number's separator names its part. The leftmost
// number has no separator of its own, so a marker is put in front: "$" for a
// zone when there is a zone ":", else ":" for a net when there is a "/". A
// separator in the very first position is no evidence of either.
void MarkLeftmost(std::string& text) {
  std::size_t colon = text.find(':');
  if (colon != std::string::npos && colon > 0) {
    text.insert(0, 1, '$');
    return;
  }
  std::size_t slash = text.find('/');
  if (slash != std::string::npos && slash > 0) text.insert(0, 1, ':');
}

bool Store(char separator, std::int32_t value, NetAddress& address) {
  switch (separator) {
    case '.':
      address.point = value;
      return true;
    case '/':
      address.node = value;
      return true;
    case ':':
      address.net = value;
      return true;
    case '$':
      address.zone = value;
      return true;
    default:
      return false;
  }
}

}  // namespace

bool ParseAddress(std::string_view text, NetAddress& address) {
  std::string rest = StripBlanks(Cut(text, kMaxText));
  if (rest.empty()) return false;
  TakeDomain(rest, address);
  MarkLeftmost(rest);
  while (!rest.empty()) {
    std::size_t start = rest.size();
    while (start > 0 && rest[start - 1] >= '0' && rest[start - 1] <= '9') --start;
    // The run holds digits only, so the whole-number rule comes down to "not
    // empty and within the signed 32-bit range".
    std::optional<std::int32_t> value = WholeNumber(std::string_view(rest).substr(start));
    char separator = start == 0 ? '/' : rest[start - 1];
    rest.resize(start == 0 ? 0 : start - 1);
    if (!value || !Store(separator, *value, address)) return false;
  }
  return true;
}

NetAddress& WorkAddress() {
  static NetAddress address;
  return address;
}

}  // namespace tolm
