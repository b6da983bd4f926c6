/*
 * Area files are built from AreaSpec values with the adfwriter encoder, written to a temporary
 * directory and read back. Tests of splitting and numbering go through ReadAllBlocks, which opens,
 * reads and releases the file in that order. Tests of single fields skip the file and hand one
 * encoded record to DecodeAreaRecord. The last two cover the file's time stamp and a failed open;
 * they change the time zone and the console capture, which belong to the whole process.
 */
#include "arealist/area_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "adfwriter/adf_writer.h"
#include "console/console.h"
#include "support/e2e.h"
#include "support/run_end.h"

namespace tolm {
namespace {

using adfwriter::AreaSpec;
using adfwriter::EncodeAreas;
using adfwriter::EncodeRecord;

// Leaves the status at the default of AreaSpec, which the decoder reads back as 1, the one status
// whose fields are decoded.
AreaSpec Defined(const std::string& tag) {
  AreaSpec area;
  area.tag = tag;
  return area;
}

// Every block of the file, read the way the list run reads it.
std::vector<std::vector<AreaRecord>> ReadAllBlocks(const std::string& path) {
  AreaFile file = OpenAreaFile(path);
  std::vector<std::vector<AreaRecord>> blocks;
  // The block is read before the end is tested, so an empty file still gives one block, which has
  // no records. Each pass fills a new vector in place.
  do {
    ReadAreaBlock(file, blocks.emplace_back());
  } while (!AreaFileAtEnd(file));
  ReleaseAreaFile(file);
  return blocks;
}

std::vector<std::uint16_t> NumbersOf(const std::vector<AreaRecord>& block) {
  std::vector<std::uint16_t> numbers;
  for (const AreaRecord& area : block) numbers.push_back(area.record_number);
  return numbers;
}

TEST(AreaReader, EmptyFileGivesOneBlockWithoutRecords) {
  testing::TempDir dir;
  auto blocks = ReadAllBlocks(dir.Write("DBRIDGE.ADF", ""));
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_TRUE(blocks[0].empty());
}

TEST(AreaReader, ThirtyOneRecordsComeInTwoBlocksNumberedWithoutGap) {
  testing::TempDir dir;
  // One record more than the 30 a block holds. The numbering must run on across the border, so the
  // second block starts at 31 and not at 1 again.
  std::vector<AreaSpec> areas(31, Defined("ECHO"));
  auto blocks = ReadAllBlocks(dir.Write("DBRIDGE.ADF", EncodeAreas(areas)));
  ASSERT_EQ(blocks.size(), 2u);
  ASSERT_EQ(blocks[0].size(), 30u);
  ASSERT_EQ(blocks[1].size(), 1u);
  EXPECT_EQ(blocks[0].front().record_number, 1);
  EXPECT_EQ(blocks[0].back().record_number, 30);
  EXPECT_EQ(blocks[1].front().record_number, 31);
}

TEST(AreaReader, TrailingBytesOfAPartialRecordAreIgnored) {
  testing::TempDir dir;
  // The tail looks like the start of a defined record, yet is never used.
  std::string tail = EncodeRecord(Defined("TAIL")).substr(0, 100);
  std::vector<AreaSpec> areas(3, Defined("ECHO"));
  // The 100 bytes after the third record are too few for a fourth. They must add neither a record
  // to the first block nor a second block.
  auto blocks = ReadAllBlocks(dir.Write("DBRIDGE.ADF", EncodeAreas(areas) + tail));
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(NumbersOf(blocks[0]), (std::vector<std::uint16_t>{1, 2, 3}));
}

TEST(AreaReader, SkippedRecordsKeepTheirPlaceInTheNumbering) {
  testing::TempDir dir;
  std::vector<AreaSpec> areas;
  // Only status 1 is decoded. The fifth record comes after three skipped ones and must still get
  // number 5, not 2.
  for (std::uint8_t status : {1, 0, 2, 255, 1}) {
    AreaSpec area = Defined("ECHO");
    // A name is stored in each record, so an empty name below shows that decoding was skipped and
    // not that there was nothing to decode.
    area.name = "SKIPME";
    area.status = status;
    areas.push_back(area);
  }
  auto blocks = ReadAllBlocks(dir.Write("DBRIDGE.ADF", EncodeAreas(areas)));
  ASSERT_EQ(blocks.size(), 1u);
  const auto& block = blocks[0];
  EXPECT_EQ(NumbersOf(block), (std::vector<std::uint16_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(block[4].tag, "ECHO");
  for (int i : {1, 2, 3}) {
    EXPECT_NE(block[i].status, 1);
    EXPECT_EQ(block[i].tag, "") << "record " << i + 1 << " is not decoded";
    EXPECT_EQ(block[i].name, "");
  }
}

TEST(AreaReader, DecodesEveryFieldLittleEndian) {
  AreaSpec spec;
  spec.name = "NAME";
  spec.tag = "FIDO.TECH";
  spec.description = "Mailer technique";
  spec.group = 'B';
  spec.base_type = 'Q';
  spec.kind = 'e';
  // The two bytes differ, so reading them in the wrong order would give 0x3412. The negative net
  // and security values check that the sign survives.
  spec.board = 0x1234;
  spec.zone = 2;
  spec.net = -250;
  spec.node = 32767;
  spec.security = -1;
  // Only entries 0 and 18 are filled. The loop at the end expects the 17 between them to be empty,
  // so an entry read from a wrong offset shows up.
  spec.forward_to[0] = "2:250/0,H 2:250/102";
  spec.forward_to[18] = "2:251/7,C";
  spec.fill = 0xFF;  // junk in every byte no field claims
  AreaRecord area = DecodeAreaRecord(EncodeRecord(spec), 7);
  EXPECT_EQ(area.record_number, 7);
  EXPECT_EQ(area.status, 1);
  EXPECT_EQ(area.name, "NAME");
  EXPECT_EQ(area.tag, "FIDO.TECH");
  EXPECT_EQ(area.description, "Mailer technique");
  EXPECT_EQ(area.group, 'B');
  EXPECT_EQ(area.base_type, 'Q');
  EXPECT_EQ(area.kind, 'e');
  EXPECT_EQ(area.board, 0x1234);
  EXPECT_EQ(area.zone, 2);
  EXPECT_EQ(area.net, -250);
  EXPECT_EQ(area.node, 32767);
  EXPECT_EQ(area.security, -1);
  EXPECT_EQ(area.forward_to[0], "2:250/0,H 2:250/102");
  EXPECT_EQ(area.forward_to[18], "2:251/7,C");
  for (int k = 1; k < 18; ++k) EXPECT_EQ(area.forward_to[k], "");
}

struct GroupCase {
  std::uint8_t stored;
  char decoded;
};

// GoogleTest finds this by the argument's type and uses it to name a failing case. The byte is
// widened to int because a uint8_t would be printed as a character.
void PrintTo(const GroupCase& c, std::ostream* out) { *out << "byte " << int{c.stored}; }

class AreaGroupCorrection : public ::testing::TestWithParam<GroupCase> {};

// The cases sit at both edges of the accepted range: 32 and 'z', which is 122, are kept, while 31
// and 123 become a blank.
TEST_P(AreaGroupCorrection, KeepsOnlyBlankToLowerZ) {
  AreaSpec spec = Defined("ECHO");
  spec.group = GetParam().stored;
  EXPECT_EQ(DecodeAreaRecord(EncodeRecord(spec), 1).group, GetParam().decoded);
}

INSTANTIATE_TEST_SUITE_P(Bytes, AreaGroupCorrection,
                         ::testing::Values(GroupCase{0, ' '}, GroupCase{31, ' '},
                                           GroupCase{32, ' '}, GroupCase{'A', 'A'},
                                           GroupCase{'a', 'a'}, GroupCase{'5', '5'},
                                           GroupCase{'z', 'z'}, GroupCase{123, ' '},
                                           GroupCase{200, ' '}, GroupCase{255, ' '}));

TEST(AreaReader, LengthByteAboveCapacityStaysInsideTheField) {
  AreaSpec spec = Defined("ECHO");
  spec.name = "ABCDEFGHIJKLMNOP";
  // The length byte claims 200 characters where the field holds 16. The decoder must cut the
  // length to the capacity, or the name would run on into the fields behind it.
  spec.name_length = 200;
  spec.forward_to[18] = std::string(76, 'f');
  spec.forward_to_length[18] = 255;
  // Exactly one record on the heap, so that a read past it is a fault the
  // sanitizers see.
  auto record = std::make_unique<char[]>(adf::kRecordSize);
  std::string bytes = EncodeRecord(spec);
  std::copy(bytes.begin(), bytes.end(), record.get());
  AreaRecord area = DecodeAreaRecord(std::string_view(record.get(), adf::kRecordSize), 1);
  // Comparing with the raw bytes as well pins the place of the name's text: 16 characters from
  // offset 3.
  EXPECT_EQ(area.name, bytes.substr(3, 16));
  EXPECT_EQ(area.name, "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(area.tag, "ECHO") << "the next field is read from its own offset";
  EXPECT_EQ(area.forward_to[18], std::string(76, 'f'));
}

TEST(AreaReader, StampHasTheDosFormsEvenSeconds) {
  // Fixes the zone so that the expected hour, 13, does not depend on where the test runs. tzset
  // makes the C library take up the new value.
  setenv("TZ", "UTC", 1);
  tzset();
  testing::TempDir dir;
  std::string path = dir.Write("DBRIDGE.ADF", "");
  // 5 December 1994, 13:04:09 UTC.
  auto when = std::chrono::sys_seconds{std::chrono::seconds{786632649}};
  std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(when));
  // DOS file times count seconds in steps of two, so the 9 set above comes back as 8.
  EXPECT_EQ(AreaFileStamp(path), (DateTimeRec{1994, 12, 5, 13, 4, 8}));
}

TEST(AreaReader, OpenFailureIsReportedUnderThePathAsFound) {
  std::string console;
  console::CaptureInto(&console);
  // Stays -1 if the open returns without throwing RunEnd, so a failure that goes unreported cannot
  // pass for exit code 2.
  int exit_code = -1;
  try {
    OpenAreaFile("nowhere/DBRIDGE.ADF");
  } catch (const RunEnd& end) {
    exit_code = end.exit_code;
  }
  // Capture is ended before the local string it writes to goes out of scope.
  console::CaptureInto(nullptr);
  EXPECT_EQ(exit_code, 2);
  EXPECT_NE(console.find("File Not Found\n\r nowhere/DBRIDGE.ADF\n\r"), std::string::npos);
}

}  // namespace
}  // namespace tolm
