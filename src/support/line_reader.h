// Text files line by line: a line ends at CR LF, CR or LF, and Ctrl-Z ends
// the file. Only the first bytes of a line that the caller keeps are held.
#ifndef TOLM_SUPPORT_LINE_READER_H_
#define TOLM_SUPPORT_LINE_READER_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace tolm {

class LineReader {
 public:
  // DOS error number; 0 when open.
  int Open(std::string_view path);
  // The next line, cut to `keep` bytes; false at the end of the file. A
  // read failure ends the run through the failure report under `name`.
  bool Next(std::string& line, std::size_t keep);
  int Close() { return file_.Close(); }

 private:
  // The next byte, or -1 at the end of the file.
  int Peek();
  void Advance() { ++pos_; }

  platform::File file_;
  std::string name_;
  char buffer_[8192];
  std::size_t pos_ = 0, length_ = 0;
  bool at_end_ = false;
};

}  // namespace tolm

#endif  // TOLM_SUPPORT_LINE_READER_H_
