// Data attributes (blocks of kind 3): a class name selects a layout of
// building blocks (g5r_spec_data_layouts.cpp), read here by one interpreter.
#include <functional>

#include "kit/spec/g5r_spec_data_layouts.h"
#include "kit/spec/g5r_spec_reader.h"

using Pcatiav5r::Binary::g5r_format;

namespace {

// A list entry: a nested attribute of kind 2 holding the values.
g5r_SpecValue ListEntry(std::vector<g5r_SpecValue>&& values)
{
    // The caller's vector is moved into the new attribute, so the caller must not read its items
    // afterwards.
    auto nested = g5r_spec_attribute_new_values(0, 2);
    nested->values = std::move(values);
    return g5r_SpecValue::Nested(std::move(nested));
}

}  // namespace

// Reads the integer that opens a link triple or an external value, after one extra byte when the
// strong early flag is set. A zero marker means nothing follows: the attribute gets kind 1 and
// both callers return at once. ReadDataAttribute skips the same optional byte when it looks ahead,
// so the two places must change together.
std::int32_t G5r_SpecReader::ReadExternalMarker(g5r_SpecAttribute& attribute)
{
    BaseReader& r = *base_;
    if (headerFlags_ & g5r_kFlagStrongEarly) {
        r.Skip(1);
    }
    const std::int32_t m = g5r_spec_read_int(r);
    if (m == 0) {
        attribute.kind = 1;
    }
    return m;
}

// The marker is tested only for zero here, as the choice between a triple and an external value is
// made by the caller. After a zero marker the attribute keeps the values it came with; otherwise
// they are replaced by exactly three integers.
void G5r_SpecReader::ReadLinkTriple(g5r_SpecAttribute& attribute)
{
    BaseReader& r = *base_;
    if (ReadExternalMarker(attribute) == 0) {
        return;
    }
    attribute.kind = 5;
    attribute.values.clear();
    for (int i = 0; i < 3; ++i) {
        attribute.values.push_back(g5r_SpecValue::Integer(g5r_spec_read_int(r)));
    }
}

// The marker fixes which blocks follow. With 3072 the entries are a skipped block, the numbers, a
// skipped block and the closing integer, 0 to 3. With 7168 a further skipped block takes entry 3
// and the closing integer moves to entry 4.
void G5r_SpecReader::ReadExternalValue(g5r_SpecAttribute& attribute)
{
    BaseReader& r = *base_;
    const std::int32_t m = ReadExternalMarker(attribute);
    if (m == 0) {
        return;
    }
    attribute.kind = 4;
    attribute.values.clear();
    attribute.values.resize(m == 3072 ? 4 : 5);
    // Passes over a block led by its length in bytes. The entry records only whether there was
    // one: Empty for length 0, a default value for a block whose content was not kept.
    const auto skipped = [&](std::size_t entry) {
        const std::int32_t n = g5r_spec_read_int(r);
        if (n > 0) {
            r.Skip(n);
        } else if (n < 0) {
            g5r_spec_fail(r, "negative skipped-block count");
        }
        attribute.values[entry] = n == 0 ? g5r_SpecValue::Empty() : g5r_SpecValue();
    };
    skipped(0);
    const std::int32_t n = g5r_spec_read_int(r);
    if (n == 0) {
        attribute.values[1] = g5r_SpecValue::Empty();
    } else {
        CheckListCount(n, "external value count");
        std::vector<g5r_SpecValue> numbers;
        // Each number is followed by a counted list of its own. Those integers are read one by one
        // and dropped, because the next number starts after the last of them.
        for (std::int32_t i = 0; i < n; ++i) {
            numbers.push_back(g5r_SpecValue::ObjectNumber(g5r_spec_read_int(r)));
            const std::int32_t k = g5r_spec_read_int(r);
            if (k > 0) {
                CheckListCount(k, "external value item count");
                for (std::int32_t j = 0; j < k; ++j) {
                    g5r_spec_read_int(r);
                }
            }
        }
        attribute.values[1] = ListEntry(std::move(numbers));
    }
    skipped(2);
    if (m == 7168) {
        skipped(3);
    }
    const std::size_t last = m == 7168 ? 4 : 3;
    const std::int32_t w = g5r_spec_read_int(r);
    if (w == 0) {
        attribute.values[last] = g5r_SpecValue::Empty();
    } else {
        // A non-zero integer is wrapped in a list of one, so that this entry has the same shape as
        // the other list entries; zero gives Empty instead of a list holding 0.
        std::vector<g5r_SpecValue> one;
        one.push_back(g5r_SpecValue::Integer(w));
        attribute.values[last] = ListEntry(std::move(one));
    }
}

// Reads one counted block into the given entry. With kind 1 and a count of 2 it takes the count,
// two integers and one closing byte, and the entry becomes a list of two. The references in blocks
// of kind 4 go to the owner, not into the entry.
void G5r_SpecReader::ReadEarlyBloc(std::size_t entry, int blocKind, g5r_SpecObject& owner,
                                   g5r_SpecAttribute& attribute)
{
    BaseReader& r = *base_;
    if (entry >= attribute.values.size()) {
        attribute.values.resize(entry + 1);
    }
    // Taken after the resize above, since growing the vector would leave this reference dangling;
    // nothing further down may resize attribute.values.
    g5r_SpecValue& out = attribute.values[entry];
    // These kinds have one byte ahead of the count, which must be passed before the count is read.
    if (blocKind == 0 || blocKind == 4 || blocKind == 6 || blocKind == 10) {
        SkipBytes(1);
    }
    const std::int32_t n = g5r_spec_read_int(r);
    // An empty block ends with its count: the closing bytes that the cases below skip are not
    // consumed for it.
    if (n == 0) {
        out = g5r_SpecValue::Empty();
        return;
    }
    if (n < 0) {
        g5r_spec_fail(r, "early bloc count is not an integer");
    }
    CheckListCount(n, "early bloc count");
    std::vector<g5r_SpecValue> values;
    int status = 0;
    switch (blocKind) {
        case 0:
            for (std::int32_t i = 0; i < n; ++i) {
                values.push_back(g5r_SpecValue::Real(g5r_spec_read_real(r)));
            }
            SkipBytes(1);
            break;
        case 1:
            for (std::int32_t i = 0; i < n; ++i) {
                values.push_back(g5r_SpecValue::Integer(g5r_spec_read_int(r)));
            }
            SkipBytes(1);
            break;
        case 2:
            for (std::int32_t i = 0; i < n; ++i) {
                // Keeps the low byte as a signed number, so 1 stays 1 and 255 becomes -1.
                values.push_back(
                    g5r_SpecValue::Boolean(static_cast<std::int8_t>(g5r_spec_read_int(r) & 0xFF)));
            }
            SkipBytes(1);
            g5r_spec_read_int(r);
            SkipBytes(1);
            break;
        case 3:
            for (std::int32_t i = 0; i < n; ++i) {
                g5r_SpecStringPtr s = ReadNonEmptyStringRef(status);
                // A string that gives no pointer still takes a place in the list, so later items
                // keep their positions.
                values.push_back(s ? g5r_SpecValue::String(std::move(s)) : g5r_SpecValue());
            }
            SkipBytes(1);
            break;
        case 4:
            for (std::int32_t i = 0; i < n; ++i) {
                // The integer and the reference are split up: the integer stays in the list, the
                // reference is added to the owner. The compressed integer after them belongs to
                // the item and is passed over.
                values.push_back(g5r_SpecValue::Integer(g5r_spec_read_int(r)));
                g5r_SpecReference reference;
                int tag = 0;
                std::int32_t length = 0;
                ReadReference(tag, length, reference);
                g5r_spec_object_add_reference(owner, reference);
                SkipCompressedInts(1);
            }
            SkipBytes(1);
            break;
        case 6:
            for (std::int32_t i = 0; i < n; ++i) {
                // Here the reference is read just to get past it. A value of zero or less leaves a
                // default value in its place, and the block has no closing byte, unlike kinds 0 to
                // 4.
                const std::int32_t v = g5r_spec_read_int(r);
                g5r_SpecReference reference;
                int tag = 0;
                std::int32_t length = 0;
                ReadReference(tag, length, reference);
                values.push_back(v > 0 ? g5r_SpecValue::Integer(v) : g5r_SpecValue());
            }
            break;
        case 8: {
            // The count shows only that the block is there: three integers are read whatever its
            // non-zero value. The result is a nested attribute of kind 5, the same form that
            // ReadLinkTriple gives, so it returns without the list wrapping below.
            auto nested = g5r_spec_attribute_new_values(0, 5);
            for (int i = 0; i < 3; ++i) {
                nested->values.push_back(g5r_SpecValue::Integer(g5r_spec_read_int(r)));
            }
            out = g5r_SpecValue::Nested(std::move(nested));
            return;
        }
        case 10:
            // For this kind the count is a length in bytes, and the content is not kept.
            r.Skip(n);
            out = g5r_SpecValue();
            return;
        default:
            return;
    }
    out = ListEntry(std::move(values));
}

// Reads one item of a reference list. The operation decides how the leading number is coded, where
// it ends up and what closes the item.
void G5r_SpecReader::ReadReferenceItem(g5r_LayoutOp op, std::vector<g5r_SpecValue>& values)
{
    BaseReader& r = *base_;
    // Byte 254 stands for an absent item: it has no number and no reference, yet it takes a place
    // in the list and still has the closing bytes handled at the end.
    if (r.PeekByte() == 254) {
        r.Skip(1);
        values.push_back(g5r_SpecValue::Empty());
    } else {
        const bool isO = op == g5r_LayoutOp::O || op == g5r_LayoutOp::OPrime;
        const bool virtualInt =
            op == g5r_LayoutOp::X || op == g5r_LayoutOp::XPrime || op == g5r_LayoutOp::XStar;
        const std::int32_t number = virtualInt ? ReadCompressedInt() : g5r_spec_read_int(r);
        g5r_SpecReference reference;
        int tag = 0;
        std::int32_t length = 0;
        ReadReference(tag, length, reference);
        if (op == g5r_LayoutOp::OPrime || op == g5r_LayoutOp::XPrime) {
            reference.documentReference = number;
        }
        // For Y the tag tells what the number means. With tag 0 it is an object number; with
        // another tag it is a document reference and one more integer follows, which has to be
        // consumed.
        if (op == g5r_LayoutOp::Y) {
            if (tag != 0) {
                reference.documentReference = number;
                g5r_spec_read_int(r);
            } else {
                reference.objectNumber = number;
            }
        }
        // O and O' keep the bare number unless the tag is 229; in that case, and for the other
        // operations, the whole reference is stored.
        values.push_back(isO && tag != 229 ? g5r_SpecValue::ObjectNumber(number)
                                           : g5r_SpecValue::Reference(reference));
    }
    // Runs for absent items too. O and X* close with a compressed integer, O' with one byte, and
    // X, X' and Y with nothing.
    if (op == g5r_LayoutOp::O || op == g5r_LayoutOp::XStar) {
        SkipCompressedInts(1);
    } else if (op == g5r_LayoutOp::OPrime) {
        SkipBytes(1);
    }
}

// Runs a layout program over the stream, with next as the entry to be filled. For "I +5 L" with
// two entries, a list of integers goes to entry 0, five bytes are skipped and a link triple goes
// to entry 1.
void G5r_SpecReader::ReadLayout(const g5r_DataLayout& layout, g5r_SpecAttribute& attribute,
                                g5r_SpecObject& owner)
{
    BaseReader& r = *base_;
    // A negative entriesFrom12 means that the entry count is the same in all versions. With 2 and
    // 1, version 11 gets two entries and version 12 gets one.
    const int entries =
        layout.entriesFrom12 >= 0 && version_ >= 12 ? layout.entriesFrom12 : layout.entries;
    attribute.kind = layout.kind;
    attribute.values.clear();
    attribute.values.resize(static_cast<std::size_t>(entries));
    std::size_t next = 0;
    // Stores at next and moves on, growing the vector if the program fills more entries than the
    // layout states. Entries that are not reached keep their default value.
    const auto put = [&](g5r_SpecValue value) {
        if (next >= attribute.values.size()) {
            attribute.values.resize(next + 1);
        }
        attribute.values[next++] = std::move(value);
    };
    // A list count: n >= 0, checked against the bytes left.
    const auto count = [&](const char* what) {
        const std::int32_t n = g5r_spec_read_int(r);
        if (n < 0) {
            g5r_spec_fail(r, "data attribute list count is not an integer");
        }
        CheckListCount(n, what);
        return n;
    };
    // A counted list: an empty entry for 0 items, else a list of the items.
    const auto list = [&](const char* what,
                          const std::function<void(std::vector<g5r_SpecValue>&)>& item) {
        const std::int32_t n = count(what);
        if (n == 0) {
            put(g5r_SpecValue::Empty());
            return;
        }
        std::vector<g5r_SpecValue> values;
        for (std::int32_t i = 0; i < n; ++i) {
            item(values);
        }
        put(ListEntry(std::move(values)));
    };
    int status = 0;
    // The loop keeps the returned token vector alive to its end, and list runs its item function
    // before it returns, so the lambdas below may hold token by reference.
    for (const g5r_LayoutToken& token : g5r_layout_tokens(layout.program)) {
        switch (token.op) {
            case g5r_LayoutOp::I:
            case g5r_LayoutOp::B:
            case g5r_LayoutOp::R:
            case g5r_LayoutOp::S:
                list("data list count", [&](std::vector<g5r_SpecValue>& values) {
                    if (token.op == g5r_LayoutOp::I) {
                        values.push_back(g5r_SpecValue::Integer(g5r_spec_read_int(r)));
                    } else if (token.op == g5r_LayoutOp::B) {
                        values.push_back(g5r_SpecValue::Boolean(
                            static_cast<std::int8_t>(g5r_spec_read_int(r) & 0xFF)));
                    } else if (token.op == g5r_LayoutOp::R) {
                        values.push_back(g5r_SpecValue::Real(g5r_spec_read_real(r)));
                    } else {
                        g5r_SpecStringPtr s = ReadNonEmptyStringRef(status);
                        values.push_back(s ? g5r_SpecValue::String(std::move(s)) : g5r_SpecValue());
                    }
                });
                break;
            case g5r_LayoutOp::Z: {
                const std::int32_t n = count("skipped byte count");
                r.Skip(n);
                put(n == 0 ? g5r_SpecValue::Empty() : g5r_SpecValue());
                break;
            }
            case g5r_LayoutOp::V:
            case g5r_LayoutOp::VBelow12:
                // From version 12 on, VBelow12 reads nothing and takes no entry, which agrees with
                // the smaller entry count of the layouts that use it.
                if (token.op == g5r_LayoutOp::V || version_ < 12) {
                    const std::int32_t n = count("skipped real count");
                    // The count is of reals, not bytes, so they must be passed one at a time.
                    for (std::int32_t i = 0; i < n; ++i) {
                        g5r_spec_skip_real(r);
                    }
                    put(n == 0 ? g5r_SpecValue::Empty() : g5r_SpecValue());
                }
                break;
            case g5r_LayoutOp::L:
            case g5r_LayoutOp::E: {
                // The entry is taken even when the marker read inside is zero; it then holds a
                // nested attribute of kind 1.
                auto nested = std::make_unique<g5r_SpecAttribute>();
                if (token.op == g5r_LayoutOp::L) {
                    ReadLinkTriple(*nested);
                } else {
                    ReadExternalValue(*nested);
                }
                put(g5r_SpecValue::Nested(std::move(nested)));
                break;
            }
            case g5r_LayoutOp::T:
                // Each item ends with an integer, not a byte: the one
                // drawing that holds such a list (R20, "MainSpecs") ends
                // its two items with `80 dd 7b 12 7f` and `81`.
                list("tagged list count", [&](std::vector<g5r_SpecValue>& values) {
                    values.push_back(g5r_SpecValue::Integer(g5r_spec_read_int(r)));
                    const std::uint8_t u = r.ReadByte();
                    // The byte gives the length of what follows: 229 is followed by a 32-bit
                    // length and that many bytes, a value above 230 stands for the excess over
                    // 230, so 235 skips 5, and other values skip nothing.
                    if (u == 229) {
                        r.Skip(r.ReadUInt32());
                    } else if (u > 230) {
                        r.Skip(u - 230);
                    }
                    SkipCompressedInts(1);
                });
                break;
            case g5r_LayoutOp::O:
            case g5r_LayoutOp::OPrime:
            case g5r_LayoutOp::X:
            case g5r_LayoutOp::XPrime:
            case g5r_LayoutOp::XStar:
            case g5r_LayoutOp::Y:
                list("reference list count", [&](std::vector<g5r_SpecValue>& values) {
                    ReadReferenceItem(token.op, values);
                });
                break;
            case g5r_LayoutOp::P:
            case g5r_LayoutOp::PPlus:
            case g5r_LayoutOp::PStar:
            case g5r_LayoutOp::PPrime:
            case g5r_LayoutOp::Q:
                list("reference list count", [&](std::vector<g5r_SpecValue>& values) {
                    const g5r_LayoutOp op = token.op;
                    const std::int32_t v =
                        op == g5r_LayoutOp::PPrime ? ReadCompressedInt() : g5r_spec_read_int(r);
                    values.push_back(g5r_SpecValue::Integer(v));
                    g5r_SpecReference reference;
                    int tag = 0;
                    std::int32_t length = 0;
                    ReadReference(tag, length, reference);
                    // Q reads its reference but does not hand it to the owner; the P forms do.
                    if (op != g5r_LayoutOp::Q) {
                        g5r_spec_object_add_reference(owner, reference);
                    }
                    // P+ closes its item with one byte, P with nothing, and P*, P' and Q with a
                    // compressed integer.
                    if (op == g5r_LayoutOp::PPlus) {
                        SkipBytes(1);
                    } else if (op != g5r_LayoutOp::P) {
                        SkipCompressedInts(1);
                    }
                });
                break;
            case g5r_LayoutOp::K: {
                // The strings are read and dropped, and next stays put: in "+2 K +2 O' L" the O'
                // list is entry 0 and the link is entry 1.
                const std::int32_t k = count("string count");
                for (std::int32_t i = 0; i < k; ++i) {
                    ReadStringRef(status);
                }
                break;
            }
            case g5r_LayoutOp::N:
                // The block writes its entry itself instead of going through put, so next is
                // advanced here, for an empty block as well.
                ReadEarlyBloc(next++, token.arg, owner, attribute);
                break;
            case g5r_LayoutOp::SkipBytes:
                SkipBytes(token.arg);
                break;
            case g5r_LayoutOp::SkipInts:
                SkipCompressedInts(token.arg);
                break;
            case g5r_LayoutOp::SkipStrongEarly:
                if (headerFlags_ & g5r_kFlagStrongEarly) {
                    r.Skip(1);
                }
                break;
            case g5r_LayoutOp::Goto:
                // Changes the entry to fill, not the place in the stream. In "I +5 @2 L" the list
                // goes to entry 0 and the link to entry 2, and entry 1 keeps its default value.
                next = static_cast<std::size_t>(token.arg);
                break;
        }
    }
}

// Reads the attribute's name, then either an external form, announced by byte 254, or a class name
// whose layout drives ReadLayout. A class without a layout raises g5r_SpecClassError, because
// without one the extent of its data is not known.
void G5r_SpecReader::ReadDataAttribute(g5r_SpecAttribute& attribute, g5r_SpecObject& owner)
{
    BaseReader& r = *base_;
    int status = 0;
    attribute.name = ReadStringRef(status);
    if (r.PeekByte() == 254) {
        r.Skip(1);
        Pcatiav5r::Binary::BaseReader::StateInfos state;
        // The state is saved after byte 254 but before the marker, since the chosen reader reads
        // the marker again, with its optional byte. Without the restore it would take the data
        // after it for the marker.
        r.SaveState(state);
        if (headerFlags_ & g5r_kFlagStrongEarly) {
            r.Skip(1);
        }
        int size = 0;
        const std::int32_t marker = g5r_spec_decode_int(r, size);
        r.RestoreState(state);
        // Markers other than 1024 go to ReadExternalValue, zero included, which there ends as an
        // attribute of kind 1.
        if (marker == 1024) {
            ReadLinkTriple(attribute);
        } else {
            ReadExternalValue(attribute);
        }
        return;
    }
    // Taken before the name is read, so that the errors below give the place where the class name
    // starts.
    const std::int64_t classAt = r.Offset();
    // Counts the name even when it does not resolve, while typeNames grows only when it does.
    ++attribute.typeNameCount;
    if (g5r_SpecStringPtr type = ReadStringRef(status)) {
        attribute.typeNames.push_back(std::move(type));
    }
    if (attribute.typeNames.empty()) {
        throw g5r_SpecClassError(
            g5r_format("spec stream: data attribute class name at 0x%llx does not resolve",
                       static_cast<unsigned long long>(classAt)));
    }
    const std::string& name = attribute.typeNames.front()->text;
    const g5r_DataLayout* layout = g5r_data_layout_for(g5r_spec_type_of_name(name.c_str()));
    if (layout == nullptr) {
        throw g5r_SpecClassError(
            g5r_format("spec stream: data attribute class \"%s\" at 0x%llx has no layout",
                       name.c_str(), static_cast<unsigned long long>(classAt)));
    }
    ReadLayout(*layout, attribute, owner);
    // A layout with a raise above zero adds it to the owner's count and marks the attribute with
    // flag 2; with zero both stay as they are.
    if (layout->raise > 0) {
        owner.nestedAttributeCount += layout->raise;
        attribute.flags |= 2;
    }
}
