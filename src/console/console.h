// The console: coloured text on standard output, the cursor, pauses.
// Escape sequences go out only to a terminal that wants them; the text
// bytes are the same either way.
#ifndef TOLM_CONSOLE_CONSOLE_H_
#define TOLM_CONSOLE_CONSOLE_H_

#include <string>
#include <string_view>

namespace tolm::console {

// DOS text colours used by the program.
enum Colour : int {
  kCyan = 3,
  kLightGrey = 7,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kWhite = 15,
};

// The console's own code page 437 characters, as written (UTF-8).
inline constexpr std::string_view kMiddleDot = "\xC2\xB7";        // 250
inline constexpr std::string_view kSmallSquare = "\xE2\x96\xA0";  // 254

void Setup();    // cursor hidden, Ctrl-C ignored, signals put the cursor back
void Restore();  // cursor shown, colour back to normal

void SetColour(int colour);
void Write(std::string_view text);
void WriteLine(std::string_view text = {});
void Pause(int milliseconds);

// Bytes for standard output itself, past the coloured writer (the failure
// report); a failure to write them is ignored.
void WriteStandardOutput(std::string_view bytes);

// The machine probe's choice of writer; both write the same bytes here.
void SetDirectScreenWrites(bool on);
bool DirectScreenWrites();

// Tests read what the console got instead of standard output; escape
// sequences are never written to a capture. nullptr ends the capture.
void CaptureInto(std::string* sink);

}  // namespace tolm::console

#endif  // TOLM_CONSOLE_CONSOLE_H_
