/*
 * Checks ParseAddress against a table of texts and then the shared WorkAddress. Each table row
 * starts from a copy of kSentinel, so the expected address shows which parts the text wrote, also
 * after a failed parse. The second test parses into the shared object itself and so sees its
 * starting values in the parts the text omits.
 */
#include "support/address.h"

#include <gtest/gtest.h>

#include <string>

namespace tolm {
namespace {

// Every field holds a value that no text below writes, so a part that the
// parser must leave alone is seen to be left alone.
const NetAddress kSentinel{11, 22, 33, 44, "Keep"};

NetAddress With(int zone, int net, int node, int point, std::string domain = "Keep") {
  return {zone, net, node, point, std::move(domain)};
}

TEST(AddressTest, ParseAddressTable) {
  // The first 64 characters are 10 letters and 54 X; "TAIL" lies past them and must be dropped.
  const std::string long_domain = "ABCDEFGHIJ" + std::string(54, 'X') + "TAIL";
  // A failed parse may still have stored parts: ":250/101" returns false with net 250 and node 101
  // written, while "2:250/101x" leaves every field as it was.
  const struct {
    std::string text;
    bool result;
    NetAddress after;
  } cases[] = {
      {"2:250/101", true, With(2, 250, 101, 44)},
      {"2:250/101.7", true, With(2, 250, 101, 7)},
      {"250/101", true, With(11, 250, 101, 44)},
      {"101", true, With(11, 22, 101, 44)},
      {"101.7", true, With(11, 22, 101, 7)},
      {".7", true, With(11, 22, 33, 7)},
      {"/101", true, With(11, 22, 101, 44)},
      {"2:250", true, With(2, 250, 33, 44)},
      {"2 : 250 / 101", true, With(2, 250, 101, 44)},
      {"2:250/101@FIDONET", true, With(2, 250, 101, 44, "Fidonet")},
      {"2:250/101@fidoNet", true, With(2, 250, 101, 44, "Fidonet")},
      {"1/2/3", true, With(11, 1, 2, 44)},
      {"2:250/101.7.9", true, With(2, 250, 101, 7)},
      {"", false, kSentinel},
      {"    ", false, kSentinel},
      {"2:250/", false, kSentinel},
      {":250/101", false, With(11, 250, 101, 44)},
      {"2:/101", false, With(11, 22, 101, 44)},
      {"2-250/101", false, With(11, 22, 101, 44)},
      {"2:250/101x", false, kSentinel},
      {"2:0250/007", true, With(2, 250, 7, 44)},
      {"2:250/101@" + long_domain, true,
       With(2, 250, 101, 44, "Abcdefghij" + std::string(54, 'x'))},
      {"@", true, With(11, 22, 33, 44, "")},
      {"@Fido", true, With(11, 22, 33, 44, "Fido")},
      {"1:2/3@2ND-NET", true, With(1, 2, 3, 44, "2nd-net")},
      {"00000000007", true, With(11, 22, 7, 44)},
      {"2147483648", false, kSentinel},
      {"1:2/2147483648", false, kSentinel},
      {"2147483647", true, With(11, 22, 2147483647, 44)},
      {":101", true, With(11, 101, 33, 44)},
      {"2:250/101.0", true, With(2, 250, 101, 0)},
  };
  for (const auto& c : cases) {
    NetAddress address = kSentinel;
    EXPECT_EQ(ParseAddress(c.text, address), c.result) << '"' << c.text << '"';
    EXPECT_EQ(address, c.after) << '"' << c.text << '"';
  }
}

TEST(AddressTest, WorkAddressStartsAtZeroAndIsShared) {
  // Holds only while nothing earlier in the same process has written to the work address.
  EXPECT_EQ(WorkAddress(), NetAddress{});
  ASSERT_TRUE(ParseAddress("2:250/101", WorkAddress()));
  // The text has no point, so the 0 is the one the object started with.
  EXPECT_EQ(WorkAddress(), With(2, 250, 101, 0, ""));
}

}  // namespace
}  // namespace tolm
