/*
 * Picks the pair of name texts at compile time, by whether TOLM_286 is defined.
 */
#include "run/product_names.h"

namespace tolm {

const ProductNames& Product() {
#ifdef TOLM_286
  static constexpr ProductNames kNames{"TOLM/286", "TOLM!"};
#else
  static constexpr ProductNames kNames{"TOLM", "TOLM"};
#endif
  return kNames;
}

}  // namespace tolm
