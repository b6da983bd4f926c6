/*
 * Checks the writer of area records: encoding an AreaSpec into a fixed-size record, producing
 * cycled and random sets, and parsing the text description that yields AreaSpec values. The
 * encoding tests compare whole records or single bytes at the offsets from the adf namespace. The
 * parser tests cover values and error lines, and the last test runs the parser over the example
 * description to see that it still holds the cases it is meant to show.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "adfwriter/adf_writer.h"
#include "arealist/area_record.h"

namespace tolm::adfwriter {
namespace {

using namespace tolm::adf;

// k counts from 1, as in the description keys: entry 1 sits at kForwardTo and entry 19 lies 18
// widths further.
std::size_t EntryOffset(std::size_t k) { return kForwardTo + (k - 1) * kForwardToWidth; }

std::string Text(std::size_t length, char ch) { return std::string(length, ch); }

// Replaces as many bytes as it writes, so the record keeps its size as long as the bytes fit
// before its end. A plain literal ends at its first zero byte, which is why values holding one are
// passed as a std::string with a length.
void PutExpected(std::string& record, std::size_t offset, std::string_view bytes) {
  record.replace(offset, bytes.size(), bytes);
}

TEST(EncodeRecord, PutsEveryFieldAtItsOffsetAndFillsTheRest) {
  AreaSpec area;
  area.status = 7;
  area.name = "GENERAL";
  area.tag = "FIDO.TECH";
  area.description = "Tech talk";
  area.group = 123;
  area.base_type = 'Q';
  area.kind = 'e';
  area.board = 0x1234;
  area.zone = 2;
  area.net = 250;
  area.node = -32768;
  area.security = -2;
  area.forward_to[0] = "2:250/1,A";
  area.forward_to[18] = "9:9/9";
  area.fill = 0xAA;

  // Built by hand from the offsets, so every byte of the record is checked.
  std::string expected(kRecordSize, '\xAA');
  PutExpected(expected, kStatus, "\x07");
  PutExpected(expected, kName, "\x07GENERAL");
  // The literal is split because F is a hex digit and would otherwise be read as part of the
  // escape before it.
  PutExpected(expected, kTag,
              "\x09"
              "FIDO.TECH");
  PutExpected(expected, kDescription, "\x09Tech talk");
  PutExpected(expected, kGroup, "{");
  PutExpected(expected, kBaseType, "Q");
  PutExpected(expected, kKind, "e");
  // Words are stored low byte first: 1234h becomes 34h 12h.
  PutExpected(expected, kBoard, "\x34\x12");
  PutExpected(expected, kZone, std::string("\x02\x00", 2));
  PutExpected(expected, kNet, std::string("\xFA\x00", 2));
  // -32768 is 8000h and the -2 below is FFFEh in two's complement, again low byte first.
  PutExpected(expected, kNode, std::string("\x00\x80", 2));
  PutExpected(expected, kSecurity, "\xFE\xFF");
  PutExpected(expected, EntryOffset(1),
              "\x09"
              "2:250/1,A");
  // An empty entry writes only its length byte 0; the text bytes after it keep the fill AAh.
  for (std::size_t k = 2; k <= 18; ++k) PutExpected(expected, EntryOffset(k), std::string(1, '\0'));
  PutExpected(expected, EntryOffset(19),
              "\x05"
              "9:9/9");

  EXPECT_EQ(EncodeRecord(area), expected);
}

TEST(EncodeRecord, LengthOverrideWritesOnlyTheByte) {
  AreaSpec area;
  area.name = Text(kNameCapacity, 'N');
  area.name_length = 200;
  area.tag = "T";
  area.description_length = 41;
  area.forward_to[18] = "1:1/1";
  area.forward_to_length[18] = 255;

  const std::string record = EncodeRecord(area);
  ASSERT_EQ(record.size(), kRecordSize);
  EXPECT_EQ(static_cast<std::uint8_t>(record[kName]), 200);
  EXPECT_EQ(record.substr(kName + 1, kNameCapacity), area.name);
  EXPECT_EQ(record.substr(kTag, 2), "\x01T");  // the next field is untouched
  EXPECT_EQ(static_cast<std::uint8_t>(record[kDescription]), 41);
  // The length says 41, yet the text is empty, so the default fill of 0 follows.
  EXPECT_EQ(record[kDescription + 1], '\0');
  EXPECT_EQ(static_cast<std::uint8_t>(record[EntryOffset(19)]), 255);
  // Entry 19 ends the record: its 5 characters and 71 fill bytes make up the 76 after the length
  // byte.
  EXPECT_EQ(record.substr(EntryOffset(19) + 1), "1:1/1" + std::string(71, '\0'));
}

TEST(EncodeRecord, TooLongTextIsCutAtItsCapacity) {
  struct Case {
    const char* field;
    std::size_t capacity;
    std::function<void(AreaSpec&, const std::string&)> set;
  };
  const Case cases[] = {
      {"name", kNameCapacity, [](AreaSpec& a, const std::string& t) { a.name = t; }},
      {"tag", kTagCapacity, [](AreaSpec& a, const std::string& t) { a.tag = t; }},
      {"description", kDescriptionCapacity,
       [](AreaSpec& a, const std::string& t) { a.description = t; }},
      {"forward 1", kForwardToCapacity,
       [](AreaSpec& a, const std::string& t) { a.forward_to[0] = t; }},
      {"forward 19", kForwardToCapacity,
       [](AreaSpec& a, const std::string& t) { a.forward_to[18] = t; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // Every neighbouring field holds a value, so any spill would show.
    AreaSpec base;
    base.name = "n";
    base.tag = "t";
    base.description = "d";
    base.group = 'G';
    base.base_type = 'Q';
    for (auto& entry : base.forward_to) entry = "e";
    base.fill = 0x55;
    // Two specs that differ only in the field under test must encode alike once the longer text is
    // cut.
    AreaSpec exact = base, longer = base;
    c.set(exact, Text(c.capacity, 'X'));
    c.set(longer, Text(c.capacity + 300, 'X'));
    EXPECT_EQ(EncodeRecord(longer), EncodeRecord(exact));
    EXPECT_EQ(EncodeRecord(longer).size(), kRecordSize);
  }
}

TEST(EncodeCycled, RepeatsTheAreasInOrder) {
  AreaSpec first, second;
  first.name = "ONE";
  second.name = "TWO";
  const std::string file = EncodeCycled({first, second}, 5);
  ASSERT_EQ(file.size(), 5 * kRecordSize);
  for (std::size_t k = 0; k < 5; ++k) {
    // Records 0, 2 and 4 are the first area, 1 and 3 the second, so the cycle may stop in
    // mid-round.
    EXPECT_EQ(file.substr(k * kRecordSize, kRecordSize), EncodeRecord(k % 2 ? second : first));
  }
  EXPECT_EQ(EncodeAreas({first, second}), file.substr(0, 2 * kRecordSize));
  EXPECT_THROW(EncodeCycled({}, 1), std::invalid_argument);
}

TEST(Random, IsDeterministicFromTheSeed) {
  const std::string file = RandomRecords(3, 42);
  ASSERT_EQ(file.size(), 3 * kRecordSize);
  EXPECT_EQ(file, RandomRecords(3, 42));
  EXPECT_NE(file, RandomRecords(3, 43));
  // A shorter run is a prefix of a longer one with the same seed, so the count must not influence
  // the values drawn.
  EXPECT_EQ(RandomRecords(2, 42), file.substr(0, 2 * kRecordSize));

  const std::string areas = EncodeAreas(RandomAreas(200, 7));
  EXPECT_EQ(areas, EncodeAreas(RandomAreas(200, 7)));
  EXPECT_NE(areas, EncodeAreas(RandomAreas(200, 8)));
  std::size_t defined = 0;
  // Adds 1 for each defined area; more than 150 of the 200 must be defined.
  for (const AreaSpec& area : RandomAreas(200, 7)) defined += area.status == kDefined;
  EXPECT_GT(defined, 150u);
}

TEST(ParseAreaDescription, ReadsEveryKey) {
  const auto areas = ParseAreaDescription(
      "# two areas\r\n"
      "name = FIDOTECH\r\n"
      "tag=FIDO.TECH\r\n"
      "  DESC  =  \"  Tech talk \"  \r\n"
      "group = #31\n"
      "base = Q\n"
      "kind = e\n"
      "board = 20\n"
      "address = 2:250/-1\n"
      "security = -32768\n"
      "forward = 2:250/0,H 2:250/102\n"
      "forward5 = 1:1/5\n"
      "forward = 1:1/6,A\n"
      "forward19len = 200\n"
      "\n"
      "\n"
      "# only a comment: no area\n"
      "\n"
      "status = 0\n"
      "namelen = 200\n"
      "taglen = #3\n"
      "desclen = 0\n"
      "group =\n"
      "kind = #\n"
      "zone = 32767\n"
      "net = 5\n"
      "node = 7\n"
      "fill = 255");
  // Blank lines separate areas, but the paragraph holding only a comment makes none, so two remain
  // of three.
  ASSERT_EQ(areas.size(), 2u);
  const AreaSpec& a = areas[0];
  EXPECT_EQ(a.status, kDefined);
  EXPECT_EQ(a.name, "FIDOTECH");
  EXPECT_EQ(a.tag, "FIDO.TECH");
  EXPECT_EQ(a.description, "  Tech talk ");
  // "#31" gives the character code 31, while the lone "#" of the second area stands for the
  // character itself.
  EXPECT_EQ(a.group, 31);
  EXPECT_EQ(a.base_type, 'Q');
  EXPECT_EQ(a.kind, 'e');
  EXPECT_EQ(a.board, 20);
  EXPECT_EQ(a.zone, 2);
  EXPECT_EQ(a.net, 250);
  EXPECT_EQ(a.node, -1);
  EXPECT_EQ(a.security, -32768);
  EXPECT_EQ(a.forward_to[0], "2:250/0,H 2:250/102");
  EXPECT_EQ(a.forward_to[4], "1:1/5");
  // A plain "forward" takes the entry after the last one set: after forward5 it lands in entry 6,
  // index 5.
  EXPECT_EQ(a.forward_to[5], "1:1/6,A");
  EXPECT_EQ(a.forward_to_length[18], 200);
  EXPECT_FALSE(a.name_length.has_value());

  const AreaSpec& b = areas[1];
  EXPECT_EQ(b.status, 0);
  EXPECT_EQ(b.name_length, 200);
  EXPECT_EQ(b.tag_length, 3);
  EXPECT_EQ(b.description_length, 0);
  EXPECT_EQ(b.group, ' ');
  EXPECT_EQ(b.kind, '#');
  EXPECT_EQ(b.base_type, 'F');
  EXPECT_EQ(b.zone, 32767);
  EXPECT_EQ(b.net, 5);
  EXPECT_EQ(b.node, 7);
  EXPECT_EQ(b.fill, 255);
}

TEST(ParseAreaDescription, ReportsTheLineOfAnError) {
  struct Case {
    const char* text;
    std::size_t line;
  };
  const Case cases[] = {
      {"name = A\n\n# note\nsecrity = 5\n", 4},
      {"name = A\nno equals sign\n", 2},
      {"= 5\n", 1},
      {"security = 32768\n", 1},
      {"board = 1x\n", 1},
      {"status = 256\n", 1},
      {"namelen = -1\n", 1},
      {"group = AB\n", 1},
      {"group = \"#3\"\n", 1},
      {"address = 2:250\n", 1},
      {"address = 2:250/x\n", 1},
      {"name = A\r\nname = B\r\n", 2},
      {"address = 1:2/3\nzone = 1\n", 2},
      {"forward3 = x\nforward3 = y\n", 2},
      {"forward0 = x\n", 1},
      {"forward20 = x\n", 1},
      {"forward03 = x\n", 1},
      {"forwardlen = 1\n", 1},
      {"forward19 = x\nforward = y\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseAreaDescription(c.text);
      // Reached only when the parser accepts the text; without it such a row would pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const ParseError& error) {
      EXPECT_EQ(error.line(), c.line);
      EXPECT_TRUE(std::string(error.what()).starts_with("line " + std::to_string(c.line) + ": "))
          << error.what();
    }
  }
}

// The example system's areas are what the end-to-end runs and the manual
// show; they must keep covering every case they were written for.
TEST(ExampleAreas, CoverTheCasesTheExampleShows) {
  // Binary mode hands the parser the line ends as they stand in the file.
  std::ifstream in(TOLM_SOURCE_DIR "/examples/dbridge/areas.txt", std::ios::binary);
  ASSERT_TRUE(in);
  std::ostringstream text;
  text << in.rdbuf();
  const auto areas = ParseAreaDescription(text.str());
  EXPECT_GE(areas.size(), 40u);

  std::string kinds, bases, groups, markers;
  bool skipped = false, long_entry = false, several_entries = false, negative = false;
  for (const AreaSpec& area : areas) {
    skipped |= area.status != kDefined;
    kinds += static_cast<char>(area.kind);
    bases += static_cast<char>(area.base_type);
    groups += static_cast<char>(area.group);
    negative |= area.security < 0;
    several_entries |= !area.forward_to[1].empty();
    for (const std::string& entry : area.forward_to) {
      EXPECT_LE(entry.size(), kForwardToCapacity) << entry;
      // 64 is the length at which the forward filter cuts an entry, so the example needs one
      // longer than that.
      long_entry |= entry.size() > 64;
      for (const char* marker : {",A", ",C", ",H", ",I", ",N"}) {
        if (entry.find(marker) != std::string::npos) markers += marker;
      }
    }
  }
  for (char ch : std::string("ELNBe")) EXPECT_NE(kinds.find(ch), std::string::npos) << ch;
  for (char ch : std::string("FNQHX")) EXPECT_NE(bases.find(ch), std::string::npos) << ch;
  // The blank at the end asks for an area without a group letter.
  for (char ch : std::string("ABCD ")) EXPECT_NE(groups.find(ch), std::string::npos) << ch;
  for (const char* marker : {",A", ",C", ",H", ",I", ",N"}) {
    EXPECT_NE(markers.find(marker), std::string::npos) << marker;
  }
  EXPECT_TRUE(skipped);
  EXPECT_TRUE(long_entry);
  EXPECT_TRUE(several_entries);
  EXPECT_TRUE(negative);
}

}  // namespace
}  // namespace tolm::adfwriter
