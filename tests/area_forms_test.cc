/*
 * Checks which list form the option bits select, the heading that form gets, and the line it makes
 * of an area record. Area builds an AreaRecord, a FormCase pairs it with a form, flags and the
 * expected text, and WriteAreaLine writes into a ListText while it updates a ListState. Table
 * cases each start with a fresh list and state; two plain tests carry one state over several calls
 * to check numbering and refusal. The forward filter and cut are also tested alone.
 */
#include <gtest/gtest.h>

#include <optional>

#include "arealist/list_forms.h"

namespace tolm {
namespace {

std::string Blanks(std::size_t count) { return std::string(count, ' '); }

// An area record built for one case; a defined echomail area unless told.
struct Area {
  AreaRecord record;

  // Status, group 'A' and security 10 let a bare record pass the filters of every form but
  // RefusedForm, so a case states only what it varies.
  explicit Area(std::string tag) {
    record.record_number = 1;
    record.status = adf::kDefined;
    record.tag = std::move(tag);
    record.kind = 'E';
    record.base_type = 'F';
    record.group = 'A';
    record.security = 10;
  }
  // Assigns through the comma operator and returns the object, so calls chain. The chain runs on a
  // temporary Area, so each case takes the record by value before that temporary ends.
  Area& Number(std::uint16_t n) { return record.record_number = n, *this; }
  Area& Status(std::uint8_t s) { return record.status = s, *this; }
  Area& Name(std::string n) { return record.name = std::move(n), *this; }
  Area& Description(std::string d) { return record.description = std::move(d), *this; }
  Area& Kind(char k) { return record.kind = k, *this; }
  Area& Base(char b) { return record.base_type = b, *this; }
  Area& Board(std::int16_t b) { return record.board = b, *this; }
  Area& Group(char g) { return record.group = g, *this; }
  Area& Security(std::int16_t s) { return record.security = s, *this; }
  Area& Address(std::int16_t zone, std::int16_t net, std::int16_t node) {
    record.zone = zone, record.net = net, record.node = node;
    return *this;
  }
  // Entries fill from index 0, and empty ones keep their place. The list must not be longer than
  // forward_to.
  Area& Forward(std::vector<std::string> entries) {
    for (std::size_t k = 0; k < entries.size(); ++k) record.forward_to[k] = entries[k];
    return *this;
  }
};

struct FormCase {
  std::string label;
  ListForm form;
  AreaRecord area;
  std::optional<std::string> line;  // nothing: the area has no line
  // Separate from the line because a record can be listed without being counted: the NETMAIL row
  // has a line and false here.
  bool counted;
  // The cut follows the filter: "1:1/1,A 1:1/2 1:1/3" loses its first address, then keeps "1:1/2".
  // Cutting first would leave only "1:1/1,A", which filters to nothing.
  std::uint16_t flags = 0;  // OptLocal and OptForwardCut; the form is given
  // Limits run past the signed range: 40000 read as a signed 16-bit number would be -25536 and
  // would shut out security 32767, which the table expects to be listed.
  std::uint16_t security_limit = 9999;
};

// GoogleTest finds this by its argument type and prints the label in place of the raw bytes when a
// row fails.
void PrintTo(const FormCase& c, std::ostream* out) { *out << c.label; }

// XcsForm falls back to this address when an area's zone and net are both 0; zone 0 with net 5
// still prints as 0:5/7.
const std::string kPrimary = "2:250/101";
// Seven groups of 10 characters, the blank included. These strings stand above kFormCases because
// objects at namespace scope in one file are initialised in order, and the table copies them.
const std::string k70 = "2:250/101 2:250/101 2:250/101 2:250/101 2:250/101 2:250/101 2:250/101 ";
// Six whole groups make 60 characters and 4 more reach 64, so the cut falls inside the seventh
// address.
const std::string k70CutAt64 = "2:250/101 2:250/101 2:250/101 2:250/101 2:250/101 2:250/101 2:25";
// After the T each digit is the last digit of its own position, so the final 6 marks 36 characters
// and the final 0 below marks 40.
const std::string kTag36 = "T23456789012345678901234567890123456";
const std::string kTag40 = "T234567890123456789012345678901234567890";

// A plain echomail line is a 4-column location, the tag padded to 36, then the forward entries.
// Base Q puts its board in the location, cut to 4, so -1234 shows as "-123"; F and N give P; with
// base X the whole column is left out. The tag is padded but not cut, so kTag40 pushes the entries
// 4 columns right. FilterForm pads the tag to 24 instead. Each non-empty entry after the first
// adds a blank before it, even when the filter then leaves nothing of it.
const FormCase kFormCases[] = {
    // PlainForm
    {"plain Q board", PlainForm,
     Area("ECHO1").Base('Q').Board(12).Forward({"1:1/1", "1:1/2"}).record,
     "12  ECHO1" + Blanks(31) + "1:1/1 1:1/2", true},
    {"plain tag of exactly 36", PlainForm, Area(kTag36).Forward({"1:1/1"}).record,
     "P   " + kTag36 + "1:1/1", true},
    {"plain tag past 36", PlainForm, Area(kTag40).Forward({"1:1/1"}).record,
     "P   " + kTag40 + "1:1/1", true},
    {"plain base X has no location", PlainForm, Area("ECHO1").Base('X').Forward({"1:1/1"}).record,
     "ECHO1" + Blanks(31) + "1:1/1", true},
    {"plain base N", PlainForm, Area("ECHO1").Base('N').record, "P   ECHO1" + Blanks(31), true},
    {"plain Q board wider than 4", PlainForm, Area("ECHO1").Base('Q').Board(-1234).record,
     "-123ECHO1" + Blanks(31), true},
    {"plain filters markers", PlainForm, Area("ECHO1").Forward({"1:2/3,C 1:2/4,A 1:2/5,N"}).record,
     "P   ECHO1" + Blanks(31) + "1:2/3 1:2/5", true},
    {"plain entry 2 filters to nothing", PlainForm,
     Area("ECHO1").Forward({"1:1/1", "1:2/3,A"}).record, "P   ECHO1" + Blanks(31) + "1:1/1 ", true},
    {"plain empty entry 1 keeps its place", PlainForm,
     Area("ECHO1").Forward({"", "", "1:1/3"}).record, "P   ECHO1" + Blanks(31) + " 1:1/3", true},
    {"plain 70-character entry", PlainForm, Area("ECHO1").Forward({k70}).record,
     "P   ECHO1" + Blanks(31) + k70CutAt64, true},
    {"plain /E keeps the first address", PlainForm,
     Area("ECHO1").Forward({"2:250/0,H 2:250/102", "1:2/3,A 1:2/4"}).record,
     "P   ECHO1" + Blanks(31) + "2:250/0 1:2/4", true, OptForwardCut},
    {"plain group a is listed", PlainForm, Area("ECHO1").Group('a').record,
     "P   ECHO1" + Blanks(31), true},
    {"plain local area needs /L", PlainForm, Area("").Kind('L').Name("GENERAL").record,
     std::nullopt, false},
    {"plain local area with /L", PlainForm, Area("").Kind('L').Name("GENERAL").record,
     "P   GENERAL", true, OptLocal},
    {"plain lower-case kind l", PlainForm, Area("").Kind('l').Name("GENERAL").record, "P   GENERAL",
     true, OptLocal},
    {"plain other kind without tag", PlainForm,
     Area("").Kind('N').Name("NETMAIL").Base('Q').Board(1).record, "1   NETMAIL", false, OptLocal},
    {"plain other kind with tag", PlainForm, Area("BAD").Kind('B').Name("BADMAIL").record,
     "P   BADMAIL", false},
    {"plain echo without tag with /L", PlainForm, Area("").Forward({"1:1/1"}).record,
     "P   " + Blanks(36) + "1:1/1", true, OptLocal},
    {"plain echo without tag", PlainForm, Area("").record, std::nullopt, false},
    {"plain lower-case kind e", PlainForm, Area("ECHO1").Kind('e').record, "P   ECHO1" + Blanks(31),
     true},
    {"plain skipped record", PlainForm, Area("ECHO1").Status(0).record, std::nullopt, false},
    // DetailForm
    {"detail writes entries as stored", DetailForm,
     Area("ECHO1").Forward({"2:250/0,H 2:250/102,A", "", "1:2/3,A"}).record,
     "P   ECHO1" + Blanks(31) + "2:250/0,H 2:250/102,A 1:2/3,A", true},
    {"detail 70-character entry", DetailForm, Area("ECHO1").Forward({k70}).record,
     "P   ECHO1" + Blanks(31) + k70, true},
    {"detail ignores /E", DetailForm, Area("ECHO1").Forward({"1:1/1 1:1/2"}).record,
     "P   ECHO1" + Blanks(31) + "1:1/1 1:1/2", true, OptForwardCut},
    {"detail local area with /L", DetailForm,
     Area("").Kind('L').Name("GENERAL").Base('Q').Board(3).record, "3   GENERAL", true, OptLocal},
    // TagForm
    {"tag echo", TagForm, Area("ECHO1").Description("Test").record, "ECHO1" + Blanks(31) + "Test",
     true},
    {"tag of exactly 36", TagForm, Area(kTag36).Description("Test").record, kTag36 + "Test", true},
    {"tag local with /L", TagForm, Area("").Kind('L').Name("GENERAL").Description("Chat").record,
     "GENERAL" + Blanks(29) + "Chat", true, OptLocal},
    {"tag local without /L", TagForm, Area("").Kind('L').Name("GENERAL").record, std::nullopt,
     false},
    {"tag other kind", TagForm, Area("BAD").Kind('B').Name("BADMAIL").Description("x").record,
     "BADMAIL", false},
    // GroupForm
    {"group example", GroupForm,
     Area("A1").Number(7).Group('B').Security(10).Description("Desc").record,
     "  7  F     A1" + Blanks(34) + "B    10  Desc", true},
    {"group Q local, wide number, negative security", GroupForm,
     Area("")
         .Number(1234)
         .Kind('L')
         .Name("GENERAL")
         .Base('Q')
         .Board(5)
         .Group(' ')
         .Security(-1)
         .Description("General")
         .record,
     "1234  Q5    GENERAL" + Blanks(29) + "     -1  General", true, OptLocal},
    {"group N base, wide security", GroupForm,
     Area("ECHO1").Number(12).Base('N').Security(10000).record,
     " 12  P     ECHO1" + Blanks(31) + "A  10000  ", true},
    {"group Q board cut to 3", GroupForm, Area("ECHO1").Number(1).Base('Q').Board(1234).record,
     "  1  Q123  ECHO1" + Blanks(31) + "A    10  ", true},
    {"group base X", GroupForm, Area("ECHO1").Number(2).Base('X').record,
     "  2    ECHO1" + Blanks(31) + "A    10  ", true},
    {"group other kind", GroupForm,
     Area("BAD").Number(3).Base('N').Kind('B').Name("BADMAIL").record, "  3  P     BADMAIL", false},
    {"group local without /L", GroupForm, Area("").Kind('L').Name("GENERAL").record, std::nullopt,
     false},
    // XcsForm
    {"xcs example", XcsForm, Area("ECHO1").Address(2, 250, 101).Description("Test").record,
     "1   , ECHO1" + Blanks(31) + ", 2:250/101,    ,Test,", true},
    {"xcs primary address", XcsForm, Area("ECHO1").Address(0, 0, 9).record,
     "1   , ECHO1" + Blanks(31) + ", 2:250/101,    ,,", true},
    {"xcs zone 0 net 5", XcsForm, Area("ECHO1").Address(0, 5, 7).record,
     "1   , ECHO1" + Blanks(31) + ", 0:5/7,    ,,", true},
    {"xcs negative parts", XcsForm, Area("ECHO1").Address(-1, 0, -2).record,
     "1   , ECHO1" + Blanks(31) + ", -1:0/-2,    ,,", true},
    {"xcs tag of exactly 36", XcsForm, Area(kTag36).Address(1, 2, 3).record,
     "1   , " + kTag36 + ", 1:2/3,    ,,", true},
    {"xcs any kind", XcsForm, Area("BAD").Kind('B').Address(1, 2, 3).record,
     "1   , BAD" + Blanks(33) + ", 1:2/3,    ,,", true},
    {"xcs blank group", XcsForm, Area("ECHO1").Group(' ').Address(1, 2, 3).record,
     "1   , ECHO1" + Blanks(31) + ", 1:2/3,    ,,", true},
    {"xcs group a", XcsForm, Area("ECHO1").Group('a').record, std::nullopt, false},
    {"xcs group 5", XcsForm, Area("ECHO1").Group('5').record, std::nullopt, false},
    {"xcs /L adds nothing", XcsForm, Area("").Kind('L').Name("GENERAL").record, std::nullopt, false,
     OptLocal},
    {"xcs security 100 of 100", XcsForm, Area("ECHO1").Security(100).Address(1, 2, 3).record,
     "1   , ECHO1" + Blanks(31) + ", 1:2/3,    ,,", true, 0, 100},
    {"xcs security 101 of 100", XcsForm, Area("ECHO1").Security(101).record, std::nullopt, false, 0,
     100},
    {"xcs security -1 of 100", XcsForm, Area("ECHO1").Security(-1).Address(1, 2, 3).record,
     "1   , ECHO1" + Blanks(31) + ", 1:2/3,    ,,", true, 0, 100},
    {"xcs security -1 of 65535", XcsForm, Area("ECHO1").Security(-1).Address(1, 2, 3).record,
     "1   , ECHO1" + Blanks(31) + ", 1:2/3,    ,,", true, 0, 65535},
    {"xcs security 32767 of 40000", XcsForm, Area("ECHO1").Security(32767).Address(1, 2, 3).record,
     "1   , ECHO1" + Blanks(31) + ", 1:2/3,    ,,", true, 0, 40000},
    // FilterForm
    {"filter tag column of 24", FilterForm, Area("ECHO1").Forward({"1:1/1,H"}).record,
     "P   ECHO1" + Blanks(19) + "1:1/1", true},
    {"filter tag of exactly 24", FilterForm,
     Area("T23456789012345678901234").Forward({"1:1/1"}).record,
     "P   T234567890123456789012341:1/1", true},
    {"filter tag past 24", FilterForm, Area(kTag36).Forward({"1:1/1"}).record,
     "P   " + kTag36 + "1:1/1", true},
    {"filter 70-character entry", FilterForm, Area("ECHO1").Forward({k70}).record,
     "P   ECHO1" + Blanks(19) + k70CutAt64, true},
    {"filter any kind", FilterForm, Area("BAD").Kind('B').Name("BADMAIL").Base('Q').Board(9).record,
     "9   BAD" + Blanks(21), true},
    {"filter group a", FilterForm, Area("ECHO1").Group('a').record, std::nullopt, false},
    {"filter group 5", FilterForm, Area("ECHO1").Group('5').record, std::nullopt, false},
    {"filter /L adds nothing", FilterForm, Area("").Kind('L').Name("GENERAL").record, std::nullopt,
     false, OptLocal},
    {"filter security 100 of 100", FilterForm, Area("ECHO1").Security(100).record,
     "P   ECHO1" + Blanks(19), true, 0, 100},
    {"filter security 101 of 100", FilterForm, Area("ECHO1").Security(101).record, std::nullopt,
     false, 0, 100},
    {"filter security -1 of 100", FilterForm, Area("ECHO1").Security(-1).record,
     "P   ECHO1" + Blanks(19), true, 0, 100},
    {"filter /E", FilterForm, Area("ECHO1").Forward({"1:1/1,A 1:1/2 1:1/3"}).record,
     "P   ECHO1" + Blanks(19) + "1:1/2", true, OptForwardCut},
    // RefusedForm
    {"refused", RefusedForm, Area("ECHO1").record, std::nullopt, false},
};

class AreaLines : public ::testing::TestWithParam<FormCase> {};

TEST_P(AreaLines, WritesTheExpectedLine) {
  const FormCase& c = GetParam();
  RunOptions options;
  options.flags = c.flags;
  options.security_limit = c.security_limit;
  ListText list;
  // Each row gets its own state, so the expected XCS lines all begin with number 1.
  ListState state;
  WriteAreaLine(list, c.form, c.area, options, kPrimary, state);
  // A row without a line expects empty text, not even a line end.
  EXPECT_EQ(list.Text(), c.line ? *c.line + "\r\n" : "");
  EXPECT_EQ(state.listed_count, c.counted ? 1 : 0);
  EXPECT_EQ(state.refused, c.form == RefusedForm);
}

// Rows are named by their index, so a row inserted in the middle shifts the names of those after
// it.
INSTANTIATE_TEST_SUITE_P(Forms, AreaLines, ::testing::ValuesIn(kFormCases));

TEST(AreaLines, XcsNumbersOnlyTheListedLines) {
  RunOptions options;
  ListText list;
  ListState state;
  // XcsForm leaves out group 'a', and the number must not move for it: 'B' gets 2, not 3.
  for (char group : {'A', 'a', 'B'}) {
    WriteAreaLine(list, XcsForm, Area("E").Group(group).Address(1, 2, 3).record, options, kPrimary,
                  state);
  }
  // The tag column is 36 wide and "E" takes one, which leaves 35 blanks.
  std::string rest = Blanks(35) + ", 1:2/3,    ,,\r\n";
  EXPECT_EQ(list.Text(), "1   , E" + rest + "2   , E" + rest);
  EXPECT_EQ(state.xcs_number, 2);
  EXPECT_EQ(state.listed_count, 2);
}

// One state goes through both calls. The record with status 0 must leave it untouched, the defined
// one sets refused, and neither writes text, as the final comparison finds just the refusal line.
TEST(AreaLines, RefusalComesOnlyFromADefinedRecordAndSilencesTheRest) {
  RunOptions options;
  ListText list;
  ListState state;
  WriteAreaLine(list, RefusedForm, Area("E").Status(0).record, options, kPrimary, state);
  EXPECT_FALSE(state.refused);
  WriteAreaLine(list, RefusedForm, Area("E").record, options, kPrimary, state);
  EXPECT_TRUE(state.refused);
  WriteRefusalLine(list);
  EXPECT_EQ(list.Text(), "; ERROR : Check Combination Of Command Line Paraemters\r\n");
}

struct ChoiceCase {
  std::uint16_t flags;
  ListForm form;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << "flags " << c.flags; }

class AreaFormChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(AreaFormChoice, FollowsTheMaskedOptionBits) {
  EXPECT_EQ(ChooseListForm(GetParam().flags, kFormMask), GetParam().form)
      << "flags " << GetParam().flags;
}

// OptXcs wins over OptGroups and OptSecurity, which alone or together give FilterForm.
// OptGroupSecurity is accepted only beside OptEchoOnly, and adding OptSecurity turns that pair
// into a refusal. The remaining mixtures of form bits listed here are refused, and so is OptHelp
// alone.
INSTANTIATE_TEST_SUITE_P(
    Flags, AreaFormChoice,
    ::testing::Values(
        ChoiceCase{0, PlainForm}, ChoiceCase{OptEchoOnly, TagForm},
        ChoiceCase{OptEchoOnly | OptGroupSecurity, GroupForm}, ChoiceCase{OptDetailed, DetailForm},
        ChoiceCase{OptXcs, XcsForm}, ChoiceCase{OptXcs | OptGroups, XcsForm},
        ChoiceCase{OptXcs | OptSecurity, XcsForm},
        ChoiceCase{OptXcs | OptGroups | OptSecurity, XcsForm}, ChoiceCase{OptGroups, FilterForm},
        ChoiceCase{OptSecurity, FilterForm}, ChoiceCase{OptGroups | OptSecurity, FilterForm},
        // Bits outside the mask play no part.
        ChoiceCase{OptLocal | OptNetmail | OptInclude | OptDayNumber | OptForwardCut, PlainForm},
        ChoiceCase{OptXcs | OptLocal, XcsForm}, ChoiceCase{OptEchoOnly | OptDetailed, RefusedForm},
        ChoiceCase{OptEchoOnly | OptGroups, RefusedForm},
        ChoiceCase{OptEchoOnly | OptGroupSecurity | OptSecurity, RefusedForm},
        ChoiceCase{OptDetailed | OptXcs, RefusedForm},
        ChoiceCase{OptDetailed | OptGroups, RefusedForm}, ChoiceCase{OptGroupSecurity, RefusedForm},
        ChoiceCase{OptHelp, RefusedForm}));

struct HeadingCase {
  ListForm form;
  std::string first_line;
};

// The braces accept ListForm only while it is an unscoped enumeration; a scoped one would need a
// cast here.
void PrintTo(const HeadingCase& c, std::ostream* out) { *out << "form " << int{c.form}; }

class AreaColumnHeading : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(AreaColumnHeading, HasTheFormsFirstLineThenTheRule) {
  ListText list;
  WriteColumnHeading(list, GetParam().form);
  // The rule is a semicolon and 77 hyphens, 78 columns in all, followed by a line with a lone
  // semicolon.
  EXPECT_EQ(list.Text(), GetParam().first_line + "\r\n;" + std::string(77, '-') + "\r\n;\r\n");
}

// The 12 characters and 28 blanks place the second title at column 40, counted from 0, just where
// entries start after the 4-column location and the 36-column tag.
const std::string kForwardHeading = ";   Area Tag" + Blanks(28) + "Forward To Address's";

// The GroupForm titles line up with the lines of that form: the tag starts at column 11 in both,
// and the description at column 56. In TagForm 10 characters and 26 blanks bring the description
// title to column 36, the width of the tag.
INSTANTIATE_TEST_SUITE_P(
    Forms, AreaColumnHeading,
    ::testing::Values(HeadingCase{TagForm, "; Area Tag" + Blanks(26) + "Description"},
                      HeadingCase{GroupForm, ";" + Blanks(10) + "Area Tag" + Blanks(27) +
                                                 "Grp  Sec  Description"},
                      HeadingCase{XcsForm, ";    Area Tag" + Blanks(29) + "Address/Aka" +
                                               Blanks(5) + "Description"},
                      HeadingCase{PlainForm, kForwardHeading},
                      HeadingCase{DetailForm, kForwardHeading},
                      HeadingCase{FilterForm, kForwardHeading},
                      HeadingCase{RefusedForm, kForwardHeading}));

struct FilterCase {
  std::string entry;
  std::string filtered;
};

void PrintTo(const FilterCase& c, std::ostream* out) { *out << "'" << c.entry << "'"; }

class AreaForwardFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(AreaForwardFilter, RemovesMarkersAndRoutedAddresses) {
  EXPECT_EQ(ForwardFilter(GetParam().entry), GetParam().filtered) << GetParam().entry;
}

INSTANTIATE_TEST_SUITE_P(
    Entries, AreaForwardFilter,
    ::testing::Values(FilterCase{"1:2/3,C 1:2/4,A 1:2/5,N", "1:2/3 1:2/5"},
                      FilterCase{"1:2/3,A", ""}, FilterCase{"1:2/3,A 1:2/4,A", ""},
                      FilterCase{"1:2/3 1:2/4,A", "1:2/3 "}, FilterCase{",A 1:2/3", "1:2/3"},
                      FilterCase{"1:2/3,H,C 1:2/4,I", "1:2/3 1:2/4"},
                      FilterCase{"1:2/3,a 1:2/4,X", "1:2/3,a 1:2/4,X"}, FilterCase{"", ""},
                      // The 64-character cut comes first and can split a marker.
                      FilterCase{std::string(63, '1') + ",A", std::string(63, '1') + ","},
                      FilterCase{std::string(62, '1') + ",C 1:2/4", std::string(62, '1')}));

TEST(AreaForwardCut, KeepsTheTextBeforeTheFirstBlankUpTo40) {
  EXPECT_EQ(ForwardCut("2:250/0 2:250/102"), "2:250/0");
  EXPECT_EQ(ForwardCut("2:250/0"), "2:250/0");
  // The first blank is at the very start, so nothing precedes it, and the address behind it is not
  // used instead.
  EXPECT_EQ(ForwardCut(" 2:250/0"), "");
  EXPECT_EQ(ForwardCut(""), "");
  // The blank comes after 50 characters, so the limit of 40 decides.
  EXPECT_EQ(ForwardCut(std::string(50, '1') + " 1:2/3"), std::string(40, '1'));
}

}  // namespace
}  // namespace tolm
