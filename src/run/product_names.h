// The name texts, the one thing in which the two deliverables differ.
#ifndef TOLM_RUN_PRODUCT_NAMES_H_
#define TOLM_RUN_PRODUCT_NAMES_H_

#include <string_view>

namespace tolm {

struct ProductNames {
  std::string_view tag;      // banner, "Created By", closing tag line
  std::string_view command;  // usage line, command-line echo
};

inline constexpr std::string_view kVersion = "v1.27";
inline constexpr std::string_view kReleaseDate = "13-Nov-1993";
// The sender name of the netmail message, the same in both builds.
inline constexpr std::string_view kSenderName = "TOLM v1.27";

const ProductNames& Product();

}  // namespace tolm

#endif  // TOLM_RUN_PRODUCT_NAMES_H_
