// The whole-number rule over arbitrary text, against a second reading of
// the rule written independently of the program's.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz_support.h"
#include "support/text.h"

namespace {

bool IsDecimal(char ch) { return ch >= '0' && ch <= '9'; }
bool IsHex(char ch) {
  return IsDecimal(ch) || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}
int ValueOf(char ch) {
  if (IsDecimal(ch)) return ch - '0';
  return (ch | 0x20) - 'a' + 10;
}

// Leading blanks, an optional sign, decimal digits or "$" and hex digits,
// nothing after them, and a value within the signed 32-bit range.
std::optional<std::int32_t> Expected(std::string_view text) {
  std::size_t pos = text.find_first_not_of(' ');
  if (pos == std::string_view::npos) return std::nullopt;
  bool negative = false;
  if (text[pos] == '+' || text[pos] == '-') negative = text[pos++] == '-';
  bool hex = pos < text.size() && text[pos] == '$';
  if (hex) ++pos;
  std::string_view digits = text.substr(pos);
  if (digits.empty()) return std::nullopt;
  for (char ch : digits) {
    if (hex ? !IsHex(ch) : !IsDecimal(ch)) return std::nullopt;
  }
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  // Eleven significant digits are beyond any 32-bit value in either base.
  if (digits.size() > 10) return std::nullopt;
  std::uint64_t magnitude = 0;
  for (char ch : digits)
    magnitude = magnitude * (hex ? 16 : 10) + static_cast<unsigned>(ValueOf(ch));
  if (negative ? magnitude > 2147483648u : magnitude > 2147483647u) return std::nullopt;
  return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                            : static_cast<std::int64_t>(magnitude));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text = tolm::fuzz::AsText(data, size);
  FUZZ_CHECK(tolm::WholeNumber(text) == Expected(text));
  return 0;
}
