// The forms of the area list: which areas a list holds and how each of
// them is written.
#ifndef TOLM_AREALIST_LIST_FORMS_H_
#define TOLM_AREALIST_LIST_FORMS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "arealist/area_record.h"
#include "arealist/list_text.h"
#include "run/run_options.h"

namespace tolm {

enum ListForm : std::uint8_t {
  PlainForm,    // location, tag, filtered forward-to addresses
  TagForm,      // tag and description (/A)
  GroupForm,    // record number, location, tag, group, security (/B)
  DetailForm,   // as PlainForm, forward-to entries as stored (/D)
  XcsForm,      // numbered, comma-separated (/X)
  FilterForm,   // as PlainForm for the areas that pass /G and /S
  RefusedForm,  // no form exists for the options given
};

// What the list run keeps from one area line to the next.
struct ListState {
  std::uint16_t listed_count = 0;  // ListedCount, the total of the footer
  std::uint16_t xcs_number = 0;    // XcsNumber, the running number of XcsForm lines
  bool refused = false;            // Refused, set by the first defined record under RefusedForm
};

// The form for the option bits `flags`, of which only those in `form_mask`
// count.
ListForm ChooseListForm(std::uint16_t flags, std::uint16_t form_mask);

// The three lines above the area lines.
void WriteColumnHeading(ListText& list, ListForm form);

// The line of one area, if it has one in `form`. `primary_address` stands
// in XcsForm for areas carried under the system's own address.
void WriteAreaLine(ListText& list, ListForm form, const AreaRecord& area, const RunOptions& options,
                   std::string_view primary_address, ListState& state);

// The error line that ends a refused list.
void WriteRefusalLine(ListText& list);

// A forward-to entry without its ",A" addresses and without the other
// routing markers, at most 64 characters of it.
std::string ForwardFilter(std::string_view entry);

// The first address of a filtered entry (/E): the text before its first
// blank, at most 40 characters.
std::string ForwardCut(std::string_view filtered);

}  // namespace tolm

#endif  // TOLM_AREALIST_LIST_FORMS_H_
