// Annotation sets handed to the stand-in add-in: the items each kind of
// annotation becomes (from sets the project's stream writers make and read
// through the kit, and from sets built here one annotation at a time), the
// texts, values and frames they carry, the host groups of their entities,
// the summary counts, the errors, and the node walk's hand-over.
#include "plugin/import_v5/cat5_mbd_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "kit/annotations/kit_annotation_text.h"
#include "kit/annotations/kit_datum_target.h"
#include "kit/annotations/kit_dimension.h"
#include "kit/annotations/kit_fdt.h"
#include "kit/annotations/kit_fdt_annotation_set.h"
#include "kit/annotations/kit_geometrical_tolerance.h"
#include "kit/annotations/kit_roughness.h"
#include "kit/annotations/kit_symbol.h"
#include "kit/annotations/kit_welding.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/fdt/g5r_fdt_engine.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5_reader/g5r_annotation_builders.h"
#include "platform/host/host_groups.h"
#include "platform/mbd_addin/mbd_standin.h"
#include "plugin/import_v5/cat5_import_state.h"
#include "plugin/import_v5/cat5_log.h"
#include "plugin/import_v5/cat5_mbd_addin.h"
#include "plugin/shell/mc_groups.h"
#include "plugin/shell/mc_tools.h"
#include "tests/plugin/import_v5/host_entities.h"
#include "tests/plugin/import_v5/import_test_fixture.h"
#include "tests/support/annotation_stream_writer.h"
#include "tests/support/mbd_host_dir.h"

namespace {

using rivu::test::InstallMbdAddin;
using rivu::test::MbdAddin;
using rivu::test::MbdJournalScope;
using Bit = Kit_TextSubType::Bit;

// The stand-in's font character of a code, as its journal writes it.
std::string Sym(int code)
{
    // Room for the longest result: a backslash, an x, two hex digits and the terminating null make
    // five characters, for example \x90.
    char hex[8];
    // The cast keeps a character code above 0x7f at two digits. Passed as a negative char it would
    // be widened to a negative int, and %02x would print it as ffffff90 instead of 90.
    std::snprintf(hex, sizeof hex, "\\x%02x",
                  static_cast<unsigned char>(MbdStandinSymbolChar(code)));
    return hex;
}

// A text piece: its string (UTF-8), type and sub-type flags, and, when
// newline is 0 or 1, its "V5NewLine" value.
Kit_AnnotationText Piece(const char* string, int type = kit_text_type_undefined,
                         std::initializer_list<Bit> bits = {}, int newline = -1)
{
    // Type and flags are written straight into the piece through the references its getters
    // return, so a piece without arguments keeps the undefined type and no flag set here.
    Kit_AnnotationText text;
    text.GetString() = Kit_string(string);
    text.GetTextType() = type;
    for (const Bit bit : bits) text.GetSubType().Set(bit);
    // The default of -1 leaves the piece without an info record, which is a third state beside 0
    // and 1: the note cases rely on it to reach the rules that apply when a piece has no mark at
    // all.
    if (newline >= 0) {
        text.GetInfo() = Kit_Info::create();
        text.GetInfo()->SetValue(Kit_string("V5NewLine"), Kit_Val(newline));
    }
    return text;
}

// Takes a brace list only, so the pieces have to be known where the call is written. The
// table-driven dimension cases hold theirs in a vector and append them one by one instead.
Kit_AnnotationTextList Pieces(std::initializer_list<Kit_AnnotationText> pieces)
{
    Kit_AnnotationTextList list;
    for (const Kit_AnnotationText& piece : pieces) list.AddText(piece);
    return list;
}

// An annotation wrapped as the reader wraps it: named, in the part's
// placement, pointing at the geometry ids.
Kit_SmartPtr<Kit_Entity> Fdt(const Kit_SmartPtr<Kit_2dEntity>& annotation, const char* name,
                             std::vector<int> geometry = {})
{
    // The default Kit_transfo gives each annotation the same placement, so differences between
    // items in the journal come from the annotation and its geometry ids, not from where it lies.
    Kit_SmartPtr<Kit_Fdt> fdt = Kit_Fdt::CreateWithTransfo(Kit_transfo(), annotation);
    // The info record has to be created before the name can be set on it. The name matters to the
    // tests: it becomes the text of most items and the name of the host group of their entities.
    fdt->GetRecord()->info = Kit_Info::create();
    fdt->GetRecord()->info->SetName(Kit_string(name));
    // The kit takes its own table type, so the ids are copied over. Without geometry an empty
    // table is added, and the item then goes over with a single target.
    Kit_tab<int> ids;
    for (const int id : geometry) ids.push_back(id);
    fdt->AddGeometryIds(ids);
    return Kit_SmartPtr<Kit_Entity>(fdt);
}

// Common base of the plain notes, datum labels and tables, which differ here only in the symbol
// kind. The pieces keep the order they are given in, which is the order their lines are joined in.
Kit_SmartPtr<Kit_Entity> Symbol(int kind, const char* name,
                                std::initializer_list<Kit_AnnotationText> texts,
                                std::vector<int> geometry = {})
{
    Kit_SmartPtr<Kit_Symbol> symbol = Kit_Symbol::Create();
    symbol->GetKind() = kind;
    for (const Kit_AnnotationText& text : texts) symbol->GetTexts().AddText(text);
    return Fdt(Kit_SmartPtr<Kit_2dEntity>(symbol), name, std::move(geometry));
}

Kit_SmartPtr<Kit_Entity> Note(const char* name, std::initializer_list<Kit_AnnotationText> texts,
                              std::vector<int> geometry = {})
{
    return Symbol(kitSymbolPlain, name, texts, std::move(geometry));
}

// The label is the symbol's only text. It ends up as the text of the label's own item ("A", not
// "Datum.A"), or as the datum field of a tolerance item when both share a group.
Kit_SmartPtr<Kit_Entity> DatumLabel(const char* name, const char* label)
{
    return Symbol(kitSymbolDatumFeature, name, {Piece(label)});
}

// The kind decides how the texts are read: in the tests below kind 1 is used for a pair of limits
// and kind 2 for a value with optional tolerances.
Kit_SmartPtr<Kit_Entity> Dimension(const char* name, int kind,
                                   std::initializer_list<Kit_AnnotationText> texts,
                                   std::vector<int> geometry = {})
{
    return Fdt(Kit_SmartPtr<Kit_2dEntity>(Kit_Dimension::Create(kind, Pieces(texts))), name,
               std::move(geometry));
}

// A tolerance of one compartment of the type with one row per value, each
// row with its datum blocks (the labels of a block joined by "-").
Kit_SmartPtr<Kit_Entity> Tolerance(
    const char* name, int type,
    std::vector<std::pair<const char*, std::vector<std::vector<const char*>>>> rows,
    const char* upper = "", const char* lower = "", std::vector<int> geometry = {})
{
    // The boxes stay at their defaults, since nothing checked in these tests depends on the extent
    // of a compartment.
    Kit_SmartPtr<Kit_ToleranceSpecificationContainer> container =
        Kit_ToleranceSpecificationContainer::Create(type, Kit_OrientedBox(), Kit_OrientedBox());
    for (const auto& [value, blocks] : rows) {
        // The frame stays null for a row without datum blocks. An empty frame would be a different
        // input from a row that has no datum reference at all.
        Kit_SmartPtr<Kit_ReferenceFrame> frame;
        if (!blocks.empty()) {
            frame = Kit_ReferenceFrame::Create();
            for (const auto& labels : blocks) {
                // One block per datum position: {{"A"}, {"B"}} gives two blocks and so datum1 and
                // datum2, while {{"A", "B"}} gives one block with two labels and so the common
                // datum A-B in datum1.
                Kit_SmartPtr<Kit_ReferenceBlock> block =
                    Kit_ReferenceBlock::Create(Kit_OrientedBox(), Kit_OrientedBox());
                for (const char* label : labels)
                    block->AddDatumLabel(Kit_string(label), 0, Kit_SmartPtr<Kit_Object>());
                frame->AddReferenceBlock(block);
            }
        }
        container->AddToleranceSpecification(
            Kit_ToleranceSpecification::Create(Piece(value), frame));
    }
    // An empty string means that the text is not set, which differs from setting an empty piece.
    // The upper text is expected in the item's note field, the lower one in its lines.
    if (*upper != 0) container->SetUpperText(Piece(upper));
    if (*lower != 0) container->SetLowerText(Piece(lower));
    Kit_SmartPtr<Kit_GeometricalTolerance> tolerance = Kit_GeometricalTolerance::Create();
    tolerance->AddContainer(container);
    return Fdt(Kit_SmartPtr<Kit_2dEntity>(tolerance), name, std::move(geometry));
}

Kit_SmartPtr<Kit_Entity> DatumTarget(const char* name, const char* label)
{
    Kit_SmartPtr<Kit_DatumTarget> target = Kit_DatumTarget::Create();
    target->GetTexts().AddText(Piece(label));
    return Fdt(Kit_SmartPtr<Kit_2dEntity>(target), name);
}

// Both texts are set even when empty, so passing "" for the fourth checks that an empty text adds
// nothing to the roughness string.
Kit_SmartPtr<Kit_Entity> Roughness(const char* name, const char* first, const char* fourth)
{
    Kit_SmartPtr<Kit_Roughness> roughness = Kit_Roughness::Create();
    roughness->SetText1(Piece(first, kit_text_type_roughness_text1));
    roughness->SetText4(Piece(fourth, kit_text_type_roughness_text4));
    return Fdt(Kit_SmartPtr<Kit_2dEntity>(roughness), name);
}

Kit_SmartPtr<Kit_Entity> Welding(const char* name)
{
    return Fdt(Kit_SmartPtr<Kit_2dEntity>(Kit_Welding::Create()), name);
}

using Group = std::vector<Kit_SmartPtr<Kit_Entity>>;

// Each inner vector becomes one group of the set. The grouping is what the chain tests vary:
// annotations in one group may merge into one item, those in separate groups do not.
Kit_SmartPtr<Kit_FdtAnnotationSet> Set(const std::vector<Group>& groups)
{
    Kit_SmartPtr<Kit_FdtAnnotationSet> set = Kit_FdtAnnotationSet::Create(Kit_string("Set.1"));
    for (const Group& group : groups) {
        Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;
        for (const auto& entity : group) entities.push_back(entity);
        // AddGroup needs a variable here; its value is not read afterwards.
        int index = 0;
        set->AddGroup(entities, index);
    }
    return set;
}

class MbdImport : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        // The add-in and the hand-over state are reached through free functions and outlive a
        // test, so leftovers of an earlier one must go first. Otherwise the summary could count
        // more than this test's set.
        ResetMbdAddin();
        mbd_hand_over().reset();
        // The journal is opened before the add-in is installed and loaded, so that it is in place
        // for the add-in's first call.
        journal_ = std::make_unique<MbdJournalScope>(folder.File("journal"));
        ASSERT_TRUE(InstallMbdAddin(AppDir(), MbdAddin::V2));
        mbd_Init();
        // A missing function table stops the test here, before failed journal comparisons could
        // hide that the add-in did not load.
        ASSERT_NE(mbd_LoadedTable(), nullptr);
        cat5_ResetPartLog();
        // Drops whatever was written while loading; the first line a test sees then belongs to its
        // own import.
        journal_->Clear();
    }
    void TearDown() override
    {
        // Undone before the base class: the add-in goes first, then the journal, whose file lies
        // in the fixture's folder. The spec state is reset as well because the stream test fills
        // it through the reader.
        ResetMbdAddin();
        mbd_hand_over().reset();
        journal_.reset();
        g5r_spec_state().reset();
        ImportTest::TearDown();
    }

    std::vector<std::string> Lines() const { return journal_->Lines(); }
    // The journal lines of the calls of that name, in order.
    std::vector<std::string> Of(const std::string& call) const
    {
        std::vector<std::string> found;
        // rfind with position 0 is a starts-with test. The blank after the name keeps a call from
        // matching a longer name that begins alike, and the plain comparison covers calls written
        // without arguments.
        for (const std::string& line : Lines())
            if (line.rfind(call + " ", 0) == 0 || line == call) found.push_back(line);
        return found;
    }
    // The part of each line from the field on (" text=..." of SetCommonData).
    std::vector<std::string> Fields(const std::string& call, const std::string& field) const
    {
        std::vector<std::string> found;
        for (const std::string& line : Of(call)) {
            // The leading blank keeps a field from being found at the end of a longer field name.
            // A line without the field still gives an empty entry, so indexes match those of Of().
            // The result runs to the end of the line, which is why expected strings spell out the
            // fields that follow too.
            const std::size_t at = line.find(" " + field + "=");
            found.push_back(at == std::string::npos ? "" : line.substr(at + 1));
        }
        return found;
    }
    // The calls alone, without their arguments.
    std::vector<std::string> Calls() const
    {
        std::vector<std::string> calls;
        // A line without a blank is kept whole, since find then returns npos and substr takes
        // everything.
        for (const std::string& line : Lines()) calls.push_back(line.substr(0, line.find(' ')));
        return calls;
    }
    // The calls of one item with n further targets: its targets, common data
    // and texts, then what follows, then its end.
    static std::vector<std::string> ItemCalls(int further_targets,
                                              const std::vector<std::string>& then)
    {
        // The first target has its data initialised before it is added. The second
        // InitTargetPtData comes once, after that target, even when no further targets follow.
        std::vector<std::string> calls = {"CreateMbd", "InitTargetPtData", "AddTarget",
                                          "SetTargetPtData", "InitTargetPtData"};
        for (int i = 0; i < further_targets; ++i) {
            calls.push_back("AddTarget");
            calls.push_back("SetTargetPtData");
        }
        for (const char* call : {"InitCommonData", "SetCommonData", "InitMbdData", "SetMbdData"})
            calls.push_back(call);
        // Calls specific to the kind, such as those for dimension data or a tolerance frame, sit
        // between SetMbdData and FinishMbd, so an item is complete only after them.
        calls.insert(calls.end(), then.begin(), then.end());
        calls.push_back("FinishMbd");
        return calls;
    }
    // The kinds the items were created with, in order.
    std::vector<int> Kinds() const
    {
        std::vector<int> kinds;
        // Skips the five characters of "kind=" and lets atoi stop at the first non-digit. Each
        // CreateMbd line must carry that field, as the result of find is not checked.
        for (const std::string& line : Of("CreateMbd"))
            kinds.push_back(std::atoi(line.c_str() + line.find("kind=") + 5));
        return kinds;
    }
    // Makes a real host point and enters it in the import's id map under the given id, so that an
    // annotation pointing at that id finds a host entity. Different x values keep the points
    // apart.
    static db_list_ent_type* MapPoint(int catia_id, double x)
    {
        const double p[3] = {x, 0, 0};
        db_list_ent_type* point = mc_CreatePoint(p, 7, 1, false);
        cat5_import_state().id_map->Add(catia_id, point, false);
        return point;
    }
    // Reads the count for the part's log, which counts annotations rather than items: a tolerance
    // that carries a datum label is one item but adds to both categories.
    static int Imported(int category) { return cat5_log_state().part.GetImported(category); }

    // Held by pointer because it can only be made once the fixture's folder exists, and has to be
    // closed before the base class tears down.
    std::unique_ptr<MbdJournalScope> journal_;
};

// A group of a dimension, two datum labels and a note: the dimension is one
// item, the labels and the note are items of their own.
TEST_F(MbdImport, DimensionChainLeavesLabelsAndNotesAlone)
{
    // The sign pieces follow the tolerance values they belong to: 0.100 with + becomes +0.1 and
    // 0.050 with - becomes -0.05. Trailing zeros go as well, so 10.200 is handed over as 10.2.
    cat5_ImportAnnotationSet(Set({{
        DatumLabel("Datum.A", "A"),
        Dimension("Length.1", 2,
                  {Piece("10.200", kit_text_type_value, {Bit::Mainvalpart}),
                   Piece("0.100", kit_text_type_tolerance, {Bit::TolBloc, Bit::TolUpperTol}),
                   Piece("+", kit_text_type_tolerance, {Bit::TolSign}),
                   Piece("0.050", kit_text_type_tolerance, {Bit::TolBloc, Bit::TolLowerTol}),
                   Piece("-", kit_text_type_tolerance, {Bit::TolSign})}),
        DatumLabel("Datum.B", "B"),
        Note("Text.1", {Piece("SEE NOTE", kit_text_type_undefined, {}, 1),
                        Piece("TWO", kit_text_type_undefined, {}, 1)}),
    }}));
    // Items in group order: the dimension heads the first chain.
    EXPECT_EQ(Kinds(), (std::vector<int>{1, 3, 1, 0}));
    // The two calls around the items belong to the set, not to an item: the temporary setting is
    // read and switched once before the first item and put back once after the last.
    std::vector<std::string> calls = {"GetCreateTempMbd", "SetCreateTempMbd"};
    for (const auto& item :
         {ItemCalls(0, {}), ItemCalls(0, {"InitDimensionData", "SetDimensionData"}),
          ItemCalls(0, {}), ItemCalls(0, {})})
        calls.insert(calls.end(), item.begin(), item.end());
    calls.push_back("SetCreateTempMbd");
    EXPECT_EQ(Calls(), calls);
    // Labels are handed over under their label text, the dimension and the note under their
    // annotation names.
    EXPECT_EQ(Fields("SetCommonData", "text"),
              (std::vector<std::string>{"text=\"A\"", "text=\"Length.1\"", "text=\"B\"",
                                        "text=\"Text.1\""}));
    ASSERT_EQ(Of("SetDimensionData").size(), 1u);
    EXPECT_NE(Of("SetDimensionData")[0].find(
                  "used=1 value=\"10.2\" upper=\"+0.1\" lower=\"-0.05\" multiplier=0"),
              std::string::npos)
        << Of("SetDimensionData")[0];
    // Index 3 is the note, the fourth item. Its first piece has newline mark 1, so the two are
    // joined by a carriage return and line feed; the mark on the last piece adds no trailing
    // break.
    EXPECT_NE(Of("SetMbdData")[3].find("lines=\"SEE NOTE\\x0d\\x0aTWO\""), std::string::npos)
        << Of("SetMbdData")[3];
    EXPECT_EQ(Imported(CAT5_DIMENSIONS), 1);
    EXPECT_EQ(Imported(CAT5_DATUMS), 2);
    EXPECT_EQ(Imported(CAT5_NOTES), 1);
    EXPECT_EQ(Imported(CAT5_TOLERANCES), 0);
    EXPECT_EQ(cat5_HandedOverText(),
              "1 annotation set handed to the model-based-definition add-in: 4 items (1 "
              "dimension, 2 datums, 1 note)");
}

// A group led by a datum target is no chain: each annotation is an item.
TEST_F(MbdImport, DatumTargetFirstMakesOneItemPerAnnotation)
{
    cat5_ImportAnnotationSet(
        Set({{DatumTarget("Target.1", "A1"), Tolerance("Flatness.1", 2, {{"0.05", {}}}),
              Roughness("Roughness.1", "Ra 1.6", "")}}));
    // In this journal a datum target is kind 2, while a tolerance and a roughness symbol are both
    // kind 0. They are told apart by their texts, not by the kind.
    EXPECT_EQ(Kinds(), (std::vector<int>{2, 0, 0}));
    EXPECT_EQ(
        Fields("SetCommonData", "text"),
        (std::vector<std::string>{"text=\"A1\"", "text=\"Flatness.1\"", "text=\"Roughness.1\""}));
    // The closing quote is part of the search, so the check also fails if the empty fourth text
    // left a blank or separator behind "Ra 1.6".
    EXPECT_NE(Of("SetMbdData")[2].find("roughness=\"Ra 1.6\""), std::string::npos)
        << Of("SetMbdData")[2];
    EXPECT_EQ(Imported(CAT5_DATUM_TARGETS), 1);
    EXPECT_EQ(Imported(CAT5_TOLERANCES), 1);
    EXPECT_EQ(Imported(CAT5_ROUGHNESS), 1);
}

// A tolerance and a datum label in one group: one item, the tolerance
// first, the label in its texts.
TEST_F(MbdImport, ToleranceChainCarriesItsDatumLabel)
{
    // The label is put first in the group on purpose: the item must still be led by the tolerance
    // and take its name from it.
    cat5_ImportAnnotationSet(
        Set({{DatumLabel("Datum.C", "C"),
              Tolerance("Flatness.1", 2, {{"0.05", {}}}, "2 SURF", "ALL AROUND")}}));
    ASSERT_EQ(Of("CreateMbd").size(), 1u);
    EXPECT_EQ(Kinds(), (std::vector<int>{0}));
    EXPECT_EQ(Fields("SetCommonData", "text"), (std::vector<std::string>{"text=\"Flatness.1\""}));
    EXPECT_EQ(Fields("SetMbdData", "note"),
              (std::vector<std::string>{"note=\"2 SURF\" lines=\"ALL AROUND\" extra=null "
                                        "datum=\"C\" roughness=null"}));
    EXPECT_EQ(Fields("SetFrameSymbol", "symbol"),
              (std::vector<std::string>{"symbol=\"" + Sym(2) + "\""}));
    EXPECT_EQ(Fields("SetControlData", "text"),
              (std::vector<std::string>{"text=\"0.05\" datum1=null datum2=null datum3=null"}));
    EXPECT_EQ(Imported(CAT5_TOLERANCES), 1);
    EXPECT_EQ(Imported(CAT5_DATUMS), 1);
}

TEST_F(MbdImport, ToleranceRowsBecomeControls)
{
    const struct {
        const char* name;
        const char* value;
        std::vector<std::vector<const char*>> blocks;
        const char* control;  // the fields of SetControlData; empty: no control
        const char* logged;   // a line of the part's log; empty: none
    } cases[] = {
        {"diameter, value and material modifier, two datums",
         "\u23000.1\u24C2",
         {{"A"}, {"B"}},
         "text=\"\\x900.1\\x91\" datum1=\"A\" datum2=\"B\" datum3=null",
         ""},
        {"a common datum",
         "0.2",
         {{"A", "B"}},
         "text=\"0.2\" datum1=\"A-B\" datum2=null datum3=null",
         ""},
        {"a datum with its modifier",
         "0.3",
         {{"A\u24C2"}},
         "text=\"0.3\" datum1=\"A\\x91\" datum2=null datum3=null",
         ""},
        {"projected zone with its height",
         "0.2\u24C510",
         {},
         "text=\"0.2\\x9510\" datum1=null datum2=null datum3=null",
         ""},
        {"projected zone without height",
         "0.2\u24C5",
         {},
         "text=\"0.2\\x95\" datum1=null datum2=null datum3=null",
         "Warning: AddTolSpec - No text for Project/Profile modifiers"},
        {"a third modifier is left out",
         "0.1\u24C2\u24C1\u24C8",
         {},
         "text=\"0.1\\x91\\x92\" datum1=null datum2=null datum3=null",
         ""},
        {"no value", "\u24C2", {{"A"}}, "", "Error: AddTolSpec - missing tolerance value "},
        {"a datum block without a label first",
         "0.1",
         {{"\u24C2"}},
         "text=\"0.1\" datum1=null datum2=null datum3=null",
         "Error: AddReferenceFrame - invalid refdatum"},
    };
    for (const auto& c : cases) {
        // The journal is emptied for each case so that the exact comparisons see one item. The
        // part's log is not emptied here, so the expected messages have to differ from case to
        // case for a match to prove anything.
        journal_->Clear();
        cat5_ImportAnnotationSet(Set({{Tolerance("Position.1", 10, {{c.value, c.blocks}})}}));
        // The frame symbol is expected in each case, also when the row has no value: a bad row
        // costs its control, not the frame. Tolerance type 10 maps to symbol code 12, so the two
        // numberings are not the same.
        EXPECT_EQ(Fields("SetFrameSymbol", "symbol"),
                  (std::vector<std::string>{"symbol=\"" + Sym(12) + "\""}))
            << c.name;
        const std::vector<std::string> controls = Fields("SetControlData", "text");
        // Only the row without a value gives no control. A datum block whose first label is a bare
        // modifier still does, with the datum left null and an error in the log.
        if (*c.control == 0) {
            EXPECT_TRUE(controls.empty()) << c.name;
        } else {
            EXPECT_EQ(controls, (std::vector<std::string>{c.control})) << c.name;
        }
        if (*c.logged != 0) {
            EXPECT_NE(PartLog().find(c.logged), std::string::npos) << c.name;
        }
    }
}

TEST_F(MbdImport, DimensionValuesAreParsedAndTrimmed)
{
    // Limits become a middle value with equal deviations: 12.5 and 8.5 give (12.5 + 8.5) / 2 =
    // 10.5 and (12.5 - 8.5) / 2 = 2, as item kind 4 and without a plus sign. A symmetrical 0.10 is
    // written out as +0.1 and -0.1. The left text "4x" becomes multiplier 4 and stays out of the
    // value, while the pipe prefix becomes a symbol character and a blank before 6.5.
    const struct {
        const char* name;
        int kind;
        std::vector<Kit_AnnotationText> texts;
        int created;         // the item's kind
        const char* fields;  // of SetDimensionData; empty: no entry
    } cases[] = {
        {"limits",
         1,
         {Piece("12.5", kit_text_type_value), Piece("-", kit_text_type_text_add),
          Piece("8.5", kit_text_type_text_add)},
         4,
         "used=1 value=\"10.5\" upper=\"2\" lower=\"-2\" multiplier=0"},
        {"symmetrical tolerance",
         2,
         {Piece("25.00", kit_text_type_value, {Bit::Mainvalpart}),
          Piece("0.10", kit_text_type_tolerance, {Bit::TolBloc, Bit::TolSymetricalTol}),
          Piece("\u00B1", kit_text_type_tolerance, {Bit::TolSign})},
         3,
         "used=1 value=\"25\" upper=\"+0.1\" lower=\"-0.1\" multiplier=0"},
        {"multiplier and a pipe prefix",
         2,
         {Piece("4x", kit_text_type_text_add_left), Piece("|", kit_text_type_prefix),
          Piece("6.50", kit_text_type_value, {Bit::Mainvalpart})},
         3,
         "used=1 value=\"\\x8f 6.5\" upper=null lower=null multiplier=4"},
        {"no texts", 2, {}, 3, ""},
    };
    for (const auto& c : cases) {
        journal_->Clear();
        // Starts from an empty list and appends, which also gives the "no texts" case: a dimension
        // that exists but has nothing to read.
        Kit_SmartPtr<Kit_Dimension> dimension =
            Kit_Dimension::Create(c.kind, Kit_AnnotationTextList());
        for (const Kit_AnnotationText& text : c.texts) dimension->AppendText(text);
        cat5_ImportAnnotationSet(
            Set({{Fdt(Kit_SmartPtr<Kit_2dEntity>(dimension), "Dimension.7")}}));
        EXPECT_EQ(Kinds(), (std::vector<int>{c.created})) << c.name;
        const std::vector<std::string> entries = Fields("SetDimensionData", "used");
        if (*c.fields == 0) {
            // Without texts no dimension data is set and the error names the annotation, yet the
            // item is still created and finished. A change that returns early on this error would
            // leave the item open or drop it.
            EXPECT_TRUE(entries.empty()) << c.name;
            EXPECT_NE(PartLog().find("Error: AddDimensionToMBD - Error reading dimension "
                                     "(Dimension.7)"),
                      std::string::npos)
                << c.name;
            EXPECT_EQ(Of("FinishMbd").size(), 1u) << "the item goes over all the same";
        } else {
            EXPECT_EQ(entries, (std::vector<std::string>{c.fields})) << c.name;
        }
    }
}

TEST_F(MbdImport, NoteLinesFollowTheNewLineMarks)
{
    // A piece's mark decides the break after it: "A " with 0 runs on into B, B with 1 breaks
    // before C. Without marks a break follows a word, but not a symbol or a text ending in a blank
    // or an opening bracket. An empty piece becomes one blank and reuses the decision before it,
    // so after ONE with mark 1 it gets a line to itself.
    const struct {
        const char* name;
        std::vector<Kit_AnnotationText> texts;
        const char* lines;
    } cases[] = {
        {"words, a symbol and a value, no marks",
         {Piece("DEPTH"), Piece("\u21A7"), Piece("10")},
         "lines=\"DEPTH\\x0d\\x0a\\x9e10\""},
        {"marks decide",
         {Piece("A ", 8, {}, 0), Piece("B", 8, {}, 1), Piece("C", 8, {}, 0)},
         "lines=\"A B\\x0d\\x0aC\""},
        {"a text ending in a blank or a bracket goes on",
         {Piece("SEE "), Piece("("), Piece("DETAIL)")},
         "lines=\"SEE (DETAIL)\""},
        {"an empty text keeps the last decision",
         {Piece("ONE", 8, {}, 1), Piece(""), Piece("TWO", 8, {}, 1)},
         "lines=\"ONE\\x0d\\x0a \\x0d\\x0aTWO\""},
    };
    for (const auto& c : cases) {
        journal_->Clear();
        // Built by hand because the Note helper takes a brace list and the cases hold vectors. The
        // symbol keeps the kind that Create gives it.
        Kit_SmartPtr<Kit_Symbol> symbol = Kit_Symbol::Create();
        for (const Kit_AnnotationText& text : c.texts) symbol->GetTexts().AddText(text);
        cat5_ImportAnnotationSet(Set({{Fdt(Kit_SmartPtr<Kit_2dEntity>(symbol), "Text.2")}}));
        ASSERT_EQ(Of("SetMbdData").size(), 1u) << c.name;
        EXPECT_NE(Of("SetMbdData")[0].find(c.lines), std::string::npos)
            << c.name << ": " << Of("SetMbdData")[0];
    }
}

TEST_F(MbdImport, LoneOneTextNoteIsAlsoAHiddenDrillNote)
{
    // Two groups of one note each, so that only the number of texts differs: the first note has
    // one piece, the second two.
    cat5_ImportAnnotationSet(Set({{Note("Text.1", {Piece("Carte pont en H")})},
                                  {Note("Text.2", {Piece("TWO", 8, {}, 1), Piece("LINES")})}}));
    const std::vector<ent> notes = HostEntities(ENT_NOTE);
    ASSERT_EQ(notes.size(), 1u) << "only the one-text note";
    EXPECT_STREQ(notes[0].note.text, "Carte pont en H");
    EXPECT_EQ(notes[0].status, STATUS_BLANKED);
    // Both notes count as imported to the add-in, whether or not a host note was made beside the
    // item.
    EXPECT_EQ(Imported(CAT5_NOTES), 2);
}

TEST_F(MbdImport, ItemEntitiesGoIntoAGroupOfTheItemsOwn)
{
    // The ids used by the tolerances below must be in the map before the import, or their geometry
    // would have no host entities to group.
    MapPoint(101, 1);
    MapPoint(102, 2);
    MapPoint(103, 3);
    MapPoint(104, 4);
    long taken = 0;
    // Occupies the plain name so that the import has to number its own groups. The two tolerances
    // called Flatness.1 then get Flatness.1.1 and Flatness.1.2 instead of sharing one.
    ASSERT_TRUE(mc_GroupCreate("Flatness.1", &taken, 0)) << "a group of that name already";
    cat5_ImportAnnotationSet(
        Set({{Tolerance("Flatness.1", 2, {{"0.05", {}}}, "", "", {101, 102})},
             {Tolerance("Flatness.2", 2, {{"0.05", {}}}, "", "", {103})},
             {Tolerance("Flatness.1", 2, {{"0.1", {}}}, "", "", {103, 104})}}));
    TpGrpList* groups = TpGrpMgr::GetMainGrpList();
    // The name was taken: each item's entities went into the group made for it.
    EXPECT_TRUE(groups->Members("Flatness.1").empty());
    ASSERT_EQ(groups->Members("Flatness.1.1").size(), 2u);
    // Point 103 also serves Flatness.2, which makes no group of its own, so this group still gets
    // both of its points.
    ASSERT_EQ(groups->Members("Flatness.1.2").size(), 2u);
    EXPECT_EQ(groups->GroupByName("Flatness.2"), nullptr) << "one entity makes no group";
    const std::vector<std::string> targets = Of("SetTargetPtData");
    // Two, one and two entities make five targets in item order: index 0 is the first target of
    // the first item, index 2 the only target of the second.
    ASSERT_EQ(targets.size(), 5u);
    // The group number is looked up rather than written down, since the host assigns it when the
    // group is made.
    const long first = groups->GroupByName("Flatness.1.1")->number;
    EXPECT_NE(targets[0].find(" first=1 "), std::string::npos);
    EXPECT_NE(targets[0].find(" group=" + std::to_string(first)), std::string::npos) << targets[0];
    EXPECT_NE(targets[2].find(" group=0"), std::string::npos) << "no group: the default stays";
}

TEST_F(MbdImport, AnnotationsTheAddinDoesNotTakeAreNamed)
{
    // A table is a symbol like a note, but its kind keeps it from becoming an item. The summary
    // therefore lists it under "symbol", beside the weld, and counts just the note as handed over.
    cat5_ImportAnnotationSet(Set({{Welding("Weld.1")},
                                  {Note("Text.1", {Piece("A", 8, {}, 1)})},
                                  {Symbol(kitSymbolTable, "Table.1", {Piece("x")})}}));
    EXPECT_EQ(Of("CreateMbd").size(), 1u);
    EXPECT_EQ(cat5_HandedOverText(),
              "1 annotation set handed to the model-based-definition add-in: 1 item (1 note), 2 "
              "annotations of kinds it does not take (symbol, welding)");
}

TEST_F(MbdImport, TemporaryItemsAreOffWhileASetGoesOver)
{
    cat5_ImportAnnotationSet(Set({{Note("Text.1", {Piece("A", 8, {}, 1)})}}));
    const std::vector<std::string> lines = Lines();
    // Guards the fixed indexes below; a set that produced no calls would otherwise be read out of
    // range.
    ASSERT_GE(lines.size(), 3u);
    // The setting is read first, as 1, then switched off, and the last line switches it back to
    // the value that was read.
    EXPECT_EQ(lines[0], "GetCreateTempMbd -> 1");
    EXPECT_EQ(lines[1], "SetCreateTempMbd on=0");
    EXPECT_EQ(lines.back(), "SetCreateTempMbd on=1");
}

TEST_F(MbdImport, NothingGoesOverWithoutTheAddin)
{
    // Takes away the add-in that SetUp loaded while the journal stays open, so an empty journal
    // shows that no call was made. Nothing is counted and the summary is empty rather than a line
    // about zero items.
    ResetMbdAddin();
    cat5_ImportAnnotationSet(Set({{Note("Text.1", {Piece("A", 8, {}, 1)})}}));
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(Imported(CAT5_NOTES), 0);
    EXPECT_EQ(cat5_HandedOverText(), "");
}

// The set the project's stream writer makes, read through the kit: a datum
// target, a position tolerance with a datum reference, a tolerance of
// compartment strings and two roughness symbols.
TEST_F(MbdImport, SetWrittenAsAStreamGoesOverItemByItem)
{
    // The builders have to be registered before the stream is read, so that the reader's objects
    // can be turned into annotations.
    g5r_register_annotation_builders();
    std::string message;
    G5r_SpecReader* reader =
        rivu_test::ReadAnnotationStream(rivu_test::WriteAnnotationKindsStream(), message);
    ASSERT_NE(reader, nullptr) << message;
    // The engine works on the document that is current after the read, with object 1 as the set.
    // read_sets has to succeed before build_all, which returns the finished annotation set through
    // its argument.
    g5r_FdtEngine engine;
    engine.kind = 2;
    engine.dataDocument = g5r_spec_get_current_document();
    engine.set = reader->GetObject(1);
    ASSERT_EQ(engine.read_sets(), 0);
    Kit_SmartPtr<Kit_FdtAnnotationSet> set;
    engine.build_all(set);
    ASSERT_TRUE(set);
    cat5_ImportAnnotationSet(set);
    // The target alone in its group, then the tolerances and roughness.
    EXPECT_EQ(Kinds(), (std::vector<int>{2, 0, 0, 0, 0}));
    // The diameter of the position row is read before its item is made,
    // its material modifier when the row goes over.
    const std::vector<std::string> frame = {"AddFrame", "GetSymbolChar", "SetFrameSymbol"};
    const std::vector<std::string> row = {"InitControlData", "AddControlToFrame", "SetControlData"};
    std::vector<std::string> position = frame;
    // A second symbol lookup, for the material modifier, falls between the frame and its control.
    // The perpendicularity value "0.2" holds no symbol, so its sequence has only the lookup for
    // the frame.
    position.push_back("GetSymbolChar");
    position.insert(position.end(), row.begin(), row.end());
    std::vector<std::string> perpendicularity = frame;
    perpendicularity.insert(perpendicularity.end(), row.begin(), row.end());
    std::vector<std::string> calls = {"GetCreateTempMbd", "SetCreateTempMbd"};
    // The lone GetSymbolChar stands between two items: it belongs to the position tolerance but
    // comes before its CreateMbd. Moving the reading of the diameter would change this sequence
    // even though the items stay the same.
    for (const auto& item :
         {ItemCalls(0, {}), std::vector<std::string>{"GetSymbolChar"}, ItemCalls(0, position),
          ItemCalls(0, perpendicularity), ItemCalls(0, {}), ItemCalls(0, {})})
        calls.insert(calls.end(), item.begin(), item.end());
    calls.push_back("SetCreateTempMbd");
    EXPECT_EQ(Calls(), calls);
    // Position (type 10) and perpendicularity (type 8).
    EXPECT_EQ(
        Fields("SetFrameSymbol", "symbol"),
        (std::vector<std::string>{"symbol=\"" + Sym(12) + "\"", "symbol=\"" + Sym(6) + "\""}));
    EXPECT_EQ(Fields("SetControlData", "text"),
              (std::vector<std::string>{
                  "text=\"" + Sym(16) + "0.1" + Sym(17) + "\" datum1=null datum2=null datum3=null",
                  "text=\"0.2\" datum1=\"A-B\" datum2=null datum3=null"}));
    // The roughness of strings carries its texts; the one of unreadable
    // links goes over empty.
    const std::vector<std::string> texts = Fields("SetMbdData", "note");
    // The checks below index up to 4. The entries follow item order: target, two tolerances, then
    // the two roughness symbols.
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_NE(texts[4].find("roughness=\"Ra 0.8\""), std::string::npos) << texts[4];
    EXPECT_EQ(texts[3], "note=null lines=\"\" extra=null datum=null roughness=null");
    // The datum target's host point is its entity.
    const std::vector<std::string> targets = Fields("SetTargetPtData", "entity");
    ASSERT_FALSE(targets.empty());
    // Skips the seven characters of "entity="; atoi then reads the id and stops at the next field.
    const int point = std::atoi(targets[0].c_str() + 7);
    ASSERT_NE(mc_FindEntityById(point, false), nullptr) << targets[0];
    EXPECT_EQ(HostRecord(mc_FindEntityById(point, false)).kind, ENT_POINT);
    EXPECT_EQ(Imported(CAT5_TOLERANCES), 2);
    // Both roughness symbols made an item, but only the one with texts counts as imported. The
    // datum target is treated alike: its item exists, yet without a label it adds nothing to its
    // category.
    EXPECT_EQ(Imported(CAT5_ROUGHNESS), 1);
    EXPECT_EQ(Imported(CAT5_DATUM_TARGETS), 0) << "the target has no label";
}
}  // namespace
