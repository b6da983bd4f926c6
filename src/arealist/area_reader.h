// Reading DBRIDGE.ADF: its time stamp, then its records 30 at a time.
#ifndef TOLM_AREALIST_AREA_READER_H_
#define TOLM_AREALIST_AREA_READER_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "arealist/area_record.h"
#include "platform/platform.h"
#include "support/date_time.h"

namespace tolm {

// The open area file. Every failure on it is reported under `path`, the
// name under which the file was found.
struct AreaFile {
  platform::File file;
  std::string path;
  std::uint16_t records_read = 0;  // the running record number
  std::uint64_t position = 0;      // bytes read so far: the file is only read forward
};

// One record of exactly adf::kRecordSize bytes into `area`, whose texts keep
// their storage from one record to the next. Only `record_number` and
// `status` are filled unless the record is defined.
void DecodeAreaRecord(std::string_view record, std::uint16_t record_number, AreaRecord& area);
AreaRecord DecodeAreaRecord(std::string_view record, std::uint16_t record_number);

// The file's last change, as DOS keeps it (seconds even).
DateTimeRec AreaFileStamp(std::string_view path);

AreaFile OpenAreaFile(std::string_view path);

// The next 0 to 30 records into `records`, in file order; trailing bytes of
// a partial record are ignored. Handing the same vector back for every block
// lets the records reuse their storage.
void ReadAreaBlock(AreaFile& area_file, std::vector<AreaRecord>& records);

bool AreaFileAtEnd(AreaFile& area_file);

void ReleaseAreaFile(AreaFile& area_file);

}  // namespace tolm

#endif  // TOLM_AREALIST_AREA_READER_H_
