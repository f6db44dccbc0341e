// Items handed to the stand-in add-in: the fixed call order and every
// record field the plug-in writes (or leaves at the add-in's default), as
// the stand-in's journal shows them; the texts items are built from.
#include "plugin/import_v5/cat5_mbd_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mbd_addin/mbd_standin.h"
#include "plugin/import_v5/cat5_mbd_addin.h"
#include "plugin/shell/mc_tools.h"
#include "tests/plugin/import_v5/import_test_fixture.h"
#include "tests/support/mbd_host_dir.h"

namespace {

using rivu::test::InstallMbdAddin;
using rivu::test::MbdAddin;
using rivu::test::MbdJournalScope;

// The stand-in's font character of a symbol code, as the journal writes it.
std::string Sym(int code)
{
    // Four characters and the terminator are written, so eight bytes are enough. The cast to
    // unsigned char matters: a negative char would be widened to int and print as eight hex
    // digits, which the buffer would cut short.
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02x",
                  static_cast<unsigned char>(MbdStandinSymbolChar(code)));
    return hex;
}

class MbdItems : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        ResetMbdAddin();
        // The journal has to exist before Load runs, because Load clears it through journal_ as
        // its last step.
        journal_ = std::make_unique<MbdJournalScope>(folder.File("journal"));
        Load(MbdAddin::V2);
    }
    // Undoes SetUp in reverse: the add-in goes before the journal that records it, and the base
    // fixture goes last.
    void TearDown() override
    {
        ResetMbdAddin();
        journal_.reset();
        ImportTest::TearDown();
    }

    // Tests call this again to swap the add-in or to restart the handles. It returns void because
    // ASSERT_* needs that; a failed check leaves this helper early.
    void Load(MbdAddin addin)
    {
        // The earlier library is unloaded before another one is installed and initialised, so the
        // table checked below belongs to the new one.
        mbd_Unload();
        ASSERT_TRUE(InstallMbdAddin(AppDir(), addin));
        mbd_Init();
        ASSERT_NE(mbd_LoadedTable(), nullptr);
        journal_->Clear();
    }
    std::vector<std::string> Lines() const { return journal_->Lines(); }
    // The calls alone, without their arguments.
    std::vector<std::string> Calls() const
    {
        std::vector<std::string> calls;
        // A line without arguments holds no blank: find then gives npos and substr keeps the whole
        // line. "FinishMbd item=1" is cut to "FinishMbd", while "InitCommonData" stays as it is.
        for (const std::string& line : Lines()) calls.push_back(line.substr(0, line.find(' ')));
        return calls;
    }
    // The journal line of the n-th call of that name (from 0).
    std::string Line(const std::string& call, int n = 0) const
    {
        for (const std::string& line : Lines()) {
            // The blank after the name keeps it from matching a longer call name with the same
            // start. The equality covers calls journalled without arguments, such as
            // InitTargetPtData.
            if (line.rfind(call + " ", 0) == 0 || line == call) {
                // n goes down on matching lines alone, so n = 1 passes over the first match and
                // returns the second.
                if (n-- == 0) return line;
            }
        }
        // A missing call gives a text naming it, so a failed comparison says what was absent, and
        // a test can expect this text to prove that a call was not made.
        return "(no " + call + ")";
    }
    static db_list_ent_type* Point(double x)
    {
        const double p[3] = {x, 0, 0};
        return mc_CreatePoint(p, 7, 1, false);
    }
    // Dereferences the loaded table, so a successful Load has to come first. The test of an
    // unbound table passes a table of its own instead.
    static MbdHandle Finish(const MbdItem& item) { return item.Finish(*mbd_LoadedTable()); }

    std::unique_ptr<MbdJournalScope> journal_;
};

TEST_F(MbdItems, ItemGoesOverInTheFixedOrder)
{
    MbdItem item;
    item.name = "Position.1";
    item.SetKind(kMbdItemTolerance);
    item.entities = {Point(1), Point(2)};
    item.group = 5;
    item.dimensions.push_back({"10", "+0.1", "-0.1", "", 0, 0});
    MbdFrame frame;
    frame.symbol = 12;
    // Two controls make the InitControlData, AddControlToFrame, SetControlData triple appear twice
    // under a single AddFrame.
    frame.controls.resize(2);
    frame.controls[0].value = "0.1";
    frame.controls[1].value = "0.2";
    item.frames.push_back(frame);
    EXPECT_NE(Finish(item), 0);
    // A handle is made before anything is set on it: CreateMbd leads, AddTarget precedes
    // SetTargetPtData, AddFrame precedes the symbol and the controls. FinishMbd closes the item
    // once everything has been sent.
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "CreateMbd",
                           // the first target, then one for each further entity
                           "InitTargetPtData", "AddTarget", "SetTargetPtData", "InitTargetPtData",
                           "AddTarget", "SetTargetPtData", "InitCommonData", "SetCommonData",
                           "InitMbdData", "SetMbdData", "InitDimensionData", "SetDimensionData",
                           "AddFrame", "GetSymbolChar", "SetFrameSymbol", "InitControlData",
                           "AddControlToFrame", "SetControlData", "InitControlData",
                           "AddControlToFrame", "SetControlData", "FinishMbd"}));
    for (const std::string& line : Lines()) EXPECT_EQ(line.find(" !"), std::string::npos) << line;
}

TEST_F(MbdItems, TargetsCarryThePointTheEntitiesAndTheGroup)
{
    MbdItem item;
    item.entities = {Point(1), Point(2), Point(3)};
    item.group = 9;
    // Three different values, one of them negative, so that swapped or dropped coordinates show in
    // the journal line.
    item.target[0] = 1.5;
    item.target[1] = -2;
    item.target[2] = 0.25;
    const int ids[3] = {mc_GetEntityId(item.entities[0]), mc_GetEntityId(item.entities[1]),
                        mc_GetEntityId(item.entities[2])};
    // If the id equalled the add-in's default, the expected line would match even when the plug-in
    // wrote no entity at all.
    ASSERT_NE(ids[0], kMbdDefaultEntityId);
    Finish(item);
    EXPECT_EQ(Line("SetTargetPtData", 0),
              "SetTargetPtData target=2 first=1 x=1.5 y=-2 z=0.25 entity=" +
                  std::to_string(ids[0]) + " group=9");
    // Further targets: the add-in's defaults but for the flag and the id.
    EXPECT_EQ(Line("SetTargetPtData", 1), "SetTargetPtData target=3 first=0 x=0 y=0 z=0 entity=" +
                                              std::to_string(ids[1]) + " group=0");
    EXPECT_EQ(Line("SetTargetPtData", 2), "SetTargetPtData target=4 first=0 x=0 y=0 z=0 entity=" +
                                              std::to_string(ids[2]) + " group=0");
}

TEST_F(MbdItems, ItemWithoutEntitiesStillGetsItsFirstTarget)
{
    MbdItem item;
    item.target[0] = 4;
    Finish(item);
    // Neither an entity nor a group (-1 is never sent): the defaults stay.
    EXPECT_EQ(Line("SetTargetPtData"),
              "SetTargetPtData target=2 first=1 x=4 y=0 z=0 entity=0 group=0");
    EXPECT_EQ(Line("AddTarget", 1), "(no AddTarget)");
    // The target record is initialised again right after the first target, even when no further
    // entity follows: two InitTargetPtData stand against one AddTarget.
    EXPECT_EQ(Line("InitTargetPtData", 1), "InitTargetPtData");
}

TEST_F(MbdItems, CommonTextAndKindByItemKind)
{
    const struct {
        int kind;
        const char* created;
        const char* text;
    } cases[] = {
        {kMbdItemTolerance, "CreateMbd kind=0 -> 1", "Name"},
        {kMbdItemDatum, "CreateMbd kind=1 -> 1", "A"},
        {kMbdItemDatumTarget, "CreateMbd kind=2 -> 1", "A1"},
        {kMbdItemDimension, "CreateMbd kind=3 -> 1", "Name"},
        {kMbdItemDimensionKind1, "CreateMbd kind=4 -> 1", "Name"},
        {kMbdItemNote, "CreateMbd kind=0 -> 1", "Name"},  // a note goes over as kind 0
    };
    for (const auto& c : cases) {
        // Without the reload the second case would get a later handle and miss the "-> 1" and
        // "item=1" in the expected lines.
        Load(MbdAddin::V2);  // handles from 1 again
        MbdItem item;
        // The three texts differ, so the journal shows which one was picked: the datum label for a
        // datum, the target label for a datum target, the name for the other kinds.
        item.name = "Name";
        item.datum_label = "A";
        item.target_label = "A1";
        item.SetKind(c.kind);
        item.position[0] = 3;
        item.position[2] = -1;
        Finish(item);
        EXPECT_EQ(Line("CreateMbd"), c.created) << c.kind;
        EXPECT_EQ(Line("SetCommonData"),
                  std::string("SetCommonData item=1 x=3 y=0 z=-1 text=\"") + c.text + "\"")
            << c.kind;
    }
}

TEST_F(MbdItems, MbdDataFields)
{
    // In the expected lines null is a field left at its default and "" is an empty text that was
    // written. The difference is part of what is checked: lines comes out as "" even when there
    // are none, while an unused note stays null.
    const struct {
        const char* name;
        int kind;
        const char* note;
        const char* first;
        // Either roughness text switches the item to roughness: the second text then takes the
        // note field and the first the roughness field. With "" and "Rz 4" the result is note="Rz
        // 4" and roughness="", not null.
        const char* second;
        const char* label;
        std::vector<std::string> lines;
        const char* expected;
    } cases[] = {
        {"note and lines",
         kMbdItemTolerance,
         "ALL AROUND",
         "",
         "",
         "",
         {"L1", "L2"},
         "note=\"ALL AROUND\" lines=\"L1\\x0d\\x0aL2\" extra=null datum=null roughness=null"},
        {"roughness wins over the note",
         kMbdItemTolerance,
         "ignored",
         "Ra 0.8",
         "M",
         "",
         {},
         "note=\"M\" lines=\"\" extra=null datum=null roughness=\"Ra 0.8\""},
        {"one roughness text is enough",
         kMbdItemTolerance,
         "",
         "",
         "Rz 4",
         "",
         {},
         "note=\"Rz 4\" lines=\"\" extra=null datum=null roughness=\"\""},
        {"datum label of a tolerance",
         kMbdItemTolerance,
         "",
         "",
         "",
         "B",
         {},
         "note=null lines=\"\" extra=null datum=\"B\" roughness=null"},
        {"a datum's own label is not repeated",
         kMbdItemDatum,
         "",
         "",
         "",
         "B",
         {},
         "note=null lines=\"\" extra=null datum=null roughness=null"},
    };
    for (const auto& c : cases) {
        // The add-in stays loaded between cases, so handles keep rising. The expected line is
        // therefore built from the handle Finish returned.
        journal_->Clear();
        MbdItem item;
        item.SetKind(c.kind);
        item.note_text = c.note;
        item.roughness_first = c.first;
        item.roughness_second = c.second;
        item.datum_label = c.label;
        item.lines = c.lines;
        const MbdHandle handle = Finish(item);
        EXPECT_EQ(Line("SetMbdData"),
                  "SetMbdData item=" + std::to_string(handle) + " " + c.expected)
            << c.name;
    }
}

TEST_F(MbdItems, DimensionFieldsLeaveEmptyOnesAtTheDefault)
{
    MbdItem item;
    // The last number is the multiplier, which is why 4 shows up as multiplier=4.
    item.dimensions.push_back({"25", "+0.2", "-0.1", "", 0, 4});
    // An entry with nothing filled in still makes its own call with used=1, so entries keep their
    // positions in the journal.
    item.dimensions.push_back({"", "", "", "", 0, 0});
    // The fourth text is added to the value after a blank: "12" and "TYP" go over as "12 TYP".
    item.dimensions.push_back({"12", "", "", "TYP", 0, 0});
    const MbdHandle handle = Finish(item);
    const std::string at = "SetDimensionData item=" + std::to_string(handle) + " used=1 ";
    EXPECT_EQ(Line("SetDimensionData", 0),
              at + "value=\"25\" upper=\"+0.2\" lower=\"-0.1\" multiplier=4");
    EXPECT_EQ(Line("SetDimensionData", 1), at + "value=null upper=null lower=null multiplier=0");
    EXPECT_EQ(Line("SetDimensionData", 2),
              at + "value=\"12 TYP\" upper=null lower=null multiplier=0");
}

TEST_F(MbdItems, ControlTextsCarryTheFontCharacters)
{
    MbdControl control;
    // The value already holds a font character, as code 16 does here. It has to reach the add-in
    // unchanged ahead of the modifiers.
    control.value = std::string(1, MbdStandinSymbolChar(16)) + "0.1";
    control.AddModifier(17, "");
    // A modifier's own text follows its character, so code 21 with "10" adds Sym(21) and then 10.
    control.AddModifier(21, "10");
    control.AddModifier(18, "");  // a third one is ignored
    control.AddDatum("A", 0);
    // A datum's modifier goes behind its letter: "B" with code 17 becomes B followed by Sym(17) in
    // datum2.
    control.AddDatum("B", 17);
    control.AddDatum("C", 0);
    control.AddDatum("D", 0);  // a fourth one too
    ASSERT_EQ(control.modifiers.size(), 2u);
    ASSERT_EQ(control.datums.size(), 3u);
    MbdFrame frame;
    frame.symbol = 12;
    frame.controls = {control};
    MbdItem item;
    item.frames = {frame};
    Finish(item);
    // The item took handle 1 and its first target 2, which leaves 3 for the frame and 4 for the
    // control.
    EXPECT_EQ(Line("SetFrameSymbol"), "SetFrameSymbol frame=3 symbol=\"" + Sym(12) + "\"");
    EXPECT_EQ(Line("SetControlData"), "SetControlData control=4 text=\"" + Sym(16) + "0.1" +
                                          Sym(17) + Sym(21) + "10\" datum1=\"A\" datum2=\"B" +
                                          Sym(17) + "\" datum3=\"C\"");
}

TEST_F(MbdItems, WithoutTheFrameFunctionFramesGoToHandleZero)
{
    Load(MbdAddin::NoFrame);
    MbdControl control;
    control.value = "0.05";
    MbdItem item;
    item.frames = {MbdFrame{2, {control}}};
    Finish(item);
    EXPECT_EQ(Line("AddFrame"), "(no AddFrame)");
    // The symbol and the control are still set, on frame 0 (which the
    // stand-in does not know).
    EXPECT_EQ(Line("SetFrameSymbol"),
              "SetFrameSymbol frame=0 symbol=\"" + Sym(2) + "\" !unknown frame");
    EXPECT_EQ(Line("AddControlToFrame"), "AddControlToFrame frame=0 -> 0 !unknown frame");
    EXPECT_EQ(Line("SetControlData"),
              "SetControlData control=0 text=\"0.05\" datum1=null datum2=null datum3=null "
              "!unknown control");
    // The failed frame does not stop the item: it is still closed under its own handle.
    EXPECT_EQ(Line("FinishMbd"), "FinishMbd item=1");
}

TEST_F(MbdItems, UnboundTableSendsNothing)
{
    ResetMbdAddin();
    MbdItem item;
    // An entity and a frame are filled in, so there would be calls to make if the table had its
    // functions.
    item.entities = {Point(1)};
    item.frames = {MbdFrame{}};
    EXPECT_EQ(item.Finish(MbdAddinFunctionTable()), 0);
    EXPECT_TRUE(Lines().empty());
}

TEST(MbdItemTexts, LinesLoseParagraphMarksAndTrailingBlanks)
{
    MbdItem item;
    // Both \par marks go, so "\parA\par B" becomes "A B". A text with nothing left becomes a
    // single blank instead of vanishing, which keeps the number of lines.
    for (const char* text : {"DEPTH  ", "\\parA\\par B", "", "  ", "\\par"}) item.AddLine(text);
    EXPECT_EQ(item.lines, (std::vector<std::string>{"DEPTH", "A B", " ", " ", " "}));
}

TEST(MbdItemTexts, TrailingZerosOfDecimalsAreCut)
{
    // Zeros are cut behind a dot or a comma, and the separator goes too when no decimals remain:
    // "3.000" gives "3". "12500" has no separator and stays. "A.10" and "### 1.0 ###" show texts
    // that must pass through unchanged.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"10.200", "10.2"}, {"+0.100", "+0.1"}, {"3.000", "3"},
        {"0,50", "0,5"},    {"12500", "12500"}, {"1.05", "1.05"},
        {"", ""},           {"R5.50", "R5.5"},  {"### 1.0 ###", "### 1.0 ###"},
        {"A.10", "A.10"},   {"-0.0", "-0"},
    };
    for (const auto& c : cases) EXPECT_EQ(mbd_TrimZeros(c.in), c.out) << c.in;
}

}  // namespace
