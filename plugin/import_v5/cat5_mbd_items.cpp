/*
 * Holds what was gathered for one add-in item and sends it as a series of filled records. The
 * importer first sets the kind and adds lines, dimensions and frames; Finish then creates the
 * item, sends its targets, placement, texts, dimensions and frames under the handle it got, and
 * closes it. Each function pointer is tested on its own, so a partly filled table skips just the
 * calls it lacks. The records carry bare pointers into strings of the item or of the sending
 * method, so those strings must stay alive and unchanged until the matching Set call returns.
 */
#include "plugin/import_v5/cat5_mbd_items.h"

#include <cctype>

#include "plugin/import_v5/cat5_mbd_addin.h"
#include "plugin/shell/mc_tools.h"

void MbdControl::AddModifier(int code, const std::string& text)
{
    // Modifiers beyond the limit are dropped without a message.
    if (modifiers.size() < kMaxModifiers) modifiers.push_back({code, text});
}

void MbdControl::AddDatum(const std::string& text, int modifier)
{
    // The same limit sizes the datum array in SendFrames; further datums are dropped.
    if (datums.size() < kMaxDatums) datums.push_back({text, modifier});
}

std::string MbdControl::GetText() const
{
    // Modifiers follow in the order they were added, each with its own text: "0.2" with a modifier
    // shown as 'o' and the text "10" gives "0.2o10".
    std::string text = value;
    for (const Modifier& modifier : modifiers) {
        text += mbd_GetSymbolChar(modifier.code);
        text += modifier.text;
    }
    return text;
}

std::string MbdControl::GetDatumText(std::size_t i) const
{
    // An index past the last datum gives an empty text rather than an error.
    if (i >= datums.size()) return {};
    std::string text = datums[i].text;
    // Code 0 is no symbol: a datum without modifier is its label alone.
    if (datums[i].modifier != 0) text += mbd_GetSymbolChar(datums[i].modifier);
    return text;
}

void MbdItem::SetKind(int item_kind)
{
    kind = item_kind;
    // The add-in receives notes as tolerance items; kind keeps the difference for the import's
    // counters.
    addin_kind = item_kind == kMbdItemNote ? kMbdItemTolerance : item_kind;
}

void MbdItem::AddLine(const std::string& text)
{
    // The search resumes at the place of the removal, where the following text has moved up, so
    // "a\par\par" becomes "a".
    std::string line = text;
    for (std::size_t at = line.find("\\par"); at != std::string::npos; at = line.find("\\par", at))
        line.erase(at, 4);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    // A blank line is stored as one space, so it keeps its place among the lines.
    lines.push_back(line.empty() ? " " : line);
}

int MbdItem::ControlCount() const
{
    int n = 0;
    // Counts rows, not frames: one frame with two controls gives 2.
    for (const MbdFrame& frame : frames) n += static_cast<int>(frame.controls.size());
    return n;
}

MbdHandle MbdItem::Finish(const MbdAddinFunctionTable& table) const
{
    // The handle comes first because every later call needs it, and FinishMbd comes last, after
    // everything has been sent. An unbound CreateMbd gives handle 0.
    const MbdHandle handle = table.CreateMbd != nullptr ? table.CreateMbd(addin_kind) : 0;
    SendTargets(table, handle);
    SendCommonData(table, handle);
    SendMbdData(table, handle);
    SendDimensions(table, handle);
    SendFrames(table, handle);
    if (table.FinishMbd != nullptr) table.FinishMbd(handle);
    return handle;
}

void MbdItem::SendTargets(const MbdAddinFunctionTable& table, MbdHandle handle) const
{
    const auto send = [&](const MbdTargetPtData& record) {
        const MbdHandle added = table.AddTarget != nullptr ? table.AddTarget(handle) : 0;
        if (table.SetTargetPtData != nullptr) table.SetTargetPtData(added, &record);
    };
    // Zeroed here so that the record has defined contents even when the init function is not
    // bound.
    MbdTargetPtData record{};
    if (table.InitTargetPtData != nullptr) table.InitTargetPtData(&record);
    // The first target carries the attachment point (also for an item that
    // points at nothing) and the item's group.
    record.first = 1;
    record.x = target[0];
    record.y = target[1];
    record.z = target[2];
    // Without entities the id keeps its initial value, and the target still goes out with the
    // point.
    if (!entities.empty()) record.entity_id = mc_GetEntityId(entities[0]);
    if (group != -1) record.group_id = static_cast<std::int32_t>(group);
    send(record);
    // With the init function bound, this clears the point and the group id, which belong to the
    // first target alone.
    if (table.InitTargetPtData != nullptr) table.InitTargetPtData(&record);
    // Starts at 1 because entity 0 went with the first target: three entities make three targets,
    // with first set to 1, 0 and 0.
    for (std::size_t i = 1; i < entities.size(); ++i) {
        record.first = 0;
        record.entity_id = mc_GetEntityId(entities[i]);
        send(record);
    }
}

void MbdItem::SendCommonData(const MbdAddinFunctionTable& table, MbdHandle handle) const
{
    MbdCommonData record{};
    if (table.InitCommonData != nullptr) table.InitCommonData(&record);
    record.x = position[0];
    record.y = position[1];
    record.z = position[2];
    // Datum items send their label here and datum target items theirs; any other kind sends the
    // chain's name.
    record.text = addin_kind == kMbdItemDatum         ? datum_label.c_str()
                  : addin_kind == kMbdItemDatumTarget ? target_label.c_str()
                                                      : name.c_str();
    if (table.SetCommonData != nullptr) table.SetCommonData(handle, &record);
}

void MbdItem::SendMbdData(const MbdAddinFunctionTable& table, MbdHandle handle) const
{
    // Declared before the record, which points into it. "A" and "B" are sent as "A\r\nB"; no lines
    // give an empty string, not null.
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) joined += "\r\n";
        joined += lines[i];
    }
    MbdMbdData record{};
    if (table.InitMbdData != nullptr) table.InitMbdData(&record);
    // Roughness uses the note field for its second text, so a note text on the same item is not
    // sent.
    if (HasRoughness()) {
        record.note = roughness_second.c_str();
        record.roughness = roughness_first.c_str();
    } else if (!note_text.empty()) {
        record.note = note_text.c_str();
    }
    record.lines = joined.c_str();
    // A datum item has already sent its label as the common text; here it goes along with items of
    // other kinds.
    if (addin_kind != kMbdItemDatum && !datum_label.empty())
        record.datum_label = datum_label.c_str();
    if (table.SetMbdData != nullptr) table.SetMbdData(handle, &record);
}

void MbdItem::SendDimensions(const MbdAddinFunctionTable& table, MbdHandle handle) const
{
    for (const MbdDimensionEntry& entry : dimensions) {
        // A named string, because record.value points into it until the call below. The extra text
        // is sent only beside a value, never alone.
        const std::string value =
            entry.extra.empty() ? entry.value : entry.value + " " + entry.extra;
        MbdDimensionData record{};
        if (table.InitDimensionData != nullptr) table.InitDimensionData(&record);
        record.used = 1;
        if (!entry.value.empty()) record.value = value.c_str();
        if (!entry.upper.empty()) record.upper = entry.upper.c_str();
        if (!entry.lower.empty()) record.lower = entry.lower.c_str();
        // Empty texts and a multiplier of 0 leave the fields as the init function set them.
        if (entry.multiplier != 0) record.multiplier = entry.multiplier;
        if (table.SetDimensionData != nullptr) table.SetDimensionData(handle, &record);
    }
}

void MbdItem::SendFrames(const MbdAddinFunctionTable& table, MbdHandle handle) const
{
    for (const MbdFrame& frame : frames) {
        const MbdHandle added = table.AddFrame != nullptr ? table.AddFrame(handle) : 0;
        // Asks the table passed in, whereas the texts of the controls take their characters from
        // the process-wide table.
        const char symbol =
            table.GetSymbolChar != nullptr ? table.GetSymbolChar(frame.symbol) : 'o';
        if (table.SetFrameSymbol != nullptr) table.SetFrameSymbol(added, symbol);
        for (const MbdControl& control : frame.controls) {
            const std::string text = control.GetText();
            // Holds the datum texts while the record points at them; returning them straight into
            // the record would leave dangling pointers.
            std::string datums[MbdControl::kMaxDatums];
            for (std::size_t i = 0; i < control.datums.size() && i < MbdControl::kMaxDatums; ++i)
                datums[i] = control.GetDatumText(i);
            MbdControlData record{};
            if (table.InitControlData != nullptr) table.InitControlData(&record);
            const MbdHandle row =
                table.AddControlToFrame != nullptr ? table.AddControlToFrame(added) : 0;
            record.text = text.c_str();
            // Fields past the last datum keep their initial value.
            for (std::size_t i = 0; i < control.datums.size() && i < MbdControl::kMaxDatums; ++i)
                record.datums[i] = datums[i].c_str();
            if (table.SetControlData != nullptr) table.SetControlData(row, &record);
        }
    }
}

std::string mbd_TrimZeros(const std::string& text)
{
    // The digits at the end, and the separator right before them.
    std::size_t start = text.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1]))) --start;
    // Returned unchanged when the text does not end in a digit, as "12.5mm", or is digits only:
    // the zeros of "100" are part of the number.
    if (start == text.size() || start == 0) return text;
    const char separator = text[start - 1];
    if (separator != '.' && separator != ',') return text;
    // A separator needs a digit before it to be a decimal one.
    if (start < 2 || !std::isdigit(static_cast<unsigned char>(text[start - 2]))) return text;
    // For "12.500" start is 3 and end moves from 6 back to 4, which leaves "12.5".
    std::size_t end = text.size();
    while (end > start && text[end - 1] == '0') --end;
    // For "3,00" both zeros go and end meets start at 2, so the comma is dropped as well and "3"
    // remains.
    if (end == start) --end;  // no decimals left: the separator goes too
    return text.substr(0, end);
}
