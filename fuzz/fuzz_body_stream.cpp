// Bodies read back from the kit's entity stream, then walked through every
// getter, copied, transformed, resolved and written again, so that a body
// the reader accepts cannot lead a walker outside it.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "fuzz/fuzz_kit_stream.h"
#include "kit/base/kit_base_state.h"
#include "kit/base/kit_stream.h"
#include "kit/base/kit_transfo.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_point.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_body_stream.h"
#include "kit/model/kit_coedge.h"
#include "kit/model/kit_edge.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_loop.h"
#include "kit/model/kit_model_state.h"
#include "kit/model/kit_shell.h"
#include "kit/model/kit_vertex.h"
#include "kit/model/kit_volume.h"
#include "kit/surfaces/kit_surface.h"

namespace {

// Each input is read as a run of bodies, and every body goes through the same steps: walk, clone,
// transform and resolve the clone, walk that, write it to a temporary file. Walk asks the body for
// its lumps and shells by index and then for its entities by id, passing each one found to
// WalkEntity, which calls the getters of its type. Results are ignored, as only the calls matter.
// The shared model and base states are reset after each input so that none depends on an earlier
// one.
void WalkShell(const Kit_Shell& shell)
{
    for (int selector = 0; selector <= 3; ++selector) {
        // The index runs one step past both ends. For two faces it takes -1, 0, 1 and 2, so the
        // getter must also cope with the two that do not exist.
        for (int i = -1; i <= shell.GetNumFaces(selector); ++i) {
            Kit_SmartPtr<Kit_Face> face;
            std::uint8_t orientation = 0;
            shell.GetFace(i, face, orientation, selector);
        }
    }
    for (int i = 0; i <= shell.GetNumWireframeFaces(); ++i) {
        Kit_tab<Kit_SmartPtr<Kit_Entity>> found;
        shell.GetFaceOuterLoopCurves(i, found);
    }
}

void WalkEntity(Kit_TopologicalEntity* entity)
{
    // The count is taken once and serves as the loop limit for faces, loops, volumes and lumps.
    // Shells use their own counts, and the remaining types need none.
    const int children = entity->GetNumChildren();
    if (auto* face = Kit_CheckedCastTo<Kit_Face>(entity)) {
        // A face may have no surface, and an edge below no curve; evaluation is skipped then.
        if (Kit_SmartPtr<Kit_Surface> surface = face->GetSurface()) {
            Kit_pnt point;
            surface->EvaluatePoint(0.5, 0.5, point);
        }
        for (int i = -1; i <= children; ++i) {
            Kit_SmartPtr<Kit_Loop> loop;
            face->GetLoop(i, loop);
        }
    } else if (auto* loop = Kit_CheckedCastTo<Kit_Loop>(entity)) {
        for (int i = -1; i <= children; ++i) {
            Kit_SmartPtr<Kit_Coedge> coedge;
            std::uint8_t orientation = 0;
            loop->GetCoedge(i, coedge, orientation);
        }
        Kit_SmartPtr<Kit_Vertex> vertex;
        loop->GetVertex(vertex);
        Kit_SmartPtr<Kit_Face> owner;
        loop->GetFace(owner);
    } else if (auto* coedge = Kit_CheckedCastTo<Kit_Coedge>(entity)) {
        // Four fixed positions are asked for, whatever the number of coedges that really meet
        // here.
        for (int k = 0; k < 4; ++k) {
            Kit_SmartPtr<Kit_Coedge> other;
            coedge->GetOtherCoedge(k, other);
        }
        Kit_SmartPtr<Kit_Face> owner;
        coedge->GetFace(owner);
    } else if (auto* edge = Kit_CheckedCastTo<Kit_Edge>(entity)) {
        if (Kit_SmartPtr<Kit_Curve> curve = edge->GetCurve(true)) {
            Kit_pnt point;
            // The curve is evaluated at its own start parameter, since a fixed value might lie
            // outside its range.
            curve->EvaluatePoint(curve->GetStartParameter(), point);
        }
    } else if (auto* vertex = Kit_CheckedCastTo<Kit_Vertex>(entity)) {
        vertex->GetPoint();
    } else if (auto* shell = Kit_CheckedCastTo<Kit_Shell>(entity)) {
        WalkShell(*shell);
    } else if (auto* volume = Kit_CheckedCastTo<Kit_Volume>(entity)) {
        for (int i = -1; i <= children; ++i) {
            Kit_SmartPtr<Kit_Shell> child;
            volume->GetShell(i, child);
        }
    } else if (auto* lump = Kit_CheckedCastTo<Kit_Lump>(entity)) {
        for (int i = -1; i <= children; ++i) {
            Kit_SmartPtr<Kit_Volume> child;
            lump->GetVolume(i, child);
        }
    }
}

void Walk(Kit_Body& body)
{
    for (int i = -1; i <= body.GetNumLumps(); ++i) {
        Kit_SmartPtr<Kit_Lump> lump;
        body.GetLump(i, lump);
    }
    for (int i = -1; i <= body.GetNumShells(); ++i) {
        Kit_SmartPtr<Kit_Shell> shell;
        body.GetShell(i, shell);
    }
    // Ids are tried from 0 to one past the last. Those that yield no entity are passed over, so
    // gaps in the numbering do no harm.
    for (int id = 0; id <= body.GetLastId() + 1; ++id) {
        if (Kit_SmartPtr<Kit_TopologicalEntity> entity = body.FindEntity(id))
            WalkEntity(entity.get());
    }
}

void ReadBodies(Kit_Stream& stream)
{
    // Each body takes at least its fixed fields, so the input bounds the run.
    while (!stream.Failed()) {
        Kit_SmartPtr<Kit_Body> body = Kit_BodyStream::Read(stream);
        // The run also ends when no body comes back, even if the stream has not been marked as
        // failed.
        if (!body) break;
        Walk(*body);
        body->GetSize();
        // The later steps change only the clone; the body as read has already been walked.
        Kit_SmartPtr<Kit_Body> copy(body->Clone());
        Kit_transfo placement;
        // A shift together with a scale of 2 makes the transform alter both positions and lengths.
        placement.SetOrigin(1.0, 2.0, 3.0);
        placement.SetScale(2.0);
        copy->Transform(placement);
        copy->ResolveGeometry();
        // The second walk meets geometry after the transform and the resolving, which the first
        // could not.
        Walk(*copy);
        FILE* sink = std::tmpfile();
        // Without a temporary file only the writing is skipped, and reading goes on with the next
        // body.
        if (sink != nullptr) {
            Kit_Stream out(sink, Kit_Stream::kWrite);
            Kit_BodyStream::Write(out, *copy);
            std::fclose(sink);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The extra byte handed to the callback is not used here.
    FuzzReadKitStream(data, size, [](Kit_Stream& stream, std::uint8_t) { ReadBodies(stream); });
    kit_model_state().reset();
    Kit_GetBaseState().reset();
    return 0;
}
