/*
 * Reads the header and the records of OSMX streams whose layout differs from the older forms, and
 * hands back to the base class for versions that still use the older layout. The header comes
 * first: it sets the flags, jumps ahead to load the string table, then returns for the object
 * count, so that string references in later records find their table filled. All methods move one
 * shared cursor, so a field whose value is dropped must still be read. The data-object record and
 * the late-type reader also share a flag that tells the second which list it is in.
 */
#include "kit/spec/g5r_spec_reader_osmx.h"

#include <limits>

using Pcatiav5r::Binary::g5r_format;
using Pcatiav5r::Binary::g5r_throw_read_error;

// The stored total includes the six marker bytes (tag, number, four-byte total), so a total of 100
// gives a content length of 94. Number 0 accepts any section. After a mismatch the length is still
// set, which lets the caller step over the content.
int G5r_SpecReaderOSMX::CheckSectionMarker(int number, std::int32_t& length)
{
    BaseReader& r = Cursor();
    length = 0;
    if (g5r_spec_peek(r) != 124) {
        return -1001;
    }
    r.Require(6);
    r.Skip(1);
    const std::uint8_t found = r.ReadByte();
    const auto total = static_cast<std::int32_t>(r.ReadUInt32());
    // A stored total that leaves no room for the marker itself is damage.
    if (total < std::numeric_limits<std::int32_t>::min() + 6) {
        g5r_throw_read_error("spec stream: section length %d out of range", total);
    }
    length = total - 6;
    return number == 0 || number == found ? 0 : -1001;
}

int G5r_SpecReaderOSMX::ReadStreamHeader(g5r_ContainerStream*)
{
    BaseReader& r = Cursor();
    if (streamKind_ != Pcatiav5r::Binary::Spec::g5r_kSpecOSMX) {
        return -1001;
    }
    // The flags must be known before the body is read: they decide the record form in
    // ReadObjectAttributes and the 252 form in ReadCompressedInt.
    const g5r_RawSpecString words = ReadRawString();
    headerFlags_ = g5r_spec_header_flags_from_text(words.text);
    ReadRawString();
    if (version_ >= 19) {
        r.Skip(2);
    }
    if (version_ >= 26) {
        r.Skip(4);  // "LS=0"
    }
    const std::int64_t fieldAt = r.Offset();
    const std::uint32_t s = r.ReadUInt32();
    // The offset counts from the magic.
    const std::int64_t table = static_cast<std::int64_t>(base_->magicOffset) + s;
    if (table >= r.Length()) {
        g5r_throw_read_error(
            "spec stream: string table offset %u at 0x%llx leaves the %u-byte stream", s,
            static_cast<unsigned long long>(fieldAt), r.Length());
    }
    // The table lies elsewhere in the stream, while the rest of the header follows the offset
    // field; the cursor comes back here once the strings are loaded.
    const std::int64_t resume = r.Offset();
    r.Seek(table);
    std::int32_t length = 0;
    if (CheckSectionMarker(2, length) != 0) {
        g5r_throw_read_error("spec stream: no string table section at 0x%llx",
                             static_cast<unsigned long long>(table));
    }
    stringTableOffset_ = table;
    const std::int32_t count = g5r_spec_read_int(r);
    CheckListCount(count, "string table count");
    for (std::int32_t i = 0; i < count; ++i) {
        LoadString();
    }
    // The strings fill their section exactly (762 of 762 tables of the
    // corpus); ending elsewhere, they are not all the file's, and every name
    // and text taken from the table after the fault is another's.
    if (const std::int64_t end = table + 6 + length; r.Offset() != end) {
        diagnostics_.Report(
            g5r_SpecDiagKind::StringTableInexact, table,
            g5r_format("spec stream: the %d strings of the string table at 0x%llx end at "
                       "0x%llx, its section at 0x%llx: names and texts after the fault are "
                       "not the file's",
                       count, static_cast<unsigned long long>(table),
                       static_cast<unsigned long long>(r.Offset()),
                       static_cast<unsigned long long>(end)));
    }
    r.Seek(resume);
    // Without a marker the length is 0 and nothing was consumed, so the object count is read right
    // here. A marker with another number but with content is stepped over too.
    if (CheckSectionMarker(3, length) == 0 || length > 0) {
        r.Skip(length);
    }
    ReadObjectCount();
    return 0;
}

// Under the VIComponent flag a leading 252 announces a plain four-byte integer. Without that flag,
// 252 goes to the common decoder like any other byte.
std::int32_t G5r_SpecReaderOSMX::ReadCompressedInt()
{
    BaseReader& r = Cursor();
    if ((headerFlags_ & g5r_kFlagVIComponent) != 0 && g5r_spec_peek(r) == 252) {
        r.Skip(1);
        return static_cast<std::int32_t>(r.ReadUInt32());
    }
    return g5r_spec_read_int(r);
}

// From version 18 on, counts bits 2, 3 and 4, for each of which ReadObjectIdList reads an entry.
// Bit 5 adds fields but no entry: flags 0x2C have bits 2, 3 and 5 set and count as 2.
int G5r_SpecReaderOSMX::CountFlagBits(std::uint8_t flags) const
{
    if (version_ <= 17) {
        return G5r_SpecReader::CountFlagBits(flags);
    }
    return ((flags >> 2) & 1) + ((flags >> 3) & 1) + ((flags >> 4) & 1);
}

void G5r_SpecReaderOSMX::SkipCompressedInts(int count)
{
    for (int i = 0; i < count; ++i) {
        g5r_spec_read_int(Cursor());
    }
}

void G5r_SpecReaderOSMX::SkipBytes(int count) { Cursor().Skip(count); }

int G5r_SpecReaderOSMX::ReadBlockHeader(g5r_SpecObject& object)
{
    if (version_ <= 19) {
        return G5r_SpecReader::ReadBlockHeader(object);
    }
    BaseReader& r = Cursor();
    MarkSection(6);
    const std::uint8_t flagsA = r.ReadByte();
    const std::uint8_t flagsB = r.ReadByte();
    int status = 0;
    object.earlyTypeName = ReadNonEmptyStringRef(status);
    object.lateTypeName = ReadNonEmptyStringRef(status);
    if (object.lateTypeName && object.lateTypeName->text == "catalogManager") {
        object.kind = 254;
    }
    // The scan asks for a positive integer after the 234, so a 234 that lacks one is passed over.
    object.objectId = ScanBlockId(true);
    SkipIdentity();
    if (flagsB & 0x08) {
        object.instanceNumber = g5r_spec_read_int(r);
    }
    // These two integers are read only to bring the cursor to the header number.
    g5r_spec_read_int(r);
    g5r_spec_read_int(r);
    object.headerNumber = g5r_spec_read_int(r);
    r.Skip(1);
    if (flagsA & 0x08) {
        const std::int32_t n = g5r_spec_read_int(r);
        if (n > 0) {
            CheckListCount(n, "name list count");
            for (std::int32_t i = 0; i < n; ++i) {
                // Empty names are left out, so the list can end up shorter than n, and hasNameList
                // stays unset when no name is kept.
                if (g5r_SpecStringPtr name = ReadNonEmptyStringRef(status)) {
                    object.nameList.push_back(std::move(name));
                    object.hasNameList = true;
                }
            }
        }
    }
    g5r_LateTypePtr lateType;
    ReadOsmxLateTypeRef(lateType, false);
    // Assigned even when null, so a type the object held before does not outlast its block header.
    object.lateType = lateType;
    MarkSection(7);
    return 0;
}

// The first byte picks the form: 254 for no type, above 228 a full reference read by the base
// class, 129 a bare code, otherwise the id of an object whose type is taken over. The last form
// returns -1001 even when it sets out, so callers here test the pointer and not the status.
int G5r_SpecReaderOSMX::ReadOsmxLateTypeRef(g5r_LateTypePtr& out, bool keep)
{
    BaseReader& r = Cursor();
    if (!keep) {
        out = nullptr;
    }
    const int b = r.PeekByte();
    if (b == 254) {
        r.Skip(1);
        return 0;
    }
    if (b > 228) {
        return ReadLateTypeRef(out, keep, -1);
    }
    if (b == 129) {
        r.Skip(1);
        return -1003;
    }
    const std::int32_t id = g5r_spec_read_int(r);
    const g5r_SpecObject* other = GetObject(id);
    if (other == nullptr) {
        return -1001;
    }
    // Once the object is found, what out held is dropped even with keep set.
    out = nullptr;
    if (other->lateType) {
        out = other->lateType;
    } else if (g5r_LateTypePtr record = NewLateTypeRef()) {
        // An object without a type yet gives a new record that notes its id as a negative
        // catalogue: object 57 is stored as -57.
        record->catalogue = -id;
        out = record;
    }
    return -1001;
}

// Bit 0 is tested before bit 1: with both set, the marker becomes 1 and no integer is read. When
// no reference is found the result is 0 and the object keeps its type.
std::int32_t G5r_SpecReaderOSMX::ReadObjectLateType(std::uint8_t flags, g5r_SpecObject& object,
                                                    int& marker)
{
    if (version_ <= 17) {
        return G5r_SpecReader::ReadObjectLateType(flags, object, marker);
    }
    BaseReader& r = Cursor();
    marker = 0;
    if (flags & 0x01) {
        marker = 1;
        return 0;
    }
    if (flags & 0x02) {
        return g5r_spec_read_int(r);
    }
    if (version_ >= 24 && dataRecordIdList_) {
        // The owner id follows at once: reading a late type here would take it.
        return 0;
    }
    if (version_ >= 24 && r.PeekByte() < 128) {
        // These versions write one byte (0 or 1) here, which starts no integer.
        r.Skip(1);
        return 0;
    }
    g5r_LateTypePtr record;
    ReadOsmxLateTypeRef(record, false);
    if (record) {
        object.lateType = record;
        return record->index;
    }
    return 0;
}

void G5r_SpecReaderOSMX::ReadObjectIdList(g5r_SpecObject& object, std::uint8_t flags)
{
    if (version_ <= 17) {
        G5r_SpecReader::ReadObjectIdList(object, flags);
        return;
    }
    BaseReader& r = Cursor();
    const int count = CountFlagBits(flags);
    int marker = 0;
    ReadObjectLateType(flags, object, marker);
    int status = 0;
    // With the marker set, a string stands between the late type and the entries.
    if (marker != 0) {
        ReadStringRef(status);
    }
    if (count > 0) {
        // Owner ids are cleared only when this list brings entries; a list without bits 2 to 4
        // leaves the earlier ones in place.
        object.ownerIds.clear();
        if (flags & 0x04) {
            if (marker != 0) {
                // Under the marker, the entry of bit 2 is a late type that adds to the object's
                // own, not an owner id.
                ReadOsmxLateTypeRef(object.lateType, true);
            } else {
                ReadObjectId(object);
            }
        }
        if (flags & 0x20) {
            ReadStringRef(status);
            g5r_spec_read_int(r);
        }
        if (flags & 0x08) {
            ReadObjectId(object);
        }
        if (flags & 0x10) {
            ReadObjectId(object);
        }
    }
    // Outside the count test, since the closing reference can stand in a list without entries.
    if (flags & 0x40) {
        ReadIdListReference(object);
    }
}

void G5r_SpecReaderOSMX::ReadObjectAttributes(std::int32_t id)
{
    if ((headerFlags_ & g5r_kFlagStrongEarly) == 0) {
        G5r_SpecReader::ReadObjectAttributes(id);
        return;
    }
    BaseReader& r = Cursor();
    g5r_SpecObject& object = *GetObject(id);
    if (version_ >= 18) {
        const std::uint8_t flags = r.ReadByte();
        // The destructor clears the flag even when the list throws. Left set, it would make the
        // next ordinary id list from version 24 on skip its late-type field.
        struct Scope {
            bool& flag;
            explicit Scope(bool& f) : flag(f) { flag = true; }
            ~Scope() { flag = false; }
        } scope(dataRecordIdList_);
        ReadObjectIdList(object, flags);
    } else {
        g5r_SpecReference scratch;
        int tag = 0;
        std::int32_t length = 0;
        ReadReference(tag, length, scratch);
        g5r_spec_read_int(r);
        if (r.PeekByte() == 254) {
            r.Skip(1);
        } else {
            g5r_spec_read_int(r);
        }
    }
    const std::int32_t k = g5r_spec_read_int(r);
    if (k <= 0) {
        return;
    }
    CheckListCount(k, "link attribute count");
    int status = 0;
    for (std::int32_t i = 0; i < k; ++i) {
        const g5r_SpecStringPtr name = ReadStringRef(status);
        ReadStringIndex();
        g5r_SpecAttribute* a = nullptr;
        std::int32_t position = -1;
        if (name) {
            for (std::size_t p = 0; p < object.attributes.size(); ++p) {
                const auto& candidate = object.attributes[p];
                if (candidate && candidate->name && candidate->name->text == name->text) {
                    a = candidate.get();
                    // Positions count from 1, so the third attribute gives 3; -1 stays when no
                    // name matches.
                    position = static_cast<std::int32_t>(p + 1);
                    break;
                }
            }
        }
        for (;;) {
            const std::int32_t c = g5r_spec_read_int(r);
            if (c == -1) {
                r.Skip(1);
                break;
            }
            if (c == 0) {
                continue;
            }
            CheckListCount(c, "link group count");
            BaseReader::StateInfos start;
            // Each group is read twice: the first pass counts the targets that exist, the second
            // stores them. Both use the same lambda and so take the same bytes. References are
            // recorded in the second pass only, or they would be entered twice.
            r.SaveState(start);
            const auto item = [&](g5r_SpecReference& reference) {
                int tag = 0;
                std::int32_t length = 0;
                ReadReference(tag, length, reference);
                if (r.PeekByte() == 254) {
                    r.Skip(1);
                    return static_cast<g5r_SpecObject*>(nullptr);
                }
                const std::int32_t j = g5r_spec_read_int(r);
                // Only ids from 1 to objectCount_ - 1 can name a target.
                return j > 0 && j < objectCount_ ? GetObject(j) : nullptr;
            };
            int valid = 0;
            for (std::int32_t j = 0; j < c; ++j) {
                g5r_SpecReference scratch;
                valid += item(scratch) != nullptr ? 1 : 0;
            }
            r.RestoreState(start);
            std::unique_ptr<g5r_SpecAttribute> link;
            if (valid > 0) {
                link = g5r_spec_attribute_new_values(0, 2);
                link->number = position;
            }
            for (std::int32_t j = 0; j < c; ++j) {
                g5r_SpecReference reference;
                g5r_SpecObject* target = item(reference);
                g5r_spec_object_add_reference(object, reference);
                if (a != nullptr) {
                    a->AddReference(reference);
                }
                if (target != nullptr && link) {
                    link->values.push_back(g5r_SpecValue::Link(target));
                }
            }
            if (link) {
                g5r_spec_object_add_link_attribute(object, std::move(link));
            }
        }
    }
}

// The fields stand in the order tested here, not in bit order. Word 0x28 reads a link target (bit
// 0 clear), a string and an integer (0x20), then one more integer (0x08).
void G5r_SpecReaderOSMX::SkipLinkOptions(std::uint32_t word)
{
    if (rawVersion_ <= 28) {
        G5r_SpecReader::SkipLinkOptions(word);
        return;
    }
    g5r_SpecReference scratch;
    int status = 0;
    if (word & 0x01) {
        ReadStringRef(status);
    } else {
        ReadLinkTarget(scratch);
    }
    if (word & 0x04) {
        ReadLinkTarget(scratch);
    }
    if (word & 0x20) {
        ReadStringRef(status);
        g5r_spec_read_int(Cursor());
    }
    if (word & 0x08) {
        g5r_spec_read_int(Cursor());
    }
    if (word & 0x10) {
        ReadLinkTarget(scratch);
    }
    if (word & 0x40) {
        ReadLinkTarget(scratch);
    }
}
