// Builds DBRIDGE.ADF images for the tests, the benchmarks and the example
// system. Every byte the area reader decodes can be set, including values
// that D'Bridge itself would never write, so that odd files can be made on
// purpose.
#ifndef TOLM_TOOLS_ADFWRITER_ADF_WRITER_H_
#define TOLM_TOOLS_ADFWRITER_ADF_WRITER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "arealist/area_record.h"

namespace tolm::adfwriter {

// One area record as it goes into the file.
struct AreaSpec {
  std::uint8_t status = adf::kDefined;
  std::string name;
  std::string tag;
  std::string description;
  // When set, written as the length byte instead of the text's own length.
  // The text is still written as given (cut to the field's capacity), so a
  // length byte can claim more characters than the text has.
  std::optional<std::uint8_t> name_length;
  std::optional<std::uint8_t> tag_length;
  std::optional<std::uint8_t> description_length;
  // Raw bytes, not letters: a group of 31 or 123 must be writable.
  std::uint8_t group = ' ';
  std::uint8_t base_type = 'F';
  std::uint8_t kind = 'E';
  std::int16_t board = 0;
  std::int16_t zone = 0;
  std::int16_t net = 0;
  std::int16_t node = 0;
  std::int16_t security = 0;
  std::array<std::string, adf::kForwardToCount> forward_to;  // entry k at [k - 1]
  std::array<std::optional<std::uint8_t>, adf::kForwardToCount> forward_to_length;
  // Every byte no field claims: the reserved gaps and the bytes after each
  // text. Junk there must never change what the reader sees.
  std::uint8_t fill = 0;
};

// A description that cannot be read; what() starts with "line N: ".
class ParseError : public std::runtime_error {
 public:
  ParseError(std::size_t line, const std::string& message);
  std::size_t line() const { return line_; }

 private:
  std::size_t line_;
};

// Exactly adf::kRecordSize bytes; 16-bit fields little-endian. A text longer
// than its field's capacity is cut there and never reaches the next field.
std::string EncodeRecord(const AreaSpec& area);

// One record per area, in order.
std::string EncodeAreas(const std::vector<AreaSpec>& areas);

// `count` records taken from `areas` over and over (record k is area
// k mod size). Throws std::invalid_argument when `areas` is empty and
// `count` is not 0.
std::string EncodeCycled(const std::vector<AreaSpec>& areas, std::size_t count);

// `count` records of pseudo-random bytes, the same for the same seed on
// every host and compiler. Nearly all of them are skipped by the reader
// (status 1 is one byte value in 256); for parsing that does real work use
// RandomAreas.
std::string RandomRecords(std::size_t count, std::uint64_t seed);

// `count` plausible areas of every kind, mostly defined, with random texts,
// groups, securities and forward-to entries; deterministic from `seed`.
std::vector<AreaSpec> RandomAreas(std::size_t count, std::uint64_t seed);

// Reads the block format of README.md into areas, in order.
std::vector<AreaSpec> ParseAreaDescription(std::string_view text);

}  // namespace tolm::adfwriter

#endif  // TOLM_TOOLS_ADFWRITER_ADF_WRITER_H_
