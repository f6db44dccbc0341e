// Entry of the direct road: the decoder's shared helpers and the dispatch on
// the converted object's type.
#include "kit/cgm/g5r_cgm_geom_decoder.h"

#include <exception>
#include <utility>

#include "kit/base/kit_info.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_point.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_edge.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/model/kit_shell.h"
#include "kit/occt/kit_iw_bridge.h"
#include "kit/surfaces/kit_surface.h"

namespace {

// Turns one keyed object of the stream into a kit body and passes on what went wrong.
// g5r_convert_cgm_body builds a decoder for the key; Convert names the body, then picks a branch
// by the object's type, and each branch hangs its result on the body. Failures gather in the
// caller's report through Report, and g5r_cgm_report_conversion later copies them to the reading
// diagnostics. The query pointer below is shared by all conversions; while it is null, bodies keep
// their object's own name.
g5r_CgmBodyNameQuery g_bodyNameQuery = nullptr;

}  // namespace

void g5r_cgm_set_body_name_query(g5r_CgmBodyNameQuery query) { g_bodyNameQuery = query; }

// The strings are literals, so callers may keep the pointer and must not free it; a value outside
// the enum gives "?".
const char* g5r_cgm_failure_name(g5r_CgmFailure kind)
{
    switch (kind) {
        case g5r_CgmFailure::missingObject:
            return "missing object";
        case g5r_CgmFailure::unreadable:
            return "unreadable record";
        case g5r_CgmFailure::unsupportedType:
            return "unsupported type";
        case g5r_CgmFailure::refusedGeometry:
            return "refused geometry";
        case g5r_CgmFailure::noPCurve:
            return "no p-curve";
        case g5r_CgmFailure::noEdgeCurve:
            return "no edge curve";
        case g5r_CgmFailure::noVertexPoint:
            return "no vertex point";
    }
    return "?";
}

// Reader, body and report are held by reference and must outlive the decoder.
g5r_CgmGeomDecoder::g5r_CgmGeomDecoder(g5r_CgmReader& r, Kit_Body& b, g5r_CgmConversionReport& out)
    : reader(r), body(b), report(out)
{
}

void g5r_CgmGeomDecoder::Report(std::int32_t key, g5r_CgmFailure kind, std::string reason)
{
    // Bounds the list on badly damaged input: with 1003 problems, 1000 are stored and
    // diagnosticsDropped ends at 3.
    if (report.diagnostics.size() >= g5r_CgmConversionReport::kMaxDiagnostics) {
        ++report.diagnosticsDropped;
        return;
    }
    report.diagnostics.push_back({key, TypeOf(key), kind, std::move(reason)});
}

// A missing key is reported here, so callers just return on null; role opens the reason text.
const g5r_CgmObject* g5r_CgmGeomDecoder::Object(std::int32_t key, const char* role)
{
    const g5r_CgmObject* object = reader.FindObject(key);
    if (object == nullptr) {
        Report(key, g5r_CgmFailure::missingObject, std::string(role) + " not in the object table");
    }
    return object;
}

// Looks the key up without reporting. Report itself calls this, so going through Object would
// recurse for a missing key.
std::int32_t g5r_CgmGeomDecoder::TypeOf(std::int32_t key) const
{
    const g5r_CgmObject* object = reader.FindObject(key);
    return object != nullptr ? object->type : -1;
}

void g5r_CgmGeomDecoder::GiveInfo(Kit_Entity& entity, std::int32_t key) const
{
    Kit_EntityRecord* record = entity.GetRecord();
    // An info record that already exists is kept, so values set on it earlier survive.
    if (!record->info) record->info = Kit_Info::create();
    record->info->SetId(key);
    const g5r_CgmObject* object = reader.FindObject(key);
    if (object != nullptr && !object->name.empty()) {
        record->info->SetName(Kit_string(object->name.c_str()));
    }
}

Kit_ErrorStatus g5r_CgmGeomDecoder::Convert(std::int32_t key)
{
    const g5r_CgmObject* object = Object(key, "converted object");
    if (object == nullptr) return kitErrorNullPointer;
    // Comes before the check for children so that even an empty body carries its key and name, and
    // so that body.info() exists for the lines below.
    GiveInfo(body, key);
    // An object with nothing below it gives an empty body, which still says
    // whether it is shown.
    body.info()->SetBlankedStatus(
        object->visibility == g5r_kCgmNotListed ? 0 : static_cast<std::int8_t>(object->visibility));
    // Adds no diagnostic, unlike the missing object above, though both return the same status.
    if (object->children.empty()) return kitErrorNullPointer;
    // Replaces the name GiveInfo took from the object, but only when the query returns 0 and a
    // name that is not empty.
    if (g_bodyNameQuery != nullptr) {
        Kit_string name;
        if (g_bodyNameQuery(static_cast<std::uint32_t>(key), name) == 0 && name.len() > 0)
            body.info()->SetName(name);
    }
    const std::int32_t type = object->type;
    try {
        if (type == g5r_CgmType::Body) {
            // Returns nothing, so a body counts as converted even when parts of it failed; those
            // are found only in the report.
            DecodeBody(key);
            return kitNoError;
        }
        if (type == g5r_CgmType::Face) {
            Kit_SmartPtr<Kit_Shell> shell = Kit_Shell::Create(&body);
            Kit_SmartPtr<Kit_Face> face = Kit_Face::Create(&body);
            // A face without surface stays, marked, as it does in a shell;
            // any other failure leaves it out, its status saying why.
            const int status = DecodeFace(key, face);
            if (status != 0) face->SetStatus(status);
            if (status == 0 || status == g5r_kCgmFaceWithoutSurface) {
                shell->AddFace(face, 1, kitShellBoundedFaces);
            }
            // The shell joins the body even when its face was left out, so success here can mean
            // an empty open shell.
            body.AddOpenShell(shell);
            // Is handed only the shell, so it has to run after AddFace.
            BuildEdgeCurves(shell);
            return kitNoError;
        }
        if (type == g5r_CgmType::MacroPoint) {
            Kit_SmartPtr<Kit_Point> point = DecodeContainer13(key);
            if (!point) {
                Report(key, g5r_CgmFailure::noVertexPoint, "point without a readable position");
                return kitErrorNotProcessed;
            }
            // Creates the info record that the next two calls dereference.
            GiveInfo(*point, key);
            SetGraphicAttributes(key, *point->info());
            // Must follow SetGraphicAttributes, which ends by setting the identifier to the key
            // and would overwrite the naming number.
            NamePointByCorresp(key, *point->info());
            Kit_SmartPtr<Kit_Shell> shell = Kit_Shell::Create(&body);
            Kit_tab<Kit_SmartPtr<Kit_Point>> points;
            points.push_back(point);
            shell->AddWireframePoints(points);
            body.AddWireShell(shell);
            body.SetStatus(0);
            return kitNoError;
        }
        if (type == g5r_CgmType::Edge) {
            Kit_SmartPtr<Kit_Shell> shell = Kit_Shell::Create(&body);
            AddWireFace(shell, {key});
            body.AddWireShell(shell);
            body.SetStatus(0);
            return kitNoError;
        }
        if (g5r_cgm_is_edge_curve(type)) {
            Kit_SmartPtr<Kit_Curve> curve = DecodeEdgeCurve(key);
            if (!curve) return kitErrorNotProcessed;
            Kit_SmartPtr<Kit_Shell> shell = Kit_Shell::Create(&body);
            Kit_tab<Kit_SmartPtr<Kit_Curve>> curves;
            curves.push_back(curve);
            shell->AddWireframeCurves(curves);
            body.AddWireShell(shell);
            return kitNoError;
        }
        if (g5r_cgm_is_surface(type)) {
            // No face is being decoded, so faceContext.key is still 0 and a surface bounded by its
            // face, such as a bent one (245), is refused.
            Kit_SmartPtr<Kit_Surface> surface = DecodeSurface(key);
            if (!surface) return kitErrorNotProcessed;
            body.AddSurfaceAsFace(surface);
            return kitNoError;
        }
    } catch (const std::exception& error) {
        // Whatever was added to the body before the exception stays there.
        Report(key, g5r_CgmFailure::unreadable, error.what());
        return kitErrorNotProcessed;
    }
    // The rest has no conversion: say so rather than hand back an empty
    // body as a success.
    Report(key, g5r_CgmFailure::unsupportedType,
           "no body conversion for type " + std::to_string(type));
    return kitErrorNotYetImplemented;
}

Kit_ErrorStatus g5r_convert_cgm_body(g5r_CgmReader& reader, std::int32_t key, Kit_Body& body,
                                     g5r_CgmConversionReport& report)
{
    body.SetKind(0);
    // The object being converted is the document's current one: the
    // tessellation queries for an edge's points look it up.
    g5r_cgm_set_current_object(key);
    // Each body's faces map their curves on their own surfaces only, and
    // the kernel's memory is given back between bodies.
    kit_iw_release_held_surface();
    // A fresh decoder for each body starts with empty vertex and edge maps, so kit ids from one
    // body are not reused in the next.
    g5r_CgmGeomDecoder decoder(reader, body, report);
    // The status is held rather than returned at once, so the two calls below also run after a
    // failed conversion.
    const Kit_ErrorStatus status = decoder.Convert(key);
    body.ResolveGeometry();
    kit_iw_restart_context();
    return status;
}

void g5r_cgm_report_conversion(std::int32_t key, const g5r_CgmConversionReport& report)
{
    Kit_Diagnostics& diagnostics = kit_reading_diagnostics();
    const std::string stream = "CGM body " + std::to_string(key);
    for (const g5r_CgmDiagnostic& d : report.diagnostics) {
        // The stream text names the converted body while d.key names the object that failed. A
        // type 7 without conversion reads "unsupported type (type 7): no body conversion for type
        // 7".
        diagnostics.Report(Kit_Severity::Warning, stream, 0, d.key,
                           std::string(g5r_cgm_failure_name(d.kind)) + " (type " +
                               std::to_string(d.type) + "): " + d.reason);
    }
    // One closing line stands for everything past the cap; its key is -1 because it belongs to no
    // single object.
    if (report.diagnosticsDropped > 0) {
        diagnostics.Report(Kit_Severity::Warning, stream, 0, -1,
                           std::to_string(report.diagnosticsDropped) + " more problems not listed");
    }
}
