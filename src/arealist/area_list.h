// The area list run: DBRIDGE.ADF in, the list file out.
#ifndef TOLM_AREALIST_AREA_LIST_H_
#define TOLM_AREALIST_AREA_LIST_H_

#include "dbridge/system_info.h"
#include "run/run_options.h"

namespace tolm {

// Writes the complete area list into options.output_name (changed in place
// by /J), or ends the run (252, 254, or through CheckIo).
void RunAreaList(RunOptions& options, const SystemInfo& system);

}  // namespace tolm

#endif  // TOLM_AREALIST_AREA_LIST_H_
