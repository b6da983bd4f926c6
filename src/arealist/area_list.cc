/*
 * Makes the list file in one pass over the area file. RunAreaList locates and opens the area file,
 * creates a staged output, and then writes header, column heading, area lines and footer in that
 * order. Text gathers in the ListText and moves to the staged output by flushes, and FinishList
 * commits it under the list's name. The ListState filled along the way decides whether the footer
 * or the refusal line closes the list.
 */
#include "arealist/area_list.h"

#include "arealist/area_reader.h"
#include "arealist/list_forms.h"
#include "console/console.h"
#include "dbridge/locate.h"
#include "platform/platform.h"
#include "run/product_names.h"
#include "support/check_io.h"
#include "support/error_end.h"
#include "support/line_reader.h"
#include "support/run_end.h"
#include "support/text.h"

namespace tolm {
namespace {

constexpr std::size_t kIncludeLineCapacity = 255;
constexpr std::size_t kNamePartCapacity = 8;
constexpr std::size_t kExtensionCapacity = 4;

std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted += text;
  quoted += '"';
  return quoted;
}

// Rebuilt from the parsed parameters with one blank before each, so the spacing originally typed
// is not kept.
std::string CommandLineText(const RunOptions& options) {
  std::string text(Product().command);
  for (const std::string& parameter : options.parameters) text += " " + parameter;
  return text;
}

void StartProgress(bool windowed) {
  console::SetColour(console::kLightCyan);
  if (windowed) console::Write(" ");
  console::Write("Areas Processed : " + Spaces(4));
}

// The count overwrites the previous one in place.
void ShowProgress(std::uint16_t records_read) {
  console::SetColour(console::kWhite);
  // The four backspaces match the four blanks from StartProgress and the width given to
  // RightAligned, so the three must change together.
  console::Write("\b\b\b\b" + RightAligned(records_read, 4));
}

// The first block is read before any test for the end, so an empty file still gets one read and
// shows a count of 0. A refusal stops the loop only after the block in hand: its remaining records
// still go through WriteAreaLine.
ListState ListAreas(ListText& list, ListForm form, AreaFile& area_file, const RunOptions& options,
                    std::string_view primary_address) {
  ListState state;
  std::vector<AreaRecord> block;
  StartProgress(options.windowed);
  do {
    ReadAreaBlock(area_file, block);
    for (const AreaRecord& area : block) {
      WriteAreaLine(list, form, area, options, primary_address, state);
      list.FlushIfFull();
    }
    if (!state.refused) ShowProgress(area_file.records_read);
  } while (!state.refused && !AreaFileAtEnd(area_file));
  console::WriteLine();
  return state;
}

// The finished list takes the place of any earlier one.
void FinishList(ListText& list, platform::StagedFile& output, std::string_view name) {
  // Text still held in the list must reach the staged file before the commit, or the end of the
  // list would be lost.
  list.Flush();
  CheckIo(output.CommitReplacing(), name);
}

void CopyIncludeFile(ListText& list, std::string_view include_name) {
  LineReader reader;
  CheckIo(reader.Open(include_name), include_name);
  std::string line;
  while (reader.Next(line, kIncludeLineCapacity)) {
    // The capacity applies to the line as read; the two characters of the prefix come on top of
    // it.
    list.Line("; " + line);
    list.FlushIfFull();
  }
  list.Line(";");
  CheckIo(reader.Close(), include_name);
}

}  // namespace

// With day 0, "AREAS.LST" becomes "AREAS.001"; a name without a dot is kept whole before the
// extension is added. The cut applies to name and extension together.
std::string DayNumberName(std::string_view output_name, std::uint16_t day_of_year) {
  std::string name(output_name.substr(0, output_name.find('.')));
  name += '.';
  name += ZeroPadN(static_cast<std::uint16_t>(day_of_year + 1), 3);
  return Cut(name, kNameCapacity);
}

// Walks back from the end to the last character that ends a directory part, then splits the rest
// at its first dot. "LONGAREANAME.TEXT.OLD" gives "LONGAREA" and ".TEX", so the result is
// "LONGAREA.TEX". Without a dot the extension is empty.
std::string ListFileName(std::string_view output_name) {
  std::size_t start = output_name.size();
  while (start > 0 && !EndsDirectoryPart(output_name[start - 1])) --start;
  std::string_view file = output_name.substr(start);
  std::size_t dot = file.find('.');
  std::string_view name = file.substr(0, dot);
  std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : file.substr(dot);
  return Cut(name, kNamePartCapacity) + Cut(extension, kExtensionCapacity);
}

void WriteListHeader(ListText& list, const RunOptions& options, const SystemInfo& system,
                     std::string_view area_path, const DateTimeRec& area_stamp) {
  std::string list_name = ListFileName(options.output_name);
  std::string tag(Product().tag);
  list.Line(";");
  // The indent of the "Created On" line is the name's length plus 3, for the two quotes and the
  // blank after them: 12 for "AREAS.LST". A change to this line's layout must be matched there.
  list.Line("; " + Quoted(list_name) + " Created By : " + tag + " " + std::string(kVersion));
  // "Created On" stands right below "Created By".
  list.Line("; " + std::string(list_name.size() + 3, ' ') + "Created On : " + NowStampText());
  list.Line(";");
  list.Line("; " + Quoted(UpperStr(area_path)) + " Last Updated On " + FileTimeText(area_stamp));
  list.Line(";");
  list.Line("; Command Line : " + Quoted(CommandLineText(options)));
  list.Line(";");
  list.Line(system.primary_address_line);
  list.Line(system.system_name_line);
  list.Line(system.sysop_line);
  list.Line(system.phone_line);
  list.Line(system.flags_line);
  // The count stops the loop at the slots in use, and the array's size bounds the index whatever
  // the count says.
  for (std::size_t j = 0; j < system.aka_count && j < system.aka_lines.size(); ++j) {
    list.Line(system.aka_lines[j]);
  }
  list.Line(";");
}

void WriteListFooter(ListText& list, std::uint16_t listed_count, const RunOptions& options) {
  list.Line(";");
  list.Line("; Total Number Of Areas Listed : " + std::to_string(listed_count));
  list.Line(";");
  // The copied lines end with a ";" of their own, so the closing tag line follows a ";" with or
  // without an include file.
  if (options.Has(OptInclude)) CopyIncludeFile(list, options.include_name);
  list.Line("--- via " + std::string(Product().tag) + " " + std::string(kVersion));
}

void RunAreaList(RunOptions& options, const SystemInfo& system) {
  std::string area_path;
  if (!LocateFile("dbridge.adf", area_path)) {
    EndWithError("Unable to locate the DBRIDGE.ADF file", 252);
  }
  // The area file is stamped and opened before the output is created, so a failure in either ends
  // the run with no output begun.
  DateTimeRec area_stamp = AreaFileStamp(area_path);
  AreaFile area_file = OpenAreaFile(area_path);
  // The name must change before it is used: `name` below refers to this same string, and the
  // header reads it from the options.
  if (options.Has(OptDayNumber)) {
    options.output_name = DayNumberName(options.output_name, DayOfYear());
  }
  const std::string& name = options.output_name;
  platform::StagedFile output;
  CheckIo(output.Create(name), name);
  ListText list(output, name);
  WriteListHeader(list, options, system, area_path, area_stamp);
  ListForm form = ChooseListForm(options.flags, options.form_mask);
  WriteColumnHeading(list, form);
  list.Flush();
  ListState state = ListAreas(list, form, area_file, options, system.primary_address);
  ReleaseAreaFile(area_file);
  // A refused run still replaces the earlier list, with a refusal line in place of the footer. The
  // commit has to come before EndWithError, which ends the run.
  if (state.refused) {
    WriteRefusalLine(list);
    FinishList(list, output, name);
    EndWithError("Incorrect number or combination of options specified", 254);
  }
  WriteListFooter(list, state.listed_count, options);
  FinishList(list, output, name);
}

}  // namespace tolm
