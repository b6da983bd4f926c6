// The /N parameter: modifiers anywhere in the text, then the receiver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "netmail/netmail.h"
#include "run/run_options.h"
#include "support/address.h"

namespace tolm {
namespace {

class NetmailOptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WorkAddress() = NetAddress();
    console::CaptureInto(&console_);
  }
  void TearDown() override { console::CaptureInto(nullptr); }
  std::string console_;
};

struct OptionCase {
  const char* parameter;
  std::uint16_t attr;
  Address4D dest;
  std::uint16_t body_bits;  // OptMailBody and OptDeleteOutput as set
};

TEST_F(NetmailOptionTest, OneParameter) {
  const OptionCase kCases[] = {
      {"/NC2:250/101", ModCrash, {2, 250, 101, 0}, 0},
      {"/N2:250/101CK", ModCrash | ModKill, {2, 250, 101, 0}, 0},
      {"/N2:250/101K", ModKill, {2, 250, 101, 0}, 0},
      {"/N+", 0, {0, 0, 0, 0}, OptMailBody},
      {"/N-", 0, {0, 0, 0, 0}, OptMailBody | OptDeleteOutput},
      {"/N", 0, {0, 0, 0, 0}, 0},
      {"/NIDXHCK1:105/42.7", 63, {1, 105, 42, 7}, 0},
      // Modifiers among the digits come out; what is left is the address.
      {"/N2:2C50/1H01", ModCrash | ModHold, {2, 250, 101, 0}, 0},
      // FIDONET gives up its I and D as modifiers; FONET is still a domain.
      {"/N2:250/101@FIDONET", ModImmediate | ModDirect, {2, 250, 101, 0}, 0},
      // Text that is no address leaves the receiver as it was.
      {"/N2:250/", 0, {0, 0, 0, 0}, 0},
      {"/NCQ", ModCrash, {0, 0, 0, 0}, 0},
  };
  for (const OptionCase& c : kCases) {
    SCOPED_TRACE(c.parameter);
    WorkAddress() = NetAddress();
    RunOptions options;
    options.netmail_attr = ModExchange;  // any earlier value is replaced
    ReadNetmailOption(c.parameter, options);
    EXPECT_EQ(options.netmail_attr, c.attr);
    EXPECT_EQ(options.netmail_dest, c.dest);
    EXPECT_EQ(options.flags, c.body_bits);
    EXPECT_TRUE(console_.empty());
  }
}

struct TwoParameterCase {
  std::vector<std::string> parameters;
  std::uint16_t attr;
  Address4D dest;
};

TEST_F(NetmailOptionTest, SecondParameterReplacesModifiersAndGivenParts) {
  const TwoParameterCase kCases[] = {
      // Only the point is given again; the rest stays from the first.
      {{"/nc2:250/101", "/nk.5"}, ModKill, {2, 250, 101, 5}},
      {{"/N1:105/42C", "/N200H"}, ModHold, {1, 105, 200, 0}},
      // A second text that does not parse keeps the first receiver.
      {{"/N1:105/42", "/NHQ"}, ModHold, {1, 105, 42, 0}},
      // A second /N with nothing after it drops the first modifiers.
      {{"/NCHK1:105/42", "/N"}, 0, {1, 105, 42, 0}},
  };
  for (const TwoParameterCase& c : kCases) {
    SCOPED_TRACE(c.parameters[0] + " " + c.parameters[1]);
    WorkAddress() = NetAddress();
    RunOptions options;
    ParseCommandLine(c.parameters, options);
    EXPECT_EQ(options.netmail_attr, c.attr);
    EXPECT_EQ(options.netmail_dest, c.dest);
    EXPECT_TRUE(options.Has(OptNetmail));
  }
}

}  // namespace
}  // namespace tolm
