/*
 * Moves a product's mechanisms, the geometry behind its connectors and its law curves from the
 * current document into the current Kit_Kinematic object. The product entry points store the
 * component index in the shared g5r_kin_state(), read the components block and select the
 * mechanisms reader before they touch a mechanism. For a sub-product, registered mechanisms are
 * matched by instance path and name, and the full product reading is the fallback. For a part, the
 * file is registered first, then connector geometry is resolved, then the curves named after the
 * file are filled.
 */
#include "kit/assembly/g5r_kin_drivers.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "kit/assembly/g5r_kin_access.h"
#include "kit/assembly/g5r_kin_mechanisms.h"
#include "kit/assembly/g5r_product_spec_kinds.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/features/g5r_spec_wireframe.h"
#include "kit/model/kit_kinematic.h"
#include "kit/model/kit_read_options.h"
#include "kit/product/g5r_assembly_connector_resolution.h"
#include "kit/records/st_kind_table.h"
#include "kit/spec/g5r_corresp_reader.h"
#include "kit/spec/g5r_cst_infos.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_stream_types.h"

namespace {

constexpr int kSpecKindProduct = 2;
constexpr char16_t kBackslash = u'\\';
// Curve definitions list few elements; a longer list is cut.
constexpr std::size_t kMaxCurveElements = 1 << 16;

// A null or empty string becomes an empty u16string, so callers can compare and search without a
// null test of their own.
std::u16string Wide(const Kit_string& text)
{
    if (text.w_str() == nullptr || text.len() <= 0) return {};
    return std::u16string(text.w_str(), static_cast<std::size_t>(text.len()));
}

// What follows the first ".", or the whole text without one.
std::u16string AfterFirstDot(const std::u16string& text)
{
    const std::size_t dot = text.find(u'.');
    return dot == std::u16string::npos ? text : text.substr(dot + 1);
}

// The name by which a sub-product's document names one of its mechanism
// objects: the alias, without the marker of a default name and, for a
// default name, cut after its first ".". Whether the marker was there.
bool CandidateName(std::u16string& candidate)
{
    static const std::u16string kMarker = u"KinDefaultName.";
    const std::size_t at = candidate.find(kMarker);
    if (at == std::u16string::npos) return false;
    // The marker itself ends in a dot, so it has to go before the cut.
    // "KinDefaultName.Mechanism.1" becomes "Mechanism.1" and then "1"; cutting first would stop at
    // the marker's dot.
    candidate.erase(at, kMarker.size());
    candidate = AfterFirstDot(candidate);
    return true;
}

}  // namespace

int g5r_kin_read_product_kinematics(int componentIndex)
{
    Kit_SmartPtr<Kit_Kinematic> kinematics = Kit_Kinematic::GetCurrent();
    if (g5r_spec_has_main_reader(kSpecKindProduct) == 0) return -1;
    // Stored before the two calls below, which take no index argument.
    g5r_kin_state().componentIndex = componentIndex;
    g5r_product_read_components_block();
    if (g5r_kin_select_mechanisms_reader() == 0) {
        int status = 0;
        g5r_kin_read_all_mechanisms(status, kinematics);
        // The pointer may have been null on entry and set by the reading, so it is made current
        // again here; a null one must not replace the current object.
        if (kinematics) Kit_Kinematic::SetCurrent(kinematics);
    }
    return 0;
}

int g5r_kin_read_mechanisms(int componentIndex)
{
    const Kit_SmartPtr<Kit_Kinematic> kinematics = Kit_Kinematic::GetCurrent();
    if (!kinematics) return 0;
    if (g5r_spec_has_main_reader(kSpecKindProduct) == 0) return -1;
    g5r_kin_state().componentIndex = componentIndex;
    std::u16string componentPath = Wide(g5r_asm_instance_path(componentIndex));
    // Mechanism names are split at backslashes below, so the instance path has to use the same
    // separator for the prefixes to compare equal.
    for (char16_t& c : componentPath)
        if (c == u'/') c = kBackslash;
    g5r_product_read_components_block();
    if (g5r_kin_select_mechanisms_reader() != 0) return -1;
    // The document's mechanism objects and the names they go by, taken once
    // for all the registered mechanisms below.
    struct Candidate {
        g5r_SpecObject* object;
        std::u16string name;
        bool defaultName;
    };
    std::vector<Candidate> candidates;
    for (g5r_SpecObject* object : g5r_kin_mechanisms_objects_of_kind(g5r_kKindMechanism)) {
        Candidate candidate{object, g5r_spec_get_alias_wide(object), false};
        candidate.defaultName = CandidateName(candidate.name);
        candidates.push_back(std::move(candidate));
    }
    bool owned = false;
    for (int m = 0; m < kinematics->GetNumMechanisms(); ++m) {
        Kit_SmartPtr<Kit_KinMechanism> mechanism = kinematics->GetMechanism(m);
        if (!mechanism) continue;
        const std::u16string name = Wide(mechanism->GetName());
        const std::size_t last = name.rfind(kBackslash);
        // The prefix keeps its last backslash, so the component path must end in one to match.
        // "A\B\Mech.1" splits into "A\B\" and "Mech.1", and matches a component path given as
        // "A/B/".
        if (last == std::u16string::npos || name.substr(0, last + 1) != componentPath) continue;
        // Set by the path alone, before names are compared. A component that owns a registered
        // mechanism is therefore not read as a product of its own, even when no candidate has the
        // right name.
        owned = true;
        std::u16string shortName = name.substr(last + 1);
        // The short name is cut once, at the first default-named candidate:
        // cutting it again for each would drop one more piece each time.
        bool shortCut = false;
        for (const Candidate& candidate : candidates) {
            if (candidate.defaultName && !shortCut) {
                shortName = AfterFirstDot(shortName);
                shortCut = true;
            }
            if (candidate.name != shortName) continue;
            int status = 0;
            g5r_kin_read_mechanism(status, candidate.object, *kinematics, mechanism,
                                   g5r_kKinMechanismComplete);
        }
    }
    if (!owned) g5r_kin_read_product_kinematics(componentIndex);
    return 0;
}

int g5r_kin_read_definitions()
{
    if (g5r_corresp_is_loaded() == 0) return -1;
    // The connectors' geometry is built with the B-spline surface records
    // the resolution expects; the former mode comes back afterwards.
    Kit_ReadOptions* options = *Kit_ReadOptions::Current();
    // The 0 for missing options is a filler; it is not written back, because the restore below
    // tests the same pointer.
    const std::uint8_t mode = options != nullptr ? options->cgmBuildMode : 0;
    // Stays in force until the restore at the end. An early return added in between would leave
    // later readings in this build mode.
    if (options != nullptr) options->cgmBuildMode = 1;
    g5r_spec_select_stream5_reader();
    const std::string path =
        g5r_doc_get_drive() + g5r_doc_get_directory() + g5r_doc_get_file_name();
    const g5r_CgmReader* reader = g5r_current_cgm_reader();
    // The same full path is the key for registering the file here and for asking for its
    // connectors below, so both calls must build it alike. The version is -1 when there is no
    // current reader.
    Kit_Kinematic::SetFileIndexOfParts(Kit_string(path.c_str()),
                                       reader != nullptr ? reader->versionNumber : -1);
    const g5r_ConnectorTab connectors =
        Kit_Kinematic::GetConnectorsOfFile(Kit_string(path.c_str()));
    if (connectors.size() > 0) g5r_resolve_reference_geometry(connectors);
    g5r_kin_read_curve_definitions();
    if (options != nullptr) options->cgmBuildMode = mode;
    return 0;
}

int g5r_kin_read_curve_definitions()
{
    const Kit_SmartPtr<Kit_Kinematic> kinematics = Kit_Kinematic::GetCurrent();
    if (!kinematics) return 0;
    // Curves carry a bare file name with extension, set by the law reader for inputs defined in
    // another document, so drive and directory are left out here.
    const Kit_string file(g5r_doc_get_file_name().c_str());
    for (int m = 0; m < kinematics->GetNumMechanisms(); ++m) {
        const Kit_SmartPtr<Kit_KinMechanism> mechanism = kinematics->GetMechanism(m);
        // The pointer test sits in the loop condition: a null mechanism or law has no passes and
        // the outer loop goes on.
        for (int l = 0; mechanism && l < mechanism->GetNumLaws(); ++l) {
            const Kit_SmartPtr<Kit_KinLaw> law = mechanism->GetLaw(l);
            for (int c = 0; law && c < law->GetNumCurves(); ++c) {
                const Kit_SmartPtr<Kit_KinCurve> curve = law->GetCurve(c);
                if (curve && Wide(curve->GetName()) == Wide(file))
                    g5r_kin_read_curve_definition(curve);
            }
        }
    }
    return 0;
}

int g5r_kin_read_curve_definition(const Kit_SmartPtr<Kit_KinCurve>& curve)
{
    const g5r_ContainerStream* stream =
        g5r_container_find_stream(g5r_container_get_current(), BLOCK_CST_CONT);
    // Tested before the curve, so a null curve still gives -1 in a document without this stream,
    // and 0 otherwise.
    if (stream == nullptr) return -1;
    if (g5r_spec_select_reader(stream->id, -1) != 0) return -1;
    if (!curve) return 0;
    g5r_SpecObject* object = nullptr;
    // The curve's id is the object number the law reader took from the input's reference. It is
    // looked up in the stream selected above, so the selection has to come first.
    g5r_spec_get_object(object, curve->GetId());
    if (object == nullptr) return 0;
    g5r_SpecAttribute* definition = nullptr;
    g5r_spec_find_attribute(object, "Definition", definition);
    const g5r_SpecValue* link = g5r_spec_attribute_get_entry(definition, 0);
    // A definition that is no object link leaves the curve without records and still counts as
    // success.
    if (link == nullptr || link->kind != g5r_kValueObjectLink || link->object == nullptr) return 0;
    const std::vector<std::int32_t>& ids = link->object->childIds;
    // The limit of 65536 counts ids, not records built, so elements skipped below use it up as
    // well.
    for (std::size_t i = 0; i < ids.size() && i < kMaxCurveElements; ++i) {
        g5r_SpecObject* element = nullptr;
        g5r_spec_get_object(element, ids[i]);
        if (element == nullptr) continue;
        std::int32_t kind = 0;
        void* record = g5r_build_wireframe_from_spec(ids[i], -1, kind, 0);
        if (record == nullptr) continue;
        // The curve shares ownership of the record. The pointer is untyped, so the deleter carries
        // the kind that st_free_entity needs to free it.
        curve->AddRecord(
            std::shared_ptr<void>(record, [kind](void* r) { st_free_entity(kind, r); }), kind);
    }
    return 0;
}

int g5r_kin_release()
{
    g5r_kin_state().reset();
    g5r_product_component_ids_free();
    return 0;
}
