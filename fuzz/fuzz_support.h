// What every fuzz target shares: a quiet console, a scratch directory for
// the inputs that must be files, and a check that stops the fuzzer with a
// reason when a property of the program does not hold.
#ifndef TOLM_FUZZ_FUZZ_SUPPORT_H_
#define TOLM_FUZZ_FUZZ_SUPPORT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tolm::fuzz {

// Console output of the code under test lands here, never on the fuzzer's
// own output. Cleared by Quiet() for every input, so it cannot grow.
std::string& ConsoleSink();
void Quiet();

// A directory of this process's own, removed when the process ends.
const std::string& ScratchDir();

// Writes `bytes` to `path`, replacing what was there.
void WriteWholeFile(const std::string& path, std::string_view bytes);

// Removes everything inside `directory`, but not the directory itself.
void EmptyDirectory(const std::string& directory);

// The input as text.
inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Stops the run with `what` on standard error; libFuzzer keeps the input.
[[noreturn]] void Violated(const char* what, const char* file, int line);

}  // namespace tolm::fuzz

#define FUZZ_CHECK(condition)                                                 \
  do {                                                                        \
    if (!(condition)) ::tolm::fuzz::Violated(#condition, __FILE__, __LINE__); \
  } while (0)

#endif  // TOLM_FUZZ_FUZZ_SUPPORT_H_
