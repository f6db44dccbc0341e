/*
 * Serialises records of typed values into one byte stream and builds a sample set of layer and
 * filter records for it. WriteStdStream frames the records and passes each value list to
 * WriteValues, which picks the encoding from the variant's current alternative. Table values go
 * through WriteTable and back into WriteValues, so tables can nest. Everything is appended to a
 * single ByteWriter, so the offsets noted in the layout are positions in the returned bytes.
 */
#include "tests/support/std_stream_writer.h"

#include "tests/support/v5_byte_writer.h"

namespace rivu_test {

namespace {

// The prefix counts bytes, not characters, and no terminator follows; an empty text is just a zero
// length.
void WriteText(ByteWriter& out, const std::string& text)
{
    out.U32(static_cast<std::uint32_t>(text.size())).Text(text);
}

// Big-endian value type, then the little-endian count: as the stream has it.
void WriteTypeAndCount(ByteWriter& out, std::uint16_t type, std::int32_t count)
{
    // The two bytes are split by hand because the type runs opposite to the count: type 18 with
    // count 2 gives 00 12 02 00 00 00.
    out.U8(static_cast<std::uint8_t>(type >> 8)).U8(static_cast<std::uint8_t>(type & 0xff));
    out.U32(static_cast<std::uint32_t>(count));
}

// Declared ahead because WriteTable and WriteValues call each other.
void WriteValues(ByteWriter& out, const StdValues& values);

void WriteTable(ByteWriter& out, const StdTableValue& table)
{
    WriteText(out, table.name);
    out.U32(static_cast<std::uint32_t>(table.entries.size()));
    for (const StdEntryValue& entry : table.entries) {
        out.U8(1);
        WriteText(out, entry.name);
        // Fixed at 1 however many values the entry holds; WriteValues writes the real value count
        // after the type.
        out.U32(1);
        WriteValues(out, entry.values);
    }
}

// std::visit needs an overload for each alternative of StdValues, so a new alternative won't
// compile until it is handled here. An empty list still writes its type and a zero count.
void WriteValues(ByteWriter& out, const StdValues& values)
{
    struct Visitor {
        ByteWriter& out;
        void operator()(const std::vector<std::int32_t>& v) const
        {
            WriteTypeAndCount(out, 3, static_cast<std::int32_t>(v.size()));
            for (const std::int32_t x : v) out.U32(static_cast<std::uint32_t>(x));
        }
        void operator()(const std::vector<double>& v) const
        {
            WriteTypeAndCount(out, 7, static_cast<std::int32_t>(v.size()));
            for (const double x : v) {
                std::uint64_t bits = 0;
                static_assert(sizeof bits == sizeof x);
                // Copies the bit pattern instead of converting the number, so 1.0 goes out as
                // 0x3FF0000000000000 and fractions survive.
                __builtin_memcpy(&bits, &x, sizeof bits);
                out.Uint(bits, 8);
            }
        }
        void operator()(const std::vector<std::string>& v) const
        {
            WriteTypeAndCount(out, 18, static_cast<std::int32_t>(v.size()));
            for (const std::string& x : v) WriteText(out, x);
        }
        void operator()(const std::vector<std::pair<std::string, std::int32_t>>& v) const
        {
            WriteTypeAndCount(out, 17, static_cast<std::int32_t>(v.size()));
            for (const auto& [text, number] : v) {
                WriteText(out, text);
                out.U32(static_cast<std::uint32_t>(number));
            }
        }
        void operator()(const std::vector<StdTableValue>& v) const
        {
            // The form the corpus writes its tables in (78).
            WriteTypeAndCount(out, 78, static_cast<std::int32_t>(v.size()));
            for (const StdTableValue& table : v) WriteTable(out, table);
        }
        void operator()(const StdRaw& raw) const
        {
            // Count and bytes go out as given, with no check that they agree; a default StdRaw
            // writes type 0, count 0 and no value bytes.
            WriteTypeAndCount(out, raw.type, raw.count);
            out.Bytes(raw.bytes);
        }
    };
    std::visit(Visitor{out}, values);
}

}  // namespace

std::vector<std::uint8_t> WriteStdStream(const std::vector<StdRecord>& records,
                                         StdStreamLayout* layout)
{
    ByteWriter out(true);
    // A defaults section, which the reader passes over to "_VAL".
    WriteText(out, "Defaults");
    out.Filler(11);
    // Taken before the marker is written, so it points at the underscore of "_VAL".
    if (layout != nullptr) layout->valueSection = out.Size();
    out.Text("_VAL").U32(static_cast<std::uint32_t>(records.size()));
    for (const StdRecord& record : records) {
        // Points at the length prefix of the record's name. Offsets are appended without clearing,
        // so a reused layout keeps those of earlier streams.
        if (layout != nullptr) layout->records.push_back(out.Size());
        WriteText(out, record.name);
        // The flag says whether a type text follows; an empty one is left out entirely, not
        // written with zero length.
        out.U8(record.typeText.empty() ? 0 : 1);
        if (!record.typeText.empty()) WriteText(out, record.typeText);
        out.U32(1);
        WriteValues(out, record.values);
    }
    out.Text("_END");
    return out.Take();
}

StdTableValue StdLayerRow(std::int32_t number, const std::string& name)
{
    // The braces make a one-element list; parentheses would make a list of that many zeros.
    return {"CATStdLayersAndFilters.CATLayer",
            {{"Number", std::vector<std::int32_t>{number}},
             {"Name", std::vector<std::string>{name}}}};
}

StdTableValue StdFilterRow(const std::string& name, const std::string& value)
{
    return {"CATStdLayersAndFilters.CATLayersFilter",
            {{"Name", std::vector<std::string>{name}},
             {"Value", std::vector<std::string>{value}}}};
}

// Rows keep the order and duplicates of the input, and the current layer and filter aren't checked
// against the lists.
std::vector<StdRecord> StdLayersRecords(
    const std::vector<std::pair<std::int32_t, std::string>>& layers,
    const std::vector<std::pair<std::string, std::string>>& filters, std::int32_t currentLayer,
    const std::string& currentFilter)
{
    std::vector<StdTableValue> layerRows, filterRows;
    for (const auto& [number, name] : layers) layerRows.push_back(StdLayerRow(number, name));
    for (const auto& [name, value] : filters) filterRows.push_back(StdFilterRow(name, value));
    return {
        {"CATStdLayersAndFilters.Current.Filter", "", std::vector<std::string>{currentFilter}},
        {"CATStdLayersAndFilters.Layers", "CATLayer", layerRows},
        {"CATStdLayersAndFilters.Current.Layer", "", std::vector<std::int32_t>{currentLayer}},
        {"CATStdLayersAndFilters", "", StdRaw{}},
        {"CATStdLayersAndFilters.Current", "", StdRaw{}},
        {"CATStdLayersAndFilters.LayersFilters", "CATLayersFilter", filterRows},
    };
}

}  // namespace rivu_test
