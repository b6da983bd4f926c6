/*
 * Prints the message in colour, sets light grey again, and leaves by the RunEnd exception that
 * EndRun throws.
 */
#include "support/error_end.h"

#include "console/console.h"
#include "support/run_end.h"

namespace tolm {

void EndWithError(std::string_view message, int exit_code) {
  console::SetColour(console::kLightRed);
  console::Write("\r\nERROR : ");
  console::SetColour(console::kWhite);
  console::WriteLine(message);
  console::SetColour(console::kLightGrey);
  console::WriteLine();
  EndRun(exit_code);
}

}  // namespace tolm
