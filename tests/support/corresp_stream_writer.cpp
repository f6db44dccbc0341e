/*
 * Serialises record structs into a byte stream whose field widths and optional fields depend on
 * the release number. Callers fill the writer's public members with records from the factories and
 * blobs from the encoding helpers, and Build copies those blobs in unchanged. Blobs should come
 * from a writer of the same byte order, because nothing re-encodes them later.
 */
#include "tests/support/corresp_stream_writer.h"

#include "tests/support/v5_byte_writer.h"

namespace rivu_test {

namespace {

// Fields stored little-endian whatever the stream's order.
void Le32(ByteWriter& w, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        w.U8(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void GeometryIds(ByteWriter& w, const std::vector<std::int32_t>& ids)
{
    // Each entry is a 16-bit flag, followed by the id only when it is not 0. {5, 0} gives count 2,
    // flag 1, the id 5 and flag 0, which is 10 bytes.
    w.U16(static_cast<std::uint16_t>(ids.size()));
    for (const std::int32_t id : ids) {
        w.U16(id != 0 ? 1 : 0);
        if (id != 0) {
            Le32(w, static_cast<std::uint32_t>(id));
        }
    }
}

void Ids(ByteWriter& w, const std::vector<std::uint32_t>& ids)
{
    for (const std::uint32_t id : ids) {
        w.U32(id);
    }
}

// A text left empty is written as a length of 0.
void Text(ByteWriter& w, const CorrespBytes& text)
{
    if (text.empty()) {
        w.U16(0);
    } else {
        // The bytes already start with their own length, put there by the helper that made them,
        // so none is added.
        w.Bytes(text);
    }
}

}  // namespace

CorrespPart1 Part1(std::uint32_t id, std::int32_t specId, std::vector<std::uint32_t> children,
                   std::vector<std::int32_t> geometryIds)
{
    CorrespPart1 p;
    p.id = id;
    p.specId = specId;
    p.children = std::move(children);
    p.geometryIds = std::move(geometryIds);
    return p;
}

CorrespPart2 Part2(std::uint32_t id, std::uint32_t parent, std::vector<std::uint32_t> children,
                   std::vector<std::int32_t> geometryIds, std::uint8_t flag0)
{
    CorrespPart2 p;
    p.id = id;
    p.parent = parent;
    p.children = std::move(children);
    p.geometryIds = std::move(geometryIds);
    p.flag0 = flag0;
    return p;
}

CorrespPart3 Part3(std::uint32_t id, std::uint16_t short2, std::int32_t value1, std::string text)
{
    CorrespPart3 p;
    p.id = id;
    p.short2 = short2;
    p.value1 = value1;
    p.text = std::move(text);
    return p;
}

CorrespBytes CorrespStreamWriter::Build() const
{
    ByteWriter w(little_);
    w.U8(static_cast<std::uint8_t>(release_)).U8(0).U8(little_ ? 1 : 0).U32(0);
    if (release_ >= 16) {
        w.U32(0);
    }
    w.U32(static_cast<std::uint32_t>(part1.size()));
    for (const CorrespPart1& p : part1) {
        w.U16(1).U32(p.id).U32(0).U8(p.doNotReadLink).Filler(10);
        Le32(w, static_cast<std::uint32_t>(p.specId));
        if (release_ >= 10) {
            w.U8(0);
        }
        // The child count grows from 16 to 32 bits at release 11, while the ids after it stay 32
        // bits wide.
        if (release_ < 11) {
            w.U16(static_cast<std::uint16_t>(p.children.size()));
        } else {
            w.U32(static_cast<std::uint32_t>(p.children.size()));
        }
        Ids(w, p.children);
        if (release_ >= 10) {
            w.U16(static_cast<std::uint16_t>(p.second.size()));
            Ids(w, p.second);
        }
        GeometryIds(w, p.geometryIds);
        // This test and the next use the outermost stream's release, which equals release_ unless
        // SetOuterRelease changed it.
        if (outerRelease_ >= 12) {
            w.U16(static_cast<std::uint16_t>(p.reserved.size()));
            Ids(w, p.reserved);
        }
        if (outerRelease_ >= 13) {
            w.Filler(4);
        }
    }
    w.U32(static_cast<std::uint32_t>(part2.size()));
    for (const CorrespPart2& p : part2) {
        // The body goes to a writer of its own because its size has to stand before it. With
        // release 10, one child and the rest empty it is 20 bytes: 10 for parent, count and child,
        // 6 for the two flags and two empty texts, 4 for the last two counts.
        ByteWriter body(little_);
        body.U32(p.parent).U16(static_cast<std::uint16_t>(p.children.size()));
        Ids(body, p.children);
        // Releases outside 7 to 18 end the body after the children, apart from padding.
        if (release_ >= 7 && release_ <= 9) {
            body.U8(p.flag3);
            Text(body, p.text1);
            Text(body, p.text2);
            GeometryIds(body, p.geometryIds);
        } else if (release_ >= 10 && release_ <= 18) {
            body.U8(p.flag0);
            Text(body, p.text1);
            Text(body, p.text2);
            body.U8(p.flag3);
            if (release_ >= 15) {
                body.U8(0);
            }
            body.U16(static_cast<std::uint16_t>(p.attributeIds.size()));
            Ids(body, p.attributeIds);
            GeometryIds(body, p.geometryIds);
        }
        body.Filler(p.padding);
        w.U16(2).U32(p.id).U32(p.size.value_or(static_cast<std::uint32_t>(body.Size())));
        w.Bytes(body.Data());
    }
    // With bisPresent false the items in bis are left out, count included.
    w.U32(bisPresent ? 1 : 0);
    if (bisPresent) {
        w.U16(static_cast<std::uint16_t>(bis.size()));
        for (const CorrespBytes& item : bis) {
            w.Bytes(item);
        }
    }
    // Unset writes nothing at all, while an empty list still writes a count of 0.
    if (part3) {
        w.U32(static_cast<std::uint32_t>(part3->size()));
        for (const CorrespPart3& p : *part3) {
            w.U16(static_cast<std::uint16_t>(p.type))
                .U32(p.id)
                .U32(static_cast<std::uint32_t>(p.size));
            w.U16(p.short1).U16(p.short2);
            // A short2 of 4 gives value0, value1 and the text, 0 gives the last two, and other
            // values end the record here.
            if (p.short2 == 4) {
                w.U32(static_cast<std::uint32_t>(p.value0));
            }
            if (p.short2 == 0 || p.short2 == 4) {
                w.U32(static_cast<std::uint32_t>(p.value1));
                w.U16(static_cast<std::uint16_t>(p.text.size())).Text(p.text);
            }
        }
    }
    w.Bytes(trailer);
    return w.Take();
}

CorrespBytes CorrespStreamWriter::Chars(const std::string& text) const
{
    ByteWriter w(little_);
    // The first length also covers the 32-bit character count: "abc" gives 7, then 3, then the
    // three characters.
    w.U16(static_cast<std::uint16_t>(text.size() + 4)).U32(static_cast<std::uint32_t>(text.size()));
    w.Text(text);
    return w.Take();
}

CorrespBytes CorrespStreamWriter::Value(std::uint32_t value) const
{
    ByteWriter w(little_);
    w.U16(4);
    Le32(w, value);
    return w.Take();
}

CorrespBytes CorrespStreamWriter::Values(const std::vector<std::uint32_t>& values) const
{
    ByteWriter w(little_);
    // Two values give a length of 12: 4 for the count and 8 for the values. The count follows the
    // stream's byte order, the values are little-endian.
    w.U16(static_cast<std::uint16_t>(4 * values.size() + 4));
    w.U32(static_cast<std::uint32_t>(values.size()));
    for (const std::uint32_t v : values) {
        Le32(w, v);
    }
    return w.Take();
}

CorrespBytes CorrespStreamWriter::ShortText(std::uint16_t length) const
{
    ByteWriter w(little_);
    w.U16(length);
    return w.Take();
}

CorrespBytes CorrespStreamWriter::OddText(std::uint16_t length, std::uint32_t n) const
{
    ByteWriter w(little_);
    // Filler makes up the length after n, so length 10 gets 6 bytes. Below 4 the unsigned
    // subtraction would wrap, so no filler is written.
    w.U16(length).U32(n).Filler(length >= 4 ? length - 4u : 0u);
    return w.Take();
}

CorrespBytes CorrespStreamWriter::NestedItem(const CorrespBytes& stream) const
{
    ByteWriter content(little_);
    content.U32(7).U32(0).U32(1);  // id 1, child count, id 2 > 0: a nested stream
    content.U32(static_cast<std::uint32_t>(stream.size())).Bytes(stream);
    content.U32(1).U32(0);  // one block entry, size
    content.U32(9).U16(2).U32(1).U32(2).U32(3);
    ByteWriter w(little_);
    // The size excludes its own 4 bytes; around a nested stream of N bytes it is 42 + N.
    w.U32(static_cast<std::uint32_t>(content.Size())).Bytes(content.Data());
    return w.Take();
}

CorrespBytes CorrespStreamWriter::SubPartsItem(int pairs1, int pairs2,
                                               const std::vector<std::string>& texts) const
{
    // Pair counts must not be negative, since the cast to an unsigned size would turn them into
    // huge filler lengths. One pair in the first list, none in the second and the text "ab" give a
    // size of 38.
    ByteWriter content(little_);
    content.U32(7).U32(0).U32(0);  // id 2 of 0: sub-parts
    content.U32(static_cast<std::uint32_t>(pairs1)).Filler(8 * static_cast<std::size_t>(pairs1));
    content.U32(static_cast<std::uint32_t>(pairs2)).Filler(8 * static_cast<std::size_t>(pairs2));
    content.U32(static_cast<std::uint32_t>(texts.size()));
    for (const std::string& text : texts) {
        content.U32(static_cast<std::uint32_t>(text.size())).Text(text);
    }
    ByteWriter w(little_);
    w.U32(static_cast<std::uint32_t>(content.Size())).Bytes(content.Data());
    return w.Take();
}

CorrespBytes CorrespStreamWriter::Trailer(const std::vector<std::uint32_t>& ids) const
{
    ByteWriter w(little_);
    w.U16(static_cast<std::uint16_t>(ids.size()));
    Ids(w, ids);
    return w.Take();
}

}  // namespace rivu_test
