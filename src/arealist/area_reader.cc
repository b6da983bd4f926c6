/*
 * Reads the area file block by block and decodes its fixed-size records into AreaRecord values.
 * The AreaFile carries the open file, its path for error reports, the bytes consumed and the
 * records counted from call to call. A caller opens it, alternates ReadAreaBlock with
 * AreaFileAtEnd, and then releases it. File errors go through CheckIo rather than back to the
 * caller.
 */
#include "arealist/area_reader.h"

#include <memory>
#include <new>

#include "support/check_io.h"

namespace tolm {
namespace {

// Every text field, read at its full capacity, stays inside the record.
static_assert(adf::kName + 1 + adf::kNameCapacity <= adf::kTag);
// The 1 is the length byte that stands before the characters and that TakeText reads first.
static_assert(adf::kTag + 1 + adf::kTagCapacity <= adf::kDescription);
static_assert(adf::kDescription + 1 + adf::kDescriptionCapacity <= adf::kGroup);
static_assert(adf::kForwardTo + adf::kForwardToCount * adf::kForwardToWidth == adf::kRecordSize,
              "the last forward-to entry ends the record");

// Low byte first: 34h 12h gives 1234h, and FFh FFh gives -1. The bytes are made unsigned before
// they are joined, since a sign-extended low byte of 80h or more would overwrite the high one.
std::int16_t Int16At(std::string_view record, std::size_t offset) {
  auto low = static_cast<unsigned char>(record[offset]);
  auto high = static_cast<unsigned char>(record[offset + 1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

// A length byte above the capacity claims bytes of the next field; the
// field's own width is all that belongs to it. Inlined because it runs 22
// times per record and most of those fields are empty.
[[gnu::always_inline]] inline void TakeText(std::string_view record, std::size_t offset,
                                            std::size_t capacity, std::string& text) {
  std::size_t length = static_cast<unsigned char>(record[offset]);
  if (length > capacity) length = capacity;
  if (length == 0) {
    text.clear();
    return;
  }
  text.assign(record.data() + offset + 1, length);
}

// Records are reused from block to block, so without this a skipped record would still show the
// fields of an earlier one. Number and status stay, as the decoder has just set them.
void ClearFields(AreaRecord& area) {
  area.name.clear();
  area.tag.clear();
  area.description.clear();
  for (std::string& entry : area.forward_to) entry.clear();
  area.group = ' ';
  area.base_type = area.kind = 0;
  area.board = area.zone = area.net = area.node = area.security = 0;
}

// Only ' ' to 'z' is kept: 'z' stays, while '{' and control codes become a blank.
char CorrectedGroup(char stored) {
  auto code = static_cast<unsigned char>(stored);
  return code < ' ' || code > 'z' ? ' ' : stored;
}

}  // namespace

// `record` must span a whole record, because the fixed offsets are read without a length check.
// Both paths set all the fields that ClearFields covers, so `area` may hold old data on entry.
void DecodeAreaRecord(std::string_view record, std::uint16_t record_number, AreaRecord& area) {
  area.record_number = record_number;
  area.status = static_cast<std::uint8_t>(record[adf::kStatus]);
  if (area.status != adf::kDefined) {
    ClearFields(area);
    return;
  }
  TakeText(record, adf::kName, adf::kNameCapacity, area.name);
  TakeText(record, adf::kTag, adf::kTagCapacity, area.tag);
  TakeText(record, adf::kDescription, adf::kDescriptionCapacity, area.description);
  area.group = CorrectedGroup(record[adf::kGroup]);
  area.base_type = record[adf::kBaseType];
  area.kind = record[adf::kKind];
  area.board = Int16At(record, adf::kBoard);
  area.zone = Int16At(record, adf::kZone);
  area.net = Int16At(record, adf::kNet);
  area.node = Int16At(record, adf::kNode);
  area.security = Int16At(record, adf::kSecurity);
  for (std::size_t k = 0; k < adf::kForwardToCount; ++k) {
    TakeText(record, adf::kForwardTo + k * adf::kForwardToWidth, adf::kForwardToCapacity,
             area.forward_to[k]);
  }
}

AreaRecord DecodeAreaRecord(std::string_view record, std::uint16_t record_number) {
  AreaRecord area;
  DecodeAreaRecord(record, record_number, area);
  return area;
}

DateTimeRec AreaFileStamp(std::string_view path) {
  platform::ClockReading modified;
  CheckIo(platform::FileModifiedTime(path, modified), path);
  DateTimeRec stamp{modified.year, modified.month,  modified.day,
                    modified.hour, modified.minute, modified.second};
  // The DOS packed form stores seconds in steps of two, so the trip through it turns 45 seconds
  // into 44.
  return UnpackDosDateTime(PackDosDateTime(stamp));
}

AreaFile OpenAreaFile(std::string_view path) {
  AreaFile area_file;
  area_file.path = std::string(path);
  CheckIo(area_file.file.OpenRead(path), path);
  return area_file;
}

void ReadAreaBlock(AreaFile& area_file, std::vector<AreaRecord>& records) {
  // The block is read only into a buffer that was really obtained.
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[adf::kBlockSize]);
  // A failed allocation is reported as an I/O error against the area file instead of as an
  // exception.
  if (!buffer) CheckIo(platform::kNotEnoughMemory, area_file.path);
  std::size_t got = 0;
  CheckIo(area_file.file.Read(buffer.get(), adf::kBlockSize, got), area_file.path);
  // Counts the bytes of an incomplete last record too; otherwise AreaFileAtEnd would never become
  // true for such a file.
  area_file.position += got;
  // The division drops an incomplete record: two and a half records' worth of bytes gives two.
  records.resize(got / adf::kRecordSize);
  for (std::size_t i = 0; i < records.size(); ++i) {
    // Counted before decoding, so numbers start at 1 and run on across blocks, skipped records
    // included.
    ++area_file.records_read;
    DecodeAreaRecord(std::string_view(buffer.get() + i * adf::kRecordSize, adf::kRecordSize),
                     area_file.records_read, records[i]);
  }
}

bool AreaFileAtEnd(AreaFile& area_file) {
  std::uint64_t size = 0;
  CheckIo(area_file.file.Size(size), area_file.path);
  // An empty file is at its end at once, as 0 >= 0. The size is asked for afresh on each call, and
  // >= still ends the loop if the file has become shorter.
  return area_file.position >= size;
}

void ReleaseAreaFile(AreaFile& area_file) { CheckIo(area_file.file.Close(), area_file.path); }

}  // namespace tolm
