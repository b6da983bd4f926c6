/*
 * Pins down the results of the text helpers at their edges, with tables of calls and expected
 * values. The first table compares finished strings, the second the optional number that
 * WholeNumber returns, where nullopt stands for text it refuses.
 */
#include "support/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolm {
namespace {

// `actual` is computed while the table is built; `call` is only the label shown on a failure and
// has to be kept in step by hand.
struct TextCase {
  std::string_view call;
  std::string actual;
  std::string expected;
};

// RightNum puts its blanks on the right, and a number that is too wide loses its last digits: 1234
// in 3 places is "123". ZeroPad2 and ZeroPadN only ever widen, so 1234 stays "1234". The
// characters @ [ ` { are the neighbours of the ASCII letters and catch a case range that is one
// too wide.
TEST(TextTest, HelpersAtTheirEdges) {
  const TextCase cases[] = {
      {"HexByte(0)", HexByte(0), "00"},
      {"HexByte(15)", HexByte(15), "0F"},
      {"HexByte(90)", HexByte(90), "5A"},
      {"HexByte(255)", HexByte(255), "FF"},
      {"HexWord(0)", HexWord(0), "0000"},
      {"HexWord(0x1234)", HexWord(0x1234), "1234"},
      {"HexLong(0)", HexLong(0), "00000000"},
      {"HexLong(65535)", HexLong(65535), "0000FFFF"},
      {"HexLong(65536)", HexLong(65536), "00010000"},
      {"HexLong(all set)", HexLong(0xFFFFFFFF), "FFFFFFFF"},
      {"HexLong(0xABCDEF01)", HexLong(0xABCDEF01), "ABCDEF01"},
      {"StripBlanks(empty)", StripBlanks(""), ""},
      {"StripBlanks(blanks)", StripBlanks("     "), ""},
      {"StripBlanks(address)", StripBlanks("2:250/ 101"), "2:250/101"},
      {"StripBlanks(tab stays)", StripBlanks(" a\tb "), "a\tb"},
      {"LowerStr", LowerStr("AbC-Z1"), "abc-z1"},
      {"LowerStr(high bytes)", LowerStr("\x80\x8E\x9A@[`{"), "\x80\x8E\x9A@[`{"},
      {"UpperStr", UpperStr("abc-z1"), "ABC-Z1"},
      {"UpperStr(high bytes)", UpperStr("\x81\x84\xA0@[`{"), "\x81\x84\xA0@[`{"},
      {"RightNum(5,3)", RightNum(5, 3), "5  "},
      {"RightNum(-12,3)", RightNum(-12, 3), "-12"},
      {"RightNum(999,3)", RightNum(999, 3), "999"},
      {"RightNum(1000,3)", RightNum(1000, 3), "100"},
      {"RightNum(1234,3)", RightNum(1234, 3), "123"},
      {"RightNum(12345,4)", RightNum(12345, 4), "1234"},
      {"RightNum(-1000,4)", RightNum(-1000, 4), "-100"},
      {"RightNum(-5,4)", RightNum(-5, 4), "-5  "},
      {"RightNum(0,4)", RightNum(0, 4), "0   "},
      {"RepeatChar('-',77)", RepeatChar('-', 77), std::string(77, '-')},
      {"RepeatChar('x',0)", RepeatChar('x', 0), ""},
      {"Spaces(0)", Spaces(0), ""},
      {"Spaces(255)", Spaces(255), std::string(255, ' ')},
      {"ZeroPad2(0)", ZeroPad2(0), "00"},
      {"ZeroPad2(9)", ZeroPad2(9), "09"},
      {"ZeroPad2(10)", ZeroPad2(10), "10"},
      {"ZeroPad2(100)", ZeroPad2(100), "100"},
      {"ZeroPadN(7,3)", ZeroPadN(7, 3), "007"},
      {"ZeroPadN(45,3)", ZeroPadN(45, 3), "045"},
      {"ZeroPadN(366,3)", ZeroPadN(366, 3), "366"},
      {"ZeroPadN(1234,3)", ZeroPadN(1234, 3), "1234"},
      {"ZeroPadN(5,0)", ZeroPadN(5, 0), "5"},
      {"ZeroPadN(5,1)", ZeroPadN(5, 1), "5"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.call;
}

// Accepted are leading blanks, one sign, an optional $ for hexadecimal, and digits up to the end:
// "-$10" is -16. A tab is no blank here, and a blank after the digits is refused. Values outside
// 32 signed bits are refused rather than wrapped, so "$80000000" does not become negative.
TEST(TextTest, WholeNumberRule) {
  const struct {
    std::string_view text;
    std::optional<std::int32_t> value;
  } cases[] = {
      {"12", 12},
      {"   12", 12},
      {"+12", 12},
      {"-12", -12},
      {"007", 7},
      {"$1F", 31},
      {"$1f", 31},
      {"-$10", -16},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"$80000000", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"$", std::nullopt},
      {"12 ", std::nullopt},
      {"12X", std::nullopt},
      {"1 2", std::nullopt},
      {"$1G", std::nullopt},
      {"+-1", std::nullopt},
      {"\t12", std::nullopt},
  };
  // The quotes make leading and trailing blanks visible in a failure message.
  for (const auto& c : cases) EXPECT_EQ(WholeNumber(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace tolm
