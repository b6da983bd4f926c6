/*
 * Gives the fuzz targets a captured console, real files to read and an abort that reports a
 * reason. A target calls Quiet before running its input, because that both empties the sink and
 * points the console at it. A scratch directory or input file that cannot be made also aborts, so
 * no target goes on without its input.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "console/console.h"

namespace fs = std::filesystem;

namespace tolm::fuzz {

std::string& ConsoleSink() {
  static std::string sink;
  return sink;
}

void Quiet() {
  ConsoleSink().clear();
  console::CaptureInto(&ConsoleSink());
}

const std::string& ScratchDir() {
  static const std::string directory = [] {
    std::string pattern = (fs::temp_directory_path() / "tolm-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    // atexit takes a plain function, so the handler cannot capture the path and reads it from this
    // static.
    static std::string removed_at_exit;
    removed_at_exit = pattern;
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(removed_at_exit, ignored);
    });
    return pattern;
  }();
  return directory;
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::perror(path.c_str());
    std::abort();
  }
}

void EmptyDirectory(const std::string& directory) {
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(directory, ignored)) {
    fs::remove_all(entry.path(), ignored);
  }
}

void Violated(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property does not hold: %s\n", file, line, what);
  std::abort();
}

}  // namespace tolm::fuzz
