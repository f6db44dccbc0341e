#pragma once
// What the topology tests share: a stand-in surface (a plane z = 0 over a
// parameter box, registered as the face's surface services), and bodies
// built through the builders: a closed cube and an open box.

#include <gtest/gtest.h>

#include <map>

#include "kit/base/kit_base_state.h"
#include "kit/base/kit_stream.h"
#include "kit/base/kit_transfo.h"
#include "kit/curves/kit_line.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_coedge.h"
#include "kit/model/kit_edge.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_loop.h"
#include "kit/model/kit_model_state.h"
#include "kit/model/kit_shell.h"
#include "kit/model/kit_vertex.h"
#include "kit/model/kit_volume.h"
#include "tests/support/body_samples.h"

// The plane z = 0 with (u, v) as (x, y): a domain, an optional trim box,
// and a count of the times it was transformed.
class TestSurface : public Kit_Entity {
public:
    static constexpr int kClassId = kitClassSurface;

    explicit TestSurface(const Kit_UVBox& domain) : m_domain(domain) {}
    TestSurface(const TestSurface& other)
        : Kit_Entity(other),
          m_domain(other.m_domain),
          m_trim(other.m_trim),
          m_trimmed(other.m_trimmed),
          m_shift(other.m_shift)
    {
    }

    static Kit_SmartPtr<TestSurface> Create(double umin, double umax, double vmin, double vmax)
    {
        return Kit_SmartPtr<TestSurface>(new TestSurface(Kit_UVBox{umin, umax, vmin, vmax}));
    }
    static TestSurface* CheckedCast(Kit_Object* object)
    {
        return Kit_CheckedCastTo<TestSurface>(object);
    }
    bool IsKindOf(const int& classId) const override
    {
        return classId == kClassId || Kit_Entity::IsKindOf(classId);
    }
    int GetType() const override { return kClassId; }
    Kit_ErrorStatus Transform(const Kit_transfo& placement) override
    {
        ++transforms;
        m_shift = Kit_transfo::applyToPoint(placement, m_shift);
        return kitNoError;
    }
    TestSurface* Clone() const override { return new TestSurface(*this); }
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override
    {
        if (Kit_Entity::Serialize(stream) != kitNoError) return stream.Status();
        for (double* value : {&m_domain.umin, &m_domain.umax, &m_domain.vmin, &m_domain.vmax})
            stream.Serialize8(*value);
        return stream.Status();
    }

    void SetTrim(const Kit_UVBox& box)
    {
        m_trim = box;
        m_trimmed = true;
    }
    bool IsTrimmed() const { return m_trimmed; }
    Kit_UVBox Box() const { return m_trimmed ? m_trim : m_domain; }
    Kit_pnt At(double u, double v) const { return Kit_pnt(u, v, 0.0) + m_shift; }

    int transforms = 0;

private:
    Kit_UVBox m_domain;
    Kit_UVBox m_trim;
    bool m_trimmed = false;
    Kit_pnt m_shift{0.0, 0.0, 0.0};
};

inline Kit_SurfaceServices TestSurfaceServices()
{
    Kit_SurfaceServices services;
    services.isTrimmed = [](Kit_Entity& s) { return dynamic_cast<TestSurface&>(s).IsTrimmed(); };
    services.getTrimUVBox = [](Kit_Entity& s, Kit_UVBox& box) {
        box = dynamic_cast<TestSurface&>(s).Box();
        return kitNoError;
    };
    services.setTrimUVBox = [](Kit_Entity& s, const Kit_UVBox& box) {
        dynamic_cast<TestSurface&>(s).SetTrim(box);
        return kitNoError;
    };
    services.evaluatePoint = [](Kit_Entity& s, double u, double v, Kit_pnt& point) {
        point = dynamic_cast<TestSurface&>(s).At(u, v);
        return kitNoError;
    };
    services.serializeAny = [](Kit_Stream& stream, Kit_SmartPtr<Kit_Entity>& surface) {
        std::uint8_t present = surface ? 1 : 0;
        stream.Serialize1(present);
        if (stream.Failed() || present == 0) return stream.Status();
        if (stream.IsWriting()) return surface->Serialize(stream);
        Kit_SmartPtr<Kit_Entity> read(new TestSurface(Kit_UVBox{}));
        if (read->Serialize(stream) == kitNoError) surface = read;
        return stream.Status();
    };
    return services;
}

class TopologyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit_model_state().reset();
        Kit_RegisterSurfaceServices(TestSurfaceServices());
    }
    void TearDown() override
    {
        Kit_RegisterSurfaceServices(Kit_SurfaceServices{});
        kit_model_state().reset();
    }
};

// The sample box with a stand-in surface on every face.
struct BoxBuilder {
    static Kit_SmartPtr<Kit_Body> Build(bool open)
    {
        return BuildSampleBox(open, [] { return TestSurface::Create(0, 1, 0, 1); });
    }
};

// What a walk from the body down through the getters reaches.
struct BodyWalk {
    int shells = 0;
    int faces = 0;
    int loops = 0;
    int coedges = 0;
    std::map<int, int> coedgesPerEdge;  // edge id -> coedges reached
    std::map<int, Kit_pnt> vertices;    // vertex id -> position
    int matesOnOtherFace = 0;           // coedges whose mate lies on another face

    void Shell(const Kit_SmartPtr<Kit_Shell>& shell)
    {
        ASSERT_TRUE(shell);
        ++shells;
        for (int f = 0; f < shell->GetNumFaces(kitShellAllFaces); ++f) {
            Kit_SmartPtr<Kit_Face> face;
            std::uint8_t orientation = 0;
            ASSERT_EQ(shell->GetFace(f, face, orientation, kitShellAllFaces), kitNoError);
            ASSERT_TRUE(face);
            ++faces;
            for (int l = 0; l < face->GetNumChildren(); ++l) Loop(face, l);
        }
    }

    void Loop(const Kit_SmartPtr<Kit_Face>& face, int index)
    {
        Kit_SmartPtr<Kit_Loop> loop;
        ASSERT_EQ(face->GetLoop(index, loop), kitNoError);
        ++loops;
        for (int c = 0; c < loop->GetNumChildren(); ++c) {
            Kit_SmartPtr<Kit_Coedge> coedge;
            std::uint8_t bit = 0;
            ASSERT_EQ(loop->GetCoedge(c, coedge, bit), kitNoError);
            ++coedges;
            Kit_SmartPtr<Kit_Edge> edge;
            ASSERT_EQ(coedge->GetEdge(edge), kitNoError);
            ++coedgesPerEdge[edge->GetId()];
            Kit_SmartPtr<Kit_Vertex> start, end;
            ASSERT_EQ(edge->GetStartVertex(start), kitNoError);
            ASSERT_EQ(edge->GetEndVertex(end), kitNoError);
            vertices[start->GetId()] = start->GetPosition();
            vertices[end->GetId()] = end->GetPosition();
            Kit_SmartPtr<Kit_Coedge> mate;
            if (coedge->GetOtherCoedge(0, mate) == kitNoError) {
                Kit_SmartPtr<Kit_Face> mateFace;
                mate->GetFace(mateFace);
                if (mateFace && mateFace->GetId() != face->GetId()) ++matesOnOtherFace;
            }
        }
    }

    static BodyWalk Solid(const Kit_Body& body)
    {
        BodyWalk walk;
        for (int l = 0; l < body.GetNumLumps(); ++l) {
            Kit_SmartPtr<Kit_Lump> lump;
            EXPECT_EQ(body.GetLump(l, lump), kitNoError);
            for (int v = 0; lump && v < lump->GetNumChildren(); ++v) {
                Kit_SmartPtr<Kit_Volume> volume;
                EXPECT_EQ(lump->GetVolume(v, volume), kitNoError);
                for (int s = 0; volume && s < volume->GetNumChildren(); ++s) {
                    Kit_SmartPtr<Kit_Shell> shell;
                    EXPECT_EQ(volume->GetShell(s, shell), kitNoError);
                    walk.Shell(shell);
                }
            }
        }
        return walk;
    }

    static BodyWalk Sheet(const Kit_Body& body)
    {
        BodyWalk walk;
        for (int s = 0; s < body.GetNumShells(); ++s) {
            Kit_SmartPtr<Kit_Shell> shell;
            EXPECT_EQ(body.GetShell(s, shell), kitNoError);
            walk.Shell(shell);
        }
        return walk;
    }
};
