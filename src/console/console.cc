/*
 * Sends console text to standard output or, while a capture is set, into a string. Coloured and
 * plain text both pass through Emit, which ends the run when a write fails; Restore and
 * WriteStandardOutput go round it and ignore failures. The capture pointer and the remembered
 * answer about escapes are shared by the whole file.
 */
#include "console/console.h"

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "support/run_end.h"

namespace tolm::console {
namespace {

constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h\x1b[0m";

std::string* capture = nullptr;
bool direct_writes = true;
int escapes_wanted = -1;  // unknown until first asked

bool EscapesWanted() {
  if (capture != nullptr) return false;
  if (escapes_wanted < 0) {
    const char* term = std::getenv("TERM");
    // The answer is worked out once and kept. NO_COLOR counts even when set to nothing, and it
    // stops the cursor sequences as well as the colours.
    escapes_wanted = platform::StdoutIsTerminal() && std::getenv("NO_COLOR") == nullptr &&
                     !(term != nullptr && std::strcmp(term, "dumb") == 0);
  }
  return escapes_wanted != 0;
}

// SGR sequence for a DOS colour number 0 to 15.
std::string ColourSequence(int colour) {
  // DOS and ANSI swap the bits for red and blue. Colour 12 has low bits 4, which map to 1, and its
  // bright bit makes that 91.
  static constexpr int kAnsiOfDos[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  int base = kAnsiOfDos[colour & 7];
  int code = (colour & 8) ? 90 + base : 30 + base;
  return "\x1b[0;" + std::to_string(code) + "m";
}

void Emit(std::string_view bytes) {
  if (capture != nullptr) {
    capture->append(bytes);
    return;
  }
  // A console that cannot be written to ends the run with the error number
  // and no words of the program's own.
  if (int error = platform::WriteStdout(bytes); error != 0) EndRun(error);
}

}  // namespace

void Setup() {
  // Installed before the cursor is hidden, so a signal in between still finds the sequence that
  // shows it.
  platform::InstallSignalHandling(EscapesWanted() ? kShowCursor : std::string_view());
  if (EscapesWanted()) Emit(kHideCursor);
  direct_writes = true;
}

void Restore() {
  if (EscapesWanted()) platform::WriteStdout(kShowCursor);
}

void SetColour(int colour) {
  if (EscapesWanted()) Emit(ColourSequence(colour));
}

void Write(std::string_view text) { Emit(text); }

void WriteLine(std::string_view text) {
  std::string line(text);
  // Joined first so that the text and its line end go out in one write.
  line += "\r\n";
  Emit(line);
}

void Pause(int milliseconds) { platform::Sleep(milliseconds); }

void WriteStandardOutput(std::string_view bytes) {
  if (capture != nullptr) {
    capture->append(bytes);
  } else {
    platform::WriteStdout(bytes);
  }
}

void SetDirectScreenWrites(bool on) { direct_writes = on; }
bool DirectScreenWrites() { return direct_writes; }

void CaptureInto(std::string* sink) { capture = sink; }

}  // namespace tolm::console
