// Whole runs with /N: the stored message that the built program leaves in
// the netmail directory, read back field by field.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "adfwriter/adf_writer.h"
#include "run/run_options.h"
#include "support/e2e.h"
#include "support/msg_reader.h"

namespace tolm {
namespace {

namespace fs = std::filesystem;
using testing::ListDir;
using testing::PathExists;
using testing::ReadFile;
using testing::RunEnv;
using testing::RunResult;
using testing::StoredMsg;
using testing::TempDir;

// One instant in three notations: this clock setting, the message's date field and the MSGID
// stamp. They must change together, and so must the day number 065 that the /J case expects.
constexpr char kFrozenTime[] = "2024-03-05 14:07:09";
constexpr char kMsgDate[] = "05 Mar 24  14:07:09";
// 2024-03-05 14:07:09 packed the DOS way: 44 years, month 3, day 5, 14 h,
// 7 min, 4 two-second units.
constexpr char kStamp[] = "586570e4";

// Gives one encoded area record. Records joined end to end make up a whole DBRIDGE.ADF, which is
// how WriteSystem uses it.
std::string AreaRecord(const std::string& tag, const std::string& description) {
  adfwriter::AreaSpec area;
  area.tag = tag;
  area.description = description;
  area.group = 'A';
  return adfwriter::EncodeRecord(area);
}

// Describes the system that WriteSystem puts on disk. The setters return the object itself, so a
// test can chain them on a temporary and name only what differs from the defaults.
struct SystemSpec {
  std::string primary = "2:250/101";
  char base_type = 'F';
  std::string netmail_path;  // empty: the absolute path of the test's netmail/
  int areas = 2;

  SystemSpec& Primary(std::string value) {
    primary = std::move(value);
    return *this;
  }
  SystemSpec& BaseType(char value) {
    base_type = value;
    return *this;
  }
  SystemSpec& NetmailPath(std::string value) {
    netmail_path = std::move(value);
    return *this;
  }
  SystemSpec& Areas(int value) {
    areas = value;
    return *this;
  }
};

// A D'Bridge system of its own in a fresh directory, which is also the
// directory the program runs in.
class NetmailRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::FaketimeAvailable()) GTEST_SKIP() << "faketime is not installed";
    // Resolves symbolic links, because tests compare this path as text with the full paths that
    // the program writes into subjects and error reports.
    cwd_ = fs::canonical(dir_.path()).string();
  }

  std::string Netmail() const { return cwd_ + "/netmail/"; }

  void WriteSystem(const SystemSpec& spec = {}) {
    std::string netmail = spec.netmail_path.empty() ? cwd_ + "/netmail" : spec.netmail_path;
    std::vector<std::string> lines = {"D'Bridge test system", std::string(1, spec.base_type),
                                      netmail};
    lines.resize(14);
    // The text after the address is part of the test: the program has to read the address and
    // leave the remark alone.
    lines.insert(lines.end(), {spec.primary + " ; primary", "Test BBS", "Test Sysop", "1-555-0100",
                               "CM,XA", "", "0"});
    std::string prm;
    for (const std::string& line : lines) prm += line + "\r\n";
    dir_.Write("DBRIDGE.PRM", prm);
    std::string adf;
    for (int i = 1; i <= spec.areas; ++i) {
      adf += AreaRecord("TEST.AREA" + std::to_string(i), "Test area number " + std::to_string(i));
    }
    dir_.Write("DBRIDGE.ADF", adf);
    dir_.MakeDir("netmail");
  }

  RunResult RunTolm(const std::vector<std::string>& args, RunEnv env = {}) {
    // Fills in the fixed time only when the test gave none. Without it the date and MSGID stamp
    // would differ from run to run.
    if (env.frozen_time.empty()) env.frozen_time = kFrozenTime;
    return testing::Run(args, dir_.path(), env);
  }

  // The one message that the run left, read back.
  StoredMsg OnlyMessage(const std::string& name = "2.msg") {
    // Compares the whole listing, so a leftover temporary file or a second message fails the test
    // too. The default name is 2.msg because an empty directory starts at number 2.
    EXPECT_EQ(ListDir(Netmail()), std::vector<std::string>{name});
    StoredMsg msg;
    EXPECT_TRUE(testing::ParseStoredMsg(ReadFile(Netmail() + name), msg));
    return msg;
  }

  TempDir dir_;
  std::string cwd_;
};

// What changes from case to case in a message header. The kludges stand in the order they are
// stored, without their 01h and line end, and a different order counts as a failure.
struct Expected {
  std::uint16_t attribute;
  Address4D orig, dest;
  std::vector<std::string> kludges;
};

// Checks everything around the body. Sender name, receiver name and date are the same in each run
// under the frozen clock, so only the addresses, attribute, kludges and subject are passed in.
void ExpectHeader(const StoredMsg& msg, const Expected& want, const std::string& subject) {
  EXPECT_EQ(msg.from.text, "TOLM v1.27");
  EXPECT_EQ(msg.to.text, "Sysop");
  EXPECT_EQ(msg.subject.text, subject);
  EXPECT_EQ(msg.date.text, kMsgDate);
  EXPECT_TRUE(msg.from.zero_filled && msg.to.zero_filled && msg.subject.zero_filled &&
              msg.date.zero_filled);
  EXPECT_EQ(msg.times_read + msg.cost + msg.reply_to + msg.next_reply, 0);
  EXPECT_EQ(msg.orig_zone, want.orig.zone);
  EXPECT_EQ(msg.orig_net, want.orig.net);
  EXPECT_EQ(msg.orig_node, want.orig.node);
  EXPECT_EQ(msg.orig_point, want.orig.point);
  EXPECT_EQ(msg.dest_zone, want.dest.zone);
  EXPECT_EQ(msg.dest_net, want.dest.net);
  EXPECT_EQ(msg.dest_node, want.dest.node);
  EXPECT_EQ(msg.dest_point, want.dest.point);
  EXPECT_EQ(msg.attribute, want.attribute);
  EXPECT_EQ(msg.kludges, want.kludges);
  EXPECT_TRUE(msg.kludges_end_in_crlf);
  EXPECT_EQ(msg.trailing_zeros, 3u);
}

// The stamp is a constant because it comes from the frozen clock. Unlike a line in the message
// itself, the result has no 01h in front and no CR LF behind.
std::string Msgid(const std::string& sender) { return "MSGID: " + sender + " " + kStamp; }

struct AttachCase {
  const char* what;
  std::vector<std::string> args;
  std::string primary;
  Expected want;
  std::string subject;  // a leading "./" stands for the current directory
};

TEST_F(NetmailRunTest, FileAttach) {
  // Parts missing from the receiver come from the sender: "/N.5" sent by 2:250/101 goes to
  // 2:250/101.5, and "/N105/42" stays in zone 2. INTL appears only when the zones differ, FMPT
  // only for a sender point and TOPT only for a receiver point. Crash, hold and kill add 0x0282 to
  // the usual 0x0111, giving 0x0393, while immediate, direct and exchange leave the attribute
  // alone and go into a FLAGS line ahead of MSGID. For /J, 5 March 2024 is day 31 + 29 + 5 = 65.
  const AttachCase kCases[] = {
      {"same zone",
       {"/N2:250/200"},
       "2:250/101",
       {0x0111, {2, 250, 101, 0}, {2, 250, 200, 0}, {Msgid("2:250/101")}},
       "./Areas.Bbs"},
      {"other zone",
       {"/N1:105/42"},
       "2:250/101",
       {0x0111, {2, 250, 101, 0}, {1, 105, 42, 0}, {Msgid("2:250/101"), "INTL 1:105/42 2:250/101"}},
       "./Areas.Bbs"},
      {"sender point",
       {"/N1:105/42"},
       "2:250/101.7",
       {0x0111,
        {2, 250, 101, 7},
        {1, 105, 42, 0},
        {Msgid("2:250/101.7"), "INTL 1:105/42 2:250/101.7", "FMPT 7"}},
       "./Areas.Bbs"},
      {"receiver point from the sender",
       {"/N.5"},
       "2:250/101",
       {0x0111, {2, 250, 101, 0}, {2, 250, 101, 5}, {Msgid("2:250/101"), "TOPT 5"}},
       "./Areas.Bbs"},
      {"node only",
       {"/N200"},
       "2:250/101",
       {0x0111, {2, 250, 101, 0}, {2, 250, 200, 0}, {Msgid("2:250/101")}},
       "./Areas.Bbs"},
      {"net and node",
       {"/N105/42"},
       "2:250/101",
       {0x0111, {2, 250, 101, 0}, {2, 105, 42, 0}, {Msgid("2:250/101")}},
       "./Areas.Bbs"},
      {"receiver that does not parse",
       {"/N2:250/"},
       "2:250/101",
       {0x0111, {2, 250, 101, 0}, {2, 250, 101, 0}, {Msgid("2:250/101")}},
       "./Areas.Bbs"},
      {"crash hold kill",
       {"/NCHK2:250/200"},
       "2:250/101",
       {0x0393, {2, 250, 101, 0}, {2, 250, 200, 0}, {Msgid("2:250/101")}},
       "./Areas.Bbs"},
      {"immediate direct exchange",
       {"/NXDI2:250/200"},
       "2:250/101",
       {0x0111, {2, 250, 101, 0}, {2, 250, 200, 0}, {"FLAGS IMM,DIR,XMA", Msgid("2:250/101")}},
       "./Areas.Bbs"},
      {"direct exchange",
       {"/N2:250/200DX"},
       "2:250/101",
       {0x0111, {2, 250, 101, 0}, {2, 250, 200, 0}, {"FLAGS DIR,XMA", Msgid("2:250/101")}},
       "./Areas.Bbs"},
      {"every part of every address",
       {"/N1:105/42.3"},
       "2:250/101.7",
       {0x0111,
        {2, 250, 101, 7},
        {1, 105, 42, 3},
        {Msgid("2:250/101.7"), "INTL 1:105/42.3 2:250/101.7", "FMPT 7", "TOPT 3"}},
       "./Areas.Bbs"},
      {"/F as typed",
       {"/Fmy.Lst", "/N2:250/200"},
       "2:250/101",
       {0x0111, {2, 250, 101, 0}, {2, 250, 200, 0}, {Msgid("2:250/101")}},
       "my.Lst"},
      {"/J day number",
       {"/J", "/N2:250/200"},
       "2:250/101",
       {0x0111, {2, 250, 101, 0}, {2, 250, 200, 0}, {Msgid("2:250/101")}},
       "./Areas.065"},
  };
  for (const AttachCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // The cases share one directory. Without this the message of the case before would still be
    // there, and the new one would not be 2.msg.
    fs::remove_all(Netmail());
    WriteSystem(SystemSpec().Primary(c.primary));
    RunResult run = RunTolm(c.args);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    // Only a subject marked "./" is expected as a full path. A name given with /F must come
    // through exactly as typed.
    std::string subject =
        c.subject.starts_with("./") ? cwd_ + "/" + c.subject.substr(2) : c.subject;
    StoredMsg msg = OnlyMessage();
    ExpectHeader(msg, c.want, subject);
    // The list travels as a file here, so nothing may follow the kludges.
    EXPECT_EQ(msg.body, "");
    // The attached list is the file that the subject names.
    EXPECT_TRUE(PathExists(subject.starts_with("/") ? subject : cwd_ + "/" + subject));
  }
}

TEST_F(NetmailRunTest, SubjectOfSeventyTwoCharactersHasNoZeroByte) {
  WriteSystem();
  std::string name = std::string(70, 'a') + ".Lst";  // /F and 74 characters
  RunResult run = RunTolm({"/F" + name, "/N"});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  StoredMsg msg = OnlyMessage();
  // The subject field holds 72 bytes, so the 74 characters are cut to 70 letters and ".L", which
  // leaves no room for a closing zero.
  EXPECT_EQ(msg.subject.text, name.substr(0, 72));
}

TEST_F(NetmailRunTest, PlusCarriesTheListInTheText) {
  WriteSystem(SystemSpec().Areas(2000));  // a list of several copy blocks
  RunResult run = RunTolm({"/N+2:250/200"});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  StoredMsg msg = OnlyMessage();
  ExpectHeader(msg, {0x0101, {2, 250, 101, 0}, {2, 250, 200, 0}, {Msgid("2:250/101")}},
               "EchoMail Areas Information");
  std::string list = ReadFile(cwd_ + "/Areas.Bbs");
  // Guards the test itself: a list of 65536 bytes or less would no longer cross several copy
  // blocks, and the comparison below would prove less.
  EXPECT_GT(list.size(), 2u * 32768u);
  EXPECT_EQ(msg.body, list);
}

TEST_F(NetmailRunTest, MinusCarriesTheListAndThenDeletesIt) {
  WriteSystem();
  ASSERT_EQ(RunTolm({"/N+2:250/200"}).exit_code, 0);
  // Has to be read before the second run, which writes the list anew and then deletes it. It is
  // the only copy left to compare the message body with.
  std::string kept_list = ReadFile(cwd_ + "/Areas.Bbs");
  RunResult run = RunTolm({"/N-2:250/200"});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_NE(run.output.find(" Deleting : Areas.Bbs\r\n"), std::string::npos) << run.output;
  EXPECT_FALSE(PathExists(cwd_ + "/Areas.Bbs"));
  EXPECT_EQ(ListDir(Netmail()), (std::vector<std::string>{"2.msg", "3.msg"}));
  StoredMsg msg;
  ASSERT_TRUE(testing::ParseStoredMsg(ReadFile(Netmail() + "3.msg"), msg));
  ExpectHeader(msg, {0x0101, {2, 250, 101, 0}, {2, 250, 200, 0}, {Msgid("2:250/101")}},
               "EchoMail Areas Information");
  // The two lists differ only in the command line that their header echoes.
  std::string body = msg.body;
  std::size_t echo = body.find("/N-2:250/200");
  ASSERT_NE(echo, std::string::npos);
  // Two characters past the slash stands the sign: "/N-" becomes "/N+", and the rest of both lists
  // must then match byte for byte.
  body[echo + 2] = '+';
  EXPECT_EQ(body, kept_list);
}

struct PathCase {
  const char* what;
  std::string netmail_path;  // relative to the test directory unless absolute
  std::string message;       // where the message must be
};

TEST_F(NetmailRunTest, NetmailDirectoryForms) {
  // Long enough that its message name passes 80 characters, which must
  // not cost the name its tail.
  std::string long_dir = cwd_ + "/";
  // Fills the path up to 77 characters, so "/2.msg" brings the message name to 83. The test
  // directory with its slash has to be shorter than 77 for this to work.
  long_dir += std::string(77 - long_dir.size(), 'n');
  const PathCase kCases[] = {
      {"relative", "netmail", "netmail/2.msg"},
      {"with separator", "netmail/", "netmail/2.msg"},
      {"DOS separators", "mail\\net", "mail/net/2.msg"},
      {"long path", long_dir, long_dir.substr(cwd_.size() + 1) + "/2.msg"},
  };
  for (const PathCase& c : kCases) {
    SCOPED_TRACE(c.what);
    fs::path message = fs::path(cwd_) / c.message;
    // The first two cases use the same directory, so the message of the first must go or the
    // second would get number 3.
    fs::remove_all(message.parent_path());
    WriteSystem(SystemSpec().NetmailPath(c.netmail_path));
    // WriteSystem makes only netmail/, so the directories of the other cases are created here.
    fs::create_directories(message.parent_path());
    RunResult run = RunTolm({"/N2:250/200"});
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(ListDir(message.parent_path().string()), std::vector<std::string>{"2.msg"});
    StoredMsg msg;
    EXPECT_TRUE(testing::ParseStoredMsg(ReadFile(message.string()), msg));
    EXPECT_EQ(msg.dest_node, 200);
  }
}

TEST_F(NetmailRunTest, ExampleSystemTakesTheNumberAfterItsHighest) {
  // The copied tree brings its own configuration as well as its messages, so WriteSystem is not
  // called.
  testing::CopyTree(testing::ExampleSystemDir(), cwd_);
  std::vector<std::string> before = ListDir(Netmail());
  RunResult run = RunTolm({"/N2:250/200"});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  std::vector<std::string> after = ListDir(Netmail());
  ASSERT_EQ(after.size(), before.size() + 1);
  EXPECT_TRUE(PathExists(Netmail() + "8.msg"));
  for (const std::string& name : before) {
    // Compares with the source tree rather than the copy, so a change that the run made to an
    // older message shows up.
    EXPECT_EQ(ReadFile(Netmail() + name),
              ReadFile(testing::ExampleSystemDir() + "/netmail/" + name));
  }
}

TEST_F(NetmailRunTest, PrimaryAddressThatDoesNotParse) {
  // The trailing x spoils the address. WriteSystem still adds its remark after it, as in the other
  // tests.
  WriteSystem(SystemSpec().Primary("2:250/101x"));
  RunResult run = RunTolm({"/N2:250/200"});
  EXPECT_EQ(run.exit_code, 253);
  EXPECT_TRUE(
      run.output.ends_with("\r\n \xE2\x96\xA0 Problem With Primary Address \xE2\x96\xA0\r\n\r\n"))
      << run.output;
  EXPECT_TRUE(ListDir(Netmail()).empty());
  // The area list is still written; only the message is missing after this error.
  EXPECT_TRUE(PathExists(cwd_ + "/Areas.Bbs"));
}

TEST_F(NetmailRunTest, HudsonBaseMakesNoMessage) {
  WriteSystem(SystemSpec().BaseType('H'));
  auto start = std::chrono::steady_clock::now();
  // Real time: the pause is a real sleep.
  RunResult run = testing::Run({"/N2:250/200"}, dir_.path());
  auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(run.exit_code, 254);
  EXPECT_NE(run.output.find("\r\n Unable to create a *.Msg on a Hudson Type Message Base\r\n\r\n"),
            std::string::npos)
      << run.output;
  // Only a lower bound, as a busy host can make the run longer but not shorter.
  EXPECT_GE(elapsed, std::chrono::milliseconds(2500));
  EXPECT_TRUE(ListDir(Netmail()).empty());
  EXPECT_TRUE(PathExists(cwd_ + "/Areas.Bbs"));
}

// A write that fails halfway through the copied list: the run reports it
// under the message's name, and the mailer finds no message at all.
TEST_F(NetmailRunTest, FailedWriteLeavesNoMessage) {
  if (!PathExists("/usr/bin/prlimit")) GTEST_SKIP() << "prlimit is not installed";
  WriteSystem(SystemSpec().NetmailPath(Netmail()).Areas(2000));
  // This first run only serves to measure the list, whose size sets the limit below.
  ASSERT_EQ(RunTolm({"/N+2:250/200"}).exit_code, 0);
  std::size_t list_size = ReadFile(cwd_ + "/Areas.Bbs").size();
  // Clears away the measuring run's message, so the next one is 2.msg again and the directory must
  // end up empty.
  fs::remove_all(Netmail());
  fs::create_directory(Netmail());

  RunEnv env;
  // The list still fits with 100 bytes to spare. The message holds the same list behind a 190-byte
  // header and its kludges, so it runs into the limit before its end.
  env.prefix = {"/usr/bin/prlimit", "--fsize=" + std::to_string(list_size + 100)};
  RunResult run = RunTolm({"/N+2:250/200"}, env);
  EXPECT_EQ(run.exit_code, 101);
  EXPECT_NE(run.output.find(" Runtime Error : 101 Detected - ABORTING !!!!!\n\r"
                            " Error Type : Disk Write Error\n\r " +
                            Netmail() + "2.msg\n\r"),
            std::string::npos)
      << run.output;
  EXPECT_TRUE(ListDir(Netmail()).empty());
  // The full size shows that the limit struck the message and not the list.
  EXPECT_EQ(ReadFile(cwd_ + "/Areas.Bbs").size(), list_size);
}

}  // namespace
}  // namespace tolm
