/*
 * Turns numbers into fixed-width or padded text, changes the case and blanks of byte strings, and
 * parses whole numbers. The functions hold no state and hand back new values. Larger helpers rest
 * on smaller ones: HexLong on HexWord on HexByte, RightNum on Cut, and ZeroPad2 on ZeroPadN.
 */
#include "support/text.h"

namespace tolm {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// -1 marks a character that is no hex digit; WholeNumber rejects the whole text on it.
int HexDigitValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

}  // namespace

std::string Cut(std::string_view text, std::size_t capacity) {
  return std::string(text.substr(0, capacity));
}

std::string HexByte(std::uint8_t value) { return {kHexDigits[value >> 4], kHexDigits[value & 15]}; }

std::string HexWord(std::uint16_t value) {
  return HexByte(static_cast<std::uint8_t>(value >> 8)) +
         HexByte(static_cast<std::uint8_t>(value & 0xFF));
}

std::string HexLong(std::uint32_t value) {
  return HexWord(static_cast<std::uint16_t>(value >> 16)) +
         HexWord(static_cast<std::uint16_t>(value & 0xFFFF));
}

std::string StripBlanks(std::string_view text) {
  std::string result;
  for (char ch : text) {
    if (ch != ' ') result += ch;
  }
  return result;
}

std::string LowerStr(std::string_view text) {
  std::string result(text);
  for (char& ch : result) {
    // Only A to Z change, so bytes above 127 keep their value whatever the locale.
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
  }
  return result;
}

std::string UpperStr(std::string_view text) {
  std::string result(text);
  for (char& ch : result) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
  }
  return result;
}

// Left-aligned despite the name, and cut from the right: 5 in width 3 gives "5  ", -1234 in width
// 4 gives "-123". The width must not be negative, since it is cast to an unsigned size.
std::string RightNum(std::int16_t value, int width) {
  std::string result = Cut(std::to_string(value), static_cast<std::size_t>(width));
  result.resize(static_cast<std::size_t>(width), ' ');
  return result;
}

std::string RepeatChar(char ch, std::uint8_t count) { return std::string(count, ch); }

std::string Spaces(std::uint8_t count) { return RepeatChar(' ', count); }

std::string ZeroPad2(std::uint16_t value) { return ZeroPadN(value, 2); }

// Pads but never cuts: 7 in width 2 gives "07", while 123 stays "123".
std::string ZeroPadN(std::uint16_t value, std::uint8_t width) {
  std::string result = std::to_string(value);
  if (result.size() < width) result.insert(0, width - result.size(), '0');
  return result;
}

std::string RightAligned(long value, std::size_t width) {
  std::string digits = std::to_string(value);
  return std::string(width > digits.size() ? width - digits.size() : 0, ' ') + digits;
}

std::string FillTo(std::string_view text, std::size_t width) {
  return text.size() >= width ? std::string() : std::string(width - text.size(), ' ');
}

std::optional<std::int32_t> WholeNumber(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  int base = 10;
  if (pos < text.size() && text[pos] == '$') {
    base = 16;
    ++pos;
  }
  // A sign or "$" with no digit after it ends here as not a number.
  if (pos >= text.size()) return std::nullopt;
  // One past the magnitude of INT32_MIN, so that overflow is seen early.
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;
  std::int64_t magnitude = 0;
  for (; pos < text.size(); ++pos) {
    int digit = base == 16 ? HexDigitValue(text[pos])
                           : (text[pos] >= '0' && text[pos] <= '9' ? text[pos] - '0' : -1);
    if (digit < 0) return std::nullopt;
    magnitude = magnitude * base + digit;
    // Checking after each digit keeps the magnitude at 2^31 or less before the next
    // multiplication, so the 64-bit product cannot overflow.
    if (magnitude > kLimit) return std::nullopt;
  }
  std::int64_t value = negative ? -magnitude : magnitude;
  // 2147483648 passes the loop but fits only with a minus sign.
  if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace tolm
