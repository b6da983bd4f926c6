#include "arealist/area_list.h"

namespace tolm {

void RunAreaList(RunOptions& options, const SystemInfo& system) {
  (void)options;
  (void)system;
}

}  // namespace tolm
