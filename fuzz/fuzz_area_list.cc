// The area file reader and the list forms over arbitrary area-file bytes
// and option words. The input starts with the options:
//   2 bytes  the option word (little-endian)
//   2 bytes  the security limit
//   1 byte   n, then n bytes of group list (n taken modulo 28)
//   1 byte   m, then m bytes used as the primary address and as an output
//            name (m taken modulo 81)
// and the rest is the area file. The file is read as the list run reads it,
// in blocks, and every record goes through the form that the options choose;
// a rest shorter than one record is also decoded padded to a whole record.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "arealist/area_list.h"
#include "arealist/area_reader.h"
#include "arealist/area_record.h"
#include "arealist/list_forms.h"
#include "arealist/list_text.h"
#include "fuzz_support.h"
#include "run/run_options.h"

namespace adf = tolm::adf;

namespace {

// No area line comes near this: the widest is a location column, a tag and
// nineteen forward-to entries with their blanks.
constexpr std::size_t kLongestLine = 4 + 56 + adf::kForwardToCount * adf::kForwardToWidth + 2;

class Input {
 public:
  explicit Input(std::string_view bytes) : bytes_(bytes) {}
  std::uint16_t Word() {
    std::uint16_t low = Byte(), high = Byte();
    return static_cast<std::uint16_t>(low | (high << 8));
  }
  std::uint8_t Byte() {
    if (bytes_.empty()) return 0;
    auto value = static_cast<std::uint8_t>(bytes_.front());
    bytes_.remove_prefix(1);
    return value;
  }
  std::string Text(std::size_t length) {
    std::string text(bytes_.substr(0, length));
    bytes_.remove_prefix(text.size());
    return text;
  }
  std::string_view Rest() const { return bytes_; }

 private:
  std::string_view bytes_;
};

void CheckRecord(const tolm::AreaRecord& area) {
  // A skipped record's other fields mean nothing; the forms never look at
  // them.
  if (area.status != adf::kDefined) return;
  FUZZ_CHECK(area.name.size() <= adf::kNameCapacity);
  FUZZ_CHECK(area.tag.size() <= adf::kTagCapacity);
  FUZZ_CHECK(area.description.size() <= adf::kDescriptionCapacity);
  auto group = static_cast<unsigned char>(area.group);
  FUZZ_CHECK(group >= ' ' && group <= 'z');
  for (const std::string& entry : area.forward_to) {
    FUZZ_CHECK(entry.size() <= adf::kForwardToCapacity);
    std::string filtered = tolm::ForwardFilter(entry);
    FUZZ_CHECK(filtered.size() <= 64);
    FUZZ_CHECK(tolm::ForwardCut(filtered).size() <= 40);
  }
}

// One record through its form: at most one line, counted at most once.
void ListRecord(tolm::ListText& list, tolm::ListForm form, const tolm::AreaRecord& area,
                const tolm::RunOptions& options, std::string_view primary_address,
                tolm::ListState& state) {
  CheckRecord(area);
  std::size_t before = list.Text().size();
  tolm::ListState was = state;
  tolm::WriteAreaLine(list, form, area, options, primary_address, state);
  std::string_view line = std::string_view(list.Text()).substr(before);
  FUZZ_CHECK(line.empty() || (line.size() >= 2 && line.substr(line.size() - 2) == "\r\n"));
  FUZZ_CHECK(line.size() <= kLongestLine);
  FUZZ_CHECK(state.listed_count == was.listed_count ||
             state.listed_count == static_cast<std::uint16_t>(was.listed_count + 1));
  FUZZ_CHECK(state.xcs_number == was.xcs_number ||
             state.xcs_number == static_cast<std::uint16_t>(was.xcs_number + 1));
  if (form == tolm::RefusedForm) {
    FUZZ_CHECK(line.empty());
    FUZZ_CHECK(state.refused == (was.refused || area.status == adf::kDefined));
  } else {
    FUZZ_CHECK(!state.refused);
  }
  if (area.status != adf::kDefined) FUZZ_CHECK(line.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tolm::fuzz::Quiet();
  Input input(tolm::fuzz::AsText(data, size));
  tolm::RunOptions options;
  // The usage text ends the run before any list is made.
  options.flags = static_cast<std::uint16_t>(input.Word() & ~tolm::OptHelp);
  options.security_limit = input.Word();
  options.group_list = input.Text(input.Byte() % (tolm::kGroupListCapacity + 1));
  std::string name = input.Text(input.Byte() % (tolm::kNameCapacity + 1));
  std::string_view area_bytes = input.Rest();

  FUZZ_CHECK(tolm::ListFileName(name).size() <= 12);
  FUZZ_CHECK(tolm::DayNumberName(name, options.security_limit % 366).size() <= tolm::kNameCapacity);

  tolm::ListForm form = tolm::ChooseListForm(options.flags, options.form_mask);
  tolm::ListText list;
  tolm::WriteColumnHeading(list, form);

  static const std::string path = tolm::fuzz::ScratchDir() + "/DBRIDGE.ADF";
  tolm::fuzz::WriteWholeFile(path, area_bytes);
  tolm::AreaFile area_file = tolm::OpenAreaFile(path);
  tolm::ListState state;
  std::uint16_t expected_number = 0;
  std::size_t blocks = 0;
  std::vector<tolm::AreaRecord> block;
  do {
    tolm::ReadAreaBlock(area_file, block);
    FUZZ_CHECK(block.size() <= adf::kRecordsPerBlock);
    for (const tolm::AreaRecord& area : block) {
      FUZZ_CHECK(area.record_number == ++expected_number);
      ListRecord(list, form, area, options, name, state);
    }
    ++blocks;
  } while (!state.refused && !tolm::AreaFileAtEnd(area_file));
  tolm::ReleaseAreaFile(area_file);
  FUZZ_CHECK(expected_number == area_bytes.size() / adf::kRecordSize || state.refused);
  FUZZ_CHECK(blocks <= area_bytes.size() / adf::kBlockSize + 1);

  if (area_bytes.size() < adf::kRecordSize) {
    std::string padded(area_bytes);
    padded.resize(adf::kRecordSize, '\0');
    tolm::ListState alone;
    ListRecord(list, form, tolm::DecodeAreaRecord(padded, 1), options, name, alone);
  }
  return 0;
}
