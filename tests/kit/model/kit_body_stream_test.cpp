// Bodies written to the kit's entity stream and read back: equal when
// whole, refused with a message naming the field when damaged.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "kit/model/kit_body_stream.h"
#include "tests/kit/model/topology_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs the writer against a temporary file and returns what it produced. The stream lives in an
// inner block, so it is finished before the file is measured. The file starts empty, so its
// position after the flush is the number of bytes written.
Bytes Write(const std::function<void(Kit_Stream&)>& write)
{
    FILE* file = std::tmpfile();
    {
        Kit_Stream stream(file, Kit_Stream::kWrite);
        write(stream);
        EXPECT_FALSE(stream.Failed()) << stream.GetError();
    }
    std::fflush(file);
    Bytes bytes(static_cast<std::size_t>(std::ftell(file)));
    std::rewind(file);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    return bytes;
}

// Reads the bytes back; the error text is empty when the stream did not fail.
template <class Read>
std::string ReadBack(Bytes bytes, const Read& read)
{
    // Opening a memory buffer of size zero can fail, so an empty input is read from an empty
    // temporary file. The bytes come in by value because fmemopen wants a buffer it may write to.
    FILE* file = bytes.empty() ? std::tmpfile() : fmemopen(bytes.data(), bytes.size(), "rb");
    std::string error;
    {
        Kit_Stream stream(file, Kit_Stream::kRead);
        read(stream);
        // The text is copied out while the stream still exists.
        if (stream.Failed()) error = stream.GetError();
    }
    std::fclose(file);
    return error;
}

// Overwrites four bytes in the machine's own byte order. The offset need not be aligned, hence the
// memcpy, and there is no range check: offset + 4 must lie within the bytes.
void PutU32(Bytes& bytes, std::size_t offset, std::uint32_t value)
{
    std::memcpy(bytes.data() + offset, &value, 4);
}

// Every entity's fields as the getters show them, one line per id.
std::string Describe(const Kit_Body& body)
{
    std::ostringstream out;
    auto list = [&out](const char* name, const Kit_tab<std::int32_t>& ids) {
        out << ' ' << name << '[';
        for (std::int32_t id : ids) out << id << ',';
        out << ']';
    };
    auto bits = [&out](const Kit_BitArray& b) {
        out << " bits[";
        for (std::uint32_t i = 0; i < b.count(); ++i) out << b.test(i);
        out << ']';
    };
    out << "kind " << body.GetKind() << " status " << body.GetStatus() << " tol "
        << body.GetTolerance();
    list("lumps", body.GetLumpIds());
    out << '\n';
    // Ids start at 1 because entry 0 of the table is the empty one. An unused slot gets a line
    // too, so a shifted table does not compare equal.
    for (int id = 1; id <= body.GetLastId(); ++id) {
        Kit_TopologicalEntity* e = body.FindEntity(id).get();
        out << id << ':';
        if (e == nullptr) {
            out << " empty\n";
            continue;
        }
        // Attributes are shown merely as present or not; a test that cares about their contents
        // has to compare them itself.
        out << " type " << e->GetType() << " info " << (e->info() ? 1 : 0);
        // The cast yields null for another class, so the chain picks the branch that fits the
        // entity.
        if (auto* v = Kit_CheckedCastTo<Kit_Vertex>(e)) {
            list("edges", v->GetEdgeIds());
            out << " at " << v->GetPosition().x << ',' << v->GetPosition().y << ','
                << v->GetPosition().z << " set " << v->HasPosition();
        } else if (auto* edge = Kit_CheckedCastTo<Kit_Edge>(e)) {
            out << " from " << edge->GetStartVertexId() << " to " << edge->GetEndVertexId();
            list("coedges", edge->GetCoedgeIds());
            if (Kit_SmartPtr<Kit_Curve> c = edge->GetCurve()) {
                out << " curve " << c->GetType() << ' ' << c->StartPoint().x << ' '
                    << c->EndPoint().y;
            }
        } else if (auto* coedge = Kit_CheckedCastTo<Kit_Coedge>(e)) {
            // Orientation and the flags further down are turned into int because a one-byte
            // integer would be printed as a character.
            out << " edge " << coedge->GetEdgeId() << " loop " << coedge->GetLoopId()
                << " orientation " << int(coedge->GetOrientation()) << " pcurve "
                << (coedge->GetPCurve() ? coedge->GetPCurve()->GetDimension() : 0);
        } else if (auto* loop = Kit_CheckedCastTo<Kit_Loop>(e)) {
            list("coedges", loop->GetCoedgeIds());
            bits(loop->GetCoedgeOrientations());
            out << " face " << loop->GetFaceId() << " outer " << int(loop->IsOuter())
                << " orientation " << int(loop->GetOrientation()) << " vertex loop "
                << loop->IsVertexLoop() << " status " << loop->GetStatus();
        } else if (auto* face = Kit_CheckedCastTo<Kit_Face>(e)) {
            list("loops", face->GetLoopIds());
            list("shells", face->GetShellIds());
            out << " status " << face->GetStatus() << " surface "
                << (face->GetStoredSurface() ? face->GetStoredSurface()->GetType() : 0);
        } else if (auto* shell = Kit_CheckedCastTo<Kit_Shell>(e)) {
            list("faces", shell->GetFaceIds());
            list("wire", shell->GetWireframeFaceIds());
            bits(shell->GetFaceOrientations());
            out << " volume " << shell->GetVolumeId() << " closed " << int(shell->IsClosed())
                << " outer " << int(shell->IsOuter()) << " status " << shell->GetStatus();
        } else if (auto* volume = Kit_CheckedCastTo<Kit_Volume>(e)) {
            list("shells", volume->GetShellIds());
            out << " lump " << volume->GetLumpId() << " status " << volume->GetStatus();
        } else if (auto* lump = Kit_CheckedCastTo<Kit_Lump>(e)) {
            list("volumes", lump->GetVolumeIds());
            out << " status " << lump->GetStatus();
        }
        out << '\n';
    }
    return out.str();
}

// Adds a Read that returns a null body and the error text when the stream is refused.
class BodyStreamTest : public TopologyTest {
protected:
    static Kit_SmartPtr<Kit_Body> Read(const Bytes& bytes, std::string& error)
    {
        Kit_SmartPtr<Kit_Body> body;
        error = ReadBack(bytes, [&body](Kit_Stream& s) { body = Kit_BodyStream::Read(s); });
        return body;
    }
};

TEST_F(BodyStreamTest, ClonedBodyStreamsAndReadsBackEqual)
{
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "open box" : "cube");
        Kit_SmartPtr<Kit_Body> source = BoxBuilder::Build(open);
        // Something of every kind the stream carries.
        source->SetStatus(203);
        // 0.125 is exact in binary, so neither storing nor printing can round it.
        source->SetTolerance(0.125);
        // The attribute object must exist before the next line can name it.
        source->FindEntity(2)->GetRecord()->info = Kit_Info::create();
        source->FindEntity(2)->info()->SetName(Kit_string("corner"));
        // This shell is not hung under the body's lumps or listed shells. It travels as a table
        // entry, and the walk at the end still counts just the box faces.
        Kit_SmartPtr<Kit_Shell> wire = Kit_Shell::Create(source);
        Kit_tab<Kit_SmartPtr<Kit_Curve>> curves;
        curves.push_back(Kit_Line::create(Kit_pnt(0, 0, 5), Kit_pnt(1, 2, 5)));
        wire->AddWireframeCurves(curves);
        // Belongs to no loop or edge, so it would be lost if the stream followed links instead of
        // going through the table.
        Kit_SmartPtr<Kit_Coedge> withPCurve = Kit_Coedge::Create(source);
        withPCurve->SetPCurve(Kit_Line::create(Kit_pnt(0, 0, 0), Kit_pnt(1, 1, 0)));
        Kit_SmartPtr<Kit_Body> copy(source->Clone());

        const Bytes bytes = Write([&copy](Kit_Stream& s) { Kit_BodyStream::Write(s, *copy); });
        std::string error;
        Kit_SmartPtr<Kit_Body> read = Read(bytes, error);
        ASSERT_TRUE(read) << error;
        // The clone was written but the source is described, so this covers cloning and streaming
        // together.
        EXPECT_EQ(Describe(*read), Describe(*source));
        // Describe does not print the name, so it is compared here.
        EXPECT_EQ(read->FindEntity(2)->info()->GetName(), Kit_string("corner"));
        const BodyWalk walk = open ? BodyWalk::Sheet(*read) : BodyWalk::Solid(*read);
        EXPECT_EQ(walk.faces, open ? 5 : 6);
        EXPECT_EQ(walk.coedgesPerEdge.size(), 12u);
        EXPECT_EQ(walk.vertices.size(), 8u);
    }
}

TEST_F(BodyStreamTest, RecordSizes)
{
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    Kit_SmartPtr<Kit_Loop> loop = Kit_Loop::Create(body);
    for (int i = 0; i < 3; ++i) loop->AddCoedge(Kit_Coedge::Create(body), 1);
    // Nine bytes that start the records measured here; the offsets further down build on the same
    // nine.
    const std::size_t header = 4 + 4 + 1;
    // The fixed fields are followed by three coedge ids of four bytes and, after another count,
    // three orientations of one byte: 9 + 19 + 12 + 4 + 3 = 47.
    EXPECT_EQ(Write([&loop](Kit_Stream& s) { loop->Serialize(s); }).size(),
              header + 4 + 4 + 1 + 1 + 1 + 4 + 4 + 3 * 4 + 4 + 3);
    // By itself the body writes no more than the header; its fields and its entity table are added
    // by Kit_BodyStream.
    EXPECT_EQ(Write([&body](Kit_Stream& s) { body->Serialize(s); }).size(), header);
}

TEST_F(BodyStreamTest, FaceSurfacesComeBackOrAreRefused)
{
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    Kit_SmartPtr<Kit_Face> face = Kit_Face::Create(body);
    face->SetSurface(Plane(0, 1, 0, 2));
    Bytes bytes = Write([&face](Kit_Stream& s) { face->Serialize(s); });
    // The receiving face sits in another, empty body, so the record has to carry all that the
    // surface needs.
    Kit_SmartPtr<Kit_Face> read = Kit_Face::Create(Kit_Body::Create());
    EXPECT_EQ(ReadBack(bytes, [&read](Kit_Stream& s) { read->Serialize(s); }), "");
    ASSERT_TRUE(read->GetStoredSurface());
    EXPECT_EQ(read->GetStoredSurface()->GetType(), kitClassPlaneSurface);
    EXPECT_EQ(BoxOf(*read->GetStoredSurface()).vmax, 2.0);

    // Header, status, two counts, presence byte, then the class id.
    const std::size_t classIdAt = 9 + 4 + 4 + 4 + 1;
    // Replaces the plane's class id at byte 9 + 4 + 4 + 4 + 1 = 22; the rest of the record stays
    // intact.
    PutU32(bytes, classIdAt, 999);
    Kit_SmartPtr<Kit_Face> refused = Kit_Face::Create(Kit_Body::Create());
    const std::string error = ReadBack(bytes, [&refused](Kit_Stream& s) { refused->Serialize(s); });
    EXPECT_NE(error.find("face surface"), std::string::npos) << error;
    EXPECT_NE(error.find("unknown class id"), std::string::npos) << error;
    // The face must not be left with a half-read surface.
    EXPECT_FALSE(refused->GetStoredSurface());
}

// The tests below rely on its creation order: id 1 is the lump, 4 the face, 5 the loop, 6 a coedge
// and 8 a vertex. A change to the chain means changing those ids.
Kit_SmartPtr<Kit_Body> SmallBody() { return BuildSampleChain(); }

// The result of the cast is used unchecked, so the id must name an entity of type T. The reference
// is good for as long as the body lives.
template <class T>
T& At(const Kit_SmartPtr<Kit_Body>& body, int id)
{
    return *Kit_CheckedCastTo<T>(body->FindEntity(id).get());
}

// Where the body record's fields land when the body has no attributes and
// one lump.
constexpr std::size_t kLumpIdAt = 9 + 4 + 4 + 8 + 4;
// The lump id starts at 9 + 4 + 4 + 8 + 4 = 29, so the table length is at 33 and the first class
// id at 37. A second lump would move both by four.
constexpr std::size_t kTableLengthAt = kLumpIdAt + 4;
constexpr std::size_t kFirstClassIdAt = kTableLengthAt + 4;

TEST_F(BodyStreamTest, DamagedStreamsAreRefusedNamingTheField)
{
    struct Case {
        const char* name;
        // Applied to the body before it is written, for wrong references that the setters let
        // through.
        std::function<void(const Kit_SmartPtr<Kit_Body>&)> damageBody;
        // Applied to the finished bytes, for damage that no body could be made to contain, such as
        // a bad marker or an impossible table length.
        std::function<void(Bytes&)> damageBytes;
        const char* message;
    };
    // Stand in for the half of a case that does no damage, so the loop can call both without a
    // test.
    const auto none = [](const Kit_SmartPtr<Kit_Body>&) {};
    const auto intact = [](Bytes&) {};
    const std::vector<Case> cases = {
        {"marker", none, [](Bytes& b) { b[1] ^= 0x10; }, "entity marker"},
        {"table length beyond the bytes", none,
         [](Bytes& b) { PutU32(b, kTableLengthAt, 0x00ffffff); }, "body table length"},
        {"table length without the empty entry", none,
         [](Bytes& b) { PutU32(b, kTableLengthAt, 0); }, "lacks the empty entry 0"},
        {"unknown class id", none, [](Bytes& b) { PutU32(b, kFirstClassIdAt, 999); },
         "is not a topological class"},
        {"a body class id in the table", none,
         [](Bytes& b) { PutU32(b, kFirstClassIdAt, kitClassBody); }, "is not a topological class"},
        {"lump list naming a face", none, [](Bytes& b) { PutU32(b, kLumpIdAt, 4); },
         "body lump id 4"},
        {"lump list naming nothing", none, [](Bytes& b) { PutU32(b, kLumpIdAt, 40); },
         "body lump id 40"},
        {"loop whose face is a lump",
         [](const Kit_SmartPtr<Kit_Body>& body) { At<Kit_Loop>(body, 5).SetFaceId(1); }, intact,
         "entity 5 refers to id 1"},
        {"negative coedge loop id",
         [](const Kit_SmartPtr<Kit_Body>& body) { At<Kit_Coedge>(body, 6).SetLoopId(-3); }, intact,
         "coedge loop id -3"},
        {"vertex edge id beyond the table",
         [](const Kit_SmartPtr<Kit_Body>& body) { At<Kit_Vertex>(body, 8).AddEdgeId(77); }, intact,
         "entity 8 refers to id 77"},
        {"face shell that is a loop",
         [](const Kit_SmartPtr<Kit_Body>& body) { At<Kit_Face>(body, 4).AddShellId(5); }, intact,
         "entity 4 refers to id 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, as the damage stays in the body.
        Kit_SmartPtr<Kit_Body> body = SmallBody();
        c.damageBody(body);
        Bytes bytes = Write([&body](Kit_Stream& s) { Kit_BodyStream::Write(s, *body); });
        c.damageBytes(bytes);
        std::string error;
        EXPECT_FALSE(Read(bytes, error));
        // Matching the text shows that the read stopped at the intended check and not at some
        // later failure caused by the same damage.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(BodyStreamTest, EveryTruncationIsRefused)
{
    Kit_SmartPtr<Kit_Body> body = SmallBody();
    const Bytes whole = Write([&body](Kit_Stream& s) { Kit_BodyStream::Write(s, *body); });
    std::string error;
    // The whole stream must read well first, or the refusals below would prove nothing about
    // cutting it.
    ASSERT_TRUE(Read(whole, error)) << error;
    // Goes from no bytes at all up to one byte short. Even the loss of the last byte has to be
    // noticed.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(Read(Bytes(whole.begin(), whole.begin() + static_cast<long>(n)), error));
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(BodyStreamTest, AFailedReadLeavesTheEntityAsItWas)
{
    Kit_SmartPtr<Kit_Body> body = SmallBody();
    Kit_Loop& loop = At<Kit_Loop>(body, 5);
    const Bytes bytes = Write([&loop](Kit_Stream& s) { loop.Serialize(s); });
    Kit_SmartPtr<Kit_Loop> target = Kit_Loop::Create(Kit_Body::Create());
    // A value the streamed record does not hold, so any field written early would show.
    target->SetFaceId(12);
    // With a single byte missing, nearly all fields are read before the failure. The target stays
    // unchanged only if they are held back until the record is complete.
    const std::string error = ReadBack(Bytes(bytes.begin(), bytes.end() - 1),
                                       [&target](Kit_Stream& s) { target->Serialize(s); });
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(target->GetFaceId(), 12);
    EXPECT_EQ(target->GetNumChildren(), 0);
}

// A stream may leave slots of the table empty: a scaling transform of such
// a body resolves its faces and passes the empty slots by.
TEST_F(BodyStreamTest, ABodyWithEmptySlotsTransforms)
{
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    Kit_SmartPtr<Kit_Face> face = Kit_Face::Create(body);
    face->SetSurface(Plane(0, 1, 0, 2));
    Kit_SmartPtr<Kit_Vertex> vertex = Kit_Vertex::Create(body);
    // The record is measured by itself, so the test knows how much to cut from the end without
    // fixing a size.
    const std::size_t vertexSize = Write([&vertex](Kit_Stream& s) { vertex->Serialize(s); }).size();
    Bytes bytes = Write([&body](Kit_Stream& s) { Kit_BodyStream::Write(s, *body); });
    // The vertex is the table's last entry: its class id becomes 0, its
    // record goes.
    ASSERT_GT(bytes.size(), vertexSize + 4);
    bytes.resize(bytes.size() - vertexSize);
    // A table entry is a class id followed by its record. With the record gone the last four bytes
    // are the vertex's class id, and 0 marks the slot as empty.
    PutU32(bytes, bytes.size() - 4, 0);
    std::string error;
    Kit_SmartPtr<Kit_Body> read = Read(bytes, error);
    ASSERT_TRUE(read) << error;
    // The empty slot still counts: the last id stays 2, and looking it up gives null.
    ASSERT_EQ(read->GetLastId(), 2);
    ASSERT_FALSE(read->FindEntity(2));

    Kit_transfo placement;
    placement.SetOrigin(1.0, 2.0, 3.0);
    placement.SetScale(2.0);
    EXPECT_EQ(read->Transform(placement), kitNoError);
    // The face in front of the empty slot is still there after the transform.
    ASSERT_TRUE(read->FindEntity(1));
}

}  // namespace
