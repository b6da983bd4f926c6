// The stored netmail message (FTS-0001 layout) that attaches the area list
// or carries it in its text, dropped into the mailer's netmail directory.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "console/console.h"
#include "dbridge/locate.h"
#include "netmail/netmail.h"
#include "platform/platform.h"
#include "run/product_names.h"
#include "support/address.h"
#include "support/check_io.h"
#include "support/date_time.h"
#include "support/run_end.h"
#include "support/text.h"

namespace tolm {
namespace {

constexpr std::size_t kHeaderSize = 190;

// Offsets and widths of the header fields; words are little-endian.
constexpr std::size_t kFromOffset = 0, kFromSize = 36;
constexpr std::size_t kToOffset = 36, kToSize = 36;
constexpr std::size_t kSubjectOffset = 72, kSubjectSize = 72;
constexpr std::size_t kDateOffset = 144, kDateSize = 20;
constexpr std::size_t kDestNodeOffset = 166;
constexpr std::size_t kOrigNodeOffset = 168;
constexpr std::size_t kOrigNetOffset = 172;
constexpr std::size_t kDestNetOffset = 174;
constexpr std::size_t kDestZoneOffset = 176;
constexpr std::size_t kOrigZoneOffset = 178;
constexpr std::size_t kDestPointOffset = 180;
constexpr std::size_t kOrigPointOffset = 182;
constexpr std::size_t kAttributeOffset = 186;

// Attribute bits.
constexpr std::uint16_t kPrivate = 0x0001;
constexpr std::uint16_t kCrash = 0x0002;
constexpr std::uint16_t kFileAttached = 0x0010;
constexpr std::uint16_t kKillSent = 0x0080;
constexpr std::uint16_t kLocal = 0x0100;
constexpr std::uint16_t kHold = 0x0200;

constexpr std::size_t kKludgeLineCapacity = 72;
constexpr std::size_t kCopyBlock = 32768;
constexpr std::string_view kReceiverName = "Sysop";
constexpr std::string_view kBodySubject = "EchoMail Areas Information";
constexpr std::string_view kMessageExtension = ".msg";

// The file layer's own failure numbers.
constexpr int kDiskReadError = 100;
constexpr int kHeapOverflow = 203;

// A message number taken by someone else between the scan and the commit
// moves the message on to the next number; a directory that keeps filling
// faster than that is given up on.
constexpr int kCommitTries = 100;

using Header = std::array<char, kHeaderSize>;

void PutText(Header& header, std::size_t offset, std::size_t size, std::string_view text) {
  std::string_view kept = text.substr(0, std::min(size, text.size()));
  std::copy(kept.begin(), kept.end(), header.begin() + static_cast<std::ptrdiff_t>(offset));
}

std::uint16_t Low16(std::int32_t value) {
  return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFF);
}

void PutWord(Header& header, std::size_t offset, std::int32_t value) {
  std::uint16_t word = Low16(value);
  header[offset] = static_cast<char>(word & 0xFF);
  header[offset + 1] = static_cast<char>(word >> 8);
}

// Unlike a directory to search, the netmail directory gets its separator
// even when it is empty or ends in ":".
std::string WithSeparator(std::string_view path) {
  std::string result(path);
  if (!result.empty() && platform::IsSeparator(result.back())) return result;
  result += SeparatorFor(result);
  return result;
}

// The subject tells the mailer which file to send, so a name that goes to
// the file system keeps its case on a case-sensitive host.
std::string SubjectOf(const RunOptions& options) {
  if (options.Has(OptMailBody)) return std::string(kBodySubject);
  if (options.Has(OptOutputName)) return Cut(options.output_name, kSubjectSize);
  return Cut(WithSeparator(platform::CurrentDirectory()) + options.output_name, kSubjectSize);
}

[[noreturn]] void RefusePrimaryAddress() {
  console::WriteLine();
  console::SetColour(console::kLightRed);
  console::WriteLine(" " + std::string(console::kSmallSquare) + " Problem With Primary Address " +
                     std::string(console::kSmallSquare));
  console::SetColour(console::kLightCyan);
  console::WriteLine();
  EndRun(253);
}

// The sender is the primary address; parts that it does not give are 0.
Address4D SenderOf(std::string_view primary_address) {
  NetAddress& work = WorkAddress();
  work.zone = work.net = work.node = work.point = 0;
  if (!ParseAddress(primary_address, work)) RefusePrimaryAddress();
  return {work.zone, work.net, work.node, work.point};
}

// The parts of the receiver that /N left out come from the sender; its
// point never does, as a point of the sender is no address of the receiver.
Address4D WithReceiverDefaults(Address4D receiver, const Address4D& sender) {
  if (receiver.zone == 0 && receiver.net == 0 && receiver.node == 0) {
    receiver.zone = sender.zone;
    receiver.net = sender.net;
    receiver.node = sender.node;
  } else if (receiver.zone == 0 && receiver.net == 0) {
    receiver.zone = sender.zone;
    receiver.net = sender.net;
  } else if (receiver.zone == 0) {
    receiver.zone = sender.zone;
  }
  return receiver;
}

std::uint16_t AttributeOf(const RunOptions& options) {
  std::uint16_t attribute = kPrivate | kLocal;
  if (options.netmail_attr & ModCrash) attribute |= kCrash;
  if (options.netmail_attr & ModHold) attribute |= kHold;
  if (options.netmail_attr & ModKill) attribute |= kKillSent;
  if (!options.Has(OptMailBody)) attribute |= kFileAttached;
  return attribute;
}

std::string AddressText(const Address4D& address) {
  std::string text = std::to_string(address.zone) + ":" + std::to_string(address.net) + "/" +
                     std::to_string(address.node);
  if (address.point != 0) text += "." + std::to_string(address.point);
  return text;
}

std::string KludgeLine(std::string_view text) {
  return Cut("\x01" + std::string(text) + "\r\n", kKludgeLineCapacity);
}

// The flags words are the mailer's own way of asking for delivery that the
// attribute word has no bit for.
std::string FlagsLine(std::uint16_t modifiers) {
  std::string words;
  if (modifiers & ModImmediate) words += ",IMM";
  if (modifiers & ModDirect) words += ",DIR";
  if (modifiers & ModExchange) words += ",XMA";
  if (words.empty()) return {};
  return KludgeLine("FLAGS " + words.substr(1));
}

// The zone and point tests go by the header words, because a tosser that
// reads the header sees only those; the texts keep the full numbers.
std::string KludgeText(std::uint16_t modifiers, const Address4D& sender,
                       const Address4D& receiver) {
  std::string text = FlagsLine(modifiers);
  text += KludgeLine("MSGID: " + AddressText(sender) + " " + StampHex());
  if (Low16(receiver.zone) != Low16(sender.zone)) {
    text += KludgeLine("INTL " + AddressText(receiver) + " " + AddressText(sender));
  }
  if (Low16(sender.point) != 0) text += KludgeLine("FMPT " + std::to_string(sender.point));
  if (Low16(receiver.point) != 0) text += KludgeLine("TOPT " + std::to_string(receiver.point));
  return text;
}

Header HeaderOf(const RunOptions& options, const Address4D& sender, const Address4D& receiver,
                const std::string& subject, const std::string& date) {
  Header header{};
  PutText(header, kFromOffset, kFromSize, kSenderName);
  PutText(header, kToOffset, kToSize, kReceiverName);
  PutText(header, kSubjectOffset, kSubjectSize, subject);
  PutText(header, kDateOffset, kDateSize - 1, date);
  PutWord(header, kDestNodeOffset, receiver.node);
  PutWord(header, kOrigNodeOffset, sender.node);
  PutWord(header, kOrigNetOffset, sender.net);
  PutWord(header, kDestNetOffset, receiver.net);
  PutWord(header, kDestZoneOffset, receiver.zone);
  PutWord(header, kOrigZoneOffset, sender.zone);
  PutWord(header, kDestPointOffset, receiver.point);
  PutWord(header, kOrigPointOffset, sender.point);
  PutWord(header, kAttributeOffset, AttributeOf(options));
  return header;
}

std::string MessageName(const std::string& directory, std::uint16_t number) {
  return directory + std::to_string(number) + std::string(kMessageExtension);
}

// Copies every byte of the list into the message. The copy stops at the
// size the list had when it was opened, so a list that changes meanwhile
// can neither keep the copy going nor end it early without a report.
void CopyList(const std::string& list_name, platform::StagedFile& message,
              const std::string& message_name) {
  std::vector<char> buffer;
  try {
    buffer.resize(kCopyBlock);
  } catch (const std::bad_alloc&) {
    EndRun(kHeapOverflow);
  }
  platform::File list;
  CheckIo(list.OpenRead(list_name), list_name);
  std::uint64_t size = 0;
  CheckIo(list.Size(size), list_name);
  std::uint64_t copied = 0;
  while (copied < size) {
    std::size_t wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(kCopyBlock, size - copied));
    std::size_t got = 0;
    CheckIo(list.Read(buffer.data(), wanted, got), list_name);
    if (got == 0) CheckIo(kDiskReadError, list_name);
    CheckIo(message.Write(buffer.data(), got), message_name);
    copied += got;
  }
  // Nothing was written to the list, so its close has nothing to lose.
  list.Close();
}

// Gives the finished message its numbered name without ever replacing an
// entry: the mailer may pick up a name as soon as it exists, and another
// program may have taken the number since the scan. Returns the name used.
std::string CommitMessage(platform::StagedFile& message, const std::string& directory,
                          std::uint16_t number) {
  std::string name = MessageName(directory, number);
  for (int tries = 1;; ++tries) {
    platform::RunBeforeCommitHook(name);
    int result = message.CommitIfFree(name);
    if (result != platform::kFileExists || tries == kCommitTries) {
      CheckIo(result, name);
      return name;
    }
    number = static_cast<std::uint16_t>(number + 1);
    name = MessageName(directory, number);
  }
}

void DeleteList(const std::string& list_name) {
  console::SetColour(console::kLightCyan);
  console::Write(" Deleting : ");
  console::SetColour(console::kWhite);
  console::WriteLine(list_name);
  console::SetColour(console::kLightCyan);
  CheckIo(platform::DeleteFile(list_name), list_name);
}

}  // namespace

void WriteNetmail(RunOptions& options, SystemInfo& system) {
  std::string subject = SubjectOf(options);
  std::string date = MsgDateText();
  date += " ";
  date += TimeText();
  Address4D sender = SenderOf(system.primary_address);
  options.netmail_dest = WithReceiverDefaults(options.netmail_dest, sender);
  Header header = HeaderOf(options, sender, options.netmail_dest, subject, date);
  std::string kludges = KludgeText(options.netmail_attr, sender, options.netmail_dest);

  system.netmail_path = WithSeparator(system.netmail_path);
  std::uint16_t number = NextMsgNumber(system.netmail_path);
  std::string name = MessageName(system.netmail_path, number);

  // The message is written whole under a name that no "*.MSG" search sees;
  // a run that ends before the commit leaves nothing for the mailer.
  platform::StagedFile message;
  CheckIo(message.Create(name), name);
  CheckIo(message.Write(header.data(), header.size()), name);
  CheckIo(message.Write(kludges), name);
  bool body = options.Has(OptMailBody);
  if (body) CopyList(options.output_name, message, name);
  for (int i = 0; i < 3; ++i) {
    const char zero = 0;
    CheckIo(message.Write(&zero, 1), name);
  }
  CommitMessage(message, system.netmail_path, number);

  // Only a list that is safe inside a message that has its name may go.
  if (body && options.Has(OptDeleteOutput)) DeleteList(options.output_name);
}

}  // namespace tolm
