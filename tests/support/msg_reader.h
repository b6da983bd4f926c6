// Reads a stored netmail message (the FTS-0001 *.MSG layout) back into its
// fields, so that tests can check what a run wrote field by field.
#ifndef TOLM_TESTS_SUPPORT_MSG_READER_H_
#define TOLM_TESTS_SUPPORT_MSG_READER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tolm::testing {

// A fixed-width text field: the characters before its first zero byte, and
// whether every byte from that zero on is zero too.
struct MsgTextField {
  std::string text;
  bool zero_filled = false;
};

struct StoredMsg {
  MsgTextField from;     // 0, 36 bytes
  MsgTextField to;       // 36, 36 bytes
  MsgTextField subject;  // 72, 72 bytes
  MsgTextField date;     // 144, 20 bytes
  std::uint16_t times_read = 0, dest_node = 0, orig_node = 0, cost = 0, orig_net = 0, dest_net = 0,
                dest_zone = 0, orig_zone = 0, dest_point = 0, orig_point = 0, reply_to = 0,
                attribute = 0, next_reply = 0;
  // The lines at the head of the text that start with byte 01h, without it
  // and without their CR LF; every one of them ended in CR LF.
  std::vector<std::string> kludges;
  bool kludges_end_in_crlf = true;
  std::string body;  // the text after the kludge lines, without the zero bytes at the end
  std::size_t trailing_zeros = 0;  // zero bytes at the very end of the file
};

inline constexpr std::size_t kStoredMsgHeaderSize = 190;

// False when `bytes` is shorter than a header.
bool ParseStoredMsg(const std::string& bytes, StoredMsg& msg);

}  // namespace tolm::testing

#endif  // TOLM_TESTS_SUPPORT_MSG_READER_H_
