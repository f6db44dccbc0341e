/*
 * Turns one entity record into little-endian bytes and back. VisitSurface and VisitRecord hold the
 * field order, and the same walk runs with Sizer, Writer or Reader as the visitor, so size, output
 * and input follow one table. Encoding walks the record twice, first to count and then to write,
 * and appends the arrays behind four counts. Decoding walks it once with bounds checks, reads the
 * arrays, points the record at them and then compares the counts with the fields. Moving, adding
 * or removing a field changes the byte form, because nothing in the bytes names a field.
 */
#include "platform/host/record_codec.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <utility>

namespace rivu::host {

namespace {

std::string Hex(size_t v)
{
    // The longest result for a 64-bit value is "0x", 16 digits and the terminating zero, 19 bytes
    // in all.
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%zx", v);
    return buf;
}

// Counts the bytes the fields of a record take, so that a record is
// written into memory sized once.
class Sizer {
public:
    // An array field binds here too, with T as the whole array: a double[3] adds 24 bytes, just
    // what Writer puts out element by element.
    template <class T>
    void Field(const char*, const T&)
    {
        size_ += sizeof(T);
    }
    // Counts the four bytes of the identifier that Writer stores, not the size of the pointer.
    void Ref(const char*, db_list_ent_type* const&) { size_ += sizeof(int32_t); }
    size_t size() const { return size_; }

private:
    size_t size_ = 0;
};

// Writes fields little-endian at `out`, which holds what Sizer counted.
class Writer {
public:
    Writer(uint8_t* out, int32_t (*pid_of)(const db_list_ent_type*)) : p_(out), pid_of_(pid_of) {}

    template <class T>
    void Field(const char*, const T& v)
    {
        // Structs and pointers stop the build here, so padding or an address cannot get into the
        // bytes. Such members need their own Field or Ref lines in the table.
        static_assert(std::is_arithmetic_v<T>);
        Put(v);
    }
    template <class T, size_t N>
    void Field(const char* name, const T (&v)[N])
    {
        // Elements go out in index order with no length before them; the reader knows N from the
        // type of the same member.
        for (size_t i = 0; i < N; ++i) Field(name, v[i]);
    }
    void Ref(const char* name, db_list_ent_type* const& p)
    {
        // A null reference becomes 0 without a call of pid_of_.
        Field(name, static_cast<int32_t>(p ? pid_of_(p) : 0));
    }
    template <class T>
    void Values(const T* v, size_t n)
    {
        if constexpr (std::endian::native == std::endian::little) {
            // An empty array may come with a null pointer, which memcpy must not be given even for
            // zero bytes.
            if (n != 0) std::memcpy(p_, v, n * sizeof(T));
            p_ += n * sizeof(T);
        } else {
            for (size_t i = 0; i < n; ++i) Put(v[i]);
        }
    }

private:
    template <class T>
    void Put(T v)
    {
        // On a little-endian machine the memory image is already the stored form. The other branch
        // shifts the bytes out lowest first, so that 0x01020304 becomes 04 03 02 01 on either kind
        // of machine.
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(p_, &v, sizeof(T));
        } else {
            uint64_t u;
            if constexpr (std::is_same_v<T, double>) {
                u = std::bit_cast<uint64_t>(v);
            } else if constexpr (std::is_same_v<T, float>) {
                u = std::bit_cast<uint32_t>(v);
            } else {
                u = static_cast<std::make_unsigned_t<T>>(v);
            }
            for (size_t i = 0; i < sizeof(T); ++i) p_[i] = static_cast<uint8_t>(u >> (8 * i));
        }
        p_ += sizeof(T);
    }
    // The write position. No end is kept and no bound is tested, so the buffer must have been
    // sized by a Sizer that walked the same record, plus the room for the arrays.
    uint8_t* p_;
    int32_t (*pid_of_)(const db_list_ent_type*);
};

// Reads fields in table order from a byte range it does not own, testing the bytes left before
// each value. The bytes and the `refs` vector must outlive it.
class Reader {
public:
    Reader(const uint8_t* bytes, size_t size, std::vector<int32_t>* refs)
        : p_(bytes), n_(size), refs_(refs)
    {
    }

    template <class T>
    void Field(const char* name, T& v)
    {
        const uint64_t raw = Take(name, sizeof(T));
        if constexpr (std::is_same_v<T, double>) {
            v = std::bit_cast<double>(raw);
        } else if constexpr (std::is_same_v<T, float>) {
            v = std::bit_cast<float>(static_cast<uint32_t>(raw));
        } else {
            // Narrowing to the unsigned type of the same width first, then to T, brings the sign
            // back: four bytes FF in an int32_t field give raw 0xFFFFFFFF and then -1.
            v = static_cast<T>(static_cast<std::make_unsigned_t<T>>(raw));
        }
    }
    template <class T, size_t N>
    void Field(const char* name, T (&v)[N])
    {
        for (size_t i = 0; i < N; ++i) Field(name, v[i]);
    }
    void Ref(const char* name, db_list_ent_type*& p)
    {
        int32_t pid = 0;
        Field(name, pid);
        // Zero identifiers are kept as well, so the position in the list tells which reference
        // field an identifier belongs to. The pointer stays null until a caller resolves it.
        refs_->push_back(pid);
        p = nullptr;
    }

    size_t pos() const { return pos_; }
    // Does not wrap below zero as long as pos_ stays within n_, which Take makes sure of before it
    // moves on.
    size_t left() const { return n_ - pos_; }
    const uint8_t* here() const { return p_ + pos_; }
    void Skip(size_t n) { pos_ += n; }

    [[noreturn]] void Fail(const std::string& what) const
    {
        throw DocumentError("entity record: " + what + " at " + Hex(pos_));
    }

private:
    uint64_t Take(const char* name, size_t n)
    {
        // Tested before pos_ moves, so the offset in the message is the start of the field that
        // did not fit.
        if (left() < n)
            Fail(std::string("field ") + name + " needs " + std::to_string(n) + " bytes, " +
                 std::to_string(left()) + " left");
        uint64_t v = 0;
        // Built by shifts, so the result does not depend on the byte order of the machine. The
        // widest value that fits is 8 bytes.
        for (size_t i = 0; i < n; ++i) v |= static_cast<uint64_t>(p_[pos_ + i]) << (8 * i);
        pos_ += n;
        return v;
    }
    const uint8_t* p_;
    size_t n_;
    size_t pos_ = 0;
    std::vector<int32_t>* refs_;
};

// The field table of every record kind; `Rec` is `ent` or `const ent`.
template <class V, class Rec>
void VisitSurface(V& v, Rec& r)
{
    auto& s = r.surf;
    v.Field("surface kind", s.type);
    v.Field("surface flags", s.flags);
    v.Field("u0", s.u0);
    v.Field("u1", s.u1);
    v.Field("v0", s.v0);
    v.Field("v1", s.v1);
    // When reading, s.type was filled a few lines above, so the kind must stay ahead of this
    // switch. A kind without a case carries the common fields alone.
    switch (s.type) {
    case SURF_NURBS:
        v.Field("u knot count", s.nurbs.n_u_knots);
        v.Field("v knot count", s.nurbs.n_v_knots);
        v.Field("u point count", s.nurbs.n_u_pts);
        v.Field("v point count", s.nurbs.n_v_pts);
        v.Field("dimension", s.nurbs.dim);
        v.Field("u degree", s.nurbs.u_degree);
        v.Field("v degree", s.nurbs.v_degree);
        v.Field("rational flags", s.nurbs.rat_flags);
        v.Field("spare", s.nurbs.spare);
        v.Field("one", s.nurbs.one);
        break;
    case SURF_PATCHES:
        v.Field("u patch count", s.patch.n_u);
        v.Field("v patch count", s.patch.n_v);
        v.Field("u order", s.patch.u_order);
        v.Field("v order", s.patch.v_order);
        v.Field("dimension", s.patch.dim);
        v.Field("one", s.patch.one);
        break;
    case SURF_REVOLUTION:
        v.Field("axis", s.rev.axis);
        v.Field("axis point", s.rev.point);
        v.Field("start angle", s.rev.start_angle);
        v.Field("end angle", s.rev.end_angle);
        v.Ref("axis line", s.rev.axis_line);
        v.Ref("profile", s.rev.profile);
        break;
    case SURF_RULED:
        v.Field("n1", s.ruled.n1);
        v.Field("n2", s.ruled.n2);
        v.Field("n3", s.ruled.n3);
        v.Field("n4", s.ruled.n4);
        v.Field("one", s.ruled.one);
        // These fields lie behind a pointer, which must not be null here. VisitStored sees to that
        // when writing and DecodeRecord when reading.
        v.Field("index", s.ruled.data->index);
        // All slots are visited, whatever `index` says. Unused ones therefore take room in the
        // bytes and a place in the list of references too.
        for (auto& e : s.ruled.data->entry) {
            v.Field("curve start", e.start);
            v.Field("curve length", e.length);
            v.Ref("curve", e.curve);
        }
        break;
    case SURF_EXTRUSION:
        v.Field("extrusion vector", s.extr.vec);
        v.Field("spare", s.extr.spare);
        v.Ref("curve", s.extr.curve);
        break;
    case SURF_OFFSET:
        v.Field("offset direction", s.offset.dir);
        v.Field("offset distance", s.offset.dist);
        v.Ref("basis", s.offset.basis);
        break;
    case SURF_TRIMMED:
        v.Field("spare", s.trim.spare);
        v.Field("one", s.trim.one);
        v.Field("trim point count", s.trim.n_pts);
        v.Field("one", s.trim.one170);
        v.Field("boundary count", s.trim.n_bnd);
        v.Ref("base", s.trim.base);
        break;
    default:
        break;
    }
}

// Walks the fields common to all kinds, then those of r.kind. The kind itself is not visited here:
// it must be set beforehand, since it picks the case. Counts such as "knot count" are plain fields
// here; the arrays they describe are stored after the record.
template <class V, class Rec>
void VisitRecord(V& v, Rec& r)
{
    v.Field("status", r.status);
    v.Field("colour", r.color);
    v.Field("level", r.level);
    v.Field("persistent id", r.persistent_id);
    v.Field("selection", r.sel);
    v.Field("use count", r.use_count);
    v.Field("pen", r.attrib.pen);
    v.Field("width", r.attrib.width);
    v.Field("style", r.attrib.style);
    v.Field("spare", r.attrib.spare);
    switch (r.kind) {
    case ENT_POINT:
        v.Field("point", r.pt.x);
        break;
    case ENT_LINE:
        v.Field("start", r.ln.p1);
        v.Field("end", r.ln.p2);
        break;
    case ENT_ARC:
        v.Field("centre", r.arc.c);
        v.Field("radius", r.arc.r);
        v.Field("start angle", r.arc.sa);
        v.Field("sweep", r.arc.sweep);
        v.Field("view", r.arc.view);
        v.Field("first end", r.arc.ep1);
        v.Field("second end", r.arc.ep2);
        break;
    case ENT_SPLINE:
        v.Field("t0", r.sp.t0);
        v.Field("t1", r.sp.t1);
        v.Field("segment count", r.sp.n_segs);
        v.Field("order", r.sp.order);
        v.Field("dimension", r.sp.dim);
        v.Field("flag", r.sp.flag);
        break;
    case ENT_NURBS:
        v.Field("knot count", r.nb.n_knots);
        v.Field("pole count", r.nb.n_poles);
        v.Field("degree", r.nb.degree);
        v.Field("dimension", r.nb.dim);
        v.Field("flags", r.nb.flags);
        v.Field("t0", r.nb.t0);
        v.Field("t1", r.nb.t1);
        v.Field("spare", r.nb.spare);
        v.Field("one", r.nb.one);
        break;
    case ENT_NOTE:
        v.Field("position", r.note.pos);
        v.Field("view", r.note.view);
        v.Field("mode", r.note.mode);
        v.Field("height", r.note.fa.height);
        v.Field("width ratio", r.note.fa.width_ratio);
        v.Field("angle", r.note.fa.angle);
        v.Field("font", r.note.fa.font);
        v.Field("justification", r.note.fa.justification);
        v.Field("leader count", r.note.wl.count);
        // The leader slots are all written, not just the first `count` of them, which keeps the
        // length of a note's fields constant.
        for (auto& l : r.note.wl.leader) {
            v.Field("leader start", l.from);
            v.Field("leader end", l.to);
            v.Field("terminator", l.terminator);
        }
        v.Field("box", r.note.box);
        break;
    case ENT_LEADER:
        v.Field("view", r.wl.view);
        v.Field("leader kind", r.wl.kind);
        v.Field("arrow", r.wl.arrow);
        v.Field("arrow height", r.wl.arrow_h);
        v.Field("arrow width", r.wl.arrow_w);
        v.Field("point count", r.wl.n_pts);
        for (auto& p : r.wl.pts) v.Field("point", p);
        v.Field("centre", r.wl.centre);
        v.Field("radius", r.wl.radius);
        v.Field("start angle", r.wl.sa);
        v.Field("sweep", r.wl.sweep);
        break;
    case ENT_SURFACE:
        VisitSurface(v, r);
        break;
    case ENT_DATA:
        v.Field("reserved", r.data.reserved);
        v.Field("unit count", r.data.n_units);
        v.Field("application", r.data.app);
        v.Field("version", r.data.version);
        v.Field("count", r.data.count);
        v.Field("pen", r.data.pen);
        v.Field("spare", r.data.spare);
        v.Field("align", r.data.align);
        v.Field("keep", r.data.keep);
        break;
    case ENT_SOLID:
        v.Field("solid name", r.sld.name);
        v.Field("solid flags", r.sld.flags);
        v.Field("tag", r.sld.tag);
        v.Field("face count", r.sld.n_faces);
        v.Field("volume", r.sld.volume);
        break;
    case ENT_MESH:
        v.Field("triangle count", r.mesh.n_triangles);
        break;
    // A kind without a case is stored with its common fields only.
    default:
        break;
    }
}

template <class T>
void ReadArray(Reader& r, const char* what, uint32_t count, std::vector<T>* out)
{
    // Dividing the bytes left, rather than multiplying the count, cannot overflow, and a damaged
    // count is refused before any memory is taken for it. With 20 bytes left and 8-byte values, 20
    // / 8 = 2, so a count of 3 fails.
    if (count > r.left() / sizeof(T))
        r.Fail(std::string(what) + " of " + std::to_string(count) + " values exceeds the " +
               std::to_string(r.left()) + " bytes left");
    out->resize(count);
    for (uint32_t i = 0; i < count; ++i) r.Field(what, (*out)[i]);
}

// Stands between VisitHead and the field table to deal with a ruled surface whose data pointer is
// null, which VisitSurface would otherwise follow.
template <class V>
void VisitStored(V& v, const ent& rec)
{
    if (rec.kind == ENT_SURFACE && rec.surf.type == SURF_RULED && rec.surf.ruled.data == nullptr) {
        // Written as a ruled surface of no curves.
        ent copy = rec;
        // Must live until VisitRecord returns, because the copy points at it. The caller's record
        // is left as it was.
        ruled_data none{};
        copy.surf.ruled.data = &none;
        VisitRecord(v, std::as_const(copy));
        return;
    }
    VisitRecord(v, rec);
}

// Visits all that comes before the arrays, for Sizer and Writer alike, so both see the same
// fields. DecodeRecord does not use it and repeats its order by hand: kind, screen byte, record,
// four counts. A change here needs the same change there.
template <class V>
void VisitHead(V& v, const ent& rec, uint8_t screen_byte, const DataView& a)
{
    v.Field("kind", rec.kind);
    v.Field("screen", screen_byte);
    VisitStored(v, rec);
    // The counts are numbers of elements, not bytes, in the order in which the arrays follow: d0,
    // d1, bytes, floats.
    v.Field("size", static_cast<uint32_t>(a.n_d0));
    v.Field("size", static_cast<uint32_t>(a.n_d1));
    v.Field("size", static_cast<uint32_t>(a.n_bytes));
    v.Field("size", static_cast<uint32_t>(a.n_floats));
}

}  // namespace

// Appends to `out` and leaves the bytes already in it alone. The buffer grows once per record, to
// the exact size found by the first walk.
void EncodeRecord(const ent& rec, uint8_t screen_byte, int32_t (*pid_of)(const db_list_ent_type*),
                  std::vector<uint8_t>* out)
{
    // A record whose arrays cannot be found is written without them.
    DataView a;
    if (!ViewData(rec, &a, nullptr)) a = DataView{};
    Sizer sizer;
    VisitHead(sizer, rec, screen_byte, a);
    const size_t at = out->size();
    // The factors must match the element sizes that Values writes. With 2 values in d0, 6 in d1,
    // no bytes and 3 floats, the arrays add 16 + 48 + 0 + 12 = 76 bytes to the head.
    out->resize(at + sizer.size() + a.n_d0 * 8 + a.n_d1 * 8 + a.n_bytes + a.n_floats * 4);
    // Made only after the resize, which may move the buffer and would leave an earlier pointer
    // dangling.
    Writer w(out->data() + at, pid_of);
    VisitHead(w, rec, screen_byte, a);
    w.Values(a.d0, a.n_d0);
    w.Values(a.d1, a.n_d1);
    w.Values(a.bytes, a.n_bytes);
    w.Values(a.floats, a.n_floats);
}

std::vector<uint8_t> EncodeRecord(const ent& rec, uint8_t screen_byte,
                                  int32_t (*pid_of)(const db_list_ent_type*))
{
    std::vector<uint8_t> out;
    EncodeRecord(rec, screen_byte, pid_of, &out);
    return out;
}

// Expects the range to hold exactly one record. Bytes missing, bytes left over and counts that
// disagree with the arrays all end in a DocumentError, so a caller gets either a whole record or
// none.
DecodedRecord DecodeRecord(const uint8_t* bytes, size_t size)
{
    DecodedRecord d;
    Reader r(bytes, size, &d.ref_pids);
    zero_ent(d.rec);
    r.Field("kind", d.rec.kind);
    r.Field("screen", d.screen_byte);
    // VisitSurface writes through this pointer when the surface turns out to be ruled. The surface
    // type is not read yet at this point, so the pointer is set for any surface.
    if (d.rec.kind == ENT_SURFACE) d.rec.surf.ruled.data = &d.data.ruled;
    VisitRecord(r, d.rec);
    uint32_t n[4];
    for (uint32_t& x : n) r.Field("array size", x);
    ReadArray(r, "values", n[0], &d.data.d0);
    ReadArray(r, "points", n[1], &d.data.d1);
    ReadArray(r, "bytes", n[2], &d.data.bytes);
    ReadArray(r, "vertices", n[3], &d.data.floats);
    if (r.left() != 0) r.Fail(std::to_string(r.left()) + " bytes after the record's arrays");
    // Comes after the last ReadArray, since resizing an array can move its storage.
    RepointData(&d.rec, &d.data);

    // The counts of the fields must describe exactly the arrays read.
    if (d.rec.kind == ENT_NOTE) {
        const auto& t = d.data.bytes;
        // The first zero byte must also be the last byte. "AB" stored as 65 66 0 passes; 65 0 66 0
        // fails because memchr stops at index 1. The test for empty comes first because back()
        // needs an element.
        if (t.empty() || t.size() > kMaxTextBytes + 1 || t.back() != 0 ||
            std::memchr(t.data(), 0, t.size()) != &t.back())
            throw DocumentError("entity record: note text is not one zero-terminated text");
        return d;
    }
    DataSizes z;
    std::string why;
    if (!ComputeSizes(d.rec, &z, &why)) throw DocumentError("entity record: " + why);
    // Ties the counts inside the fields to the lengths just read, so that code which later walks
    // an array by a count of the record stays inside that array.
    if (z.d0 != n[0] || z.d1 != n[1] || z.bytes != n[2] || z.floats != n[3])
        throw DocumentError("entity record: array sizes do not match the record's counts (kind " +
                            std::to_string(d.rec.kind) + ")");
    return d;
}

}  // namespace rivu::host
