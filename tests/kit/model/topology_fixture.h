/*
 * Gives topology tests a clean process-wide state, sample bodies and a walk that tallies what the
 * getters reach. BoxBuilder makes a body, then BodyWalk::Solid or BodyWalk::Sheet descends to its
 * shells and hands each one to Shell, which calls Loop for the loops of each face. The counters
 * and maps add up over the whole walk, so a test compares them with the numbers expected for the
 * body. Solid goes through lumps and volumes, while Sheet takes the shells held directly by the
 * body.
 */
#pragma once
// What the topology tests share: bodies built through the builders (a
// closed cube and an open box with planes on their faces) and a walk of
// them through the getters.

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
#include "kit/surfaces/kit_plane_surface.h"
#include "tests/support/body_samples.h"

class TopologyTest : public ::testing::Test {
protected:
    // Reset before the test too, since tests with other fixtures run in the same process.
    void SetUp() override { kit_model_state().reset(); }
    void TearDown() override
    {
        kit_model_state().reset();
        Kit_GetBaseState().reset();
    }
};

// The plane z = 0 trimmed to a box, as a plane.
inline Kit_SmartPtr<Kit_PlaneSurface> Plane(double umin, double umax, double vmin, double vmax)
{
    return Kit_SmartPtr<Kit_PlaneSurface>::CheckedCast(SamplePlane(umin, umax, vmin, vmax));
}

inline Kit_UVBox BoxOf(Kit_Surface& surface)
{
    // The four bounds are passed on in the order in which GetTrimUVBox writes them.
    double box[4];
    surface.GetTrimUVBox(box);
    return Kit_UVBox{box[0], box[1], box[2], box[3]};
}

// The sample box with a plane on every face.
struct BoxBuilder {
    static Kit_SmartPtr<Kit_Body> Build(bool open)
    {
        // The surface goes in as a callback, so BuildSampleBox decides when and how often a plane
        // is made.
        return BuildSampleBox(open, [] { return SamplePlane(0, 1, 0, 1); });
    }
};

// What a walk from the body down through the getters reaches.
struct BodyWalk {
    int shells = 0;
    int faces = 0;
    int loops = 0;
    int coedges = 0;
    // A cube with one four-sided loop per face has 6 * 4 = 24 coedges on 12 edges, so each count
    // is 2. An edge on the rim of an open box is reached once.
    std::map<int, int> coedgesPerEdge;  // edge id -> coedges reached
    std::map<int, Kit_pnt> vertices;    // vertex id -> position
    int matesOnOtherFace = 0;           // coedges whose mate lies on another face

    // Returns void because the ASSERT macros need it. A failed one leaves just this function, so
    // the walk goes on with the next shell and the totals come out short.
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
            // A missing key starts at 0, so the first visit makes it 1.
            ++coedgesPerEdge[edge->GetId()];
            Kit_SmartPtr<Kit_Vertex> start, end;
            ASSERT_EQ(edge->GetStartVertex(start), kitNoError);
            ASSERT_EQ(edge->GetEndVertex(end), kitNoError);
            // Neighbouring edges write the same vertex again under the same id, so the size of the
            // map is the number of distinct vertices.
            vertices[start->GetId()] = start->GetPosition();
            vertices[end->GetId()] = end->GetPosition();
            Kit_SmartPtr<Kit_Coedge> mate;
            // A coedge without a mate is normal on an open border, so failure here is skipped and
            // not reported. Index 0 alone is asked, so further mates on the same edge are not
            // looked at.
            if (coedge->GetOtherCoedge(0, mate) == kitNoError) {
                Kit_SmartPtr<Kit_Face> mateFace;
                mate->GetFace(mateFace);
                // Compares ids within the body; a mate on the same face, as along a seam, is not
                // counted.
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
            // EXPECT does not stop the function, so the null test in the loop condition skips a
            // lump that could not be read. The volume loop does the same.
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
