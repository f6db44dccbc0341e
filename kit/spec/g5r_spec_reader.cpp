/*
 * Decodes a spec stream into tables of strings, late types and objects that refer to one another
 * by index. The stream header has to be read first, because it sets the layout of the flags and
 * the object count from which the tables are sized. Strings and late types are numbered in the
 * order they are met, so skipping a piece without decoding it can shift later indices. Once the
 * objects are stored, late types given as object ids are resolved, missing ones are then inferred
 * from names, and type names are filled in last. Counts and lengths out of range throw, while
 * unrecognised references give a negative status.
 */
#include "kit/spec/g5r_spec_reader.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "kit/spec/g5r_spec_registry.h"

using Pcatiav5r::Binary::g5r_throw_read_error;

namespace {

// Bytes 0-51 of the string table never hold a text.
constexpr std::int32_t kFirstStringIndex = 52;
// Largest object table a stream may ask for, whatever its length.
constexpr std::int64_t kMaxObjects = 1 << 24;

}  // namespace

void g5r_spec_fail(const BaseReader& reader, const char* what)
{
    g5r_throw_read_error("spec stream: %s at 0x%llx", what,
                         static_cast<unsigned long long>(reader.Offset()));
}

G5r_SpecReader::G5r_SpecReader(std::unique_ptr<SpecBaseReader> base) : base_(std::move(base))
{
    // The first slots stay null, so the first text read gets index 52 and a reference to a lower
    // index is refused.
    strings_.resize(kFirstStringIndex);
    // A budget shared by the whole stream: 100 bytes allow 4896 list items in total.
    itemBudget_ = 8 * static_cast<std::int64_t>(base_->Length()) + 4096;
    streamKind_ = base_->kind;
    version_ = base_->version;
    rawVersion_ = base_->rawVersion;
}

G5r_SpecReader::~G5r_SpecReader() = default;

// The end of the current record, or of the whole stream while recordEnd_ is negative.
std::int64_t G5r_SpecReader::Limit() const
{
    return recordEnd_ >= 0 ? recordEnd_ : static_cast<std::int64_t>(base_->Length());
}

// Checks the list by itself and then charges it to the stream's budget. The charge is never given
// back, so many lists that each look plausible still cannot add up to unbounded work.
void G5r_SpecReader::CheckListCount(std::int64_t count, const char* what)
{
    g5r_spec_check_count(*base_, count, 1, what);
    itemBudget_ -= count;
    if (itemBudget_ < 0) {
        g5r_throw_read_error("spec stream: %s %lld at 0x%llx exceeds the item budget of the stream",
                             what, static_cast<long long>(count),
                             static_cast<unsigned long long>(base_->Offset()));
    }
}

// ---------------------------------------------------------------- strings

g5r_RawSpecString G5r_SpecReader::ReadRawString() { return g5r_spec_read_raw_string(*base_); }

std::int32_t G5r_SpecReader::AddString(std::string text)
{
    const auto index = static_cast<std::int32_t>(strings_.size());
    strings_.push_back(g5r_spec_string_new(std::move(text), index));
    return index;
}

// Reference 0 means that the text itself follows; it is appended and takes the next index. Another
// value must name a filled slot, otherwise the result is -1001.
int G5r_SpecReader::ReadStringIndex()
{
    g5r_RawSpecString raw = ReadRawString();
    if (raw.reference == 0) {
        return AddString(std::move(raw.text));
    }
    if (raw.reference > 0 && raw.reference < static_cast<std::int32_t>(strings_.size()) &&
        strings_[static_cast<std::size_t>(raw.reference)]) {
        return raw.reference;
    }
    return -1001;
}

g5r_SpecStringPtr G5r_SpecReader::StringAt(std::int32_t index) const
{
    if (index <= 0 || index >= static_cast<std::int32_t>(strings_.size())) {
        return nullptr;
    }
    return strings_[static_cast<std::size_t>(index)];
}

// Folds the index into a status: 0 for a string that was found, the negative code otherwise.
g5r_SpecStringPtr G5r_SpecReader::ReadStringRef(int& status)
{
    const int index = ReadStringIndex();
    status = index < 0 ? index : 0;
    return index < 0 ? nullptr : StringAt(index);
}

// Treats a lone byte 1 and an empty text alike, as null with -1001. An empty text given inline has
// already entered the string table by then, so later indices still count it.
g5r_SpecStringPtr G5r_SpecReader::ReadNonEmptyStringRef(int& status)
{
    if (base_->PeekByte() == 1) {
        base_->Skip(1);
        status = -1001;
        return nullptr;
    }
    g5r_SpecStringPtr entry = ReadStringRef(status);
    if (entry && entry->text.empty()) {
        status = -1001;
        return nullptr;
    }
    return entry;
}

int G5r_SpecReader::LoadString() { return ReadStringIndex(); }

// ------------------------------------------------------------- references

int G5r_SpecReader::ReadUuidRecord(g5r_SpecReference& reference, std::int32_t& length)
{
    return g5r_spec_read_uuid_block(*base_, reference, length);
}

// Reads marker 229, a 32-bit length and that many bytes of payload. -1001 with length 0 can mean
// that the marker is absent and nothing was consumed; once the marker is there, the reader ends
// behind the record whatever its content.
int g5r_spec_read_uuid_block(BaseReader& r, g5r_SpecReference& reference, std::int32_t& length)
{
    length = 0;
    if (g5r_spec_peek(r) != 229) {
        return -1001;
    }
    r.Skip(1);
    const std::uint32_t declared = r.ReadUInt32();
    if (declared > r.Remaining()) {
        // The offset less 5 is where the record starts: one marker byte and four length bytes.
        g5r_throw_read_error(
            "spec stream: UUID record length %u at 0x%llx exceeds the %lld bytes left", declared,
            static_cast<unsigned long long>(r.Offset() - 5), static_cast<long long>(r.Remaining()));
    }
    length = static_cast<std::int32_t>(declared);
    const std::int64_t end = r.Offset() + declared;
    // Every field below stays inside the record.
    BaseReader record = r;
    // The copy gets a window that ends with the record, so a bad inner field cannot run into the
    // bytes that follow.
    record.Init(r.Begin(), static_cast<std::uint32_t>(end));
    record.Seek(r.Offset());
    // The outer reader moves on before the payload is parsed, so every early return below leaves
    // it at the next item.
    r.Seek(end);
    if (record.Remaining() < 2 || record.PeekByte() != 17) {
        return -1001;
    }
    record.Skip(2);
    if (record.Remaining() < 16) {
        return -1001;
    }
    const std::span<const std::uint8_t> uuid = record.ReadBytes(16);
    reference.uuid = g5r_uuid_from_bytes(uuid);
    // A record that ends after the UUID is complete; number and text are optional.
    if (record.Remaining() < 4) {
        return 0;
    }
    const std::int32_t tail = g5r_spec_read_i32_le(record);
    bool numbered = false;
    if (record.Remaining() >= 3) {
        // This cursor only looks ahead. The record itself advances when the mark 5, bit 0 of the
        // flags and room for 3 + 4 bytes are all present.
        Kit_ByteCursor p = record.Cursor("object number");
        p.SetOrder(Kit_ByteOrder::Little);
        if (p.U16At(p.Offset(), "mark") == 5 && (p.U8At(p.Offset() + 2, "flags") & 1) != 0 &&
            record.Remaining() >= 7) {
            record.Skip(3);
            reference.objectNumber = g5r_spec_read_i32_le(record);
            numbered = true;
        }
    }
    if (tail > 7 && record.Remaining() >= 6) {
        record.Skip(6);
        // The tail length also counts 6 bytes ahead of the text and, if present, the 7 bytes of
        // the object number. A tail of 20 thus leaves 14 text bytes, or 7 with a number. A
        // negative result becomes 0, and a large one is cut to what the record holds.
        const std::int64_t count = static_cast<std::int64_t>(tail) - (numbered ? 13 : 6);
        const std::int64_t taken =
            std::min<std::int64_t>(std::max<std::int64_t>(count, 0), record.Remaining());
        const std::span<const std::uint8_t> text =
            record.ReadBytes(static_cast<std::uint32_t>(taken));
        reference.text.assign(text.begin(), text.end());
        // The text ends at its first zero byte; hasText is set even if nothing is left of it.
        const std::size_t zero = reference.text.find('\0');
        if (zero != std::string::npos) {
            reference.text.resize(zero);
        }
        reference.hasText = true;
    }
    return 0;
}

// The first byte selects the form. The tag tells callers which form was met, and 0 means that none
// was and nothing was consumed; the status alone cannot tell, since the sized forms below return
// -1001 after being skipped.
int G5r_SpecReader::ReadReference(int& tag, std::int32_t& length, g5r_SpecReference& reference)
{
    BaseReader& r = *base_;
    reference.Reset();
    tag = 0;
    length = 0;
    const int b = g5r_spec_peek(r);
    if (b == 229) {
        tag = 229;
        return ReadUuidRecord(reference, length);
    }
    if (b == 246) {
        tag = 246;
        r.Skip(1);
        reference.uuid = g5r_uuid_from_bytes(r.ReadBytes(16));
        reference.objectNumber = g5r_spec_read_int(r);
        return 0;
    }
    if (b == 253) {
        tag = 253;
        r.Skip(1);
        // Only -1 announces an inline UUID record, which is followed by one more integer. That
        // integer is read even when the record is bad, to keep the cursor in step.
        if (g5r_spec_read_int(r) != -1) {
            return 0;
        }
        const int status = ReadUuidRecord(reference, length);
        g5r_spec_read_int(r);
        return status;
    }
    if (b >= 230 && b <= 250) {
        tag = b;
        // The marker encodes its own size: 233 is followed by 3 bytes, so 4 are skipped.
        r.Skip(1 + (b - 230));
        return -1001;
    }
    return -1001;
}

// Tells apart the ways a target can be missing: -1007 leaves the byte 126 or 127 for the caller,
// -1003 has consumed a 254, and -1001 from the last line has consumed nothing.
int G5r_SpecReader::ReadLinkTarget(g5r_SpecReference& reference)
{
    const int b = g5r_spec_peek(*base_);
    if (b == 126 || b == 127) {
        return -1007;
    }
    if (b == 254) {
        base_->Skip(1);
        return -1003;
    }
    if (b == 229 || b == 246 || b == 253 || (b >= 230 && b <= 250)) {
        int tag = 0;
        std::int32_t length = 0;
        return ReadReference(tag, length, reference);
    }
    return -1001;
}

// ------------------------------------------------------------- late types

g5r_LateTypePtr G5r_SpecReader::NewLateTypeRef()
{
    if (nextLateType_ >= static_cast<std::int32_t>(lateTypes_.size())) {
        return nullptr;  // table full: no further records
    }
    auto record = std::make_shared<g5r_LateTypeRef>();
    // Numbers start at 1 and follow the order of reading. Later parts of the stream refer to
    // records by this number, so each record must be created exactly when it is met.
    record->index = nextLateType_;
    lateTypes_[static_cast<std::size_t>(nextLateType_)] = record;
    ++nextLateType_;
    return record;
}

// Look at `out` as well as the status: the object id form near the end fills `out` and still
// returns -1001. With `keep` set, a record passed in is filled instead of a new one being created.
int G5r_SpecReader::ReadLateTypeRef(g5r_LateTypePtr& out, bool keep, int mode)
{
    BaseReader& r = *base_;
    if (!keep) {
        out = nullptr;
    }
    const int b = g5r_spec_peek(r);
    if (b == 129 || b == 130) {
        r.Skip(1);
        return -1001;
    }
    if (b == 229) {
        r.Skip(1);
        const std::uint32_t length = r.ReadUInt32();
        if (length > r.Remaining()) {
            g5r_throw_read_error(
                "spec stream: late type length %u at 0x%llx exceeds the %lld bytes left", length,
                static_cast<unsigned long long>(r.Offset() - 5),
                static_cast<long long>(r.Remaining()));
        }
        const std::int64_t payload = r.Offset();
        // Mode 8 creates no record, so the numbering does not advance, and it reads no catalogue
        // integer after the payload.
        if (mode == 8) {
            r.Skip(length);
            return -1001;
        }
        if (!out) {
            out = NewLateTypeRef();
        }
        if (length >= 22 && out) {
            Kit_ByteCursor p = r.Slice(payload, length).Cursor("late type record");
            p.SetOrder(Kit_ByteOrder::Little);
            const unsigned lead = p.U16At(0, "lead");
            if (lead == 0x1103 || lead == 0x0311) {
                const auto g = static_cast<std::int32_t>(p.U32At(18, "text length"));
                // The type is taken only from a text of 7 bytes at offset 22: two bytes, the mark
                // 9 at 24 and the number at 25 to 28, which needs 29 bytes in all.
                if (g > 0 && static_cast<std::int64_t>(g) + 22 <= length && g == 7 &&
                    length >= 22 + 2 + 5) {
                    if (p.U8At(24, "type mark") == 9) {
                        out->type = static_cast<std::int32_t>(p.U32At(25, "type"));
                    }
                }
            }
        }
        // The payload is skipped by its declared length whether or not a type was found in it, as
        // the catalogue integer follows directly.
        r.Skip(length);
        const std::int32_t catalogue = g5r_spec_read_int(r);
        if (out) {
            out->catalogue = catalogue;
        }
        return 0;
    }
    if (b == 230) {
        r.Skip(1);
        g5r_spec_read_int(r);
        return -1001;
    }
    if (b == 253) {
        r.Skip(1);
        const std::int32_t k = g5r_spec_read_int(r);
        // Refers back to a record already read. The record is shared, not copied, so a catalogue
        // resolved later is seen by every object holding it.
        if (k > 0 && k < nextLateType_ && lateTypes_[static_cast<std::size_t>(k)]) {
            out = lateTypes_[static_cast<std::size_t>(k)];
            return 0;
        }
        return -1001;
    }
    if (b >= 231 && b <= 250) {
        r.Skip(1 + (b - 230));
        if (mode != 8) {
            g5r_spec_read_int(r);
        }
        return -1001;
    }
    if (b == 128 || (b >= 131 && b <= 228)) {
        // The late type is that of another object. The record notes this as a negative catalogue,
        // -40 for object 40, which ResolveLateTypeRefs follows later; the object must already be
        // in the table.
        const std::int32_t id = g5r_spec_read_int(r);
        if (GetObject(id) != nullptr) {
            g5r_LateTypePtr record = NewLateTypeRef();
            if (record) {
                record->catalogue = -id;
                out = record;
            }
        }
        return -1001;
    }
    return -1001;
}

// Sets the object's late type and returns its index, or 0 when the stream gives none. `marker` is
// set to 1 if a 254 came first, which tells the caller that a string follows.
std::int32_t G5r_SpecReader::ReadObjectLateType(std::uint8_t flags, g5r_SpecObject& object,
                                                int& marker)
{
    BaseReader& r = *base_;
    if (flags >= compactThreshold_) {
        // The flags byte itself holds the index. With shift 3 and mask 31, flags 43 give index 5,
        // and the low three bits (3) remain for the id list.
        const int index = (flags >> compactShift_) & compactMask_;
        if (!object.lateType && index < nextLateType_ &&
            lateTypes_[static_cast<std::size_t>(index)]) {
            object.lateType = lateTypes_[static_cast<std::size_t>(index)];
        }
        return index;
    }
    if (g5r_spec_peek(r) == 254) {
        marker = 1;
        r.Skip(1);
        // A second 254 means that there is no late type at all.
        if (g5r_spec_peek(r) == 254) {
            r.Skip(1);
            return 0;
        }
    }
    g5r_LateTypePtr record;
    // Bytes above 228 start a late type record; lower ones belong to the id of an object whose
    // late type is shared.
    if (g5r_spec_peek(r) > 228) {
        ReadLateTypeRef(record, false, -1);
    } else {
        const std::int32_t id = g5r_spec_read_int(r);
        const g5r_SpecObject* other = GetObject(id);
        if (other != nullptr) {
            if (!other->lateType) {
                return 0;
            }
            record = other->lateType;
        }
    }
    if (record) {
        object.lateType = record;
        return record->index;
    }
    return 0;
}

// -------------------------------------------------------- object id lists

void G5r_SpecReader::ReadObjectId(g5r_SpecObject& object)
{
    BaseReader& r = *base_;
    // An owner id comes as a plain integer, as 254 for none, or behind a reference. Only values
    // from 0 up are appended, so ownerIds may end up shorter than the flags suggest.
    const int b = g5r_spec_peek(r);
    std::int32_t value = -1;
    if (b >= 0 && b < 229) {
        value = g5r_spec_read_int(r);
    } else if (b == 254) {
        r.Skip(1);
        return;
    } else {
        g5r_SpecReference reference;
        int tag = 0;
        std::int32_t length = 0;
        ReadReference(tag, length, reference);
        g5r_spec_object_add_reference(object, reference);
        // Form 246 carries its object number inside the reference, so no separate integer follows
        // it.
        if (tag != 0 && tag != 246) {
            value = g5r_spec_read_int(r);
        }
    }
    if (value >= 0) {
        object.ownerIds.push_back(value);
    }
}

int G5r_SpecReader::CountFlagBits(std::uint8_t flags) const
{
    return (flags & 1) + ((flags >> 1) & 1) + ((flags >> 2) & 1);
}

// Reads in the fixed order of the stream: late type, optional string, up to three owner ids, then
// one reference. The low three bits of the flags say which ids are present.
void G5r_SpecReader::ReadObjectIdList(g5r_SpecObject& object, std::uint8_t flags)
{
    BaseReader& r = *base_;
    const int count = CountFlagBits(flags);
    int marker = 0;
    ReadObjectLateType(flags, object, marker);
    int status = 0;
    if (marker != 0) {
        ReadStringRef(status);
    }
    if (count > 0) {
        // The old owners are dropped only when new ids follow; with none of the three bits set
        // they stay.
        object.ownerIds.clear();
        if (flags & 0x01) {
            ReadObjectId(object);
        }
        // Sits between the first and the second id: flags 0x0B give an id, a string, an integer
        // and an id. The version test matters because in version 7 of the SPEC kind bit 0x08
        // belongs to the packed late type index.
        if ((flags & 0x08) && version_ > 7 && count > 1) {
            ReadStringRef(status);
            g5r_spec_read_int(r);
        }
        if (flags & 0x02) {
            ReadObjectId(object);
        }
        if (flags & 0x04) {
            ReadObjectId(object);
        }
    }
    ReadIdListReference(object);
}

void G5r_SpecReader::ReadIdListReference(g5r_SpecObject& object)
{
    BaseReader& r = *base_;
    if (g5r_spec_peek(r) == 254) {
        r.Skip(1);
        return;
    }
    g5r_SpecReference reference;
    int tag = 0;
    std::int32_t length = 0;
    ReadReference(tag, length, reference);
    g5r_spec_object_add_reference(object, reference);
    // The number is read after the reference whatever its status was.
    object.referenceTailNumber = g5r_spec_read_int(r);
}

void G5r_SpecReader::SkipLinkOptions(std::uint32_t word)
{
    // The values are dropped, but the reads must stay real ones: an inline string still has to
    // enter the string table, or every later index would be off.
    g5r_SpecReference scratch;
    int status = 0;
    ReadLinkTarget(scratch);
    // Bit 0x01 rules out the options 0x04, 0x20 and 0x08, whereas 0x10 is looked at in both cases
    // and comes last.
    if (word & 0x01) {
        ReadLinkTarget(scratch);
        ReadStringRef(status);
    } else {
        if (word & 0x04) {
            ReadLinkTarget(scratch);
        }
        if ((word & 0x20) && rawVersion_ > 14) {
            ReadStringRef(status);
            g5r_spec_read_int(*base_);
        }
        if (word & 0x08) {
            g5r_spec_read_int(*base_);
        }
    }
    if (word & 0x10) {
        ReadLinkTarget(scratch);
    }
}

// ----------------------------------------------------------- simple slots

std::int32_t G5r_SpecReader::ReadCompressedInt() { return g5r_spec_read_int(*base_); }

void G5r_SpecReader::SkipCompressedInts(int) {}

void G5r_SpecReader::SkipBytes(int) {}

int G5r_SpecReader::CheckSectionMarker(int, std::int32_t& length)
{
    length = 0;
    return 0;
}

void G5r_SpecReader::SkipCompressedIntsIf(std::uint16_t mask, int count)
{
    // The flags come from the words in the OSMN or OSMB header, so the header must have been read
    // before this is called.
    if ((headerFlags_ & mask) != 0) {
        for (int i = 0; i < count; ++i) {
            g5r_spec_read_int(*base_);
        }
    }
}

// Searches for byte 234 and returns the 32-bit number behind it, passing over whatever lies
// before. Throws if the record ends first.
std::int32_t G5r_SpecReader::ScanBlockId(bool positiveOnly)
{
    BaseReader& r = *base_;
    const std::int64_t limit = Limit();
    while (r.Offset() < limit) {
        if (r.ReadByte() != 234) {
            continue;
        }
        const std::int64_t after = r.Offset();
        if (after + 4 > limit) {
            break;
        }
        const std::int32_t id = g5r_spec_read_i32_le(r);
        if (!positiveOnly || id > 0) {
            return id;
        }
        // Resumes right behind the rejected marker, since the real one may lie within the four
        // bytes just read. In 234 0 0 0 234 7 0 0 0 the first number is negative, and the second
        // marker then gives 7.
        r.Seek(after);
    }
    g5r_spec_fail(r, "block id marker 234 missing before the record end");
}

// ---------------------------------------------------------- stream header

int G5r_SpecReader::ReadStreamHeader(g5r_ContainerStream*)
{
    BaseReader& r = *base_;
    int status = 0;
    // Each kind has its own opening; the version 12 integers and the object count are common to
    // all three. Another kind is refused before anything is read.
    switch (streamKind_) {
        case Pcatiav5r::Binary::Spec::g5r_kSpecSPEC:
            if (version_ == 7) {
                // Flags from 8 up then carry a late type index in their upper five bits.
                compactThreshold_ = 8;
                compactMask_ = 31;
                compactShift_ = 3;
            }
            break;
        case Pcatiav5r::Binary::Spec::g5r_kSpecOSMN: {
            // The words start right behind the four bytes at the magic offset, wherever the reader
            // stood before.
            r.Seek(base_->magicOffset + 4);
            const g5r_SpecStringPtr words = ReadStringRef(status);
            if (words) {
                headerFlags_ = g5r_spec_header_flags_from_text(words->text);
            }
            g5r_spec_read_int(r);
            g5r_spec_read_int(r);
            break;
        }
        case Pcatiav5r::Binary::Spec::g5r_kSpecOSMB: {
            const g5r_SpecStringPtr words = ReadStringRef(status);
            if (words) {
                headerFlags_ = g5r_spec_header_flags_from_text(words->text);
            }
            ReadStringRef(status);
            break;
        }
        default:
            return -1001;
    }
    if (version_ >= 12) {
        // A run of integers, ended by 254 or a non-integer; each consumes a byte.
        while (g5r_spec_peek(r) != 254) {
            if (g5r_spec_read_int(r) == -1) {
                break;
            }
        }
        g5r_SpecReference scratch;
        for (;;) {
            int tag = 0;
            std::int32_t length = 0;
            const std::int64_t before = r.Offset();
            ReadReference(tag, length, scratch);
            // The tag decides, not the status, because a sized form reports -1001 although it was
            // consumed. The offset test ends the loop should a read not advance.
            if (tag == 0 || r.Offset() == before) {
                break;
            }
        }
    }
    while (g5r_spec_peek(r) == 254) {
        r.Skip(1);
    }
    ReadObjectCount();
    return 0;
}

void G5r_SpecReader::ReadObjectCount()
{
    BaseReader& r = *base_;
    const std::int64_t at = r.Offset();
    const std::int32_t count = g5r_spec_read_int(r);
    if (count < 0 || count >= kMaxObjects) {
        g5r_throw_read_error("spec stream: object count %d at 0x%llx is out of range", count,
                             static_cast<unsigned long long>(at));
    }
    // The count sizes the id table, the ids of deleted objects included, so
    // an intact stream may count more than its bytes hold (162 bytes and no
    // object counting 2453). The tables, and every walk over the ids, stay
    // within what the bytes can fill: a few bytes never ask for large tables.
    const std::int64_t fill = 4 * static_cast<std::int64_t>(r.Length()) + 1024;
    // One slot more than the count, because ids start at 1. For the 162 bytes above, fill is 4 *
    // 162 + 1024 = 1672, so a count of 2453 gives 1673 slots, and SetObject drops objects with ids
    // beyond them.
    objectCount_ = static_cast<std::int32_t>(std::min<std::int64_t>(count, fill)) + 1;
    bodyStart_ = r.Offset();
}

// ----------------------------------------------------------- block header

int G5r_SpecReader::ReadBlockHeader(g5r_SpecObject& object)
{
    BaseReader& r = *base_;
    MarkSection(6);
    int status = 0;
    object.lateTypeName = ReadNonEmptyStringRef(status);
    // Kind 254 matters later: such an object is not typed by its name, and without a catalogue it
    // gets a fixed type name.
    if (object.lateTypeName && object.lateTypeName->text == "catalogManager") {
        object.kind = 254;
    }
    g5r_spec_read_int(r);
    g5r_spec_read_int(r);
    object.headerNumber = g5r_spec_read_int(r);
    bool hasUuid = false;
    // A 254 in place of the integer announces 16 more bytes, which come only after the single byte
    // skipped next.
    if (g5r_spec_peek(r) == 254) {
        r.Skip(1);
        hasUuid = true;
    } else {
        g5r_spec_read_int(r);
    }
    r.Skip(1);
    if (hasUuid) {
        r.Skip(16);
    }
    r.Skip(version_ >= 12 ? 2 : 1);
    // The instance number is optional; a 234 here is already the marker of the block id.
    if (g5r_spec_peek(r) != 234) {
        object.instanceNumber = g5r_spec_read_int(r);
    }
    object.objectId = ScanBlockId(true);
    if (version_ >= 17) {
        r.Skip(1);
    }
    const std::int32_t n = g5r_spec_read_int(r);
    if (n > 0) {
        CheckListCount(n, "name list count");
        for (std::int32_t i = 0; i < n; ++i) {
            // Byte 1 stands for an empty entry and does not set hasNameList, whereas an entry that
            // reads as an empty text sets it without adding a name.
            if (g5r_spec_peek(r) == 1) {
                r.Skip(1);
                continue;
            }
            g5r_SpecStringPtr name = ReadNonEmptyStringRef(status);
            object.hasNameList = true;
            if (name) {
                object.nameList.push_back(std::move(name));
            }
        }
    }
    g5r_LateTypePtr lateType;
    // The kind serves as the mode, so an object of kind 8 gets no late type here.
    ReadLateTypeRef(lateType, false, object.kind);
    object.lateType = lateType;
    MarkSection(7);
    return 0;
}

// Copies the stream into the reader's own storage so that it no longer depends on the buffer it
// was given, and restores the position, which belongs to the old window.
void G5r_SpecReader::OwnBytes()
{
    const std::span<const std::uint8_t> window = base_->Window();
    // A second call must stop here: assigning a vector from its own elements is undefined.
    if (!ownBytes_.empty() && window.data() == ownBytes_.data()) return;
    const std::int64_t at = base_->Offset();
    ownBytes_.assign(window.begin(), window.end());
    base_->Init(ownBytes_.data(), static_cast<std::uint32_t>(ownBytes_.size()));
    base_->Seek(at);
}

// ------------------------------------------------------------------ tables

void G5r_SpecReader::PrepareObjectTables()
{
    // Needs the count from the stream header. Calling it again destroys the objects read so far,
    // while the string table is kept.
    const std::size_t slots = objectCount_ > 0 ? static_cast<std::size_t>(objectCount_) : 0;
    objects_.clear();
    objects_.resize(slots);
    lateTypes_.clear();
    lateTypes_.resize(slots);
    nextLateType_ = 1;
}

// The table keeps ownership, and the pointer ends with the slot's object. Null for an id out of
// range as well as for an empty slot.
g5r_SpecObject* G5r_SpecReader::GetObject(std::int32_t id) const
{
    if (id <= 0 || id >= static_cast<std::int32_t>(objects_.size())) {
        return nullptr;
    }
    return objects_[static_cast<std::size_t>(id)].get();
}

// Steps through the filled slots: with objects 3 and 7, starting from 0 gives 3, then 7, then -1.
// The id passed in need not exist but must lie within the table.
int G5r_SpecReader::NextObjectId(std::int32_t from, std::int32_t& id) const
{
    id = -1;
    const auto count = static_cast<std::int32_t>(objects_.size());
    if (from < 0 || from >= count) {
        return -1;
    }
    for (std::int32_t i = from + 1; i < count; ++i) {
        if (objects_[static_cast<std::size_t>(i)]) {
            id = i;
            return 0;
        }
    }
    return -1;
}

// Takes ownership of a non-null object. An id outside the table destroys the object, and a
// repeated id destroys the one stored before, along with the validity of pointers to it.
void G5r_SpecReader::SetObject(std::unique_ptr<g5r_SpecObject> object)
{
    const std::int32_t id = object->objectId;
    if (id > 0 && id < static_cast<std::int32_t>(objects_.size())) {
        objects_[static_cast<std::size_t>(id)] = std::move(object);
    }
}

namespace {

// `index` is where the search starts, itself included, and receives the position of the hit. To go
// on, pass the hit plus 1; after the last slot that equals the table size, which is accepted and
// finds nothing.
int FindObject(const std::vector<std::unique_ptr<g5r_SpecObject>>& objects, g5r_SpecObject*& out,
               const char* text, std::int32_t& index, bool byName)
{
    out = nullptr;
    const auto count = static_cast<std::int32_t>(objects.size());
    if (index == -1) {
        index = 0;
    }
    if (text == nullptr || index < 0 || index > count) {
        return -1;
    }
    for (std::int32_t i = index; i < count; ++i) {
        g5r_SpecObject* object = objects[static_cast<std::size_t>(i)].get();
        if (object == nullptr) {
            continue;
        }
        // By name, the late type name hides the early one; the early name is compared only for
        // objects that have no late one.
        const g5r_SpecStringPtr& name =
            byName && object->lateTypeName ? object->lateTypeName : object->earlyTypeName;
        if (name && name->text == text) {
            out = object;
            index = i;
            return 0;
        }
    }
    return -1;
}

}  // namespace

int G5r_SpecReader::FindObjectByName(g5r_SpecObject*& out, const char* text,
                                     std::int32_t& index) const
{
    return FindObject(objects_, out, text, index, true);
}

int G5r_SpecReader::FindObjectByTypeName(g5r_SpecObject*& out, const char* text,
                                         std::int32_t& index) const
{
    return FindObject(objects_, out, text, index, false);
}

// The answer is in `result`; the return value only tells whether the object exists. Up to version
// 9 the answer is 0 for every object.
int G5r_SpecReader::IsDataAttribute(std::int32_t id, const char* name, int& result) const
{
    result = 0;
    const g5r_SpecObject* object = GetObject(id);
    if (object == nullptr) {
        return -1001;
    }
    g5r_SpecAttribute* attribute = nullptr;
    if (version_ > 9 && g5r_spec_find_attribute(object, name, attribute) == 1 &&
        attribute->kind == 3) {
        result = 1;
    }
    return 0;
}

// Replaces negative catalogues, which stand for object ids, by the catalogue and type at the end
// of the chain. Run it once all objects are stored, and before InferLateTypes, which would take a
// pending reference for a missing type.
void G5r_SpecReader::ResolveLateTypeRefs()
{
    // A chain visits each object at most once: a cycle is left unresolved.
    const std::size_t steps = objects_.size();
    for (const auto& object : objects_) {
        if (!object || !object->lateType || object->lateType->catalogue >= -1) {
            continue;
        }
        g5r_LateTypeRef& first = *object->lateType;
        std::int32_t value = first.catalogue;
        for (std::size_t step = 0; step < steps; ++step) {
            // Suppose a record holds -40, object 40 has -12 and object 12 has catalogue 300: the
            // second step finds 300 and copies it with its type. A chain that breaks off leaves
            // the record negative.
            const g5r_SpecObject* other = GetObject(-value);
            if (other == nullptr || !other->lateType) {
                break;
            }
            if (other->lateType->catalogue >= -1) {
                first.catalogue = other->lateType->catalogue;
                first.type = other->lateType->type;
                break;
            }
            value = other->lateType->catalogue;
        }
    }
}

namespace {

// An object whose late type may come from its early type name: it has a
// name and no catalogue yet.
bool WantsLateTypeByName(const g5r_SpecObject& object)
{
    // Kinds 3 and 254 are left out because ResolveTypeNames names them by kind.
    return object.kind != 3 && object.kind != 254 && object.earlyTypeName &&
           !object.earlyTypeName->text.empty() &&
           !(object.lateType && object.lateType->catalogue > 0);
}

}  // namespace

void G5r_SpecReader::InferLateTypes()
{
    // Type numbers a catalogue is searched for: the dictionary's rows lie
    // far below this.
    constexpr int kMaxTypeNumber = 4096;
    // The names objects carry, each given the first catalogue type of that
    // name (catalogues in reference order, types ascending) and one record.
    // Only these names are looked up: the catalogues hold many more.
    struct Found {
        std::int32_t catalogue = 0;
        int type = 0;
        g5r_LateTypePtr record;
    };
    // The keys are views into the objects' own early names, so those texts must not change while
    // the map is in use.
    std::unordered_map<std::string_view, Found> byName;
    // The objects to type and their name's entry (entries do not move).
    std::vector<std::pair<g5r_SpecObject*, Found*>> wanting;
    for (const auto& object : objects_) {
        if (object && WantsLateTypeByName(*object)) {
            Found& entry =
                byName.try_emplace(std::string_view(object->earlyTypeName->text)).first->second;
            wanting.emplace_back(object.get(), &entry);
        }
    }
    if (wanting.empty()) {
        return;
    }
    // Most catalogue names are none of these: a name whose last byte or
    // length no wanted name has is passed over without hashing it (the
    // first bytes tell little, many names share a prefix).
    std::bitset<256> lastBytes;
    std::uint64_t lengths = 0;
    const auto lengthBit = [](std::size_t length) {
        // Lengths from 63 up share the top bit. The filter may let a wrong name through, which the
        // map lookup then rejects, but it does not lose a wanted one.
        return std::uint64_t{1} << std::min<std::size_t>(length, 63);
    };
    for (const auto& entry : byName) {
        // Taking the last byte needs a non-empty name, which WantsLateTypeByName has ensured.
        lastBytes.set(static_cast<unsigned char>(entry.first.back()));
        lengths |= lengthBit(entry.first.size());
    }
    std::size_t unfound = byName.size();
    std::set<int> slots;
    for (const std::int32_t number : g5r_docref_collect_ids()) {
        if (unfound == 0) {
            break;
        }
        const int slot = g5r_docref_catalog_slot(number);
        // Several reference numbers can lead to one catalogue slot; it is searched once, under the
        // first of them.
        if (number <= 0 || slot < 0 || !slots.insert(slot).second) {
            continue;
        }
        // Only the numbers the slot names can give a name; without that list
        // every number is asked.
        for (const int type : g5r_spec_catalog_named_types(slot, kMaxTypeNumber)) {
            const char* name = nullptr;
            const char* super = nullptr;
            if (g5r_spec_catalog_type_names(slot, type, name, super) != 0 || name == nullptr) {
                continue;
            }
            const std::string_view text(name);
            // The length test must come first: no wanted name is empty, so an empty text stops
            // here before its last byte is asked for.
            if ((lengths & lengthBit(text.size())) == 0 ||
                !lastBytes.test(static_cast<unsigned char>(text.back()))) {
                continue;
            }
            const auto found = byName.find(text);
            // A non-zero catalogue marks a name as settled, so the first hit in search order wins.
            if (found != byName.end() && found->second.catalogue == 0) {
                found->second.catalogue = number;
                found->second.type = type;
                if (--unfound == 0) {
                    break;
                }
            }
        }
    }
    for (const auto& [object, found] : wanting) {
        Found& entry = *found;
        if (entry.catalogue == 0) {
            continue;
        }
        if (!entry.record) {
            entry.record = std::make_shared<g5r_LateTypeRef>();
            entry.record->catalogue = entry.catalogue;
            entry.record->type = entry.type;
        }
        // The object gets another record instead of a change to its old one, which objects with
        // different names may share.
        object->lateType = entry.record;
    }
}

// Fills the type and supertype names, from the catalogue if the late type has a positive one,
// otherwise by kind. Must follow the two late type passes, whose catalogues it reads.
void G5r_SpecReader::ResolveTypeNames()
{
    for (const auto& object : objects_) {
        if (!object) {
            continue;
        }
        if (object->lateType && object->lateType->catalogue > 0) {
            const int slot = g5r_docref_catalog_slot(object->lateType->catalogue);
            // Without a slot the names stay as they were, and the kind is not tried either.
            if (slot != -1) {
                const char* name = nullptr;
                const char* super = nullptr;
                const int code =
                    g5r_spec_catalog_type_names(slot, object->lateType->type, name, super);
                // A type the dictionary accepts but holds no row for keeps the
                // name the stream gives it, so comparisons by name still work.
                if (code == 1 && object->lateTypeName) name = object->lateTypeName->text.c_str();
                object->typeName = name;
                object->supertypeName = super;
            }
            continue;
        }
        if (object->kind == 254) {
            object->typeName = "CATCatalogManager";
            object->supertypeName = "";
        } else if (object->kind == 3) {
            object->typeName =
                object->earlyTypeName ? object->earlyTypeName->text.c_str() : nullptr;
            object->supertypeName = "CATEarlySpecAttr";
        }
    }
}
