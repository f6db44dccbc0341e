// Component-level nodes and links of the V5 reader: the component's
// identifier text, the top prototype of the product being read, the
// parameter nodes of a product, the nodes of the kinematics and piping
// applications (whose data the kit does not read yet, so none is made), an
// electrical splice, the sheets of a drawing, and connectors that name their
// target by a path of instance names.
#include "kit/v5_reader/g5r_component_nodes.h"

#include <set>
#include <string>
#include <vector>

#include "kit/assembly/g5r_piping_run.h"
#include "kit/base/kit_color_services.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_rgb.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_val.h"
#include "kit/drawing_reader/g5r_drawing_sheets.h"
#include "kit/drawing_reader/g5r_drw_view_reading.h"
#include "kit/features/g5r_spec_alias.h"
#include "kit/features/g5r_spec_params.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_kinematic.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_metadata.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_node_connector.h"
#include "kit/model/kit_reading_context.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/model/kit_trace.h"
#include "kit/product/g5r_document_tree.h"
#include "kit/product/g5r_spec_extensions.h"
#include "kit/properties/g5r_extensions.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"
#include "kit/v5_reader/g5r_entity_translation.h"

namespace {

// Info key whose string value lists instance names separated by backslashes.
// ResolveNodeConnectorPaths removes it once the target is found, so a connector that still carries
// it is unresolved.
const Kit_string kPointingPath("V5PointingPath");
// Written by g5r_mark_parameter_node and tested by g5r_read_parameter_node; a node without it is
// refused there, whatever its data id.
const Kit_string kParameterMark("V5Parameter");

// A product keeps its components a few hundred levels deep at most; a
// path longer than this names nothing.
constexpr std::uint32_t kMaxPathNames = 512;

// These two are selectors for g5r_spec_select_main_reader, not file types: g5r_read_parameter_node
// maps file type 1 to 2 and file type 2 to 0.
constexpr int kSpecProduct = 2;
constexpr int kSpecPart = 0;
constexpr std::int32_t kParameterSetType = 177;
constexpr std::int32_t kValueLink = 10;
// Parameter sets nest a few levels; a set may be listed by several others,
// so the objects one walk looks at are counted too.
constexpr int kMaxSetDepth = 64;
// The depth limit alone does not bound the work: if each set listed the next one twice, 20 levels
// would already mean about a million visits.
constexpr int kMaxLiteralVisits = 200000;

// One walk of the parameter sets below a root object.
struct LiteralWalk {
    // Holds only the sets on the path from the root to the current object. A set reached again
    // through another parent is therefore no loop and gets a second node there.
    std::set<std::int32_t> openSets;  // the sets being walked, one inside another
    int visits = 0;
    // Silences later reports only; it does not stop the walk, so siblings of a refused object are
    // still looked at.
    bool cut = false;

    void Refuse(const std::string& why)
    {
        if (cut) return;
        cut = true;
        kit_reading_diagnostics().Report(Kit_Severity::Warning, "parameters", 0, -1,
                                         why + "; those parameters are left out");
    }
};

// Works depth first: a set becomes a group node filled by recursion, a user parameter becomes a
// marked metadata node, and anything else adds nothing. Refusals return 0, so the one error a
// caller can see is an unreadable type on the object it asked for.
int AddLiterals(const Kit_SmartPtr<Kit_Component>& component, std::int32_t id,
                const Kit_SmartPtr<Kit_Node>& parent, LiteralWalk& walk)
{
    g5r_SpecObject* object = nullptr;
    if (g5r_spec_get_object(object, id) != 1 || object == nullptr) return 0;
    std::string typeName;
    std::int32_t type = -1;
    if (g5r_spec_object_get_type(object, typeName, type) != 0) return kitErrorUnspecified;
    // Counted before the test, so object 200000 is still taken and object 200001 is refused.
    // Objects that end up giving no node count too.
    if (++walk.visits > kMaxLiteralVisits) {
        walk.Refuse("more parameters than the reader takes");
        return 0;
    }
    if (typeName == "Literals.feat" && type == kParameterSetType) {
        g5r_SpecAttribute* members = nullptr;
        if (g5r_spec_find_attribute(object, "Components", members) != 1 || members == nullptr ||
            members->values.empty())
            return 0;
        // Tested before the group node is made, so a refused set leaves no empty group behind. If
        // A lists B and B lists A, the walk gives A with B inside and stops at the second A.
        if (walk.openSets.count(id) != 0) {
            walk.Refuse("a parameter set lists itself");
            return 0;
        }
        // The size is the number of enclosing sets: with 64 already open, a set on the 65th level
        // is refused.
        if (walk.openSets.size() >= static_cast<std::size_t>(kMaxSetDepth)) {
            walk.Refuse("parameter sets nested deeper than the reader follows");
            return 0;
        }
        int status = 0;
        Kit_string alias("");
        g5r_spec_get_alias_text(status, object, alias);
        const Kit_SmartPtr<Kit_Node> group = component->CreateGroupNode(alias);
        if (!group) return 0;
        // Must stay paired with the erase after the loop. Leaving the loop by a return would keep
        // the id open, and a later listing of this set elsewhere would be taken for a loop.
        walk.openSets.insert(id);
        for (const g5r_SpecValue& value : members->values) {
            // The result of a member is ignored on purpose of the walk: one that does not read
            // must not cost its siblings their nodes.
            if (value.kind == kValueLink && value.object != nullptr)
                AddLiterals(component, value.object->objectId, group, walk);
        }
        walk.openSets.erase(id);
        // Reached even when no member gave a node, so a set with a non-empty list can show as an
        // empty group.
        parent->AddChild(group);
        return 0;
    }
    if (!g5r_spec_is_user_parameter(object)) return 0;
    // Starts as a failure, so only a conversion that sets it to 0 leads to a node.
    int status = -1;
    Kit_string name, value, valueType;
    g5r_spec_parameter_to_text(status, object, name, value, valueType);
    if (status != 0) return 0;
    // Only the name and the object id are kept; value and type are converted again by
    // g5r_read_parameter_node when the node is read.
    const Kit_SmartPtr<Kit_Node> node = component->CreateMetaDataNode(name, id);
    if (!node) return 0;
    g5r_mark_parameter_node(*node);
    parent->AddChild(node);
    return 0;
}

}  // namespace

// Each call starts a fresh walk, so the visit limit and the single warning apply per call, not per
// document.
int g5r_add_literal_nodes(const Kit_SmartPtr<Kit_Component>& component, std::int32_t id,
                          const Kit_SmartPtr<Kit_Node>& parent)
{
    if (!component || !parent) return kitErrorNullPointer;
    LiteralWalk walk;
    return AddLiterals(component, id, parent, walk);
}

void g5r_mark_parameter_node(Kit_Node& node)
{
    // Measures make metadata nodes too, whose ids name objects of their own
    // stream: only the marked nodes name a parameter of the document.
    if (node.GetInfo()) node.GetInfo()->SetValue(kParameterMark, Kit_Val(1));
}

Kit_ErrorStatus g5r_read_parameter_node(const Kit_Node& node, Kit_SmartPtr<Kit_Object>& out)
{
    // Cleared first, so every failing return leaves the caller with an empty pointer.
    out.Clear();
    Kit_Val mark;
    if (!node.GetInfo() || node.GetInfo()->GetValue(kParameterMark, mark) != kitNoError)
        return kitErrorNullPointer;
    int kind = 0;
    switch (g5r_doc_get_file_type()) {
        case 1:
            kind = kSpecProduct;
            break;
        case 2:
            kind = kSpecPart;
            break;
        default:
            return kitTypeNotSupported;
    }
    // Selecting a main reader changes the current one. Every return from here on must put this
    // pointer back, including the one after a failed selection.
    G5r_SpecReader* current = g5r_spec_state().current;
    if (g5r_spec_select_main_reader(kind) != 0) {
        g5r_spec_state().current = current;
        return kitErrorUnspecified;
    }
    g5r_SpecObject* object = nullptr;
    if (g5r_spec_get_object(object, node.GetDataId()) == 1 && object != nullptr) {
        int status = -1;
        Kit_string name, value, valueType;
        g5r_spec_parameter_to_text(status, object, name, value, valueType);
        if (status == 0) {
            // The node's own name wins over the one in the spec object; an unnamed node takes the
            // parameter's name.
            if (node.GetName().len() > 0) name = node.GetName();
            out = Kit_MetaData::CreateParameter(valueType, name, value);
        }
    }
    g5r_spec_state().current = current;
    return out ? kitNoError : kitErrorNullPointer;
}

// Missing info, a missing key and a value that is not a string all give the same empty text, so a
// caller cannot tell them apart.
Kit_string CatiaV5Reader::GetAsmIdCounter(const Kit_Component& component)
{
    Kit_Val value;
    if (!component.GetInfo() ||
        component.GetInfo()->GetValue(Kit_string("AsmIdCounter"), value) != kitNoError ||
        value.GetType() != Kit_Val::kString)
        return Kit_string("");
    Kit_StatusValue status;
    return value.GetString(status);
}

// The component kept here is compared by pointer in AddKinematicsNode, and BeginComponent reads
// the kinematic product tree only once it is set.
int CatiaV5Reader::SetRootComponent(const Kit_SmartPtr<Kit_Component>& component)
{
    if (!component) return kitErrorNullPointer;
    m_data->rootComponent = component;
    return kitNoError;
}

int CatiaV5Reader::AddKinematicsNode(const Kit_SmartPtr<Kit_Component>& component,
                                     const Kit_string& /*asmIdCounter*/,
                                     const Kit_SmartPtr<Kit_Node>& root)
{
    // One node for the product's kinematics, on the root product: its data
    // is the session's kinematics object, handed out when the node is read.
    if (!component || !root || !Kit_Kinematic::GetCurrent()) return 0;
    // The fallback of -1 keeps a component without an index from passing as index 0; it then
    // counts as top only if it is the stored root component.
    const bool top = g5r_element_int(*component, "V5Index", -1) == 0 ||
                     component.get() == m_data->rootComponent.get();
    if (!top) return 0;
    const Kit_SmartPtr<Kit_Node> node = component->CreateKinematicsNode(Kit_string("Kinematics"), 1);
    if (node) root->AddChild(node);
    return 0;
}

// The root argument is replaced by the run node on success, not given a child, so nodes the caller
// adds afterwards go under the run. On failure it is left as it was.
int CatiaV5Reader::AddPipingRunNode(const Kit_SmartPtr<Kit_Component>& component,
                                    const Kit_string& /*asmIdCounter*/,
                                    Kit_SmartPtr<Kit_Node>& root)
{
    Kit_Val value;
    if (!component || !component->GetInfo() ||
        component->GetInfo()->GetValue(Kit_string("V5IdSpec"), value) != kitNoError ||
        value.GetType() != Kit_Val::kInt)
        return kitErrorUnspecified;
    Kit_StatusValue status;
    const int id = value.GetInt(status);
    if (g5r_piping_inventory(id) != 0) return kitErrorUnspecified;
    Kit_SmartPtr<Kit_Node> run =
        component->CreateBodyNode(Kit_string(("Run" + std::to_string(id)).c_str()), id);
    if (!run || !run->GetInfo()) return kitErrorUnspecified;
    run->GetInfo()->SetColorId(kit_color_table_get_id(Kit_RGB()));
    run->GetInfo()->SetValue(Kit_string("PipingRunId"), Kit_Val(id));
    run->GetInfo()->SetValue(Kit_string("Kit_FeatureID"), Kit_Val(id));
    root = run;
    return kitNoError;
}

// A splice node is attached whenever one comes back, whatever the status; the status is passed on
// unchanged.
int CatiaV5Reader::ReadElecIntSplice(const Kit_SmartPtr<Kit_Component>& component,
                                     const Kit_SmartPtr<Kit_Node>& root)
{
    Kit_SmartPtr<Kit_Node> splice;
    Kit_SmartPtr<Kit_Body> unused;
    const int status =
        g5r_read_elec_int_splice(component, 0, false, Kit_string(""), splice, unused);
    if (splice && root) root->AddChild(splice);
    return status;
}

int CatiaV5Reader::AddParameterNodes(const Kit_SmartPtr<Kit_Component>& component,
                                     const Kit_string& /*asmIdCounter*/,
                                     const Kit_SmartPtr<Kit_Node>& root)
{
    if (!component || !root) return kitErrorNullPointer;
    if (g5r_spec_select_main_reader(kSpecProduct) != 0) return kitErrorUnspecified;
    std::int32_t id = -1;
    // The id belongs to the reader selected just above, and g5r_spec_get_object looks it up in the
    // current reader, so the selection has to come first.
    if (g5r_find_first_flagged_entry(id) != 0) return kitErrorUnspecified;
    g5r_SpecObject* object = nullptr;
    if (g5r_spec_get_object(object, id) != 1 || object == nullptr) {
        kit_trace_print("Unable to retrieve root block...");
        return kitErrorUnspecified;
    }
    g5r_SpecAttribute* literals = nullptr;
    // The value check comes before values[0] is touched. A product without this attribute is no
    // error: it gets no parameter nodes and the call still succeeds.
    if (g5r_spec_find_attribute(object, "_AttrForLiterals", literals) == 1 &&
        g5r_spec_attribute_get_value(literals, 0, kValueLink) == 1 &&
        literals->values[0].object != nullptr)
        g5r_add_literal_nodes(component, literals->values[0].object->objectId, root);
    return kitNoError;
}

// Each sheet node carries the sheet's zero-based index as its data id. ReadComponent gives up on
// any nonzero result, so a missing component or root counts as nothing to do.
int CatiaV5Reader::AddDrawingNodes(const Kit_SmartPtr<Kit_Component>& component,
                                   const Kit_string& /*asmIdCounter*/,
                                   const Kit_SmartPtr<Kit_Node>& root)
{
    if (!component || !root) return kitNoError;
    // Generated items take their geometry through the entity translation.
    g5r_drw_set_translator(g5r_translate_entity);
    // What stops the read is reported; the sheets read before it still come.
    g5r_drw_read_drawing();
    const int sheets = g5r_drw_sheet_count();
    for (int i = 0; i < sheets; ++i) {
        const Kit_SmartPtr<Kit_Node> sheet = component->CreateDrawingNode(Kit_string("Drawing"), i);
        if (sheet) root->AddChild(sheet);
    }
    return kitNoError;
}

// Turns each stored path into the id of the component it leads to, walking down from the given
// component by instance name. A connector whose path does not resolve keeps it and is left
// unchanged.
void CatiaV5Reader::ResolveNodeConnectorPaths(const Kit_SmartPtr<Kit_Component>& component)
{
    Kit_ReadingContext* context = kit_reading_context_peek();
    if (!component || context == nullptr || !context->currentDocument) return;
    Kit_tab<Kit_SmartPtr<Kit_NodeConnector>> connectors;
    context->currentDocument->GetNodeConnectorsOfComponent(component->GetId(), connectors, 0);
    for (std::uint32_t i = 0; i < connectors.size(); ++i) {
        Kit_NodeConnector* connector = connectors[i].get();
        const Kit_SmartPtr<Kit_Info> info = connector != nullptr ? connector->info()
                                                                 : Kit_SmartPtr<Kit_Info>();
        Kit_Val value;
        if (!info || info->GetValue(kPointingPath, value) != kitNoError ||
            value.GetType() != Kit_Val::kString)
            continue;
        Kit_StatusValue status;
        Kit_tab<Kit_string> names;
        value.GetString(status).Split(Kit_string("\\"), names);
        if (names.size() == 0 || names.size() > kMaxPathNames) continue;
        // The first name is that of a child, not of this component: "A\B" means child A, then B
        // below A.
        Kit_SmartPtr<Kit_Component> current = component;
        bool resolved = true;
        for (std::uint32_t n = 0; n < names.size(); ++n) {
            Kit_SmartPtr<Kit_Component> next;
            // The search stops at the first match, so among children with equal instance names the
            // lowest index wins.
            for (int c = 0; c < current->GetNumChildren() && !next; ++c) {
                const Kit_SmartPtr<Kit_Component> child = current->GetChild(c);
                if (child && child->GetInstanceName() == names[n]) next = child;
            }
            if (next)
                current = next;
            else
                resolved = false;
        }
        if (!resolved) continue;
        connector->SetNodeId(current->GetId());
        // A connector that already has a name keeps it; otherwise it takes the last name of the
        // path, that of the target.
        if (connector->GetName().len() == 0) connector->SetName(names[names.size() - 1]);
        info->RemoveValue(kPointingPath);
    }
}
