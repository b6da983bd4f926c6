// The one form in which a missing D'Bridge file or a refused option
// combination ends the run.
#ifndef TOLM_SUPPORT_ERROR_END_H_
#define TOLM_SUPPORT_ERROR_END_H_

#include <string_view>

namespace tolm {

// "ERROR : " and the message on a line of their own, an empty line, then
// the end of the run with `exit_code`.
[[noreturn]] void EndWithError(std::string_view message, int exit_code);

}  // namespace tolm

#endif  // TOLM_SUPPORT_ERROR_END_H_
