// Part 2 records (links of objects and data objects) and Part 3 records
// (visualisation and extension items) of a spec stream.
#include <cstdlib>
#include <cstring>

#include "kit/spec/g5r_spec_reader.h"

using Pcatiav5r::Binary::BaseReader;

namespace {

// Empty pieces are kept, because the caller matches piece k to item k: "1__0" gives "1", "" and
// "0". An empty text gives one empty piece.
std::vector<std::string> SplitAtUnderscore(const std::string& text)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find('_', start);
        pieces.push_back(
            text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) {
            return pieces;
        }
        start = at + 1;
    }
}

// The text is read as a leading decimal number, so "01" and "1x" also count as one, while an empty
// piece reads as 0.
bool ReadsAsOne(const std::string& piece) { return std::strtol(piece.c_str(), nullptr, 10) == 1; }

// A field of a display record that does not decode leaves the cursor inside
// the record: every later object's record would be read from there (zeroed
// bytes read so as no record at all), and the shown and hidden states of
// the features after it would be lost without a word. Part 3 stops here.
[[noreturn]] void ThrowDisplayField(const BaseReader& r, std::int32_t id, const char* field,
                                    const char* expected = "an integer")
{
    // Offset and byte are taken from the cursor as it stands, so callers must throw before they
    // skip the field.
    Pcatiav5r::Binary::g5r_throw_read_error(
        "Part 3: the %s of object %d at 0x%llx is not %s (byte 0x%02x)", field,
        static_cast<int>(id), static_cast<unsigned long long>(r.Offset()), expected,
        g5r_spec_peek(r) & 0xFF);
}

}  // namespace

// ------------------------------------------------------------------ Part 2

void G5r_SpecReader::ReadObjectLines(std::int32_t id)
{
    BaseReader& r = *base_;
    // The id must name an object in the table, since the pointer is used unchecked below. The id
    // list is a virtual call, so an OSMX stream reads its own form of it.
    g5r_SpecObject* object = GetObject(id);
    const std::uint8_t flags = r.ReadByte();
    ReadObjectIdList(*object, flags);
    ReadLines(id);
}

void G5r_SpecReader::ReadLines(std::int32_t id)
{
    BaseReader& r = *base_;
    MarkSection(8);
    // Each line takes its bytes; the end of the window ends a run of lines
    // without its closing byte.
    while (r.PeekByte() != 254) {
        ReadAttributeLine(id);
    }
    // The loop stops in front of the 254; stepping over it puts the cursor behind the run of
    // lines.
    r.Skip(1);
}

// Reads one line: a name, then one of four forms. 127 starts an object list and 253 a reference
// with a trailing string; otherwise bit 0 of the named attribute's flags chooses between the list
// and the single form. A line whose attribute is not found is still read through, to keep the
// cursor in step, and its references go to the object alone.
void G5r_SpecReader::ReadAttributeLine(std::int32_t id)
{
    BaseReader& r = *base_;
    g5r_SpecObject& object = *GetObject(id);
    int status = 0;
    const g5r_SpecStringPtr name = ReadStringRef(status);
    g5r_SpecAttribute* a = nullptr;
    if (name) {
        g5r_spec_find_attribute(&object, name->text.c_str(), a);
    }
    const auto attach = [&](const g5r_SpecReference& reference) {
        g5r_spec_object_add_reference(object, reference);
        if (a != nullptr) {
            a->AddReference(reference);
        }
    };
    // A target that does not exist leaves the attribute's earlier values and kind as they were.
    const auto linkOne = [&](std::int32_t j) {
        g5r_SpecObject* target = GetObject(j);
        if (target != nullptr && a != nullptr) {
            a->values.clear();
            a->values.push_back(g5r_SpecValue::Link(target));
            a->kind = 2;
        }
    };
    const std::uint8_t b = r.PeekByte();
    if (b == 127) {
        r.Skip(1);
        g5r_spec_read_int(r);
        const std::int32_t g = g5r_spec_read_int(r);
        if (g > 0) {
            CheckListCount(g, "skipped number count");
            for (std::int32_t i = 0; i < g; ++i) {
                g5r_spec_read_int(r);
            }
        }
        const std::int32_t n = g5r_spec_read_int(r);
        if (n <= 0) {
            return;
        }
        CheckListCount(n, "object list count");
        // Sized in advance so that every link keeps its place: if the second of three ids names no
        // object, its slot holds a default value and the third stays third.
        std::vector<g5r_SpecValue> values(static_cast<std::size_t>(n));
        bool linked = false;
        for (std::int32_t i = 0; i < n; ++i) {
            if (g5r_SpecObject* target = GetObject(g5r_spec_read_int(r))) {
                values[static_cast<std::size_t>(i)] = g5r_SpecValue::Link(target);
                linked = true;
            }
        }
        if (a != nullptr) {
            // The new values replace the old ones even when no id named an object; only the change
            // of kind depends on a link.
            a->values = std::move(values);
            if (linked) {
                a->kind = 2;
            }
        }
        return;
    }
    // The null test must come before the flags are looked at. It also sends every line without a
    // known attribute to the single form, so the list form below can count on one.
    if (b == 253 || a == nullptr || (a->flags & 1) == 0) {
        // Reference form (253) or single form.
        const bool referenceForm = b == 253;
        if (referenceForm) {
            r.Skip(1);
        }
        g5r_SpecReference reference;
        int tag = 0;
        std::int32_t length = 0;
        ReadReference(tag, length, reference);
        attach(reference);
        // The object number comes before the trailing string of the reference form, so the link is
        // made only after both are read.
        const std::int32_t j = g5r_spec_read_int(r);
        if (referenceForm) {
            ReadStringRef(status);
        }
        linkOne(j);
        return;
    }

    // List form.
    int isData = 0;
    IsDataAttribute(id, name ? name->text.c_str() : "", isData);
    const std::int32_t n = g5r_spec_read_int(r);
    if (n <= 0) {
        return;
    }
    CheckListCount(n, "attribute line item count");
    g5r_spec_read_int(r);
    std::vector<std::string> pieces;
    // Up to version 16 a data attribute's list has a string in front whose pieces describe the
    // items. With "1_0_1", items 0 and 2 consist of just a string reference, provided their first
    // reference has tag 0.
    const bool oldData = isData != 0 && version_ <= 16;
    if (oldData) {
        if (const g5r_SpecStringPtr text = ReadStringRef(status)) {
            pieces = SplitAtUnderscore(text->text);
        }
    }
    const bool update = (headerFlags_ & g5r_kFlagUpdateVersion) != 0;
    std::vector<g5r_SpecValue> values;
    for (std::int32_t k = 0; k < n; ++k) {
        g5r_SpecReference reference;
        int t1 = 0;
        std::int32_t l1 = 0;
        ReadReference(t1, l1, reference);
        attach(reference);
        int o = 0;
        int t = t1;
        // Tag 0 means the reference proper is still to come; for data attributes a form byte may
        // stand before it. With another tag the first reference is the item's own.
        if (t1 == 0) {
            if (oldData && static_cast<std::size_t>(k) < pieces.size() &&
                ReadsAsOne(pieces[static_cast<std::size_t>(k)])) {
                ReadStringRef(status);
                continue;
            }
            if (isData != 0) {
                const std::uint8_t c = r.PeekByte();
                if (c >= 251) {
                    r.Skip(1);
                    // The form byte holds the number of integers that follow: 251 gives 0, 252
                    // gives 1 and 253 gives 2. They are skipped.
                    o = c - 251;
                    if (c >= 252) {
                        for (int i = 0; i < o; ++i) {
                            g5r_spec_read_int(r);
                        }
                    }
                } else if (c == 5 || c == 7) {
                    r.Skip(1);
                    // 5 gives 0 and 7 gives 1, but here the integers are present only under the
                    // update flag.
                    o = (c - 5) / 2;
                    if (update) {
                        for (int i = 0; i < o; ++i) {
                            g5r_spec_read_int(r);
                        }
                    }
                } else if (c == 9) {
                    // Form 9 holds a second reference with an optional text as its link name. It
                    // is stored as a value of its own, in front of whatever the rest of the item
                    // adds, and only when its record has a length.
                    r.Skip(1);
                    o = 2;
                    g5r_SpecReference second;
                    int t2 = 0;
                    std::int32_t l2 = 0;
                    ReadReference(t2, l2, second);
                    g5r_SpecReference prepared;
                    if (l2 != 0) {
                        g5r_spec_object_add_reference(object, second);
                        prepared = second;
                        prepared.documentReference = -1;
                    }
                    // A 254 here means the optional fields are absent. It is left unread, and both
                    // tests look at it in turn.
                    if (r.PeekByte() != 254 && update) {
                        g5r_spec_read_int(r);
                    }
                    if (r.PeekByte() != 254) {
                        const g5r_SpecStringPtr text = ReadStringRef(status);
                        if (l2 != 0 && text) {
                            prepared.linkName = text->text;
                        }
                    }
                    if (l2 != 0) {
                        values.push_back(g5r_SpecValue::Reference(prepared));
                    }
                } else if (c == 10) {
                    // Form 10 is complete after its string and adds no value.
                    SkipBytes(1);
                    ReadStringRef(status);
                    continue;
                } else {
                    // The byte is none of the known forms, so it is not consumed and is read as
                    // the start of the reference below. A negative o keeps the item out of the
                    // early exit further down.
                    o = -1;
                }
            }
            std::int32_t length = 0;
            // Replaces both the tag and the reference, so the tests below judge the second
            // reference, not the empty first one.
            ReadReference(t, length, reference);
        }
        if (t == 253) {
            ReadStringRef(status);
            continue;
        }
        // Items with a positive form number end here without a link. Before version 17 this holds
        // only for tag 229; others go on to their object number.
        if (o > 0 && (version_ >= 17 || t == 229)) {
            if (update) {
                g5r_spec_read_int(r);
            }
            continue;
        }
        g5r_spec_object_add_reference(object, reference);
        if (r.PeekByte() == 254) {
            r.Skip(1);
            continue;
        }
        const std::int32_t j = g5r_spec_read_int(r);
        if (t == 229) {
            // The number read after a tag 229 reference belongs to the value alone, so it is set
            // on a copy and the reference already given to the object keeps its own.
            g5r_SpecReference copy = reference;
            copy.documentReference = j;
            values.push_back(g5r_SpecValue::Reference(copy));
        } else if (g5r_SpecObject* target = GetObject(j)) {
            values.push_back(g5r_SpecValue::Link(target));
        }
        // The update integer closes the item and must be read even when no target was found, or
        // the next item would start on it.
        if (update) {
            g5r_spec_read_int(r);
        }
    }
    if (a != nullptr) {
        a->values = std::move(values);
        a->kind = 2;
    }
}

// The OSMX reader overrides this and comes back here for streams without the StrongEarly flag.
void G5r_SpecReader::ReadObjectAttributes(std::int32_t id) { ReadDataObjectRecord(id); }

// A dry run: tells whether a link group can be read at the cursor, and puts the cursor back
// whatever the result. ReadDataObjectRecord relies on it to find the end of the groups, as the
// record stores no group count that it could use.
int G5r_SpecReader::ProbeAttributeGroup(std::int32_t id, std::int32_t previous)
{
    BaseReader& r = *base_;
    const g5r_SpecObject* object = GetObject(id);
    if (object == nullptr) {
        return -1001;
    }
    BaseReader::StateInfos state;
    r.SaveState(state);
    int result = -1001;
    try {
        do {
            if (g5r_spec_peek(r) == 254) {
                std::int32_t next = -1;
                NextObjectId(id, next);
                const g5r_SpecObject* following = GetObject(next);
                if (following != nullptr && following->kind == 3) {
                    break;
                }
            }
            const std::int32_t g = g5r_spec_read_int(r);
            // Group numbers may repeat but not fall: after group 3, a 2 is taken as the start of
            // something else. A number above the object's attribute count is refused too.
            if (g < 0 || g > static_cast<std::int32_t>(object->attributes.size()) || g < previous) {
                break;
            }
            if (g5r_spec_peek(r) == 254) {
                break;
            }
            const std::int32_t n = g5r_spec_read_int(r);
            // Every item takes at least one byte, so a count above the bytes left cannot be a real
            // one.
            if (n == -1 || n < 0 || n > r.Remaining()) {
                break;
            }
            bool good = true;
            for (std::int32_t i = 0; i < n && good; ++i) {
                g5r_SpecReference scratch;
                int tag = 0;
                std::int32_t length = 0;
                ReadReference(tag, length, scratch);
                const std::int32_t v = g5r_spec_read_int(r);
                // After a tag 229 record of length 46 the integer is not checked as an object id.
                // For the rest, one id outside the table spoils the whole group.
                if (!(tag == 229 && length == 46)) {
                    good = v == 254 || (v >= 0 && v < objectCount_);
                }
            }
            if (good) {
                result = 0;
            }
        } while (false);
    } catch (const Pcatiav5r::Binary::g5r_ReadError&) {
        // Running into unreadable bytes is no damage at this point, only a sign that no group
        // stands here, so the error goes no further.
        result = -1001;
    }
    r.RestoreState(state);
    return result;
}

void G5r_SpecReader::ReadDataObjectRecord(std::int32_t id)
{
    BaseReader& r = *base_;
    g5r_SpecObject& object = *GetObject(id);
    g5r_SpecReference head;
    int tag = 0;
    std::int32_t length = 0;
    ReadReference(tag, length, head);
    g5r_spec_object_add_reference(object, head);
    g5r_spec_read_int(r);
    if (r.PeekByte() == 254) {
        r.Skip(1);
    } else {
        g5r_spec_read_int(r);
    }
    std::int32_t previous = -1;
    // The bound is inclusive: a nested count of 2 allows up to three groups. The loop mostly
    // relies on the probe to stop it, and the cursor then stands where the probe began.
    for (std::int32_t group = 0; group <= object.nestedAttributeCount; ++group) {
        if (ProbeAttributeGroup(id, previous) != 0) {
            break;
        }
        std::int32_t g = 254;
        if (r.PeekByte() == 254) {
            r.Skip(1);
        } else {
            g = g5r_spec_read_int(r);
        }
        // Group numbers count from 1. A number that fits no attribute gives null; the group is
        // still read and its references go to the object only.
        g5r_SpecAttribute* a = g >= 1 && g <= static_cast<std::int32_t>(object.attributes.size())
                                   ? object.attributes[static_cast<std::size_t>(g - 1)].get()
                                   : nullptr;
        const std::int32_t n = g5r_spec_read_int(r);
        CheckListCount(n, "link group item count");
        std::vector<g5r_SpecValue> links;
        for (std::int32_t i = 0; i < n; ++i) {
            g5r_SpecReference reference;
            ReadReference(tag, length, reference);
            g5r_spec_object_add_reference(object, reference);
            if (a != nullptr) {
                a->AddReference(reference);
            }
            if (tag == 229 && length == 46) {
                g5r_spec_read_int(r);
                continue;
            }
            if (r.PeekByte() == 254) {
                r.Skip(1);
                continue;
            }
            const std::int32_t j = g5r_spec_read_int(r);
            if (j > 0 && j < objectCount_) {
                if (g5r_SpecObject* target = GetObject(j)) {
                    links.push_back(g5r_SpecValue::Link(target));
                }
            }
        }
        // A group without an existing target leaves no link attribute, though its references are
        // already recorded.
        if (!links.empty()) {
            auto link = g5r_spec_attribute_new_values(0, 2);
            link->values = std::move(links);
            link->number = g;
            g5r_spec_object_add_link_attribute(object, std::move(link));
        }
        // The next probe needs this number to check that groups do not run backwards.
        previous = g;
    }
}

// ------------------------------------------------------------------ Part 3

namespace {

// Decodes the display bytes of one named item. Point, line and assembly items hold a flag byte and
// then the fields it announces in bit order; mesh and global items have fixed places. Short data
// ends the decoding quietly and leaves the fields not reached unchanged.
void ReadVisualisation(const std::string& name, std::span<const std::uint8_t> body,
                       g5r_SpecObject& object)
{
    const std::size_t n = body.size();
    if (name == "VPPoint" || name == "VPLine" || name == "VPAsm") {
        std::size_t at = 0;
        // Past the end this keeps returning -1, which is why each value is tested before it is
        // stored.
        const auto next = [&]() -> int { return at < n ? body[at++] : -1; };
        const int c = next();
        // A first byte below 128 brings a second byte with it; both are passed over to reach the
        // flags.
        if (c >= 0 && c < 128) {
            next();
        }
        const int f = next();
        if (f < 0) {
            return;
        }
        g5r_GraphicProps& g = object.Graphics();
        if (name == "VPAsm") {
            g.afterThickness = 0;
        }
        if (f & 0x01) {
            const int red = next(), green = next(), blue = next();
            // Once one read runs out, all later ones do, so testing blue covers red and green and
            // no partial colour is stored.
            if (blue < 0) {
                return;
            }
            g.red = red;
            g.green = green;
            g.blue = blue;
        }
        if (f & 0x02) {
            // Read for every name, though only VPAsm stores it. With flags 0x0A, a VPLine drops
            // this byte and takes the next one as its line type; unread, it would become the line
            // type itself.
            const int alpha = next();
            if (name == "VPAsm" && alpha >= 0) {
                g.alpha = alpha;
            }
        }
        if (f & 0x04) {
            const int v = next();
            if (name == "VPPoint" && v >= 0) {
                g.visu[6] = v;
            }
        }
        if (name == "VPPoint") {
            return;
        }
        if (f & 0x08) {
            const int v = next();
            if (v >= 0) {
                g.lineType = v;
            }
        }
        if (f & 0x10) {
            const int v = next();
            if (v >= 0) {
                g.thickness = static_cast<std::uint8_t>(v);
            }
        }
        if ((f & 0x20) && name == "VPAsm") {
            const int v = next();
            if (v >= 0) {
                g.afterThickness = static_cast<std::uint8_t>(v);
            }
        }
        return;
    }
    if (name == "VPMesh") {
        // Bytes 2 to 4 are used, so at least five must be present.
        if (n > 4) {
            g5r_GraphicProps& g = object.Graphics();
            g.meshRed = body[2];
            g.meshGreen = body[3];
            g.meshBlue = body[4];
        }
        return;
    }
    if (name == "VPGlobal" && n >= 2) {
        g5r_GraphicProps& g = object.Graphics();
        const std::uint8_t flags = body[1];
        g.blanked = (flags & 0x08) != 0 ? 1 : 0;
        if ((flags & 0x04) != 0 && n >= 3) {
            // Flag bits 6 and 7 are the high part of the layer: flags 0x44 with byte 10 give 1 *
            // 256 + 10 = 266.
            g.layer = ((flags >> 6) & 3) * 256 + body[2];
        }
        // Two high bits and a byte reach 1023, but layers end at 999; 1000 and above become -1.
        if (g.layer > 999) {
            g.layer = -1;
        }
    }
}

}  // namespace

// Returns -1001 with nothing consumed when the id has no object, and 0 once the object's items are
// read.
int G5r_SpecReader::ReadPart3Object(std::int32_t id)
{
    BaseReader& r = *base_;
    g5r_SpecObject* object = GetObject(id);
    if (object == nullptr) {
        return -1001;
    }
    int mSize = 0;
    const std::int32_t m = g5r_spec_decode_int(r, mSize);
    // A decoded size of 0 means no integer stands here. The decoder does not move the cursor,
    // hence the separate skip after the test.
    if (mSize == 0) ThrowDisplayField(r, id, "item count");
    r.Skip(mSize);
    if (m <= 0) {
        return 0;
    }
    CheckListCount(m, "Part 3 item count");
    int status = 0;
    for (std::int32_t i = 0; i < m; ++i) {
        const g5r_SpecStringPtr nameEntry = ReadStringRef(status);
        const std::string name = nameEntry ? nameEntry->text : std::string();
        int size = 0;
        // Decoded only to test the type field; the cursor has not moved, and the read below takes
        // the same bytes.
        g5r_spec_decode_int(r, size);
        if (size == 0) ThrowDisplayField(r, id, "item type");
        const std::int32_t t = g5r_spec_read_int(r);
        // These two names set their bit whatever the item's type or value. The value still has to
        // be read in the switch.
        if (name == "FromV4ToCX") {
            object->flagByte |= 2;
        } else if (name == "IsRoot") {
            object->flagByte |= 4;
        }
        switch (t) {
            case 2:
            case 3: {
                const std::int32_t v = g5r_spec_read_int(r);
                int bit = -1;
                if (name == "EditorVisu") {
                    bit = 2;
                } else if (name == "TPSManageHideShowBody") {
                    bit = 0;
                } else if (name == "TPSDisplayParallelOnScreen") {
                    bit = 1;
                }
                // The value counts as a switch: non-zero sets the bit, zero clears it. Under other
                // names it is read and dropped.
                if (bit >= 0) {
                    g5r_byte_set_bit(object->Graphics().visuFlags, bit, v != 0);
                }
                break;
            }
            case 4:
            case 5: {
                const std::int32_t v = g5r_spec_read_int(r);
                static constexpr const char* kNames[] = {"AsmVisuAttr",   "LineicVisuAttr",
                                                         "MeshVisuAttr",  "EdgeVisuAttr",
                                                         "PointVisuAttr", "MeshVisuAttr1"};
                for (int k = 0; k < 6; ++k) {
                    if (name == kNames[k]) {
                        // The place in the name table is the slot in visu: EdgeVisuAttr goes to
                        // slot 3. Slot 6 is filled by VPPoint instead.
                        object->Graphics().visu[k] = v;
                    }
                }
                break;
            }
            case 6:
                g5r_spec_skip_real(r);
                break;
            case 11:
                ReadStringRef(status);
                break;
            case 12: {
                const std::int32_t n = g5r_spec_read_int(r);
                if (n > 0) {
                    CheckListCount(n, "Part 3 sub-item count");
                }
                for (std::int32_t k = 0; k < n; ++k) {
                    // Each sub-item starts with its own type: 6 is followed by a real, 14 by a
                    // string reference, and others by an integer.
                    const std::int32_t s = g5r_spec_read_int(r);
                    if (s == 6) {
                        g5r_spec_skip_real(r);
                    } else if (s == 14) {
                        ReadStringRef(status);
                    } else {
                        g5r_spec_read_int(r);
                    }
                }
                break;
            }
            case 13: {
                // Length and marker share one byte: 235 announces 5 bytes, and 255, the highest,
                // 25.
                const int n = g5r_spec_peek(r) - 230;
                if (n <= 0) ThrowDisplayField(r, id, "visualisation length", "above 230");
                r.Skip(1);
                // The payload is taken from the stream as a whole, so the next item starts in the
                // right place however little of it is decoded.
                ReadVisualisation(name, r.ReadBytes(static_cast<std::uint32_t>(n)), *object);
                break;
            }
            case 14:
                // From raw version 27 on, a string follows and is read with LoadString, the call
                // that loads the string table in the OSMX header. For lower versions nothing is
                // read.
                if (rawVersion_ >= 27) {
                    LoadString();
                }
                break;
            default:
                // Other types are taken to have no value bytes; the next item is read straight
                // after the type.
                break;
        }
    }
    return 0;
}
