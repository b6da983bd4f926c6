/*
 * Takes the run through its stages in a fixed order and turns every RunEnd into the exit code. The
 * stages share two objects, Options() and System(): the first is filled from the command line, the
 * second by ReadParameterFile, and both must be ready before the area list and the netmail use
 * them. A stage that has to stop throws past the later ones, and RunProgram catches that between
 * console setup and restore.
 */
#include "run/run_sequence.h"

#include <new>

#include "arealist/area_list.h"
#include "console/console.h"
#include "dbridge/system_info.h"
#include "netmail/netmail.h"
#include "run/product_names.h"
#include "run/run_options.h"
#include "support/check_io.h"
#include "support/environment.h"
#include "support/run_end.h"

namespace tolm {
namespace {

constexpr std::string_view kSubtitle = "D'Bridge Area List & Netmail Attach Utility";

void WriteBanner() {
  console::SetColour(console::kLightCyan);
  console::WriteLine();
  console::WriteLine(Title());
  console::SetColour(console::kYellow);
  console::WriteLine(" Lists the message areas of DBRIDGE.ADF and sends them as netmail");
  console::SetColour(console::kLightMagenta);
  console::WriteLine(" Freeware for FidoNet sysops, released " + std::string(kReleaseDate));
}

void RefuseHudsonBase() {
  console::WriteLine();
  console::SetColour(console::kLightRed);
  console::WriteLine(" Unable to create a *.Msg on a Hudson Type Message Base");
  console::SetColour(console::kLightGrey);
  console::WriteLine();
  console::Pause(3000);
  EndRun(254);
}

void RunStages(const std::vector<std::string>& parameters) {
  RunOptions& options = Options();
  WriteBanner();
  WriteEnvironmentLine();
  console::SetColour(console::kLightRed);
  console::Write("Initialising.");
  // Parsing only adds bits and changes what a parameter names, so the defaults must be put back
  // first or earlier choices would stay in force.
  options = RunOptions();
  console::Write(".");
  ParseCommandLine(parameters, options);
  // ShowUsage does not return, so a run that asks for help reads no parameter file and writes no
  // list.
  if (options.Has(OptHelp)) ShowUsage();
  ReadParameterFile(System());
  console::WriteLine();
  RunAreaList(options, System());
  if (options.Has(OptNetmail)) {
    // The message base is checked only after the list has been run, so a refusal with exit code
    // 254 stops the netmail alone.
    if (System().msg_base_type != 'F') RefuseHudsonBase();
    WriteNetmail(options, System());
  }
  console::WriteLine();
  console::SetColour(console::kLightGreen);
  console::WriteLine(" " + std::string(Product().tag) + " has finished, all done.");
  console::SetColour(console::kLightGrey);
}

// Memory that cannot be had ends the run as the heap overflow it is.
int EndWithoutMemory() {
  constexpr int kHeapOverflow = 203;
  try {
    // This runs inside a catch handler, whose neighbours do not catch what it throws, so the
    // RunEnd needs a try block of its own. Its code is 203 & 0xFF, still 203.
    CheckIo(kHeapOverflow, "");
  } catch (const RunEnd& end) {
    return end.exit_code;
  }
  return kHeapOverflow;
}

}  // namespace

std::string Title() {
  std::string dot(console::kMiddleDot);
  return std::string(Product().tag) + " " + dot + " " + std::string(kSubtitle) + " " + dot + " " +
         std::string(kVersion);
}

int RunProgram(const std::vector<std::string>& parameters) {
  int exit_code = 0;
  console::Setup();
  try {
    RunStages(parameters);
  } catch (const RunEnd& end) {
    exit_code = end.exit_code;
  } catch (const std::bad_alloc&) {
    exit_code = EndWithoutMemory();
  }
  // After a CheckIo failure the console has been restored once already, so Restore has to bear a
  // second call.
  console::Restore();
  return exit_code;
}

}  // namespace tolm
