// Ordinary attribute records (blocks of kinds 0, 7 and 2), compact attribute
// records (blocks of kind 8) and the file-number value.
#include "kit/spec/g5r_spec_reader.h"

namespace {

// The byte that stands in place of a value, or of the closing type name, when there is none.
constexpr int kNoValue = 254;

}  // namespace

// Reads one attribute in stream order: name, number, header bytes, first type name, value,
// optional group trailer and second type name. Nothing here gives the attribute's length, so each
// branch has to consume exactly its own bytes; one byte too many or too few shifts everything read
// after it.
std::unique_ptr<g5r_SpecAttribute> G5r_SpecReader::lire_attribut()
{
    BaseReader& r = *base_;
    auto attribute = std::make_unique<g5r_SpecAttribute>();
    g5r_SpecAttribute& a = *attribute;
    int status = 0;
    a.name = ReadNonEmptyStringRef(status);
    a.number = g5r_spec_read_int(r);
    const std::uint8_t h = r.ReadByte();
    const std::uint8_t f1 = r.ReadByte();
    const std::uint8_t f2 = r.ReadByte();
    a.header[0] = f1;
    a.header[1] = f2;
    std::uint8_t f3 = 0;
    // The first header byte also tells how many more follow: below 233 none, at 233 the third flag
    // byte, above that further bytes that are skipped. With 235 the flag byte is read and two
    // bytes are skipped. Without the flag byte f3 stays 0, which rules out the group trailer.
    if (h >= 233) {
        f3 = r.ReadByte();
        a.header[2] = f3;
    }
    if (h >= 234) {
        r.Skip(h - 233);
    }
    const bool list = (f1 & 0x20) != 0;
    if (list) {
        a.flags |= 1;
    }
    // A byte 1 means that no type name is given here. It must be consumed, or it would be taken
    // for the start of the value.
    if (r.PeekByte() == 1) {
        r.Skip(1);
    } else if (g5r_SpecStringPtr type = ReadNonEmptyStringRef(status)) {
        a.typeNames.push_back(std::move(type));
        a.typeNameCount = 1;
    }
    // This attribute has no closing type name, so the last step of the method must not look for
    // one.
    const bool catalogLinks = f2 == 24 && a.name && a.name->text == "catalogLinks";

    // Reads a list count; false when the list is empty (nothing more read).
    const auto listCount = [&](std::int32_t& n) {
        // The count is checked before the caller reserves or resizes by it. Zero and negative
        // counts both mean an empty list, after which the separator byte is absent too.
        n = g5r_spec_read_int(r);
        if (n <= 0) {
            return false;
        }
        CheckListCount(n, "attribute list count");
        return true;
    };

    a.kind = 2;
    // Type 11 is kept out of this test because its own case gives the same byte another meaning,
    // kind 3 instead of kind 1.
    if (f2 != 11 && r.PeekByte() == kNoValue) {
        a.kind = 1;
        r.Skip(1);
    } else {
        std::int32_t n = 0;
        switch (f2) {
            case 7:
                if (list) {
                    if (listCount(n)) {
                        r.Skip(1);
                        a.values.reserve(static_cast<std::size_t>(n));
                        for (std::int32_t i = 0; i < n; ++i) {
                            a.values.push_back(g5r_SpecValue::Real(g5r_spec_read_real(r)));
                        }
                    }
                } else if (f3 & 1) {
                    a.extraValues.push_back(g5r_SpecValue::Real(g5r_spec_read_real(r)));
                } else {
                    a.values.push_back(g5r_SpecValue::Real(g5r_spec_read_real(r)));
                }
                break;
            case 8:
                if (list) {
                    if (listCount(n)) {
                        r.Skip(1);
                        a.extraValues.reserve(static_cast<std::size_t>(n));
                        for (std::int32_t i = 0; i < n; ++i) {
                            // Only the low byte is kept and read as signed, so a stored -1 becomes
                            // 0xFF and then -1 again.
                            a.extraValues.push_back(g5r_SpecValue::Boolean(
                                static_cast<std::int8_t>(g5r_spec_read_int(r) & 0xFF)));
                        }
                    }
                } else if (h == 233) {
                    a.extraValues.push_back(g5r_SpecValue::Boolean(
                        static_cast<std::int8_t>(g5r_spec_read_int(r) & 0xFF)));
                } else {
                    a.values.push_back(g5r_SpecValue::Integer(g5r_spec_read_int(r)));
                }
                break;
            case 10:
                if (list) {
                    if (listCount(n)) {
                        r.Skip(1);
                        // Each value is one raw byte: 0x80 is a value, not
                        // the lead of a 5-byte integer.
                        a.values.reserve(static_cast<std::size_t>(n));
                        for (std::int32_t i = 0; i < n; ++i) {
                            a.values.push_back(g5r_SpecValue::Character(r.ReadByte()));
                        }
                    }
                } else {
                    // The entry exists whatever is read: with -1 or a number above 255 it keeps
                    // its default value.
                    a.values.resize(1);
                    const std::int32_t v = g5r_spec_read_int(r);
                    if (v != -1 && v <= 255) {
                        a.values[0] = g5r_SpecValue::Character(static_cast<std::uint8_t>(v));
                    }
                }
                break;
            case 11:
                if (r.PeekByte() == kNoValue) {
                    a.kind = 3;
                    r.Skip(1);
                }
                break;
            case 18:
                if (list) {
                    if (listCount(n)) {
                        // Here a whole integer, not a single byte, stands between the count and
                        // the strings.
                        g5r_spec_read_int(r);
                        // Sizing the list first keeps positions: a string that is absent leaves a
                        // default value in its place, and the later ones do not move up.
                        a.values.resize(static_cast<std::size_t>(n));
                        for (std::int32_t i = 0; i < n; ++i) {
                            if (g5r_SpecStringPtr s = ReadNonEmptyStringRef(status)) {
                                a.values[static_cast<std::size_t>(i)] =
                                    g5r_SpecValue::String(std::move(s));
                            }
                        }
                    }
                } else {
                    a.values.resize(1);
                    if (g5r_SpecStringPtr s = ReadNonEmptyStringRef(status)) {
                        a.values[0] = g5r_SpecValue::String(std::move(s));
                    }
                }
                break;
            case 23:
            case 26:
            case 27:
                // These types carry one byte, which is stepped over; the attribute keeps kind 2
                // but gets no value.
                r.Skip(1);
                break;
            case 24:
                if (list) {
                    // The shared list count is not used because this type tells negative counts
                    // apart: 0 and -1 are empty lists, anything lower is an error.
                    n = g5r_spec_read_int(r);
                    if (n > 0) {
                        CheckListCount(n, "file-number list count");
                        r.Skip(1);
                        a.values.resize(static_cast<std::size_t>(n));
                        for (std::int32_t i = 0; i < n; ++i) {
                            if (r.PeekByte() == kNoValue) {
                                r.Skip(1);
                            } else {
                                ReadFileNumberValue(a.values[static_cast<std::size_t>(i)]);
                            }
                            // This step applies to an entry without a value as well, so it stays
                            // outside the branch.
                            SkipCompressedIntsIf(g5r_kFlagUpdateVersion, 1);
                        }
                    } else if (n < -1) {
                        g5r_spec_fail(r, "negative file-number list count");
                    }
                } else {
                    a.values.resize(1);
                    ReadFileNumberValue(a.values[0]);
                }
                break;
            case 28:
                if (list) {
                    if (listCount(n)) {
                        r.Skip(1);
                        a.values.reserve(static_cast<std::size_t>(n));
                        for (std::int32_t i = 0; i < n; ++i) {
                            a.values.push_back(g5r_SpecValue::Integer(g5r_spec_read_int(r)));
                        }
                    }
                } else if (f3 & 1) {
                    a.extraValues.push_back(g5r_SpecValue::Integer(g5r_spec_read_int(r)));
                } else {
                    a.values.push_back(g5r_SpecValue::Integer(g5r_spec_read_int(r)));
                }
                break;
            case 29:
                if (list) {
                    if (listCount(n)) {
                        r.Skip(1);
                        a.values.resize(static_cast<std::size_t>(n));
                        for (std::int32_t i = 0; i < n; ++i) {
                            if (g5r_SpecStringPtr s = ReadNonEmptyStringRef(status)) {
                                a.values[static_cast<std::size_t>(i)] =
                                    g5r_SpecValue::String(std::move(s));
                            }
                            // In a list a further byte follows each string, present or not; the
                            // single form has none.
                            SkipBytes(1);
                        }
                    }
                } else {
                    a.values.resize(1);
                    if (g5r_SpecStringPtr s = ReadNonEmptyStringRef(status)) {
                        a.values[0] = g5r_SpecValue::String(std::move(s));
                    }
                }
                break;
            default:
                // Kind 0 marks a type that is not decoded. Its value is taken to be one byte long.
                a.kind = 0;
                r.Skip(1);
                break;
        }
    }

    if (f3 & 1) {
        // Group trailer: string groups become further values, real groups
        // are stepped over.
        const std::int32_t m = g5r_spec_read_int(r);
        if (m > 0) {
            CheckListCount(m, "attribute group count");
            for (std::int32_t g = 0; g < m; ++g) {
                const std::int32_t k = g5r_spec_read_int(r);
                if (k < 0) {
                    // The sign tells what a group holds: -3 means three strings, 3 means three
                    // reals. The number is widened before it is negated because the lowest 32-bit
                    // value has no positive counterpart.
                    const std::int64_t items = -static_cast<std::int64_t>(k);
                    CheckListCount(items, "attribute group string count");
                    for (std::int64_t i = 0; i < items; ++i) {
                        // A byte 1 stands for a string that is not given. Unlike in the lists
                        // above, no entry is added for it, so positions are not kept.
                        if (r.PeekByte() == 1) {
                            r.Skip(1);
                        } else if (g5r_SpecStringPtr s = ReadNonEmptyStringRef(status)) {
                            a.values.push_back(g5r_SpecValue::String(std::move(s)));
                        }
                    }
                } else if (k > 0) {
                    CheckListCount(k, "attribute group real count");
                    for (std::int32_t i = 0; i < k; ++i) {
                        g5r_spec_skip_real(r);
                    }
                }
            }
        }
    }

    // From version 6 on a second type name, or the no-value byte, closes the attribute. An
    // attribute can therefore end up with no, one or two type names, and the count follows the
    // vector.
    if (version_ > 5 && !catalogLinks) {
        if (r.PeekByte() == kNoValue) {
            r.Skip(1);
        } else if (g5r_SpecStringPtr type = ReadNonEmptyStringRef(status)) {
            a.typeNames.push_back(std::move(type));
            ++a.typeNameCount;
        }
    }
    return attribute;
}

void G5r_SpecReader::ReadFileNumberValue(g5r_SpecValue& out)
{
    const std::int32_t n = ReadCompressedInt();
    // With this header flag the number itself is the object number and no reference follows, so
    // reading one would eat into the next value.
    if (headerFlags_ & g5r_kFlagOmbLinkOnExternal) {
        g5r_SpecReference reference;
        reference.objectNumber = n;
        out = g5r_SpecValue::Reference(reference);
        return;
    }
    g5r_SpecReference reference;
    int tag = 0;
    std::int32_t length = 0;
    ReadReference(tag, length, reference);
    // The reference is read in either case to move past its bytes, but only tag 229 makes it the
    // value; otherwise the number read first is used.
    out = tag == 229 ? g5r_SpecValue::Reference(reference) : g5r_SpecValue::ObjectNumber(n);
}

// Reads an optional name and number, then a counted run of raw bytes. It answers -1001 with a null
// result when there is nothing to store, although bytes were consumed; the caller goes on with the
// next attribute.
int G5r_SpecReader::ReadCompactAttribute(std::unique_ptr<g5r_SpecAttribute>& out)
{
    BaseReader& r = *base_;
    out = nullptr;
    g5r_SpecStringPtr name;
    std::int32_t number = -1;
    bool numbered = false;
    if (version_ > 12) {
        const std::int32_t f = g5r_spec_read_int(r);
        if (f != 0) {
            int status = 0;
            name = ReadStringRef(status);
            number = g5r_spec_read_int(r);
            numbered = true;
        }
    }
    const std::int32_t c = g5r_spec_read_int(r);
    const bool hasNumber = numbered && number != -1;
    // A byte count of -1 means no bytes. Number 40 with three bytes gives four values, the integer
    // first and then the characters; number 40 with a count of -1 gives just the integer. The sum
    // is 64 bits wide so that the largest count plus one does not overflow.
    const std::int64_t total = (hasNumber ? 1 : 0) + (c != -1 ? c : 0);
    if (total <= 0) {
        return -1001;
    }
    if (c > 0) {
        CheckListCount(c, "compact attribute byte count");
    }
    out = g5r_spec_attribute_new_values(0, 2);
    out->name = std::move(name);
    out->values.reserve(static_cast<std::size_t>(total));
    if (hasNumber) {
        out->values.push_back(g5r_SpecValue::Integer(number));
    }
    for (std::int32_t i = 0; i < c; ++i) {
        out->values.push_back(g5r_SpecValue::Character(r.ReadByte()));
    }
    return 0;
}
