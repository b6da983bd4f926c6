// Text and number helpers. Texts are byte strings (code page 437 on DOS);
// a field of stated capacity keeps at most that many bytes (Cut).
#ifndef TOLM_SUPPORT_TEXT_H_
#define TOLM_SUPPORT_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolm {

// The longest text any field or line may hold.
constexpr std::size_t kMaxText = 255;

// `text` cut to at most `capacity` bytes.
std::string Cut(std::string_view text, std::size_t capacity);

std::string HexByte(std::uint8_t value);
std::string HexWord(std::uint16_t value);
std::string HexLong(std::uint32_t value);
std::string StripBlanks(std::string_view text);
std::string LowerStr(std::string_view text);
std::string UpperStr(std::string_view text);
std::string RightNum(std::int16_t value, int width);
std::string RepeatChar(char ch, std::uint8_t count);
std::string Spaces(std::uint8_t count);
std::string ZeroPad2(std::uint16_t value);
std::string ZeroPadN(std::uint16_t value, std::uint8_t width);

// `value` in decimal, right-aligned in `width` columns, wider when it has
// more digits (unlike RightNum, which cuts).
std::string RightAligned(long value, std::size_t width);

// Blanks needed to fill `text` out to `width` columns (none when it is as
// long or longer).
std::string FillTo(std::string_view text, std::size_t width);

// The whole-number rule: leading blanks, an optional sign, then decimal
// digits or "$" and hex digits, nothing after them, within the signed 32-bit
// range. Empty for anything else.
std::optional<std::int32_t> WholeNumber(std::string_view text);

}  // namespace tolm

#endif  // TOLM_SUPPORT_TEXT_H_
