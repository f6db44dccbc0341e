// The stand-in of the model-based-definition add-in: it keeps the items it
// is handed (their handles and whether they are finished) and writes every
// call, with its arguments and the record's fields, to its journal. Nothing
// else: it draws nothing and stores nothing in the host.
#include <dlfcn.h>

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/mbd_addin/mbd_addin_api.h"
#include "platform/mbd_addin/mbd_standin.h"

#ifndef RIVU_MBD_VERSION
// A build can define this beforehand to make the add-in report another version. MBDGetMbdVersion
// prints it with %d and returns it, so it has to be an int.
#define RIVU_MBD_VERSION 2
#endif

// C linkage keeps the names unmangled, and default visibility keeps them exported even when the
// library is built with hidden symbols, so a host can look them up by name.
#define MBD_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The order matters: Refusal uses the numeric value as an index into its table of names.
enum class Kind { Item, Target, Frame, Control };

// Keeping the item in each object lets a control, two levels down, reach its item's finished flag
// without walking through its frame.
struct Object {
    Kind kind;
    MbdHandle item;  // the item it belongs to (itself for an item)
};

// Nothing here is locked, so the exported functions have to be called from one thread at a time.
struct StandinState {
    // Starts at 1 because 0 is what a refused Add call returns. It only grows, even across
    // MBDClearDatabase, so an old handle cannot come to mean a new object.
    MbdHandle next = 1;
    std::map<MbdHandle, Object> objects;
    std::map<MbdHandle, bool> finished;  // by item
    int create_temp = kMbdDefaultCreateTemp;
};

StandinState& State()
{
    static StandinState state;
    return state;
}

// Tries the environment variable, then the library's own directory, then the bare file name in the
// working directory. A variable that is set but empty counts as unset.
std::string JournalPath()
{
    if (const char* path = std::getenv(kMbdJournalVariable); path != nullptr && *path != 0)
        return path;
    Dl_info info{};
    // The address of a function in this library makes dladdr name the library's file rather than
    // the host program's. A library at /opt/a/lib.so gives /opt/a/MBDImport.journal.
    if (dladdr(reinterpret_cast<void*>(&JournalPath), &info) != 0 && info.dli_fname != nullptr) {
        std::string library = info.dli_fname;
        const std::size_t slash = library.rfind('/');
        if (slash != std::string::npos) return library.substr(0, slash + 1) + kMbdJournalFileName;
    }
    return kMbdJournalFileName;
}

// Opened for each line, so that every call is on disk when the caller
// reads the journal, whatever happens to the process afterwards.
void Write(const std::string& line)
{
    // Append mode keeps the lines of earlier calls and runs. If the file cannot be opened the line
    // is dropped and the caller's result stays the same.
    if (std::FILE* f = std::fopen(JournalPath().c_str(), "a")) {
        std::fputs(line.c_str(), f);
        std::fputc('\n', f);
        std::fclose(f);
    }
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    // Longer output is cut to 255 characters. The callers here format only numbers, while texts of
    // unknown length are joined as strings outside this function.
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// Null gives the bare word null and an empty text gives two quotes, so the journal tells them
// apart. The three bytes a, quote, 0xE9 come out as "a\"\xe9".
std::string Text(const char* text)
{
    if (text == nullptr) return "null";
    std::string out = "\"";
    for (const char* p = text; *p != 0; ++p) {
        // Where char is signed, a byte such as 0x80 would be negative and print as ffffff80; the
        // cast keeps it in 0 to 255.
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            out += Format("\\x%02x", c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Seventeen digits are enough to read back the same double; 0.1 is written as 0.10000000000000001.
std::string Number(double value) { return Format("%.17g", value); }

std::string Handle(MbdHandle handle) { return Format("%" PRIdPTR, handle); }

// Why a call on that handle is refused; empty when it is a live object of
// that kind.
std::string Refusal(MbdHandle handle, Kind kind)
{
    // The kind is checked before the finished flag, so a frame handle passed as an item is
    // reported as an unknown item even if its own item is finished.
    const StandinState& state = State();
    const auto found = state.objects.find(handle);
    if (found == state.objects.end() || found->second.kind != kind) {
        static const char* const kNames[] = {"item", "target", "frame", "control"};
        return std::string(" !unknown ") + kNames[static_cast<int>(kind)];
    }
    // Looks up the owning item, not the handle itself: once item 1 is finished, its frame 2 and
    // that frame's control 3 are refused too.
    const auto item = state.finished.find(found->second.item);
    if (item != state.finished.end() && item->second) return " !finished item";
    return {};
}

// Does no checking; AddChild has validated the parent by then. For an item the second argument is
// ignored, since its handle is known only here. Item 1, then a frame on it and a control on that
// frame, store handles 1, 2 and 3, all with item 1.
MbdHandle Add(Kind kind, MbdHandle item)
{
    StandinState& state = State();
    const MbdHandle handle = state.next++;
    state.objects[handle] = Object{kind, kind == Kind::Item ? handle : item};
    if (kind == Kind::Item) state.finished[handle] = false;
    return handle;
}

// A call on a parent that adds a child to the parent's item.
MbdHandle AddChild(const char* name, const char* parent_name, MbdHandle parent, Kind parent_kind,
                   Kind kind)
{
    // Must come before the lookup in objects below, where operator[] would insert an entry for an
    // unknown parent.
    const std::string refused = Refusal(parent, parent_kind);
    std::string line = std::string(name) + " " + parent_name + "=" + Handle(parent);
    if (!refused.empty()) {
        Write(line + " -> 0" + refused);
        return 0;
    }
    // Passes on the parent's item, not the parent, so that a control on a frame is filed under the
    // frame's item.
    const MbdHandle handle = Add(kind, State().objects[parent].item);
    Write(line + " -> " + Handle(handle));
    return handle;
}

// A Set call, its line written with the record's fields: refused (-1, the
// reason after the fields) without a record or on a handle that is not live.
int Set(const std::string& line, MbdHandle handle, Kind kind, const void* record)
{
    // A missing record is reported ahead of a bad handle. The pointer is only compared with null
    // here; the callers have already put the fields into the line.
    const std::string refused = record == nullptr ? " !no record" : Refusal(handle, kind);
    Write(line + refused);
    return refused.empty() ? 0 : -1;
}

// Overwrites the whole record with its default values, so a caller has to call it before filling
// in fields. A null record is journalled and answered with -1.
template <typename Record>
int Init(const char* name, Record* record)
{
    if (record == nullptr) {
        Write(std::string(name) + " !no record");
        return -1;
    }
    *record = Record{};
    Write(name);
    return 0;
}

}  // namespace

MBD_EXPORT int MBDGetMbdVersion()
{
    Write(Format("GetMbdVersion -> %d", RIVU_MBD_VERSION));
    return RIVU_MBD_VERSION;
}

MBD_EXPORT int MBDGetMbdMinorVersion()
{
    Write("GetMbdMinorVersion -> 0");
    return 0;
}

// The kind is journalled but not stored or checked, so every value yields a new, unfinished item.
MBD_EXPORT MbdHandle MBDCreateMbd(int kind)
{
    const MbdHandle handle = Add(Kind::Item, 0);
    Write(Format("CreateMbd kind=%d -> ", kind) + Handle(handle));
    return handle;
}

MBD_EXPORT MbdHandle MBDAddTarget(MbdHandle item)
{
    return AddChild("AddTarget", "item", item, Kind::Item, Kind::Target);
}

MBD_EXPORT MbdHandle MBDAddFrame(MbdHandle item)
{
    return AddChild("AddFrame", "item", item, Kind::Item, Kind::Frame);
}

// The parent must be a frame: an item or target handle is refused as an unknown frame and gives 0.
MBD_EXPORT MbdHandle MBDAddControlToFrame(MbdHandle frame)
{
    return AddChild("AddControlToFrame", "frame", frame, Kind::Frame, Kind::Control);
}

MBD_EXPORT int MBDInitCommonData(MbdCommonData* record) { return Init("InitCommonData", record); }

MBD_EXPORT int MBDInitMbdData(MbdMbdData* record) { return Init("InitMbdData", record); }

MBD_EXPORT int MBDInitDatumData(MbdDatumData* record) { return Init("InitDatumData", record); }

MBD_EXPORT int MBDInitDimensionData(MbdDimensionData* record)
{
    return Init("InitDimensionData", record);
}

MBD_EXPORT int MBDInitControlData(MbdControlData* record)
{
    return Init("InitControlData", record);
}

MBD_EXPORT int MBDInitTargetPtData(MbdTargetPtData* record)
{
    const int result = Init("InitTargetPtData", record);
    // The result is 0 only for a non-null record, so this test also guards the two writes.
    if (result == 0) {
        record->entity_id = kMbdDefaultEntityId;
        record->group_id = kMbdDefaultGroupId;
    }
    return result;
}

MBD_EXPORT int MBDSetCommonData(MbdHandle item, const MbdCommonData* record)
{
    std::string line = "SetCommonData item=" + Handle(item);
    // The fields are read only when there is a record; without one the line ends after the handle
    // and Set adds the reason.
    if (record != nullptr)
        line += " x=" + Number(record->x) + " y=" + Number(record->y) + " z=" + Number(record->z) +
                " text=" + Text(record->text);
    return Set(line, item, Kind::Item, record);
}

MBD_EXPORT int MBDSetMbdData(MbdHandle item, const MbdMbdData* record)
{
    std::string line = "SetMbdData item=" + Handle(item);
    if (record != nullptr)
        line += " note=" + Text(record->note) + " lines=" + Text(record->lines) +
                " extra=" + Text(record->extra) + " datum=" + Text(record->datum_label) +
                " roughness=" + Text(record->roughness);
    return Set(line, item, Kind::Item, record);
}

MBD_EXPORT int MBDSetDatumData(MbdHandle item, const MbdDatumData* record)
{
    std::string line = "SetDatumData item=" + Handle(item);
    if (record != nullptr) line += " label=" + Text(record->label);
    return Set(line, item, Kind::Item, record);
}

MBD_EXPORT int MBDSetDimensionData(MbdHandle item, const MbdDimensionData* record)
{
    std::string line = "SetDimensionData item=" + Handle(item);
    if (record != nullptr)
        line += Format(" used=%d", record->used) + " value=" + Text(record->value) +
                " upper=" + Text(record->upper) + " lower=" + Text(record->lower) +
                Format(" multiplier=%d", record->multiplier);
    return Set(line, item, Kind::Item, record);
}

MBD_EXPORT int MBDSetFrameSymbol(MbdHandle frame, char symbol)
{
    // A one-character string lets Text escape the symbol. It also serves as the non-null record
    // Set asks for, so only the frame handle can cause a refusal.
    const char text[2] = {symbol, 0};
    return Set("SetFrameSymbol frame=" + Handle(frame) + " symbol=" + Text(text), frame,
               Kind::Frame, text);
}

MBD_EXPORT int MBDSetControlData(MbdHandle control, const MbdControlData* record)
{
    std::string line = "SetControlData control=" + Handle(control);
    if (record != nullptr)
        line += " text=" + Text(record->text) + " datum1=" + Text(record->datums[0]) +
                " datum2=" + Text(record->datums[1]) + " datum3=" + Text(record->datums[2]);
    return Set(line, control, Kind::Control, record);
}

MBD_EXPORT int MBDSetTargetPtData(MbdHandle target, const MbdTargetPtData* record)
{
    std::string line = "SetTargetPtData target=" + Handle(target);
    if (record != nullptr)
        line += Format(" first=%d", record->first) + " x=" + Number(record->x) +
                " y=" + Number(record->y) + " z=" + Number(record->z) +
                Format(" entity=%d group=%d", record->entity_id, record->group_id);
    return Set(line, target, Kind::Target, record);
}

MBD_EXPORT int MBDFinishMbd(MbdHandle item)
{
    // Taken before the flag is set, so the first call succeeds and a second one on the same item
    // returns -1 with " !finished item".
    const std::string refused = Refusal(item, Kind::Item);
    Write("FinishMbd item=" + Handle(item) + refused);
    if (!refused.empty()) return -1;
    State().finished[item] = true;
    return 0;
}

MBD_EXPORT char MBDGetSymbolChar(int code)
{
    // Code 5 gives the byte 0x85, journalled as "\x85"; code 35 is past the font and gives "?".
    const char text[2] = {MbdStandinSymbolChar(code), 0};
    Write(Format("GetSymbolChar code=%d -> ", code) + Text(text));
    return text[0];
}

MBD_EXPORT int MBDClearDatabase()
{
    StandinState& state = State();
    // Counted before the maps are emptied. The finished map has one entry per item, so targets,
    // frames and controls are not in the number.
    const std::size_t items = state.finished.size();
    state.objects.clear();
    state.finished.clear();
    Write(Format("ClearDatabase items=%zu -> 1", items));
    return 1;
}

MBD_EXPORT void MBDSetCreateTempMbd(int on)
{
    // Kept as given, without reducing it to 0 or 1. It affects only what MBDGetCreateTempMbd
    // returns, and clearing the database leaves it alone.
    State().create_temp = on;
    Write(Format("SetCreateTempMbd on=%d", on));
}

MBD_EXPORT int MBDGetCreateTempMbd()
{
    Write(Format("GetCreateTempMbd -> %d", State().create_temp));
    return State().create_temp;
}
