// The area list's text on its way into the list file: gathered in memory
// and written in chunks, so that a list of any length needs no more memory
// than one chunk and every failed write is reported under the list's name.
#ifndef TOLM_AREALIST_LIST_TEXT_H_
#define TOLM_AREALIST_LIST_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace tolm {

class ListText {
 public:
  static constexpr std::size_t kChunk = 32768;

  // Text kept in memory only (tests read it back with Text()).
  ListText() = default;
  // Text bound for `file`; failures are reported under `name`.
  ListText(platform::StagedFile& file, std::string_view name) : file_(&file), name_(name) {}

  void Add(std::string_view text) { pending_ += text; }
  // `text` and the blanks that fill it out to `width` columns (none when it
  // is as long or longer).
  void AddFilled(std::string_view text, std::size_t width);
  // `text` and the line end.
  void Line(std::string_view text);
  // Writes the gathered text once it has reached a chunk.
  void FlushIfFull();
  // Writes all of the gathered text.
  void Flush();
  // The text not yet written.
  const std::string& Text() const { return pending_; }

 private:
  platform::StagedFile* file_ = nullptr;
  std::string name_;
  std::string pending_;
};

}  // namespace tolm

#endif  // TOLM_AREALIST_LIST_TEXT_H_
