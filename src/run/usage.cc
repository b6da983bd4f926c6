/*
 * Writes the usage text and ends the run with exit code 255. RunStages comes here after the whole
 * command line has been read, when any parameter has set OptHelp. The option lines are fixed text,
 * while the command name comes from Product() and so follows the build.
 */
#include <string>

#include "console/console.h"
#include "run/product_names.h"
#include "run/run_options.h"
#include "support/run_end.h"

namespace tolm {

void ShowUsage() {
  // These lines are only shown; ReadParameter decides what an option does, so a change to an
  // option has to be made in both places.
  constexpr std::string_view kOptionLines[] = {
      " /A - Create ECHOMAIL area tag and descriptions only",
      " /B - Add group/security details",
      " /D - Detailed output mode",
      " /F<d:\\path\\filename.ext> - Output filename",
      " /G<abc...xyz> - Only areas in these groups, use a \"$\"",
      "                 character to include undefined groups",
      " /I<d:\\path\\filename.ext> - Include this file in output file",
      " /J - Modify output filename with a day number \".nnn\" extension",
      " /L - Include LOCAL areas in ouput file",
      " /N - Create Netmail file attach of output file",
      " /S<nnnn> - Where nnnn is area security of 1 to 9999",
      " /X - Create an XCS compatable output",
  };
  console::SetColour(console::kWhite);
  console::WriteLine();
  console::WriteLine("     Usage : " + std::string(Product().command) + " < Optional Parameters >");
  console::SetColour(console::kLightGrey);
  console::WriteLine();
  for (std::string_view line : kOptionLines) console::WriteLine(line);
  console::WriteLine();
  console::SetColour(console::kLightMagenta);
  console::WriteLine(" Refer to the documentation for full and detailed information");
  console::SetColour(console::kLightGrey);
  console::WriteLine();
  // The function is declared as never returning, so this call must stay last and must not come
  // back.
  EndRun(255);
}

}  // namespace tolm
