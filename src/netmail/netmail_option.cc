// /N: modifier characters and the receiver's address mixed in one text.
#include <string>

#include "netmail/netmail.h"
#include "support/address.h"

namespace tolm {
namespace {

// The modifier's effect; false for a character that is none.
bool ApplyModifier(char ch, RunOptions& options) {
  switch (ch) {
    case '+':
      options.Set(OptMailBody);
      return true;
    case '-':
      // Sets both bits because WriteNetmail deletes the list only when the body bit is set as
      // well.
      options.Set(OptMailBody | OptDeleteOutput);
      return true;
    case 'D':
      options.netmail_attr |= ModDirect;
      return true;
    case 'I':
      options.netmail_attr |= ModImmediate;
      return true;
    case 'C':
      options.netmail_attr |= ModCrash;
      return true;
    case 'H':
      options.netmail_attr |= ModHold;
      return true;
    case 'K':
      options.netmail_attr |= ModKill;
      return true;
    case 'X':
      options.netmail_attr |= ModExchange;
      return true;
    default:
      return false;
  }
}

}  // namespace

// Each character after "/N" is tried as a modifier, and those that are none are joined in order
// into the address. "/NC2:5/6K" gives crash and kill with the address "2:5/6", so the letters may
// stand before, after or inside it.
void ReadNetmailOption(std::string_view parameter, RunOptions& options) {
  options.netmail_attr = 0;
  std::string text(parameter.size() > 2 ? parameter.substr(2) : std::string_view());
  std::string address;
  for (char ch : text) {
    if (!ApplyModifier(ch, options)) address += ch;
  }
  NetAddress& work = WorkAddress();
  // A text that does not parse as an address leaves netmail_dest as it was; the modifiers already
  // applied stay in force.
  if (ParseAddress(address, work)) {
    options.netmail_dest = {work.zone, work.net, work.node, work.point};
  }
}

}  // namespace tolm
