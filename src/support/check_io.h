// The report that ends a run after a failed file operation.
#ifndef TOLM_SUPPORT_CHECK_IO_H_
#define TOLM_SUPPORT_CHECK_IO_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace tolm {

// The message for a result code ("Unknown Error !" for unlisted ones).
std::string_view ErrorMessage(int code);

// The three report lines, LF CR ended, cut to 255 characters.
std::string FailureReport(std::int16_t code, std::string_view name);

// Returns when `code` is 0; otherwise reports and ends the run with the
// code's low 8 bits.
void CheckIo(int code, std::string_view name);

}  // namespace tolm

#endif  // TOLM_SUPPORT_CHECK_IO_H_
