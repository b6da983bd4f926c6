/*
 * Reads a file through an 8192-byte buffer that Peek refills once Advance has used it up, while
 * Next builds lines from those bytes.
 */
#include "support/line_reader.h"

#include "support/check_io.h"

namespace tolm {
namespace {
constexpr int kCtrlZ = 26;
}

int LineReader::Open(std::string_view path) {
  name_ = std::string(path);
  pos_ = length_ = 0;
  at_end_ = false;
  return file_.OpenRead(path);
}

int LineReader::Peek() {
  if (pos_ == length_ && !at_end_) {
    std::size_t got = 0;
    CheckIo(file_.Read(buffer_, sizeof buffer_, got), name_);
    pos_ = 0;
    length_ = got;
    at_end_ = got == 0;
  }
  if (at_end_) return -1;
  int ch = static_cast<unsigned char>(buffer_[pos_]);
  // Sets the flag without advancing, so every later Peek also gives -1 until Open.
  if (ch == kCtrlZ) at_end_ = true;
  return at_end_ ? -1 : ch;
}

bool LineReader::Next(std::string& line, std::size_t keep) {
  line.clear();
  int ch = Peek();
  if (ch < 0) return false;
  while (ch >= 0 && ch != '\r' && ch != '\n') {
    if (line.size() < keep) line += static_cast<char>(ch);
    Advance();
    ch = Peek();
  }
  if (ch == '\r') {
    Advance();
    // Peek may refill here, so a CR LF split between two buffers still ends one line.
    if (Peek() == '\n') Advance();
  } else if (ch == '\n') {
    Advance();
  }
  return true;
}

}  // namespace tolm
