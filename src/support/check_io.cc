/*
 * Turns a result code into a report on standard output and ends the run with it. CheckIo is the
 * way in: zero passes straight through, and for other codes it has FailureReport build the text,
 * which takes its middle line from ErrorMessage. The run then ends by a RunEnd that unwinds to
 * RunProgram, so callers need no error path of their own after a check.
 */
#include "support/check_io.h"

#include <utility>

#include "console/console.h"
#include "support/run_end.h"
#include "support/text.h"

namespace tolm {
namespace {

struct CodeMessage {
  int code;
  std::string_view message;
};

// Searched from the top by code, so the order is free, but of two entries with one code only the
// first would be found. Codes may be negative, and numbers left out, such as 14, get the "Unknown
// Error !" text.
constexpr CodeMessage kMessages[] = {
    {1, "Invalid Function Number"},
    {2, "File Not Found"},
    {3, "Path Not Found"},
    {4, "Too Many Open Files"},
    {5, "File Access Denied"},
    {6, "Invalid File Handle"},
    {7, "Memory control blocks destroyed"},
    {8, "Not Enough MEMORY !"},
    {9, "Invalid memory block address"},
    {10, "Invalid Environment"},
    {11, "Invalid Format"},
    {12, "Invalid File Access Code"},
    {13, "Invalid data"},
    {15, "Invalid Drive Number"},
    {16, "Cannot Remove Current Directory"},
    {17, "Cannot Rename Across Drives"},
    {18, "No more files"},
    {19, "Attempt to write on write-protected disk"},
    {20, "Unknown unit"},
    {21, "Drive not ready"},
    {22, "Unknown command"},
    {23, "Data error (CRC)"},
    {24, "Bad request structure length"},
    {25, "Seek error"},
    {26, "Unknown media type"},
    {27, "Sector not found"},
    {28, "Printer out of paper"},
    {29, "Write fault"},
    {30, "Read fault"},
    {31, "General failure"},
    {32, "Sharing violation"},
    {33, "Lock violation"},
    {34, "Invalid disk change"},
    {35, "FCB unavailable"},
    {36, "Sharing buffer overflow"},
    {50, "Network request not supported"},
    {51, "Remote computer not listening"},
    {52, "Duplicate name on network"},
    {53, "Network name not found"},
    {54, "Network busy"},
    {55, "Network device no longer exists"},
    {56, "Net BIOS command limit exceeded"},
    {57, "Network adapter hardware error"},
    {58, "Incorrect response from network"},
    {59, "Unexpected network error"},
    {60, "Incompatible remote adapter"},
    {61, "Print queue full"},
    {62, "Not enough space for print file"},
    {63, "Print file was deleted"},
    {64, "Network name was deleted"},
    {65, "Access denied"},
    {66, "Network device type incorrect"},
    {67, "Network name not found"},
    {68, "Network name limit exceeded"},
    {69, "Net BIOS session limit reached"},
    {70, "Temporarily paused"},
    {71, "Network request not accepted"},
    {72, "Print of disk redirection is paused"},
    {80, "File exists"},
    {82, "Cannot make directory entry"},
    {83, "Fail no INT 24"},
    {84, "Too many redirections"},
    {85, "Duplicate redirection"},
    {86, "Invalid password"},
    {87, "Invalid parameter"},
    {88, "Network data fault"},
    {100, "Disk Read Error"},
    {101, "Disk Write Error"},
    {102, "File Not Assigned"},
    {103, "File Not Open"},
    {104, "File Not Open For Input"},
    {105, "File Not Open For Output"},
    {106, "Invailid Numeric Format"},
    {200, "Division By Zero"},
    {201, "Range Check Error"},
    {202, "Stack Overflow Error"},
    {203, "Heap Overflow Error"},
    {204, "Invalid Pointer Operation"},
    {205, "Foating Point Overflow"},
    {206, "Foating Point Underflow"},
    {207, "Invalid Floating Point Operation"},
    {208, "Overlay Manager Not Installed"},
    {209, "Overlay File Read Error"},
    {210, "Object Not Initialised"},
    {211, "Call To Abstract Method"},
    {212, "Stream Registration Error"},
    {213, "Collection Index Out Of Range"},
    {214, "Collection Overflow Error"},
    {215, "Arithmetic Overflow Error"},
    {216, "General Protection Fault"},
    {-1, "Overlay Manager Error"},
    {-2, "Overlay File Not Found"},
    {-3, "Not Enough Memory For Overlay Buffer"},
    {-4, "Overlay File I/O Error"},
    {-5, "EMS Driver Not Installed"},
    {-6, "Not Enough EMS Memory"},
};

// The critical device errors 150 to 162 carry the texts of 19 to 31.
constexpr int kCriticalBase = 150, kCriticalLast = 162, kCriticalOffset = 131;

// The line feed comes before the carriage return, the reverse of the usual DOS order.
constexpr std::string_view kLineBreak = "\n\r";

}  // namespace

// Codes 150 to 162 are shifted onto the table before the search: 152 - 131 = 21 gives "Drive not
// ready". The shift changes only this local copy, so the report still shows 152.
std::string_view ErrorMessage(int code) {
  if (code >= kCriticalBase && code <= kCriticalLast) code -= kCriticalOffset;
  for (const CodeMessage& entry : kMessages) {
    if (entry.code == code) return entry.message;
  }
  return "Unknown Error !";
}

// The number is set in three columns, so 5 appears as two blanks and a 5, and -1 as one blank and
// -1. The message is looked up by the full code, not by the cut text. The name comes near the end,
// so with a very long one the final cut takes off its tail and the closing line break.
std::string FailureReport(std::int16_t code, std::string_view name) {
  std::string code_text = Cut(RightAligned(code, 3), 3);
  std::string report = " Runtime Error : " + code_text + " Detected - ABORTING !!!!!";
  report += kLineBreak;
  report += " Error Type : ";
  report += ErrorMessage(code);
  report += kLineBreak;
  report += " ";
  report += name;
  report += kLineBreak;
  return Cut(report, kMaxText);
}

// Call it straight after the operation with that operation's result; `name` is shown as it is and
// may be empty, as it is when memory runs out.
void CheckIo(int code, std::string_view name) {
  if (code == 0) return;
  // From here on the code is a signed 16-bit number, which keeps the negative overlay codes
  // negative in the report and in the table search.
  auto code16 = static_cast<std::int16_t>(code);
  console::SetColour(console::kLightRed);
  console::WriteLine();
  // The report goes to standard output in one piece, past the console
  // writer, so that it follows a redirection; its own failure is ignored.
  console::WriteStandardOutput(FailureReport(code16, name));
  console::Restore();
  console::SetColour(console::kLightGrey);
  console::WriteLine();
  // The mask brings the code into the range 0 to 255: 203 stays 203, while -1 becomes 255. Nothing
  // after this line runs, so the report and the console restore have to come before it.
  EndRun(code16 & 0xFF);
}

}  // namespace tolm
