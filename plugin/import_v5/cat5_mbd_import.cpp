/*
 * Turns the annotations of a set into add-in items. Each group goes to a fresh CMBDImport, which
 * has its annotations linked into chains of CFdt objects, gathers a chain into one MbdItem and
 * then lets the item send itself through the loaded table. Dimensions, tolerance frames, datum
 * references and notes are parsed into the item before Finish runs, because Finish sends what the
 * item holds at that moment. The CFdt objects belong to the importer's pool, so chain pointers are
 * good only until the pool is cleared. Two tallies are kept: the hand-over summary and the part's
 * import counters.
 */
#include "plugin/import_v5/cat5_mbd_import.h"

#include <cstring>

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_dimension.h"
#include "kit/annotations/kit_fdt.h"
#include "kit/annotations/kit_fdt_annotation_set.h"
#include "kit/annotations/kit_geometrical_tolerance.h"
#include "kit/annotations/kit_symbol.h"
#include "kit/annotations/kit_table.h"
#include "kit/annotations/kit_welding.h"
#include "kit/base/kit_val.h"
#include "platform/host/host_groups.h"
#include "plugin/import_v5/cat5_curve_translate.h"
#include "plugin/import_v5/cat5_fdt_item.h"
#include "plugin/import_v5/cat5_import_state.h"
#include "plugin/import_v5/cat5_log.h"
#include "plugin/import_v5/cat5_mbd_addin.h"
#include "plugin/import_v5/cat5_mbd_text.h"
#include "plugin/import_v5/cat5_text.h"
#include "plugin/shell/mc_groups.h"
#include "plugin/shell/settings.h"

namespace {

// Modifiers that take the text after them: projected and profile zones.
bool TakesText(int code) { return code == 21 || code == 22; }

// The name the host gave the group of that number: a taken name gets a
// suffix, and the entities must go to the group just made.
std::string GroupName(long number, const std::string& asked)
{
    // Searched by number, the one thing mc_GroupCreate reports back. Without a list or a match the
    // asked name is used.
    const TpGrpList* list = TpGrpMgr::GetMainGrpList();
    for (int i = 0; list != nullptr && i < list->Count(); ++i) {
        const _op_group* group = list->At(i);
        // The name is read up to the size of its array, so one that fills the array without a
        // closing zero is not overrun.
        if (group != nullptr && group->number == number)
            return std::string(group->name, strnlen(group->name, sizeof group->name));
    }
    return asked;
}

// The name of an annotation type the add-in does not take, for the import's
// line.
std::string NotTakenName(int type)
{
    switch (type) {
        case Kit_Welding::kClassId:
            return "welding";
        case Kit_Table::kClassId:
            return "table";
        case kFdtUnsupported:
            return "symbol";
        default:
            break;
    }
    // The number keeps unknown types apart in the summary: type 57 is listed as "type 57".
    return "type " + std::to_string(type);
}

}  // namespace

MbdHandOver& mbd_hand_over()
{
    // Shared by all imports in the process; the counts add up until reset() is called.
    static MbdHandOver state;
    return state;
}

std::string cat5_HandedOverText()
{
    const MbdHandOver& state = mbd_hand_over();
    if (state.sets == 0) return {};
    const auto count = [](int n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    // Fixes the order of the kinds in the text, whatever order they were imported in. An item
    // whose type is not listed here counts in the total but not in the brackets.
    static const struct {
        int type;
        const char* one;
        const char* many;
    } kKinds[] = {
        {kFdtDimension, "dimension", "dimensions"},
        {kFdtTolerance, "geometrical tolerance", "geometrical tolerances"},
        {kFdtDatumLabel, "datum", "datums"},
        {kFdtDatumTarget, "datum target", "datum targets"},
        {kFdtRoughness, "roughness", "roughness symbols"},
        {kFdtNote, "note", "notes"},
    };
    std::string kinds;
    for (const auto& kind : kKinds) {
        const auto found = state.items_by_type.find(kind.type);
        if (found == state.items_by_type.end() || found->second == 0) continue;
        kinds += (kinds.empty() ? "" : ", ") + count(found->second, kind.one, kind.many);
    }
    std::string text =
        count(state.sets, "annotation set", "annotation sets") +
        " handed to the model-based-definition add-in: " + count(state.items, "item", "items");
    if (!kinds.empty()) text += " (" + kinds + ")";
    if (!state.not_taken.empty()) {
        // The counts are summed while the names are only listed, in the map's alphabetical order:
        // 2 tables and 1 welding give "3 annotations of kinds it does not take (table, welding)".
        int n = 0;
        std::string names;
        for (const auto& [name, k] : state.not_taken) {
            n += k;
            names += (names.empty() ? "" : ", ") + name;
        }
        text += ", " + count(n, "annotation", "annotations") + " of kinds it does not take (" +
                names + ")";
    }
    return text;
}

void cat5_ImportAnnotationSet(const Kit_SmartPtr<Kit_FdtAnnotationSet>& set)
{
    mbd_SetDebug(cat5_Settings().dbg_mbd != 0);
    const MbdAddinFunctionTable* table = mbd_LoadedTable();
    if (table == nullptr || !set) return;
    // Named so that it lives until the function returns; an unnamed temporary would put the old
    // value back before the first group.
    MbdTempItemsOff temporary_items_off;
    // An add-in forced in without its functions takes nothing.
    const bool taken = table->CreateMbd != nullptr;
    // Without CreateMbd the loop below still runs: host groups, drill notes and the part's
    // counters are handled as usual, and only the hand-over summary stays unchanged.
    if (taken) ++mbd_hand_over().sets;
    const int groups = set->GetNumGroups();
    // Groups are numbered from 1 to the count inclusive.
    for (int i = 1; i <= groups; ++i) {
        Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;
        Kit_tab<int> ids;
        // A group that cannot be read is left out; the others still go through.
        if (set->GetGroupEntities(i, entities) != 0) continue;
        set->GetGroupIds(i, ids);
        CMBDImport import;
        import.count_hand_over = taken;
        import.ImportGroup(entities, ids);
    }
}

// Defined here, not in the header, because the pool's unique_ptr needs the complete CFdt type,
// which the header only declares.
CMBDImport::CMBDImport() = default;
CMBDImport::~CMBDImport() = default;

void CMBDImport::ImportGroup(const Kit_tab<Kit_SmartPtr<Kit_Entity>>& entities, const Kit_tab<int>&)
{
    // The heads point into pool_, so nothing in this loop may clear it or collect again.
    for (CFdt* head : CollectFdts(entities)) {
        ImportChain(*head);
        // A note that stands alone with a single text becomes a drill note in addition to the item
        // just made from it.
        if (head->IsNote() && head->GetNext() == nullptr && head->GetSymbolTexts().size() == 1)
            CreateNoteAsDrillNote(*head);
    }
    // Only now are the objects freed: the heads and their links to next members are plain pointers
    // into the pool.
    pool_.clear();
}

std::vector<CFdt*> CMBDImport::CollectFdts(const Kit_tab<Kit_SmartPtr<Kit_Entity>>& entities)
{
    // Frees the objects of an earlier call, so heads returned by that call must no longer be used.
    pool_.clear();
    std::vector<CFdt*> heads = cat5_GroupFdts(entities, pool_);
    if (count_hand_over) {
        MbdHandOver& summary = mbd_hand_over();
        // Runs over the whole pool and not just the heads, so an unsupported annotation is counted
        // even if it heads no chain.
        for (const std::unique_ptr<CFdt>& fdt : pool_) {
            if (!fdt->IsSupported()) ++summary.not_taken[NotTakenName(fdt->GetType())];
        }
    }
    return heads;
}

void CMBDImport::ImportChain(CFdt& head)
{
    // The head decides for the chain: when it is unsupported, its members are not looked at
    // either.
    if (!head.IsSupported()) return;
    MbdItem item;
    item.name = head.GetChainName();
    item.SetKind(GetItemKind(head));
    InitMBDItem(item, head);
    SetItemPlacement(item, head);
    // Starts at the head itself, so an annotation without followers is still added once.
    for (CFdt* member = &head; member != nullptr; member = member->GetNext())
        AddFdtToMBD(item, *member);
    // Must follow the loop, since members added later would not reach the add-in. The table is
    // asked for again and a null one skips only the sending.
    if (const MbdAddinFunctionTable* table = mbd_LoadedTable()) item.Finish(*table);
    CountItem(item);
    if (!count_hand_over) return;
    MbdHandOver& summary = mbd_hand_over();
    ++summary.items;
    // Filed under the head's type alone: a dimension with a datum label chained to it is one item,
    // a dimension.
    ++summary.items_by_type[head.GetType()];
}

int CMBDImport::GetItemKind(CFdt& head)
{
    // Only the head's type counts. Roughness has no kind of its own and shares the tolerance kind,
    // which is also the fallback.
    switch (head.GetType()) {
        case kFdtDatumLabel:
            return kMbdItemDatum;
        case kFdtRoughness:
            return kMbdItemTolerance;
        case kFdtNote:
            return kMbdItemNote;
        case kFdtDatumTarget:
            return kMbdItemDatumTarget;
        case kFdtDimension: {
            // A dimension of kind 1 has its own item kind; a missing dimension object falls back
            // to the plain one.
            const Kit_SmartPtr<Kit_Dimension> dimension = head.GetDimension();
            return dimension && dimension->GetKind() == 1 ? kMbdItemDimensionKind1
                                                          : kMbdItemDimension;
        }
        default:
            break;
    }
    return kMbdItemTolerance;
}

void CMBDImport::InitMBDItem(MbdItem& item, CFdt& head)
{
    // Runs before GetEntities, so the list copied into the item is the one left after the
    // conversion.
    head.ConvertToMCEntId();
    item.entities = head.GetEntities();
    // No entity or a single one needs no group. SendTargets passes a group id only when it is not
    // -1.
    if (item.entities.size() < 2) return;
    long number = -1;
    // A failed group does not stop the item: its entities are already stored and still go out as
    // targets.
    if (!mc_GroupCreate(item.name, &number, 0)) {
        cat5_LogError("CMBDImport::InitMBDItem - mc_GroupCreate failed");
        return;
    }
    item.group = number;
    const std::string name = GroupName(number, item.name);
    for (db_list_ent_type* entity : item.entities) mc_GroupAddEnt(name, entity);
}

void CMBDImport::SetItemPlacement(MbdItem& item, CFdt& head)
{
    std::int16_t view = 0;
    // The call needs a place for the view, but the item keeps only the two points.
    // CreateNoteAsDrillNote asks for the view itself.
    head.GetPositions(item.position, item.target, &view, true);
}

void CMBDImport::AddFdtToMBD(MbdItem& item, CFdt& member)
{
    // Dimensions, frames and note lines add up over the chain, while a datum or target label from
    // a later member replaces the earlier one.
    switch (member.GetType()) {
        case kFdtDatumLabel: {
            // Only the first text is the label; an empty list leaves a label set by an earlier
            // member.
            const auto& texts = member.GetSymbolTexts();
            if (!texts.empty()) item.datum_label = texts.front();
            break;
        }
        case kFdtDatumTarget: {
            const auto& texts = member.GetDatumTargetTexts();
            if (!texts.empty()) item.target_label = texts.front();
            break;
        }
        case kFdtRoughness:
            member.GetRoughnessTexts(item.roughness_first, item.roughness_second);
            break;
        case kFdtDimension:
            AddDimensionToMBD(item, member);
            break;
        case kFdtTolerance:
            if (const Kit_SmartPtr<Kit_GeometricalTolerance> tolerance =
                    member.GetGeometricalTolerance())
                AddGeomTolToMBD(item, *tolerance);
            break;
        case kFdtNote:
            if (const Kit_SmartPtr<Kit_Symbol> symbol = member.GetSymbol())
                AddNoteText(item, symbol->GetTexts());
            break;
        default:
            break;
    }
}

void CMBDImport::AddDimensionToMBD(MbdItem& item, CFdt& member)
{
    const Kit_SmartPtr<Kit_Dimension> dimension = member.GetDimension();
    MbdDimensionText parsed;
    // The null test comes first because the parser takes a reference. A failure costs this one
    // dimension and the chain goes on.
    if (!dimension || !mbd_ParseDimension(*dimension, parsed)) {
        cat5_LogError("AddDimensionToMBD - Error reading dimension (%s)", member.GetName().c_str());
        return;
    }
    MbdDimensionEntry entry;
    // Numbers arrive with padded decimals: "12.500" is stored as "12.5".
    entry.value = mbd_TrimZeros(parsed.value);
    entry.upper = mbd_TrimZeros(parsed.upper);
    entry.lower = mbd_TrimZeros(parsed.lower);
    entry.symbol = parsed.symbol;
    entry.multiplier = parsed.multiplier;
    // Code 0 means no symbol. Otherwise the add-in's character goes in front with a space: with
    // 'o' and "12.5" the value is "o 12.5".
    if (entry.symbol != 0)
        entry.value = std::string(1, mbd_GetSymbolChar(entry.symbol)) + " " + entry.value;
    item.dimensions.push_back(entry);
}

void CMBDImport::AddGeomTolToMBD(MbdItem& item, const Kit_GeometricalTolerance& tolerance)
{
    // One frame per container, in container order; null containers are skipped.
    for (int i = 0; i < tolerance.GetNumContainers(); ++i) {
        const Kit_SmartPtr<Kit_ToleranceSpecificationContainer> container =
            tolerance.GetContainer(i);
        if (container) AddToleranceFrame(item, *container);
    }
}

void CMBDImport::AddToleranceFrame(MbdItem& item,
                                   const Kit_ToleranceSpecificationContainer& container)
{
    // The upper text is a single value, so the last container with one wins; lower texts collect
    // as lines.
    const std::string upper = cat5_Text(container.GetUpperText().GetString());
    if (!upper.empty()) item.note_text = upper;
    const std::string lower = cat5_Text(container.GetLowerText().GetString());
    if (!lower.empty()) item.AddLine(lower);
    MbdFrame frame;
    frame.symbol = mbd_FrameSymbolFromToleranceType(container.GetType());
    for (int i = 0; i < container.GetNumToleranceSpecifications(); ++i) {
        const Kit_SmartPtr<Kit_ToleranceSpecification> tolerance =
            container.GetToleranceSpecification(i);
        if (tolerance) AddTolSpec(frame, *tolerance);
    }
    // Added even if no specification gave a control; SendFrames then sends the frame with its
    // symbol and no rows.
    item.frames.push_back(frame);
}

void CMBDImport::AddTolSpec(MbdFrame& frame, const Kit_ToleranceSpecification& tolerance)
{
    // The text splits at the first modifier: what stands before it is joined into the value, what
    // follows becomes modifiers. The tokens "0.2", code 21, "10" give the value "0.2" and the
    // modifier 21 with text "10".
    const std::vector<MbdToken> tokens = mbd_Tokenize(tolerance.GetText().GetString());
    if (mbd_DebugOn()) {
        std::string line;
        for (const MbdToken& token : tokens)
            line += token.IsSymbol() ? "{" + std::string(mbd_SymbolName(token.symbol)) + "}"
                                     : token.text;
        cat5_LogPrintf("MBD Tol: %s\n", line.c_str());
    }
    MbdControl control;
    std::size_t i = 0;
    for (; i < tokens.size() && !tokens[i].IsModifier(); ++i) control.value += tokens[i].GetText();
    // Empty text, or text that starts with a modifier, yields no control; the frame keeps its
    // other rows.
    if (control.value.empty()) {
        cat5_LogError("AddTolSpec - missing tolerance value ");
        return;
    }
    for (; i < tokens.size(); ++i) {
        if (!tokens[i].IsSymbol()) continue;  // a text no modifier takes
        const int code = tokens[i].symbol;
        std::string text;
        if (TakesText(code)) {
            if (i + 1 < tokens.size() && !tokens[i + 1].IsSymbol()) {
                // The increment consumes the text token, so the loop does not visit it again.
                text = tokens[++i].text;
            } else {
                cat5_LogWarning("AddTolSpec - No text for Project/Profile modifiers");
            }
        }
        // Still added when the expected text is missing, then with an empty one.
        control.AddModifier(code, text);
    }
    if (const Kit_SmartPtr<Kit_ReferenceFrame>& reference = tolerance.GetReferenceFrame())
        AddReferenceFrame(control, *reference);
    frame.controls.push_back(control);
}

void CMBDImport::AddReferenceFrame(MbdControl& control, const Kit_ReferenceFrame& reference)
{
    // A missing or invalid block leaves no gap, because AddDatum appends: with block 1 absent,
    // blocks 0 and 2 become the first and second datum.
    for (int b = 0; b < 3; ++b) {
        const Kit_SmartPtr<Kit_ReferenceBlock> block = reference.GetReferenceBlock(b);
        if (!block) continue;
        const std::vector<MbdToken> tokens = mbd_Tokenize(block->GetLabelText());
        // A label has to begin with text; one that begins with a symbol is logged and skipped.
        if (tokens.empty() || tokens.front().IsSymbol()) {
            cat5_LogError("AddReferenceFrame - invalid refdatum");
            continue;
        }
        // Only the second token can be the modifier and later ones are ignored. 0 stands for none,
        // and GetDatumText then adds no character.
        const int modifier = tokens.size() > 1 && tokens[1].IsSymbol() ? tokens[1].symbol : 0;
        control.AddDatum(tokens.front().text, modifier);
    }
}

void CMBDImport::AddNoteText(MbdItem& item, const Kit_AnnotationTextList& texts)
{
    // Texts are pieces of lines and gather here until one of them ends the line.
    std::string line;
    bool ends = false;  // whether the last text that decided ended its line
    for (int i = 0; i < texts.GetNumTexts(); ++i) {
        const Kit_AnnotationText& text = texts.GetText(i);
        const Kit_string& string = text.GetString();
        bool symbol = false;
        // A single character with a known symbol code is replaced by the add-in's own character
        // for it.
        if (string.len() == 1 && mbd_SymbolFromChar(string.at(0)) != 0) {
            line += mbd_GetSymbolChar(mbd_SymbolFromChar(string.at(0)));
            symbol = true;
        } else if (string.len() > 0) {
            line += cat5_Text(string);
        }
        Kit_Val value;
        Kit_StatusValue status = 0;
        const Kit_SmartPtr<Kit_Info>& info = text.GetInfo();
        // An explicit V5NewLine value outranks the guess below; one that cannot be read as an
        // integer counts as no line end.
        if (info && info->GetValue(Kit_string("V5NewLine"), value) == kitNoError) {
            const int flag = value.GetInt(status);
            ends = status == 0 && flag != 0;
        } else if (string.len() > 0) {
            // The guess: a text ends its line unless it is a symbol or leaves the line ending in a
            // space or an open bracket. "R (" and then "5)" become the one line "R (5)".
            ends = !symbol && !line.empty() && line.back() != ' ' && line.back() != '(';
        }
        // An empty text without V5NewLine leaves the flag as it was, so after an ended line it
        // adds a blank one.
        if (ends) {
            item.AddLine(line);
            line.clear();
        }
    }
    // A last line that no text ended is still kept.
    if (!line.empty()) item.AddLine(line);
}

void CMBDImport::CreateNoteAsDrillNote(CFdt& note)
{
    const std::vector<std::string>& texts = note.GetSymbolTexts();
    // front() below needs an entry, and this method is public, so the test does not rely on
    // ImportGroup's.
    if (texts.size() != 1) return;
    double text[3], attachment[3];
    std::int16_t view = 0;
    note.GetPositions(text, attachment, &view, false);
    cat5_CreateProDrillNote(attachment, texts.front().c_str(), view, false, -1);
}

void CMBDImport::CountItem(const MbdItem& item)
{
    Cat5ImportCounters& part = cat5_log_state().part;
    // One item can raise several counters: two dimensions and a datum label add 2 and 1 here,
    // while the hand-over summary counts one item. Tolerances count by control, not by frame.
    part.AddImported(CAT5_TOLERANCES, item.ControlCount());
    part.AddImported(CAT5_DIMENSIONS, static_cast<int>(item.dimensions.size()));
    if (!item.datum_label.empty()) part.AddImported(CAT5_DATUMS, 1);
    if (!item.target_label.empty()) part.AddImported(CAT5_DATUM_TARGETS, 1);
    if (item.HasRoughness()) part.AddImported(CAT5_ROUGHNESS, 1);
    // Tests kind and not addin_kind, since SetKind files a note under the tolerance kind for the
    // add-in.
    if (item.kind == kMbdItemNote) part.AddImported(CAT5_NOTES, 1);
}
