/*
 * Gathers the list's text in memory and hands it to the list file when a flush is called for;
 * adding text never writes by itself.
 */
#include "arealist/list_text.h"

#include "support/check_io.h"

namespace tolm {

void ListText::Line(std::string_view text) {
  pending_ += text;
  pending_ += "\r\n";
}

void ListText::AddFilled(std::string_view text, std::size_t width) {
  pending_ += text;
  if (text.size() < width) pending_.append(width - text.size(), ' ');
}

void ListText::FlushIfFull() {
  if (pending_.size() >= kChunk) Flush();
}

void ListText::Flush() {
  // Without a file the text stays pending, where Text() can read it.
  if (file_ == nullptr || pending_.empty()) return;
  CheckIo(file_->Write(pending_), name_);
  pending_.clear();
}

}  // namespace tolm
