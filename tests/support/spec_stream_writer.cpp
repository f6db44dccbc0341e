/*
 * Encodes spec streams of four kinds, in either byte order and for a chosen version. SpecBytes
 * holds the basic encodings, SpecStrings numbers the texts, and SpecStreamWriter makes each block
 * or record as a separate byte vector that Build then joins behind a header. Names are entered in
 * the shared string list while the blocks are made, so make the blocks first and call Build last.
 * The kind, version and header words must stay the same in between, since they decide which fields
 * are present.
 */
#include "tests/support/spec_stream_writer.h"

#include <cstring>
#include <stdexcept>

#include "kit/spec/g5r_spec_data_layouts.h"
#include "kit/spec/g5r_spec_reader.h"

namespace rivu_test {

// The bytes count up from the seed, 0x40, 0x41, 0x42 and so on, so equal seeds give equal ids and
// a test can predict them.
SpecUuid MakeSpecUuid(std::uint8_t seed)
{
    SpecUuid uuid{};
    for (std::size_t i = 0; i < uuid.size(); ++i) {
        uuid[i] = static_cast<std::uint8_t>(seed + i);
    }
    return uuid;
}

// ---------------------------------------------------------------- SpecBytes

SpecBytes& SpecBytes::Byte(std::uint8_t b)
{
    bytes_.push_back(b);
    return *this;
}

SpecBytes& SpecBytes::Bytes(const std::vector<std::uint8_t>& bytes)
{
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

SpecBytes& SpecBytes::Text(const std::string& text)
{
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
}

// Writes in the stream's byte order: 0x01020304 becomes 04 03 02 01 when little-endian and 01 02
// 03 04 otherwise.
SpecBytes& SpecBytes::U32(std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        const int shift = little_ ? 8 * i : 8 * (3 - i);
        bytes_.push_back(static_cast<std::uint8_t>(v >> shift));
    }
    return *this;
}

// For the fields that stay little-endian even in a big-endian stream, such as block ids.
SpecBytes& SpecBytes::U32LE(std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    return *this;
}

SpecBytes& SpecBytes::Double(double v)
{
    std::uint64_t bits = 0;
    // The bits are copied into an integer so that shifts can order the bytes whatever the host's
    // own order is.
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i) {
        const int shift = little_ ? 8 * i : 8 * (7 - i);
        bytes_.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
    return *this;
}

// Picks the shortest of three forms. 0 to 79 take one byte, 129 to 208. 80 to 5119 take two, a
// lead of 209 to 228 and the low byte: 300 becomes 210, 44 and 5119 becomes 228, 255. Negative and
// larger values take five bytes through Int5. Lead bytes from 229 up are thereby left for other
// markers.
SpecBytes& SpecBytes::Int(std::int32_t v)
{
    if (v >= 0 && v <= 79) {
        return Byte(static_cast<std::uint8_t>(129 + v));
    }
    if (v >= 80 && v <= 5119) {
        Byte(static_cast<std::uint8_t>(209 + v / 256));
        return Byte(static_cast<std::uint8_t>(v % 256));
    }
    return Int5(v);
}

// The long form can also be called directly, to write a small number in five bytes where Int would
// take one or two.
SpecBytes& SpecBytes::Int5(std::int32_t v)
{
    Byte(128);
    return U32(static_cast<std::uint32_t>(v));
}

// The three common values take a single byte each. Others take 230 and the eight bytes of the
// double, so 2.5 needs nine bytes.
SpecBytes& SpecBytes::Real(double v)
{
    if (v == 1.0) {
        return Byte(231);
    }
    if (v == 0.0) {
        return Byte(232);
    }
    if (v == -1.0) {
        return Byte(233);
    }
    Byte(230);
    return Double(v);
}

SpecBytes& SpecBytes::NewString(const std::string& text)
{
    // The short form stores the length plus one, so an empty text is the byte 1 and "Text" starts
    // with 5. It ends at 48 characters, because the byte 50 marks a string reference. From 49
    // characters on, a 0 and the plain four-byte length come first.
    if (text.size() + 1 < 50) {
        Byte(static_cast<std::uint8_t>(text.size() + 1));
    } else {
        Byte(0);
        U32(static_cast<std::uint32_t>(text.size()));
    }
    return Text(text);
}

// Numbers 51 to 255 are their own single byte. Higher ones follow the marker 50 as the distance
// from 51, so 256 is written as 50 and then 205 in four bytes.
SpecBytes& SpecBytes::StringRef(std::int32_t index)
{
    if (index >= 51 && index <= 255) {
        return Byte(static_cast<std::uint8_t>(index));
    }
    Byte(50);
    return U32(static_cast<std::uint32_t>(index - 51));
}

SpecBytes& SpecBytes::UuidRecord(const SpecUuidRecord& record)
{
    // The body is built apart because its size has to be written before it.
    SpecBytes body(little_);
    body.Byte(record.subTag).Byte(0);
    body.bytes_.insert(body.bytes_.end(), record.uuid.begin(), record.uuid.end());
    const std::size_t textSize = record.text ? record.text->size() + 1 : 0;
    std::uint32_t tail = 0;
    if (record.text) {
        // The tail counts the bytes that follow it: 7 for an object number, and 6 plus the text
        // with its closing zero for a text. For "abc" with a number that is 4 + 13 = 17. Change it
        // together with the two writes below.
        tail = static_cast<std::uint32_t>(textSize + (record.objectNumber ? 13 : 6));
    } else if (record.objectNumber) {
        tail = 7;
    }
    body.U32LE(tail);
    if (record.objectNumber) {
        body.Byte(5).Byte(0).Byte(1).U32LE(static_cast<std::uint32_t>(*record.objectNumber));
    }
    if (record.text) {
        body.Byte(0).Byte(0).U32LE(0).Text(*record.text).Byte(0);
    }
    Byte(229);
    // This size follows the stream's byte order, while the numbers inside the body are
    // little-endian.
    U32(static_cast<std::uint32_t>(body.Size()));
    return Bytes(body.Data());
}

// Unlike UuidRecord this form has no length field; the object number follows the UUID directly in
// Int's encoding.
SpecBytes& SpecBytes::ShortReference(const SpecUuid& uuid, std::int32_t objectNumber)
{
    Byte(246);
    bytes_.insert(bytes_.end(), uuid.begin(), uuid.end());
    return Int(objectNumber);
}

SpecBytes& SpecBytes::Section(std::uint8_t number, const std::vector<std::uint8_t>& content)
{
    Byte(124).Byte(number);
    // The size includes the section's own header of marker, number and four size bytes, so an
    // empty section says 6.
    U32(static_cast<std::uint32_t>(content.size() + 6));
    return Bytes(content);
}

SpecBytes& SpecBytes::Identity()
{
    Byte(254).Byte(1);
    // The seed is fixed, so each identity in a stream has the same bytes.
    const SpecUuid uuid = MakeSpecUuid(0x40);
    bytes_.insert(bytes_.end(), uuid.begin(), uuid.end());
    return *this;
}

// -------------------------------------------------------------- SpecStrings

std::int32_t SpecStrings::Intern(const std::string& text)
{
    const auto found = index_.find(text);
    if (found != index_.end()) {
        return found->second;
    }
    // Numbers start at 52 and follow the order of first use, so the text at position i of the list
    // has number 52 + i. Build writes the table in that same order, and the references depend on
    // it.
    const auto index = static_cast<std::int32_t>(52 + texts_.size());
    index_[text] = index;
    texts_.push_back(text);
    return index;
}

void SpecStrings::Write(SpecBytes& out, const std::string& text, bool preloaded)
{
    if (preloaded) {
        // The block holds just the number here; the text itself reaches the stream through the
        // table that Build writes.
        out.StringRef(Intern(text));
        return;
    }
    // Always a new text: the reader enters it again, which changes nothing
    // for readers that look names up by text, and the bytes do not depend
    // on the order in which the test wrote them.
    texts_.push_back(text);
    out.NewString(text);
}

// --------------------------------------------------------- SpecStreamWriter

SpecStreamWriter::SpecStreamWriter(SpecKind kind, int version, bool littleEndian, std::string words)
    : headerWords(std::move(words)), kind_(kind), version_(version), little_(littleEndian)
{
    // The header's strings take the first numbers: 52 for the header words and, in OSMB, 53 for
    // the second string.
    if (kind_ == SpecKind::OSMN || kind_ == SpecKind::OSMB) {
        strings_.Intern(headerWords);
    }
    if (kind_ == SpecKind::OSMB) {
        strings_.Intern("OSMB second header string");
    }
}

// The stored version is the writer's version plus an offset per kind: 25 becomes 32 for SPEC, 34
// for OSMN and OSMB, and 36 for OSMX. Checks on version_ use the number before this offset.
int SpecStreamWriter::RawVersion() const
{
    switch (kind_) {
        case SpecKind::SPEC:
            return version_ + 7;
        case SpecKind::OSMN:
        case SpecKind::OSMB:
            return version_ + 9;
        case SpecKind::OSMX:
            return version_ + 11;
    }
    return version_;
}

void SpecStreamWriter::Name(SpecBytes& out, const std::string& text)
{
    // OSMX refers to names by number through its string table; the other kinds write the text in
    // place.
    strings_.Write(out, text, kind_ == SpecKind::OSMX);
}

void SpecStreamWriter::BlockId(SpecBytes& out, std::int32_t id)
{
    out.Byte(234).U32LE(static_cast<std::uint32_t>(id));
}

namespace {

bool Osmx(SpecKind kind) { return kind == SpecKind::OSMX; }

}  // namespace

// Writes one of two header forms, the newer for OSMX above version 19 and the older for everything
// else, then the attributes and the literal. Both forms hold much the same facts in a different
// order, so a new field has to be placed in each of them separately.
std::vector<std::uint8_t> SpecStreamWriter::ObjectBlock(const Block& block)
{
    SpecBytes out = NewBytes();
    out.Byte(block.kind);
    if (Osmx(kind_)) {
        // Sections 6 and 7 are empty marks around the header fields. The fields stand between them
        // and are not counted in either size.
        out.Section(6, {});
    }
    if (Osmx(kind_) && version_ > 19) {
        // These two bytes announce optional fields: the first the list of names, the second the
        // instance number. Each condition must match the one that writes the field further down.
        out.Byte(block.names.empty() ? 0 : 0x08);
        out.Byte(block.instance ? 0x08 : 0);
        Name(out, block.earlyType);
        Name(out, block.lateType);
        BlockId(out, block.id);
        out.Identity();
        if (block.instance) {
            out.Int(*block.instance);
        }
        out.Int(0).Int(0).Int(block.headerNumber);
        out.Byte(0);
        if (!block.names.empty()) {
            out.Int(static_cast<std::int32_t>(block.names.size()));
            for (const std::string& name : block.names) {
                Name(out, name);
            }
        }
        // The late type takes one of three forms, and a record wins over an object number when
        // both are set.
        if (block.lateTypeRecord) {
            LateTypeRecord(out, block.lateTypeRecord->first, block.lateTypeRecord->second);
        } else if (block.lateTypeObject) {
            out.Int(*block.lateTypeObject);
        } else {
            out.Byte(254);  // no late type
        }
    } else {
        Name(out, block.lateType);
        out.Int(0).Int(0).Int(block.headerNumber);
        out.Byte(254).Byte(1);  // UUID marker and type byte
        const SpecUuid uuid = MakeSpecUuid(0x20);
        out.Bytes({uuid.begin(), uuid.end()});
        out.Byte(0);
        // From version 12 on there is one more byte here, and from version 17 another after the
        // block id.
        if (version_ >= 12) {
            out.Byte(0);
        }
        if (block.instance) {
            out.Int(*block.instance);
        }
        BlockId(out, block.id);
        if (version_ >= 17) {
            out.Byte(0);
        }
        // No flag announces the names in this form, so the count is written even when it is 0.
        out.Int(static_cast<std::int32_t>(block.names.size()));
        for (const std::string& name : block.names) {
            Name(out, name);
        }
        // This form takes the late type from the record; lateTypeObject has no effect here.
        if (block.lateTypeRecord) {
            LateTypeRecord(out, block.lateTypeRecord->first, block.lateTypeRecord->second);
        } else {
            out.Byte(230).Int(0);  // a late type form that yields none
        }
    }
    if (Osmx(kind_)) {
        out.Section(7, {});
    }
    for (const auto& attribute : block.attributes) {
        out.Bytes(attribute);
    }
    // Ends the attribute list, which has no count of its own. The literal comes after this mark.
    out.Byte(254);
    out.Bytes(block.literal);
    if (Osmx(kind_) && version_ >= 24) {
        out.Identity();
    }
    return out.Take();
}

void SpecStreamWriter::LateTypeRecord(SpecBytes& out, std::int32_t catalogue, std::int32_t type)
{
    SpecBytes payload(true);  // read little-endian whatever the stream order
    payload.Byte(0x03).Byte(0x11);
    const SpecUuid uuid = MakeSpecUuid(0x70);
    payload.Bytes({uuid.begin(), uuid.end()});
    // The 7 counts what follows it in the payload: three single bytes and the four-byte type.
    payload.U32LE(7).Byte(0).Byte(0).Byte(9).U32LE(static_cast<std::uint32_t>(type));
    out.Byte(229).U32(static_cast<std::uint32_t>(payload.Size())).Bytes(payload.Data());
    // The catalogue stands outside the counted payload and uses the ordinary Int encoding.
    out.Int(catalogue);
}

std::vector<std::uint8_t> SpecStreamWriter::Attribute(const std::string& name, std::int32_t number,
                                                      std::uint8_t f1, std::uint8_t f2,
                                                      const std::vector<std::uint8_t>& values,
                                                      std::optional<std::uint8_t> f3)
{
    SpecBytes out = NewBytes();
    Name(out, name);
    out.Int(number);
    // The lead byte tells whether a third flag byte follows: 233 with f3, 232 without it.
    out.Byte(f3 ? 233 : 232).Byte(f1).Byte(f2);
    if (f3) {
        out.Byte(*f3);
    }
    out.Byte(1);  // no type name
    out.Bytes(values);
    // The trailer is left out in one case, the attribute "catalogLinks" with the second flag 24.
    // Both have to match.
    if (!(f2 == 24 && name == "catalogLinks")) {
        out.Byte(254);  // no type trailer
    }
    return out.Take();
}

// The attributes arrive already encoded, normally by DataAttribute, and are preceded by their
// count instead of being closed by a mark.
std::vector<std::uint8_t> SpecStreamWriter::DataBlock(
    const std::string& name, const std::string& type, std::int32_t id,
    const std::vector<std::vector<std::uint8_t>>& attributes)
{
    SpecBytes out = NewBytes();
    out.Byte(3);
    Name(out, name);
    Name(out, type);
    BlockId(out, id);
    out.Int(0).Int(0);
    // "StrongEarly" in the header words adds a byte here and more in DataAttribute. The words are
    // looked at when a block is made, so set them before making any.
    if (headerWords.find("StrongEarly") != std::string::npos) {
        out.Byte(0);
    }
    out.Int(static_cast<std::int32_t>(attributes.size()));
    // The raw version is compared, so the limit differs by kind: the identity appears from version
    // 26 for SPEC, 24 for OSMN and OSMB, and 22 for OSMX.
    if (RawVersion() > 32) {
        out.Identity();
    }
    for (const auto& attribute : attributes) {
        out.Bytes(attribute);
    }
    return out.Take();
}

// Makes an attribute with sample values by walking the layout registered for its class, one token
// at a time. The layout comes from the kit's own table, so a changed layout changes these bytes
// too.
std::vector<std::uint8_t> SpecStreamWriter::DataAttribute(const std::string& name,
                                                          const std::string& className)
{
    SpecBytes out = NewBytes();
    const bool osmx = Osmx(kind_);
    const bool strong = headerWords.find("StrongEarly") != std::string::npos;
    const auto skipBytes = [&](int n) {
        // The kind is tested in the loop condition, so both helpers write nothing outside OSMX and
        // the cases below can call them freely.
        for (int i = 0; osmx && i < n; ++i) {
            out.Byte(0xA5);
        }
    };
    const auto skipInts = [&](int n) {
        for (int i = 0; osmx && i < n; ++i) {
            out.Int(0);
        }
    };
    const auto reference = [&](std::int32_t objectNumber) {
        // The UUID is the same for each reference; just the object number differs between the
        // cases.
        out.ShortReference(MakeSpecUuid(0x60), objectNumber);
    };
    Name(out, name);
    Name(out, className);
    const g5r_DataLayout* layout = g5r_data_layout_for(g5r_spec_type_of_name(className.c_str()));
    if (layout == nullptr) {
        return out.Take();  // a class without layout: the reader stops here
    }
    for (const g5r_LayoutToken& token : g5r_layout_tokens(layout->program)) {
        switch (token.op) {
            case g5r_LayoutOp::I:
                // A count comes first and then that many values, here two numbers, 5 and 6. Most
                // cases below follow this pattern.
                out.Int(2).Int(5).Int(6);
                break;
            case g5r_LayoutOp::R:
                out.Int(1).Real(2.5);
                break;
            case g5r_LayoutOp::B:
                out.Int(2).Int(1).Int(0);
                break;
            case g5r_LayoutOp::S:
                out.Int(1);
                Name(out, "Text");
                break;
            case g5r_LayoutOp::Z:
                out.Int(2).Byte(0xAA).Byte(0xBB);
                break;
            case g5r_LayoutOp::V:
                out.Int(1).Real(1.0);
                break;
            case g5r_LayoutOp::VBelow12:
                // From version 12 on the token stands for no bytes at all, not even a zero count.
                if (version_ < 12) {
                    out.Int(1).Real(1.0);
                }
                break;
            case g5r_LayoutOp::L:
                // The extra byte comes before the count, for this token and for E below.
                if (strong) {
                    out.Byte(0);
                }
                out.Int(1).Int(7).Int(8).Int(9);
                break;
            case g5r_LayoutOp::E:
                if (strong) {
                    out.Byte(0);
                }
                // 3072 does not fit one byte and is written as 221, 0, so this case also covers
                // the two-byte form of Int.
                out.Int(3072).Int(0).Int(1).Int(11).Int(0).Int(0).Int(4);
                break;
            case g5r_LayoutOp::T:
                out.Int(1).Int(3).Byte(231).Byte(0xCC);
                skipInts(1);
                break;
            case g5r_LayoutOp::O:
            case g5r_LayoutOp::OPrime:
                out.Int(1).Int(12);
                reference(2);
                // The two tokens differ in what OSMX adds: O a number, OPrime a raw byte.
                if (token.op == g5r_LayoutOp::O) {
                    skipInts(1);
                } else {
                    skipBytes(1);
                }
                break;
            case g5r_LayoutOp::X:
            case g5r_LayoutOp::XPrime:
            case g5r_LayoutOp::XStar:
                out.Int(1).Int(13);
                reference(2);
                // X and XPrime give the same bytes; XStar adds a number in OSMX.
                if (token.op == g5r_LayoutOp::XStar) {
                    skipInts(1);
                }
                break;
            case g5r_LayoutOp::Y:
                out.Int(1).Int(14);
                reference(2);
                out.Int(0);
                break;
            case g5r_LayoutOp::P:
            case g5r_LayoutOp::PPlus:
            case g5r_LayoutOp::PStar:
            case g5r_LayoutOp::PPrime:
            case g5r_LayoutOp::Q:
                out.Int(1).Int(21);
                reference(3);
                // In OSMX, PPlus adds a raw byte, P adds nothing, and PStar, PPrime and Q add a
                // number.
                if (token.op == g5r_LayoutOp::PPlus) {
                    skipBytes(1);
                } else if (token.op != g5r_LayoutOp::P) {
                    skipInts(1);
                }
                break;
            case g5r_LayoutOp::K:
                out.Int(1);
                Name(out, "Dropped");
                break;
            case g5r_LayoutOp::N:
                // For these arguments OSMX has a byte before the count as well. 10 has no case of
                // its own below, so it takes this byte and then the default values.
                if (token.arg == 0 || token.arg == 4 || token.arg == 6 || token.arg == 10) {
                    skipBytes(1);
                }
                switch (token.arg) {
                    case 0:
                        out.Int(1).Real(2.0);
                        skipBytes(1);
                        break;
                    case 1:
                        out.Int(1).Int(7);
                        skipBytes(1);
                        break;
                    case 2:
                        out.Int(1).Int(1);
                        skipBytes(1);
                        out.Int(0);
                        skipBytes(1);
                        break;
                    case 3:
                        out.Int(1);
                        Name(out, "Early");
                        skipBytes(1);
                        break;
                    case 4:
                        out.Int(1).Int(8);
                        reference(3);
                        skipInts(1);
                        skipBytes(1);
                        break;
                    case 6:
                        out.Int(1).Int(9);
                        reference(3);
                        break;
                    case 8:
                        out.Int(1).Int(1).Int(2).Int(3);
                        break;
                    default:
                        out.Int(2).Byte(0xAA).Byte(0xBB);
                        break;
                }
                break;
            case g5r_LayoutOp::SkipBytes:
                skipBytes(token.arg);
                break;
            case g5r_LayoutOp::SkipInts:
                skipInts(token.arg);
                break;
            case g5r_LayoutOp::SkipStrongEarly:
                // Unlike the two skips above, this byte depends on the header words and not on the
                // kind.
                if (strong) {
                    out.Byte(0);
                }
                break;
            case g5r_LayoutOp::Goto:
                break;
        }
    }
    return out.Take();
}

std::vector<std::uint8_t> SpecStreamWriter::CompactBlock(
    const std::string& name, const std::string& type, std::int32_t id,
    const std::vector<CompactAttribute>& attributes)
{
    SpecBytes out = NewBytes();
    out.Byte(8);
    Name(out, name);
    Name(out, type);
    out.Int(0).Int(5);
    BlockId(out, id);
    out.Byte(254);
    for (const CompactAttribute& attribute : attributes) {
        // Above version 12 an attribute carries a 1, its name and its number. Up to version 12
        // there is just the length and the bytes, so name and number are lost.
        if (version_ > 12) {
            out.Int(1);
            Name(out, attribute.name);
            out.Int(attribute.number);
        }
        out.Int(static_cast<std::int32_t>(attribute.bytes.size()));
        out.Bytes(attribute.bytes);
    }
    // Closes the attributes, whose number is not stored.
    out.Byte(254);
    if (Osmx(kind_) && version_ >= 24) {
        out.Identity();
    }
    return out.Take();
}

// Writes the owners and late type of an object, then its lines. At most three owners fit: further
// ones set no flag and are not written. The newer form is for OSMX above version 17, and lateType
// is used in that form alone.
std::vector<std::uint8_t> SpecStreamWriter::ObjectLines(
    const std::vector<std::int32_t>& owners, const std::vector<std::vector<std::uint8_t>>& lines,
    const std::vector<std::uint8_t>& lateType)
{
    SpecBytes out = NewBytes();
    const bool newForm = Osmx(kind_) && version_ > 17;
    std::uint8_t flags = 0;
    for (std::size_t i = 0; i < owners.size() && i < 3; ++i) {
        // One bit per owner, two places higher in the newer form: two owners give 3 in the old
        // form and 12 in the new.
        flags = static_cast<std::uint8_t>(flags | (1u << (i + (newForm ? 2 : 0))));
    }
    out.Byte(flags);
    if (newForm && !lateType.empty()) {
        out.Bytes(lateType);
    } else if (newForm) {
        if (version_ >= 24) {
            out.Byte(0);
        } else {
            out.Byte(254);
        }
    } else {
        out.Int(0);  // late type: an object id that names no object
    }
    // The same limit as in the flag loop, so that the numbers written match the bits set.
    for (std::size_t i = 0; i < owners.size() && i < 3; ++i) {
        out.Int(owners[i]);
    }
    if (!newForm) {
        out.Byte(254);  // no reference
    }
    if (Osmx(kind_)) {
        // The number of the section that precedes the lines changed with version 24, from 8 to 10.
        out.Section(version_ >= 24 ? 10 : 8, {});
    }
    for (const auto& line : lines) {
        out.Bytes(line);
    }
    out.Byte(254);
    return out.Take();
}

std::vector<std::uint8_t> SpecStreamWriter::DataObjectRecord()
{
    SpecBytes out = NewBytes();
    const bool strong = headerWords.find("StrongEarly") != std::string::npos;
    // The form depends on kind, header words and version together: strong OSMX from 18, strong
    // OSMX before that, and the rest.
    if (Osmx(kind_) && strong && version_ >= 18) {
        out.Byte(0);  // flag byte
        if (version_ < 24) {
            out.Byte(254);  // no late type; later versions leave the field out
        }
        out.Int(0);  // no link attributes
    } else if (Osmx(kind_) && strong) {
        out.Int(0).Int(0).Int(0);  // no reference, two numbers, no link attributes
    } else {
        out.Int(0).Int(0);  // no reference, two numbers, no groups
    }
    return out.Take();
}

std::vector<std::uint8_t> SpecStreamWriter::Part3Record(const std::vector<Part3Item>& items)
{
    SpecBytes out = NewBytes();
    // The count comes first, then each item's name, type number and value. The value must already
    // be encoded, since it is copied as it is.
    out.Int(static_cast<std::int32_t>(items.size()));
    for (const Part3Item& item : items) {
        Name(out, item.name);
        out.Int(item.type);
        out.Bytes(item.value);
    }
    return out.Take();
}

// Joins the finished parts: header, blocks, part 2, part 3 and, for OSMX, the string table. It
// fills bodyStart, blockOffsets and stringTableOffset on the way, so read these after the call.
std::vector<std::uint8_t> SpecStreamWriter::Build(
    const std::vector<std::vector<std::uint8_t>>& blocks,
    const std::vector<std::vector<std::uint8_t>>& part2,
    const std::vector<std::vector<std::uint8_t>>& part3)
{
    SpecBytes out = NewBytes();
    const bool osmx = Osmx(kind_);
    static constexpr const char* kMagic[] = {"SPEC", "OSMN", "OSMB", "OSMX"};
    // The array is indexed by the kind's value, so its order must match that of the enum.
    out.Text(kMagic[static_cast<int>(kind_)]);
    if (kind_ == SpecKind::OSMN) {
        out.NewString(headerWords);
    }
    // Int writes small numbers in forms that do not depend on byte order, so these two can be read
    // before the order is known. The second one tells it.
    out.Int(RawVersion()).Int(little_ ? 1 : 0);
    std::size_t offsetField = 0;
    if (osmx) {
        out.NewString(headerWords).NewString("second");
        if (version_ >= 19) {
            out.Byte(0).Byte(0);
        }
        if (version_ >= 26) {
            out.Text("LS=0");
        }
        // The table's position is not known yet, so four zero bytes hold its place and are
        // overwritten at the end.
        offsetField = out.Size();
        out.U32(0);
        out.Section(version_ >= 24 ? 12 : 3, {1, 2, 3});
    } else {
        if (kind_ == SpecKind::OSMB) {
            out.NewString(headerWords).NewString("OSMB second header string");
        }
        out.Byte(254);
    }
    out.Int(objectCount);
    bodyStart = out.Size();
    // Offsets of an earlier Build on the same writer would otherwise stay in front of the new
    // ones.
    blockOffsets.clear();
    if (osmx) {
        out.Section(4, {});
    }
    for (const auto& block : blocks) {
        // In OSMX this is the position of the section's marker, so the block's own first byte is
        // six further on.
        blockOffsets.push_back(out.Size());
        if (osmx) {
            out.Section(5, block);
        } else {
            out.Bytes(block);
        }
    }
    // Ends the blocks; there is no count of them in the stream.
    out.Byte(222);
    if (osmx) {
        out.Section(8, {});
    }
    for (const auto& record : part2) {
        if (osmx) {
            out.Section(9, record);
        } else {
            out.Bytes(record);
        }
    }
    if (osmx) {
        out.Section(11, {});
    }
    for (const auto& record : part3) {
        // Part 3 records go in without a section of their own, even in OSMX where the other two
        // parts are wrapped.
        out.Bytes(record);
    }
    if (osmx) {
        out.Byte(254);
        // Taken just before the section is written, so the offset points at the table's marker
        // byte and not at its first text.
        stringTableOffset = out.Size();
        SpecBytes table = NewBytes();
        // The table can hold every name because the blocks were encoded before Build ran. Its own
        // texts are written in full with NewString, each length counted by itself.
        table.Int(static_cast<std::int32_t>(strings_.Texts().size()));
        for (const std::string& text : strings_.Texts()) {
            table.NewString(text);
        }
        out.Section(2, table.Data());
    }
    std::vector<std::uint8_t> bytes = out.Take();
    // Fills the place kept in the header, in the same byte order as U32: an offset of 0x0123
    // becomes 23 01 00 00 in a little-endian stream.
    if (osmx) {
        const auto s = static_cast<std::uint32_t>(stringTableOffset);
        for (int i = 0; i < 4; ++i) {
            const int shift = little_ ? 8 * i : 8 * (3 - i);
            bytes[offsetField + static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(s >> shift);
        }
    }
    return bytes;
}

}  // namespace rivu_test
