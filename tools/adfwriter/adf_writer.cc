/*
 * Turns area descriptions into fixed-size binary records, and makes up descriptions or raw bytes
 * from a seed. ParseAreaDescription splits text into keys and values and feeds them to a
 * BlockReader until a blank line or the end of the text closes the block. The AreaSpec values that
 * come out go to EncodeRecord, which writes the fields over a string already filled with the
 * spec's fill byte. RandomAreas supplies such values without any text, while RandomRecords
 * bypasses them and produces bytes directly. Bad text ends in a ParseError with its line number;
 * encoding cuts a text that is too long instead of refusing it.
 */
#include "adfwriter/adf_writer.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace tolm::adfwriter {
namespace {

// Goes through the unsigned type so that the shift brings in zeros: -2 becomes 0xFFFE and is
// stored as FE FF. The caller must keep offset + 1 inside the record, since operator[] does not
// check.
void PutWord(std::string& record, std::size_t offset, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  record[offset] = static_cast<char>(bits & 0xFF);
  record[offset + 1] = static_cast<char>(bits >> 8);
}

// The characters beyond `capacity` are dropped here, so the length byte
// override can claim more than is written without any write leaving the
// field.
void PutText(std::string& record, std::size_t offset, std::size_t capacity, const std::string& text,
             const std::optional<std::uint8_t>& length) {
  const std::size_t kept = std::min(text.size(), capacity);
  // Without an override the byte holds the cut length, not the full text size. With one, "abc" and
  // a length of 10 give the byte 10, three letters, and then whatever the record already held.
  record[offset] = static_cast<char>(length ? *length : kept);
  // Replaces exactly as many characters as it inserts, so the record keeps its size and the fixed
  // offsets of later fields stay valid.
  record.replace(offset + 1, kept, text, 0, kept);
}

// splitmix64: tiny and fully defined, so a seed gives the same file on every
// host, unlike the standard distributions.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    // The state moves by an odd constant and wraps at 64 bits, so any seed will do, 0 included.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }

  // A value from 0 to bound - 1; the slight bias does not matter here.
  std::size_t Below(std::size_t bound) { return static_cast<std::size_t>(Next() % bound); }

  // The choices must not be empty, because Below divides by their count.
  char Pick(std::string_view choices) { return choices[Below(choices.size())]; }

  std::string Word(std::size_t length, std::string_view alphabet) {
    std::string word;
    for (std::size_t i = 0; i < length; ++i) word += Pick(alphabet);
    return word;
  }

 private:
  std::uint64_t state_;
};

std::string RandomAddressList(Random& random) {
  // Three of the nine entries are empty, so about one address in three carries no marker.
  static constexpr std::string_view kMarkers[] = {"", "", "", ",A", ",C", ",H", ",I", ",N", ",X"};
  std::string entry;
  const std::size_t addresses = 1 + random.Below(5);
  for (std::size_t i = 0; i < addresses; ++i) {
    if (!entry.empty()) entry += ' ';
    // Gives entries such as "2:345/17 1:100/0,H". Five addresses of up to 11 characters and four
    // blanks make 59 at most; PutText cuts whatever the field cannot hold.
    entry += std::to_string(1 + random.Below(4)) + ":" + std::to_string(100 + random.Below(900)) +
             "/" + std::to_string(random.Below(1000));
    entry += kMarkers[random.Below(std::size(kMarkers))];
  }
  return entry;
}

// ---- description reader ----

struct Value {
  std::string text;
  bool quoted = false;
};

// Strips spaces and tabs only, and returns a view into the caller's text, which must outlive it.
// For "  a b " first is 2 and last is 4, so three characters remain.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Accepts a number only if it fills the whole text: "12x" stops at the x and fails, as do an empty
// text, a leading '+' or blank, and a value too large for long. A leading minus is fine.
std::optional<long> Decimal(std::string_view text) {
  long value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// Reads one block of `key = value` lines into an area.
class BlockReader {
 public:
  // Each accepted key leaves a name in seen_, so a block without any key counts as empty. That is
  // why several blank lines in a row add no areas.
  bool empty() const { return seen_.empty() && next_forward_ == 0; }
  const AreaSpec& area() const { return area_; }

  // Expects the key in lower case. The line number is stored first because Fail, which the helpers
  // below also call, takes it from line_.
  void Apply(std::size_t line, const std::string& key, const Value& value) {
    line_ = line;
    if (key == "forward") {
      // A plain "forward" takes the slot after the highest one set so far: after forward5 it fills
      // forward6. Once forward19 is set it is refused, even if lower slots are free.
      if (next_forward_ >= adf::kForwardToCount) Fail("more than 19 forward-to entries");
      SetForward(next_forward_, value);
      return;
    }
    if (key.starts_with("forward")) {
      std::string_view rest = std::string_view(key).substr(7);
      // For "forward3len" the rest is "3len"; cutting the suffix leaves "3", which selects index
      // 2.
      const bool is_length = rest.ends_with("len");
      if (is_length) rest.remove_suffix(3);
      const auto number = Decimal(rest);
      // An empty rest already fails at !number, so front() is not reached on an empty view.
      // Leading zeros are refused because forward01 would be a second spelling of forward1 and
      // slip past Claim for lengths.
      if (!number || *number < 1 || *number > static_cast<long>(adf::kForwardToCount) ||
          rest.front() == '0') {
        Fail("unknown key '" + key + "' (forward-to entries are forward1 to forward19)");
      }
      const auto index = static_cast<std::size_t>(*number - 1);
      if (is_length) {
        // A length does not move next_forward_: after forward2len alone, a plain "forward" still
        // fills forward1.
        Claim(key);
        area_.forward_to_length[index] = Byte(value);
      } else {
        SetForward(index, value);
      }
      return;
    }
    // Aliases are folded before Claim sees them, so "desc" and "description" in one block count as
    // the same key given twice.
    const std::string canonical = key == "desc"             ? "description"
                                  : key == "descriptionlen" ? "desclen"
                                                            : key;
    if (canonical == "address") {
      SetAddress(value);
    } else if (canonical == "zone" || canonical == "net" || canonical == "node" ||
               canonical == "board" || canonical == "security") {
      Claim(canonical);
      const std::int16_t number = Word(value);
      if (canonical == "zone") area_.zone = number;
      if (canonical == "net") area_.net = number;
      if (canonical == "node") area_.node = number;
      if (canonical == "board") area_.board = number;
      if (canonical == "security") area_.security = number;
    } else if (canonical == "name") {
      Claim(canonical);
      area_.name = value.text;
    } else if (canonical == "tag") {
      Claim(canonical);
      area_.tag = value.text;
    } else if (canonical == "description") {
      Claim(canonical);
      area_.description = value.text;
    } else if (canonical == "namelen") {
      Claim(canonical);
      area_.name_length = Byte(value);
    } else if (canonical == "taglen") {
      Claim(canonical);
      area_.tag_length = Byte(value);
    } else if (canonical == "desclen") {
      Claim(canonical);
      area_.description_length = Byte(value);
    } else if (canonical == "status") {
      Claim(canonical);
      area_.status = Byte(value);
    } else if (canonical == "fill") {
      Claim(canonical);
      area_.fill = Byte(value);
    } else if (canonical == "group") {
      Claim(canonical);
      area_.group = Char(value);
    } else if (canonical == "base") {
      Claim(canonical);
      area_.base_type = Char(value);
    } else if (canonical == "kind") {
      Claim(canonical);
      area_.kind = Char(value);
    } else {
      Fail("unknown key '" + key + "'");
    }
  }

 private:
  // Being noreturn lets callers use an optional right after the check that calls this, and lets
  // Char end without a return.
  [[noreturn]] void Fail(const std::string& message) const { throw ParseError(line_, message); }

  // A key given twice in one block is nearly always a missing blank line
  // between two areas, so it is refused rather than overwritten.
  void Claim(const std::string& key) {
    if (!seen_.insert(key).second) Fail("'" + key + "' given twice in one area");
  }

  // Claims the numbered name even for a plain "forward", so "forward" followed by "forward1" is
  // refused as a duplicate.
  void SetForward(std::size_t index, const Value& value) {
    Claim("forward" + std::to_string(index + 1));
    area_.forward_to[index] = value.text;
    // The maximum keeps a lower slot set later from moving the position back: forward5 and then
    // forward2 leave it at 5.
    next_forward_ = std::max(next_forward_, index + 1);
  }

  void SetAddress(const Value& value) {
    const std::string& text = value.text;
    const auto colon = text.find(':');
    // The search starts at the colon, so "1/2:3" finds no slash and is refused. Without a colon
    // the start does not matter, as the next test fails anyway.
    const auto slash = text.find('/', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || slash == std::string::npos) {
      Fail("address '" + text + "' is not zone:net/node");
    }
    // Takes the same names as the separate keys, so an address cannot be combined with zone, net
    // or node in one block.
    Claim("zone");
    Claim("net");
    Claim("node");
    area_.zone = Word({text.substr(0, colon)});
    // In "2:345/17" the colon is at 1 and the slash at 5, so three characters from position 2 give
    // "345". The parts are not trimmed, and a blank beside the colon makes Word fail.
    area_.net = Word({text.substr(colon + 1, slash - colon - 1)});
    area_.node = Word({text.substr(slash + 1)});
  }

  std::int16_t Word(const Value& value) const {
    const auto number = Decimal(value.text);
    if (!number || *number < -32768 || *number > 32767) {
      Fail("'" + value.text + "' is not a number from -32768 to 32767");
    }
    return static_cast<std::int16_t>(*number);
  }

  // The '#' is optional here: "65" and "#65" both give 65.
  std::uint8_t Byte(const Value& value) const {
    std::string_view digits = value.text;
    if (digits.starts_with('#')) digits.remove_prefix(1);
    const auto number = Decimal(digits);
    if (!number || *number < 0 || *number > 255) {
      Fail("'" + value.text + "' is not a byte value from 0 to 255");
    }
    return static_cast<std::uint8_t>(*number);
  }

  // One character as it stands, "#N" for a raw byte, nothing for a blank.
  std::uint8_t Char(const Value& value) const {
    const std::string& text = value.text;
    if (text.empty()) return ' ';
    // This comes before the '#' test, so a lone "#" is the character itself, and "7" is the digit
    // character; byte 7 has to be written "#7".
    if (text.size() == 1) return static_cast<std::uint8_t>(text[0]);
    // Quotes turn the raw form off: "#65" in quotes is three plain characters and ends in Fail.
    if (!value.quoted && text[0] == '#') return Byte(value);
    Fail("'" + text + "' is not one character or #N");
  }

  std::size_t line_ = 0;
  AreaSpec area_;
  // Names claimed in this block, after aliases, "address" and plain "forward" have been resolved.
  std::set<std::string> seen_;
  // One past the highest forward-to index set, from 0 to kForwardToCount.
  std::size_t next_forward_ = 0;
};

}  // namespace

ParseError::ParseError(std::size_t line, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}

std::string EncodeRecord(const AreaSpec& area) {
  // The fill has to come first; the fields then overwrite their own bytes and everything else
  // keeps it.
  std::string record(adf::kRecordSize, static_cast<char>(area.fill));
  record[adf::kStatus] = static_cast<char>(area.status);
  PutText(record, adf::kName, adf::kNameCapacity, area.name, area.name_length);
  PutText(record, adf::kTag, adf::kTagCapacity, area.tag, area.tag_length);
  PutText(record, adf::kDescription, adf::kDescriptionCapacity, area.description,
          area.description_length);
  record[adf::kGroup] = static_cast<char>(area.group);
  record[adf::kBaseType] = static_cast<char>(area.base_type);
  record[adf::kKind] = static_cast<char>(area.kind);
  PutWord(record, adf::kBoard, area.board);
  PutWord(record, adf::kZone, area.zone);
  PutWord(record, adf::kNet, area.net);
  PutWord(record, adf::kNode, area.node);
  PutWord(record, adf::kSecurity, area.security);
  // Unused entries are written too: an empty text without an override gives a length byte of 0,
  // where the fill byte would otherwise be read as a length.
  for (std::size_t k = 0; k < adf::kForwardToCount; ++k) {
    PutText(record, adf::kForwardTo + k * adf::kForwardToWidth, adf::kForwardToCapacity,
            area.forward_to[k], area.forward_to_length[k]);
  }
  return record;
}

std::string EncodeAreas(const std::vector<AreaSpec>& areas) {
  // With count equal to the size each area appears once, and an empty list gives an empty string
  // instead of an exception.
  return EncodeCycled(areas, areas.size());
}

std::string EncodeCycled(const std::vector<AreaSpec>& areas, std::size_t count) {
  if (areas.empty() && count != 0) throw std::invalid_argument("no areas to repeat");
  std::vector<std::string> records;
  // Each area is encoded once and the finished bytes are repeated, which keeps large counts cheap.
  for (const AreaSpec& area : areas) records.push_back(EncodeRecord(area));
  std::string file;
  file.reserve(count * adf::kRecordSize);
  // Three areas and a count of 7 give 0 1 2 0 1 2 0. With no areas the count is 0, so the
  // remainder by zero is not reached.
  for (std::size_t k = 0; k < count; ++k) file += records[k % records.size()];
  return file;
}

std::string RandomRecords(std::size_t count, std::uint64_t seed) {
  Random random(seed);
  std::string file(count * adf::kRecordSize, '\0');
  for (std::size_t i = 0; i < file.size(); i += 8) {
    std::uint64_t bits = random.Next();
    // Spreads one draw over eight bytes, lowest first, so the host's byte order has no influence.
    // The minimum stops the last draw at the end when the size is not a multiple of 8.
    for (std::size_t j = i; j < std::min(i + 8, file.size()); ++j, bits >>= 8) {
      file[j] = static_cast<char>(bits & 0xFF);
    }
  }
  return file;
}

std::vector<AreaSpec> RandomAreas(std::size_t count, std::uint64_t seed) {
  static constexpr std::string_view kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-";
  static constexpr std::string_view kText =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,'-&/";
  static constexpr std::int16_t kSecurities[] = {0, 10, 50, 100, 101, 200, 9999, -1, 32767};
  Random random(seed);
  std::vector<AreaSpec> areas(count);
  // All fields draw from one generator, so adding, removing or moving a draw changes what later
  // fields and areas get from an existing seed.
  for (AreaSpec& area : areas) {
    area.status = random.Below(16) == 0 ? static_cast<std::uint8_t>(random.Below(256)) : 1;
    // Repeated letters act as weights: E is six of the eleven choices, L two.
    area.kind = static_cast<std::uint8_t>(random.Pick("EEEEEELLNBe"));
    area.base_type = static_cast<std::uint8_t>(random.Pick("FFNQQQH"));
    area.group = static_cast<std::uint8_t>(random.Pick("AABBCD  az"));
    area.name = random.Word(1 + random.Below(adf::kNameCapacity), kUpper);
    // Kind 'L' keeps an empty tag, so kind must be drawn before this, just as base_type must be
    // before the board.
    if (area.kind != 'L') area.tag = random.Word(1 + random.Below(adf::kTagCapacity), kUpper);
    // The + 1 allows lengths from 0 to the full capacity, so unlike a name a description may be
    // empty.
    area.description = random.Word(random.Below(adf::kDescriptionCapacity + 1), kText);
    if (area.base_type == 'Q') area.board = static_cast<std::int16_t>(1 + random.Below(200));
    // About one area in four keeps zone, net and node at 0.
    if (random.Below(4) != 0) {
      area.zone = static_cast<std::int16_t>(1 + random.Below(4));
      area.net = static_cast<std::int16_t>(100 + random.Below(900));
      area.node = static_cast<std::int16_t>(random.Below(1000));
    }
    area.security = kSecurities[random.Below(std::size(kSecurities))];
    const std::size_t entries = random.Below(5);
    for (std::size_t k = 0; k < entries; ++k) area.forward_to[k] = RandomAddressList(random);
    area.fill = static_cast<std::uint8_t>(random.Below(256));
  }
  return areas;
}

std::vector<AreaSpec> ParseAreaDescription(std::string_view text) {
  std::vector<AreaSpec> areas;
  BlockReader block;
  auto close_block = [&] {
    if (!block.empty()) areas.push_back(block.area());
    // A fresh reader also clears the claimed names and the forward position, so the next area may
    // use the same keys.
    block = BlockReader();
  };
  std::size_t line_number = 0;
  while (!text.empty()) {
    ++line_number;
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Trim does not strip a carriage return, so without this a blank line in a CRLF file would not
    // close the block.
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = Trim(line);
    if (line.empty()) {
      close_block();
      continue;
    }
    // Only a '#' at the start of a line makes a comment, so "group = #31" keeps its value. A
    // comment line does not close the block.
    if (line.front() == '#') continue;
    // The first '=' splits the line; later ones belong to the value.
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) {
      throw ParseError(line_number, "expected 'key = value', found '" + std::string(line) + "'");
    }
    std::string key(Trim(line.substr(0, equals)));
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char ch) {
      return static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    });
    if (key.empty()) throw ParseError(line_number, "missing key before '='");
    std::string_view raw = Trim(line.substr(equals + 1));
    Value value;
    // Quotes keep outer blanks that Trim would remove. The size test stops a single quote mark
    // from counting as both ends.
    if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') {
      raw = raw.substr(1, raw.size() - 2);
      value.quoted = true;
    }
    value.text = std::string(raw);
    block.Apply(line_number, key, value);
  }
  // The last area needs no blank line after it.
  close_block();
  return areas;
}

}  // namespace tolm::adfwriter
