// The area list run: DBRIDGE.ADF in, the list file out.
#ifndef TOLM_AREALIST_AREA_LIST_H_
#define TOLM_AREALIST_AREA_LIST_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "arealist/list_text.h"
#include "dbridge/system_info.h"
#include "run/run_options.h"
#include "support/date_time.h"

namespace tolm {

// Writes the complete area list into options.output_name (changed in place
// by /J), or ends the run (252, 254, or through CheckIo).
void RunAreaList(RunOptions& options, const SystemInfo& system);

// `output_name` with the day of the year (0 on 1 January) as its extension,
// counted from 001; everything after the first "." goes, even in a
// directory name.
std::string DayNumberName(std::string_view output_name, std::uint16_t day_of_year);

// The list's own name as the header shows it: no directory, at most 8
// characters of name and 4 of extension (dot included).
std::string ListFileName(std::string_view output_name);

// The comment lines that head the list.
void WriteListHeader(ListText& list, const RunOptions& options, const SystemInfo& system,
                     std::string_view area_path, const DateTimeRec& area_stamp);

// The total, the lines of the /I file and the closing tag line.
void WriteListFooter(ListText& list, std::uint16_t listed_count, const RunOptions& options);

}  // namespace tolm

#endif  // TOLM_AREALIST_AREA_LIST_H_
