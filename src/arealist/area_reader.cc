#include "arealist/area_reader.h"

#include <memory>
#include <new>

#include "support/check_io.h"

namespace tolm {
namespace {

static_assert(adf::kForwardTo + adf::kForwardToCount * adf::kForwardToWidth == adf::kRecordSize,
              "the last forward-to entry ends the record");

std::int16_t Int16At(std::string_view record, std::size_t offset) {
  auto low = static_cast<unsigned char>(record[offset]);
  auto high = static_cast<unsigned char>(record[offset + 1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

// A length byte above the capacity claims bytes of the next field; the
// field's own width is all that belongs to it.
std::string TextAt(std::string_view record, std::size_t offset, std::size_t capacity) {
  std::size_t length = static_cast<unsigned char>(record[offset]);
  if (length > capacity) length = capacity;
  return std::string(record.substr(offset + 1, length));
}

char CorrectedGroup(char stored) {
  auto code = static_cast<unsigned char>(stored);
  return code < ' ' || code > 'z' ? ' ' : stored;
}

}  // namespace

AreaRecord DecodeAreaRecord(std::string_view record, std::uint16_t record_number) {
  AreaRecord area;
  area.record_number = record_number;
  area.status = static_cast<std::uint8_t>(record[adf::kStatus]);
  if (area.status != adf::kDefined) return area;
  area.name = TextAt(record, adf::kName, adf::kNameCapacity);
  area.tag = TextAt(record, adf::kTag, adf::kTagCapacity);
  area.description = TextAt(record, adf::kDescription, adf::kDescriptionCapacity);
  area.group = CorrectedGroup(record[adf::kGroup]);
  area.base_type = record[adf::kBaseType];
  area.kind = record[adf::kKind];
  area.board = Int16At(record, adf::kBoard);
  area.zone = Int16At(record, adf::kZone);
  area.net = Int16At(record, adf::kNet);
  area.node = Int16At(record, adf::kNode);
  area.security = Int16At(record, adf::kSecurity);
  for (std::size_t k = 0; k < adf::kForwardToCount; ++k) {
    area.forward_to[k] =
        TextAt(record, adf::kForwardTo + k * adf::kForwardToWidth, adf::kForwardToCapacity);
  }
  return area;
}

DateTimeRec AreaFileStamp(std::string_view path) {
  platform::ClockReading modified;
  CheckIo(platform::FileModifiedTime(path, modified), path);
  DateTimeRec stamp{modified.year, modified.month,  modified.day,
                    modified.hour, modified.minute, modified.second};
  return UnpackDosDateTime(PackDosDateTime(stamp));
}

AreaFile OpenAreaFile(std::string_view path) {
  AreaFile area_file;
  area_file.path = std::string(path);
  CheckIo(area_file.file.OpenRead(path), path);
  return area_file;
}

std::vector<AreaRecord> ReadAreaBlock(AreaFile& area_file) {
  // The block is read only into a buffer that was really obtained.
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[adf::kBlockSize]);
  if (!buffer) CheckIo(platform::kNotEnoughMemory, area_file.path);
  std::size_t got = 0;
  CheckIo(area_file.file.Read(buffer.get(), adf::kBlockSize, got), area_file.path);
  std::vector<AreaRecord> records;
  records.reserve(got / adf::kRecordSize);
  for (std::size_t offset = 0; offset + adf::kRecordSize <= got; offset += adf::kRecordSize) {
    ++area_file.records_read;
    records.push_back(DecodeAreaRecord(std::string_view(buffer.get() + offset, adf::kRecordSize),
                                       area_file.records_read));
  }
  return records;
}

bool AreaFileAtEnd(AreaFile& area_file) {
  std::uint64_t position = 0, size = 0;
  CheckIo(area_file.file.Position(position), area_file.path);
  CheckIo(area_file.file.Size(size), area_file.path);
  return position >= size;
}

void ReleaseAreaFile(AreaFile& area_file) { CheckIo(area_file.file.Close(), area_file.path); }

}  // namespace tolm
