/*
 * Turns the option bits into a form of the area list and writes the heading and the area lines of
 * that form. ChooseListForm picks the form once; WriteAreaLine then takes it with each record,
 * applies the form's test and hands the record to one writer, which adds pieces to the ListText
 * and closes them with a single line end. ListState carries the total, the running number and the
 * refusal between calls, so one list needs the same object throughout. Nothing here flushes the
 * text; that is left to the caller.
 */
#include "arealist/list_forms.h"

#include <array>
#include <initializer_list>

#include "support/text.h"

namespace tolm {
namespace {

constexpr std::size_t kTagColumn = 36;
constexpr std::size_t kFilterTagColumn = 24;
constexpr std::size_t kFilteredCapacity = 64;
constexpr std::size_t kCutCapacity = 40;
constexpr std::array<std::string_view, 5> kMarkers = {",A", ",C", ",H", ",I", ",N"};

std::string Joined(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (std::string_view piece : pieces) text += piece;
  return text;
}

// Only ASCII small letters change, so 'e' and 'E' lead to the same branch and any other byte
// passes through as stored.
char KindLetter(char kind) {
  return kind >= 'a' && kind <= 'z' ? static_cast<char>(kind - 32) : kind;
}

std::string LocationColumn(const AreaRecord& area) {
  switch (area.base_type) {
    case 'N':
    case 'F':
      return "P   ";
    case 'Q':
      return RightNum(area.board, 4);
    default:
      // An unlisted base type gives no text at all, not four blanks, so what follows starts
      // further left than on the other lines.
      return {};
  }
}

std::string GroupLocationColumn(const AreaRecord& area) {
  switch (area.base_type) {
    case 'N':
      return "P   ";
    case 'F':
      return "F   ";
    case 'Q':
      return Joined({"Q", RightNum(area.board, 3)});
    default:
      return {};
  }
}

bool PassesGate(const AreaRecord& area, const RunOptions& options) {
  return !area.tag.empty() || options.Has(OptLocal);
}

// OptLocal does not help an area without a tag here, unlike in PassesGate. A security equal to the
// limit passes, the group must match in case, and an empty group list lets no area through.
bool PassesFilters(const AreaRecord& area, const RunOptions& options) {
  return !area.tag.empty() && int{area.security} <= int{options.security_limit} &&
         options.group_list.find(area.group) != std::string::npos;
}

// Entry 1 always has its place; a later entry only when something is
// stored in it, even if nothing of it is left to write.
void AddForwardColumn(ListText& list, const AreaRecord& area, const RunOptions& options,
                      bool filtered) {
  for (std::size_t k = 0; k < area.forward_to.size(); ++k) {
    const std::string& entry = area.forward_to[k];
    if (k > 0 && entry.empty()) continue;
    // The blank depends on the position alone: with entry 1 empty and entry 2 stored, the column
    // begins with a blank.
    if (k > 0) list.Add(" ");
    if (!filtered) {
      list.Add(entry);
    } else if (options.Has(OptForwardCut)) {
      // The filter has to run first. For "1:2/3,A 1:2/4,C" it leaves "1:2/4", which the cut keeps;
      // cutting first would keep only the ",A" address, and the filter would then remove that too.
      list.Add(ForwardCut(ForwardFilter(entry)));
    } else {
      list.Add(ForwardFilter(entry));
    }
  }
}

void AddXcsAddress(ListText& list, const AreaRecord& area, std::string_view primary_address) {
  // The node plays no part in the test: zone 0 and net 0 give the primary address whatever the
  // node is.
  if (area.zone == 0 && area.net == 0) {
    list.Add(StripBlanks(primary_address));
    return;
  }
  list.Add(std::to_string(area.zone));
  list.Add(":");
  list.Add(std::to_string(area.net));
  list.Add("/");
  list.Add(std::to_string(area.node));
}

// Where the address that carries the marker at `marker` begins: after the
// nearest blank before it.
std::size_t AddressStart(const std::string& text, std::size_t marker) {
  // At 0, marker - 1 would wrap round to the largest size and the search would cover the whole
  // text, finding blanks behind the marker.
  if (marker == 0) return 0;
  std::size_t blank = text.rfind(' ', marker - 1);
  return blank == std::string::npos ? 0 : blank + 1;
}

void Count(ListState& state) { ++state.listed_count; }

// Kind E shows the tag and kind L the name. Any other kind gets its bare name and is not counted,
// so the total can be lower than the number of lines written.
void WriteTagLine(ListText& list, const AreaRecord& area, ListState& state) {
  char kind = KindLetter(area.kind);
  if (kind != 'E' && kind != 'L') {
    list.Line(area.name);
    return;
  }
  list.AddFilled(kind == 'E' ? area.tag : area.name, kTagColumn);
  list.Line(area.description);
  Count(state);
}

void WriteGroupLine(ListText& list, const AreaRecord& area, ListState& state) {
  list.Add(RightAligned(area.record_number, 3));
  list.Add("  ");
  list.Add(GroupLocationColumn(area));
  list.Add("  ");
  char kind = KindLetter(area.kind);
  if (kind != 'E' && kind != 'L') {
    list.Line(area.name);
    return;
  }
  list.AddFilled(kind == 'E' ? area.tag : area.name, kTagColumn);
  // The view covers the one character inside the record, which needs no terminator because the
  // length is given.
  list.Add(std::string_view(&area.group, 1));
  list.Add("  ");
  list.Add(RightAligned(area.security, 4));
  list.Add("  ");
  list.Line(area.description);
  Count(state);
}

void WriteXcsLine(ListText& list, const AreaRecord& area, std::string_view primary_address,
                  ListState& state) {
  // Raised before it is written, so the first line has number 1; areas that fail the filters use
  // up no number.
  ++state.xcs_number;
  Count(state);
  list.Add(RightNum(static_cast<std::int16_t>(state.xcs_number), 4));
  list.Add(", ");
  list.AddFilled(area.tag, kTagColumn);
  list.Add(", ");
  AddXcsAddress(list, area, primary_address);
  list.Add(",    ,");
  list.Add(area.description);
  list.Line(",");
}

// The location goes out for every kind, but only kind E gets the forward-to column, and only E and
// L are counted.
void WritePlainLine(ListText& list, const AreaRecord& area, const RunOptions& options,
                    bool filtered, ListState& state) {
  list.Add(LocationColumn(area));
  switch (KindLetter(area.kind)) {
    case 'E':
      list.AddFilled(area.tag, kTagColumn);
      AddForwardColumn(list, area, options, filtered);
      list.Line("");
      Count(state);
      break;
    case 'L':
      list.Line(area.name);
      Count(state);
      break;
    default:
      list.Line(area.name);
  }
}

// The kind is not looked at: each area that reaches this point shows its tag and is counted, and
// its forward-to entries are filtered in any case.
void WriteFilterLine(ListText& list, const AreaRecord& area, const RunOptions& options,
                     ListState& state) {
  list.Add(LocationColumn(area));
  list.AddFilled(area.tag, kFilterTagColumn);
  AddForwardColumn(list, area, options, true);
  list.Line("");
  Count(state);
}

std::string FirstHeadingLine(ListForm form) {
  switch (form) {
    case TagForm:
      return Joined({"; Area Tag", Spaces(26), "Description"});
    case GroupForm:
      return Joined({";", Spaces(10), "Area Tag", Spaces(27), "Grp  Sec  Description"});
    case XcsForm:
      return Joined({";    Area Tag", Spaces(29), "Address/Aka", Spaces(5), "Description"});
    // The plain, detail, filter and refused forms share this heading.
    default:
      return Joined({";   Area Tag", Spaces(28), "Forward To Address's"});
  }
}

}  // namespace

// The masked bits must match a case exactly. OptGroups with OptSecurity gives FilterForm, while
// OptGroupSecurity without OptEchoOnly falls to RefusedForm. A new option bit in the mask needs
// cases of its own, or it refuses the list.
ListForm ChooseListForm(std::uint16_t flags, std::uint16_t form_mask) {
  switch (flags & form_mask) {
    case 0:
      return PlainForm;
    case OptEchoOnly:
      return TagForm;
    case OptEchoOnly | OptGroupSecurity:
      return GroupForm;
    case OptDetailed:
      return DetailForm;
    case OptXcs:
    case OptXcs | OptGroups:
    case OptXcs | OptSecurity:
    case OptXcs | OptGroups | OptSecurity:
      return XcsForm;
    case OptGroups:
    case OptSecurity:
    case OptGroups | OptSecurity:
      return FilterForm;
    default:
      return RefusedForm;
  }
}

void WriteColumnHeading(ListText& list, ListForm form) {
  list.Line(FirstHeadingLine(form));
  list.Line(Joined({";", RepeatChar('-', 77)}));
  list.Line(";");
}

void WriteAreaLine(ListText& list, ListForm form, const AreaRecord& area, const RunOptions& options,
                   std::string_view primary_address, ListState& state) {
  // The status is tested before the form, so a file without defined records never sets the
  // refusal. Once it is set, later records do nothing.
  if (area.status != adf::kDefined || state.refused) return;
  switch (form) {
    case TagForm:
      if (PassesGate(area, options)) WriteTagLine(list, area, state);
      break;
    case GroupForm:
      if (PassesGate(area, options)) WriteGroupLine(list, area, state);
      break;
    case XcsForm:
      if (PassesFilters(area, options)) WriteXcsLine(list, area, primary_address, state);
      break;
    case PlainForm:
    case DetailForm:
      if (PassesGate(area, options)) WritePlainLine(list, area, options, form == PlainForm, state);
      break;
    case FilterForm:
      if (PassesFilters(area, options)) WriteFilterLine(list, area, options, state);
      break;
    case RefusedForm:
      // The refusal is only noted here; its error line comes from WriteRefusalLine.
      state.refused = true;
      break;
  }
}

void WriteRefusalLine(ListText& list) {
  list.Line("; ERROR : Check Combination Of Command Line Paraemters");
}

std::string ForwardFilter(std::string_view entry) {
  // The limit counts stored characters, before any marker is taken out, so the result may be much
  // shorter than 64.
  std::string text = Cut(entry, kFilteredCapacity);
  for (std::string_view marker : kMarkers) {
    // Each hit is erased and the search starts again from the front, because the text behind it
    // has moved. Every pass shortens the text, so the loop ends.
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker)) {
      if (marker == ",A") {
        // The whole address goes with its marker, and the blank after it.
        std::size_t start = AddressStart(text, at);
        // The length may reach one past the end when the marker closes the text; erase stops
        // there. In "1:2/3 1:2/4,A" the marker is at 11 and the address at 6, which leaves "1:2/3
        // " with its blank.
        text.erase(start, at + 3 - start);
      } else {
        text.erase(at, 2);
      }
    }
  }
  return text;
}

std::string ForwardCut(std::string_view filtered) {
  // Without a blank, find gives npos and substr takes the whole text; a leading blank gives an
  // empty result.
  return Cut(filtered.substr(0, filtered.find(' ')), kCutCapacity);
}

}  // namespace tolm
