/*
 * Takes a stored message apart for the tests: fixed-offset header first, then the text behind it.
 * ParseStoredMsg strips the zero bytes from the end of the text, splits off the leading 01h lines
 * and leaves the rest as the body.
 */
#include "support/msg_reader.h"

namespace tolm::testing {
namespace {

// "Jo" followed by zeros only is zero-filled; any other byte after the first zero makes it false.
// A field without a zero is taken at full width and counts as filled.
MsgTextField TextField(const std::string& bytes, std::size_t offset, std::size_t size) {
  std::string field = bytes.substr(offset, size);
  MsgTextField result;
  std::size_t zero = field.find('\0');
  result.text = field.substr(0, zero);
  result.zero_filled =
      zero == std::string::npos || field.find_first_not_of('\0', zero) == std::string::npos;
  return result;
}

// Low byte first: FAh 00h is 250. The casts keep bytes from 80h up from being sign-extended.
std::uint16_t Word(const std::string& bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                                    static_cast<unsigned char>(bytes[offset + 1]) << 8);
}

}  // namespace

bool ParseStoredMsg(const std::string& bytes, StoredMsg& msg) {
  // This check covers all the fixed offsets below; the last word occupies bytes 188 and 189.
  if (bytes.size() < kStoredMsgHeaderSize) return false;
  // Clears what an earlier parse left in `msg`, since kludges are appended.
  msg = StoredMsg();
  msg.from = TextField(bytes, 0, 36);
  msg.to = TextField(bytes, 36, 36);
  msg.subject = TextField(bytes, 72, 72);
  msg.date = TextField(bytes, 144, 20);
  msg.times_read = Word(bytes, 164);
  msg.dest_node = Word(bytes, 166);
  msg.orig_node = Word(bytes, 168);
  msg.cost = Word(bytes, 170);
  msg.orig_net = Word(bytes, 172);
  msg.dest_net = Word(bytes, 174);
  msg.dest_zone = Word(bytes, 176);
  msg.orig_zone = Word(bytes, 178);
  msg.dest_point = Word(bytes, 180);
  msg.orig_point = Word(bytes, 182);
  msg.reply_to = Word(bytes, 184);
  msg.attribute = Word(bytes, 186);
  msg.next_reply = Word(bytes, 188);

  std::string text = bytes.substr(kStoredMsgHeaderSize);
  // An empty or all-zero text gives npos, and nothing is kept.
  std::size_t end = text.find_last_not_of('\0');
  std::size_t kept = end == std::string::npos ? 0 : end + 1;
  msg.trailing_zeros = text.size() - kept;
  text.resize(kept);

  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == '\x01') {
    std::size_t line_end = text.find("\r\n", pos);
    // A last line without CR LF is still recorded, the flag is cleared, and the body ends up
    // empty.
    if (line_end == std::string::npos) {
      msg.kludges_end_in_crlf = false;
      msg.kludges.push_back(text.substr(pos + 1));
      pos = text.size();
      break;
    }
    msg.kludges.push_back(text.substr(pos + 1, line_end - pos - 1));
    pos = line_end + 2;
  }
  msg.body = text.substr(pos);
  return true;
}

}  // namespace tolm::testing
