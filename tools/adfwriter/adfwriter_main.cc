// adfwriter: writes a DBRIDGE.ADF from a description, or a large one of
// repeated or random records for benchmarks and fuzzing.
#include <charconv>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "adfwriter/adf_writer.h"

namespace {

using tolm::adfwriter::AreaSpec;

constexpr char kUsage[] =
    "usage: adfwriter DESCRIPTION OUTPUT\n"
    "       adfwriter --count N DESCRIPTION OUTPUT\n"
    "       adfwriter --random N SEED OUTPUT\n"
    "       adfwriter --random-areas N SEED OUTPUT\n";

// Carries a message that already names the file or argument; main prints it and returns 1.
class Failure : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads an unsigned value that must fill the whole argument, so "-1", "+5", "5k" and anything
// beyond 64 bits are refused.
std::uint64_t Number(std::string_view text, std::string_view what) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || ptr != end) {
    throw Failure(std::string(what) + " '" + std::string(text) + "' is not a whole number");
  }
  return value;
}

std::string ReadFile(const std::string& path) {
  // Binary mode hands over line endings as stored; the parser removes carriage returns itself.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure("cannot open " + path);
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw Failure("cannot read " + path);
  return text.str();
}

std::vector<AreaSpec> ReadDescription(const std::string& path) {
  try {
    return tolm::adfwriter::ParseAreaDescription(ReadFile(path));
  } catch (const tolm::adfwriter::ParseError& error) {
    throw Failure(path + ": " + error.what());
  }
}

// Several build trees may regenerate the same example file at once, so the
// bytes go to a private name first and replace the output in one step; a
// reader never sees a half-written file.
void WriteFile(const std::string& path, const std::string& bytes) {
  // The temporary file sits beside the output because a rename can replace a file in one step only
  // within one file system.
  const std::string temporary = path + ".tmp" + std::to_string(std::random_device()());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) throw Failure("cannot create " + temporary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may fail to reach the disk only now, so the state is tested after closing.
    out.close();
    if (!out) {
      std::filesystem::remove(temporary);
      throw Failure("cannot write " + temporary);
    }
  }
  std::error_code error;
  // The error_code form does not throw on a failed rename, which leaves room to delete the
  // temporary file first.
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::filesystem::remove(temporary);
    throw Failure("cannot rename " + temporary + " to " + path + ": " + error.message());
  }
}

// Returns nothing when the arguments fit no form, which main answers with the usage text. An empty
// string is a valid result: a file without areas.
std::optional<std::string> Build(const std::vector<std::string>& args) {
  // The "--" test sends an incomplete option such as "--count 5" to the usage text instead of
  // opening a file called "--count".
  if (args.size() == 2 && !args[0].starts_with("--")) {
    return tolm::adfwriter::EncodeAreas(ReadDescription(args[0]));
  }
  if (args.size() == 4 && args[0] == "--count") {
    const std::uint64_t count = Number(args[1], "count");
    const auto areas = ReadDescription(args[2]);
    // Refuses an empty description even for a count of 0, which EncodeCycled would accept, and
    // names the file in the message.
    if (areas.empty()) throw Failure(args[2] + ": describes no area to repeat");
    return tolm::adfwriter::EncodeCycled(areas, count);
  }
  if (args.size() == 4 && args[0] == "--random") {
    return tolm::adfwriter::RandomRecords(Number(args[1], "count"), Number(args[2], "seed"));
  }
  if (args.size() == 4 && args[0] == "--random-areas") {
    return tolm::adfwriter::EncodeAreas(
        tolm::adfwriter::RandomAreas(Number(args[1], "count"), Number(args[2], "seed")));
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    const auto bytes = Build(args);
    if (!bytes) {
      std::cerr << kUsage;
      return 2;
    }
    // The output path comes last in every form. Nothing is written until Build has succeeded, so a
    // bad description leaves an existing output as it was.
    WriteFile(args.back(), *bytes);
  } catch (const std::exception& error) {
    std::cerr << "adfwriter: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
