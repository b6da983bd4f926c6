// A real *.MSG tosser as the peer: CrashMail scans the netmail directory
// that a run wrote into, exports the message into an FTS-0001 packet in its
// outbound, and the packet shows what the tosser understood of the message.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "adfwriter/adf_writer.h"
#include "support/e2e.h"

namespace tolm {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::RunEnv;
using testing::RunResult;
using testing::TempDir;

constexpr char kCrashmail[] = "/usr/bin/crashmail";
constexpr char kFrozenTime[] = "2024-03-05 14:07:09";
constexpr char kMsgDate[] = "05 Mar 24  14:07:09";
constexpr char kStamp[] = "586570e4";

struct Address {
  std::uint16_t zone = 0, net = 0, node = 0, point = 0;
  bool operator==(const Address&) const = default;
};

// One packed message of a packet, and the packet's own addresses.
struct Packet {
  std::uint16_t type = 0;
  Address from, to;  // packet header (type 2+ zone and point fields)
  std::uint16_t msg_orig_node = 0, msg_dest_node = 0, msg_orig_net = 0, msg_dest_net = 0;
  std::uint16_t attribute = 0;
  std::string date, to_name, from_name, subject, text;
  bool single_message = false;  // the packed message is followed by the end mark
};

std::uint16_t Word(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::string ZeroEnded(const std::string& bytes, std::size_t& at) {
  std::size_t end = bytes.find('\0', at);
  if (end == std::string::npos) end = bytes.size();
  std::string text = bytes.substr(at, end - at);
  at = end + 1;
  return text;
}

// Packet header of 58 bytes, then packed messages (type 2, six words, a
// 20-byte date, four zero-ended texts), then a zero word.
bool ParsePacket(const std::string& bytes, Packet& packet) {
  constexpr std::size_t kHeader = 58, kPackedFixed = 34;
  if (bytes.size() < kHeader + kPackedFixed + 2) return false;
  packet.from.node = Word(bytes, 0);
  packet.to.node = Word(bytes, 2);
  packet.type = Word(bytes, 18);
  packet.from.net = Word(bytes, 20);
  packet.to.net = Word(bytes, 22);
  packet.from.zone = Word(bytes, 46);
  packet.to.zone = Word(bytes, 48);
  packet.from.point = Word(bytes, 50);
  packet.to.point = Word(bytes, 52);
  std::size_t at = kHeader;
  if (Word(bytes, at) != 2) return false;
  packet.msg_orig_node = Word(bytes, at + 2);
  packet.msg_dest_node = Word(bytes, at + 4);
  packet.msg_orig_net = Word(bytes, at + 6);
  packet.msg_dest_net = Word(bytes, at + 8);
  packet.attribute = Word(bytes, at + 10);
  std::string date = bytes.substr(at + 14, 20);
  packet.date = date.substr(0, date.find('\0'));
  at += kPackedFixed;
  packet.to_name = ZeroEnded(bytes, at);
  packet.from_name = ZeroEnded(bytes, at);
  packet.subject = ZeroEnded(bytes, at);
  packet.text = ZeroEnded(bytes, at);
  packet.single_message = at + 2 <= bytes.size() && Word(bytes, at) == 0;
  return true;
}

struct PeerCase {
  const char* what;
  std::string primary;
  std::vector<std::string> args;
  std::string packet;  // where the tosser must put it, under its outbound
  Address from, to;
  std::uint16_t attribute;  // as the tosser packs it: private, crash, file, hold
  std::string subject;
  std::vector<std::string> kludges;  // each with its 01h and CR LF
  bool body;                         // the list travels in the text
  bool attached;                     // the list travels as a file named in the flow file
  bool kept;                         // the message stays in the netmail directory, marked sent
};

// A kludge line as it stands in a message text.
std::string Kludge(const std::string& text) { return "\x01" + text + "\r\n"; }

std::string Msgid(const std::string& sender) { return Kludge("MSGID: " + sender + " " + kStamp); }

class CrashmailPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access(kCrashmail, X_OK) != 0) GTEST_SKIP() << "crashmail is not installed";
    if (!testing::FaketimeAvailable()) GTEST_SKIP() << "faketime is not installed";
  }

  static void WriteSystem(const TempDir& dir, const std::string& root, const std::string& primary) {
    std::vector<std::string> lines = {"D'Bridge test system", "F", root + "/netmail"};
    lines.resize(14);
    lines.insert(lines.end(), {primary, "Test BBS", "Test Sysop", "1-555-0100", "CM", "", "0"});
    std::string prm;
    for (const std::string& line : lines) prm += line + "\r\n";
    dir.Write("DBRIDGE.PRM", prm);
    adfwriter::AreaSpec area;
    area.tag = "TEST.AREA";
    dir.Write("DBRIDGE.ADF", adfwriter::EncodeRecord(area));
    dir.MakeDir("netmail");
  }

  // The tosser's own configuration: our netmail directory as its netmail
  // area, every netmail routed straight to its destination.
  static std::string WriteCrashmailConfig(const TempDir& dir, const std::string& root,
                                          const std::string& aka) {
    for (const char* sub : {"cm/in", "cm/out", "cm/tmp", "cm/pkt", "cm/bad"}) dir.MakeDir(sub);
    const std::string cm = root + "/cm/";
    std::string prefs = "SYSOP \"Test Sysop\"\n";
    prefs += "LOGFILE \"" + cm + "crashmail.log\"\nLOGLEVEL 6\n";
    prefs += "DUPEFILE \"" + cm + "dupes\" 200\nDUPEMODE IGNORE\n";
    prefs += "DEFAULTZONE 2\n";
    prefs += "INBOUND \"" + cm + "in\"\nOUTBOUND \"" + cm + "out\"\n";
    prefs += "TEMPDIR \"" + cm + "tmp\"\nCREATEPKTDIR \"" + cm + "tmp\"\n";
    prefs += "PACKETDIR \"" + cm + "pkt\"\nSTATSFILE \"" + cm + "stats\"\n";
    prefs += "ALLOWKILLSENT\n";
    prefs += "AKA " + aka + "\nDOMAIN \"FidoNet\"\n";
    prefs += "ROUTE \"*:*/*.*\" \"*:*/*.*\" " + aka + "\n";
    prefs += "NETMAIL \"NETMAIL\" " + aka + " MSG \"" + root + "/netmail\"\n";
    prefs += "AREA \"BAD\" " + aka + " MSG \"" + cm + "bad\"\n";
    return dir.Write("cm/crashmail.prefs", prefs);
  }
};

TEST_F(CrashmailPeerTest, TosserExportsTheMessage) {
  const PeerCase kCases[] = {
      {"file attach in the same zone",
       "2:250/101",
       {"/N2:250/200"},
       "out/00fa00c8.dut",
       {2, 250, 101, 0},
       {2, 250, 200, 0},
       0x0011,
       "Areas.Bbs",
       {Msgid("2:250/101")},
       false,
       true,
       true},
      {"text to another zone, crash",
       "2:250/101",
       {"/NC+1:105/42"},
       "out.001/0069002a.cut",
       {2, 250, 101, 0},
       {1, 105, 42, 0},
       0x0003,
       "EchoMail Areas Information",
       {Msgid("2:250/101"), Kludge("INTL 1:105/42 2:250/101")},
       true,
       false,
       true},
      {"points, hold and flags",
       "2:250/101.7",
       {"/NHIDX2:250/200.3"},
       "out/00fa00c8.pnt/00000003.hut",
       {2, 250, 101, 7},
       {2, 250, 200, 3},
       0x0211,
       "Areas.Bbs",
       {Kludge("FLAGS IMM,DIR,XMA"), Msgid("2:250/101.7"), Kludge("FMPT 7"), Kludge("TOPT 3")},
       false,
       true,
       true},
      {"kill after sending",
       "2:250/101",
       {"/NK+2:250/200"},
       "out/00fa00c8.out",
       {2, 250, 101, 0},
       {2, 250, 200, 0},
       0x0001,
       "EchoMail Areas Information",
       {Msgid("2:250/101")},
       true,
       false,
       false},
  };
  for (const PeerCase& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string root = fs::canonical(dir.path()).string();
    WriteSystem(dir, root, c.primary);
    std::string prefs = WriteCrashmailConfig(dir, root, c.primary);

    RunEnv frozen;
    frozen.frozen_time = kFrozenTime;
    RunResult ours = testing::Run(c.args, root, frozen);
    ASSERT_EQ(ours.exit_code, 0) << ours.output;
    ASSERT_TRUE(testing::PathExists(root + "/netmail/2.msg"));
    std::string list = ReadFile(root + "/Areas.Bbs");

    RunEnv peer;
    peer.exe = kCrashmail;
    RunResult scan = testing::Run({"SETTINGS", prefs, "SCAN"}, root, peer);
    std::string log = ReadFile(root + "/cm/crashmail.log");
    ASSERT_EQ(scan.exit_code, 0) << scan.output;
    std::string packet_path = root + "/cm/" + c.packet;
    ASSERT_TRUE(testing::PathExists(packet_path)) << scan.output << log;

    Packet packet;
    ASSERT_TRUE(ParsePacket(ReadFile(packet_path), packet));
    EXPECT_EQ(packet.type, 2);
    EXPECT_EQ(packet.from, c.from);
    EXPECT_EQ(packet.to, c.to);
    EXPECT_EQ(packet.msg_orig_net, c.from.net);
    EXPECT_EQ(packet.msg_orig_node, c.from.node);
    EXPECT_EQ(packet.msg_dest_net, c.to.net);
    EXPECT_EQ(packet.msg_dest_node, c.to.node);
    EXPECT_EQ(packet.attribute, c.attribute);
    EXPECT_EQ(packet.from_name, "TOLM v1.27");
    EXPECT_EQ(packet.to_name, "Sysop");
    EXPECT_EQ(packet.subject, c.subject);
    EXPECT_EQ(packet.date, kMsgDate);
    EXPECT_TRUE(packet.single_message);

    // Our kludge lines lead the text, in our order, as we wrote them.
    std::string kludges;
    for (const std::string& line : c.kludges) kludges += line;
    EXPECT_TRUE(packet.text.starts_with(kludges)) << packet.text;
    if (c.to.zone == c.from.zone) {
      EXPECT_EQ(packet.text.find("\x01INTL"), std::string::npos);
    }
    EXPECT_EQ(packet.text.find(list) != std::string::npos, c.body);

    // The subject named the list by its full path: the tosser found the file
    // and sends a copy of it along with the packet.
    std::string flow = packet_path.substr(0, packet_path.size() - 2) + "lo";
    EXPECT_EQ(testing::PathExists(flow), c.attached);
    if (c.attached) {
      std::string entry = ReadFile(flow);
      ASSERT_TRUE(entry.size() > 2 && entry.front() == '^') << entry;
      std::string copy = entry.substr(1, entry.find_first_of("\r\n") - 1);
      EXPECT_EQ(ReadFile(copy), list);
    }

    EXPECT_EQ(testing::PathExists(root + "/netmail/2.msg"), c.kept);
    if (c.kept) {
      std::string msg = ReadFile(root + "/netmail/2.msg");
      EXPECT_NE(Word(msg, 186) & 0x0008, 0) << "the tosser marks what it sent";
    }
  }
}

}  // namespace
}  // namespace tolm
