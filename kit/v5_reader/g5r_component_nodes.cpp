// Component-level nodes and links of the V5 reader: the component's
// identifier text, the top prototype of the product being read, the nodes
// of the kinematics, piping and electrical applications (whose data the kit
// does not read yet, so none is made), and connectors that name their
// target by a path of instance names.
#include <string>
#include <vector>

#include "kit/base/kit_color_services.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_rgb.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_node_connector.h"
#include "kit/model/kit_reading_context.h"
#include "kit/product/g5r_spec_extensions.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"

namespace {

const Kit_string kPointingPath("V5PointingPath");

// A product keeps its components a few hundred levels deep at most; a
// path longer than this names nothing.
constexpr std::uint32_t kMaxPathNames = 512;

}  // namespace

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

int CatiaV5Reader::SetRootComponent(const Kit_SmartPtr<Kit_Component>& component)
{
    if (!component) return kitErrorNullPointer;
    m_data->rootComponent = component;
    return kitNoError;
}

int CatiaV5Reader::AddKinematicsNode(const Kit_SmartPtr<Kit_Component>& /*component*/,
                                     const Kit_string& /*asmIdCounter*/,
                                     const Kit_SmartPtr<Kit_Node>& /*root*/)
{
    // The node needs the session's kinematics object, which the kit does
    // not build yet: no mechanism is read, so no node.
    return 0;
}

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

int CatiaV5Reader::ReadElecIntSplice(const Kit_SmartPtr<Kit_Component>& /*component*/,
                                     const Kit_SmartPtr<Kit_Node>& /*root*/)
{
    // Electrical splices are not read yet.
    return kitErrorNotYetImplemented;
}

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
        Kit_SmartPtr<Kit_Component> current = component;
        bool resolved = true;
        for (std::uint32_t n = 0; n < names.size(); ++n) {
            Kit_SmartPtr<Kit_Component> next;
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
        if (connector->GetName().len() == 0) connector->SetName(names[names.size() - 1]);
        info->RemoveValue(kPointingPath);
    }
}
