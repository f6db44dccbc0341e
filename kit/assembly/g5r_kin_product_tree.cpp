#include "kit/assembly/g5r_kin_product_tree.h"

#include "kit/assembly/g5r_connector_instances.h"
#include "kit/assembly/g5r_kin_access.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_connector.h"
#include "kit/model/kit_kinematic.h"

namespace {

// Product trees are shallow; a deeper one (a prototype that holds itself
// through its instances) is cut there.
constexpr int kMaxDepth = 64;

// A text value of the component's information, empty otherwise.
Kit_string InfoText(const Kit_Component& component, const char* key)
{
    Kit_Val value;
    Kit_StatusValue status = 0;
    if (!component.GetInfo() || component.GetInfo()->GetValue(Kit_string(key), value) != 0 ||
        value.GetType() != Kit_Val::kString)
        return Kit_string("");
    const Kit_string text = value.GetString(status);
    return status == 0 ? text : Kit_string("");
}

// The file extension with its dot, as written.
Kit_string Extension(const Kit_string& path) { return path.FileExtension(); }

// A leaf component: the part the mechanisms know by its pre-order number,
// made when none of them referred to it, given its place in the product.
Kit_SmartPtr<Kit_ConnectorPart> LeafPart(const Kit_Component& leaf, const Kit_Component* content,
                                         Kit_Kinematic& kinematics, int key,
                                         const Kit_transfo& placement)
{
    Kit_SmartPtr<Kit_ConnectorPart> part = kinematics.FindPartByKey(key);
    if (!part) {
        part = Kit_ConnectorPart::Create();
        if (!part) return part;
        part->Key() = key;
    }
    // The instance carries the part number when the reader put it there,
    // else its document does.
    Kit_string number = InfoText(leaf, "V5PartNumber");
    if (number.len() == 0 && content != nullptr) number = InfoText(*content, "V5PartNumber");
    part->SetName(number);
    part->SetInstanceName(leaf.GetInstanceName());
    if (part->GetId() == -2) part->SetId(g5r_kin_key_index(part->GetInstanceName()));
    Kit_string file = leaf.GetFullPathName();
    if (file.len() == 0 && content != nullptr) file = content->GetFullPathName();
    part->SetFileName(file);
    part->SetPosition(placement * leaf.GetTransfo());
    return part;
}

Kit_SmartPtr<Kit_KinProduct> ReadNode(const Kit_SmartPtr<Kit_Component>& component,
                                      Kit_Kinematic& kinematics, int& counter,
                                      const Kit_transfo& parent, int depth)
{
    if (!component) return {};
    Kit_SmartPtr<Kit_KinProduct> product = Kit_KinProduct::Create();
    if (!product) return product;
    product->Name() = InfoText(*component, "V5PartNumber");
    product->InstanceName() = component->GetInstanceName();
    product->Id() = g5r_kin_key_index(component->GetInstanceName());
    product->FileName() = component->GetFullPathName();
    const Kit_transfo placement = parent * component->GetTransfo();
    const Kit_SmartPtr<Kit_Component> source =
        component->GetKind() == kitComponentPrototype ? component : component->GetChild(0);
    product->GetIdRef() = counter;
    if (!source) return product;
    for (int i = 0; i < source->GetNumChildren(); ++i) {
        const Kit_SmartPtr<Kit_Component> child = source->GetChild(i);
        if (!child) continue;
        const Kit_SmartPtr<Kit_Component> content =
            child->GetKind() != kitComponentInstance ? child : child->GetChild(0);
        ++counter;
        if (content && content->GetNumChildren() > 0 && depth < kMaxDepth) {
            const Kit_SmartPtr<Kit_KinProduct> sub =
                ReadNode(child, kinematics, counter, placement, depth + 1);
            if (sub) product->AddSubProduct(sub);
            continue;
        }
        const Kit_SmartPtr<Kit_ConnectorPart> part =
            LeafPart(*child, content.get(), kinematics, counter, placement);
        if (!part) continue;
        const Kit_string extension = Extension(part->GetFileName());
        if (extension.CompareNoCase(Kit_string(".model")) == 0)
            g5r_kin_mark_model_connectors(part->GetFileName().Utf8());
        product->AddPart(part);
        // Connectors into an IGES file can only designate the part itself.
        if (extension.Utf8() == ".igs") {
            for (int c = 0; c < part->GetNumConnectors(); ++c)
                g5r_kin_check_part_connector(part->GetConnector(c), -1);
        }
    }
    return product;
}

// The mechanism a law's result belongs to, by the kind of its owner; null
// when the result has no owner a mechanism can hold (a law's own, none).
Kit_SmartPtr<Kit_KinMechanism> OwnerMechanism(const Kit_Kinematic& kinematics,
                                              const Kit_KinParameter& result)
{
    Kit_Object* owner = result.GetOwner();
    if (owner == nullptr) return {};
    switch (result.GetOwnerKind()) {
        case kitKinOwnerJoint:
            return kinematics.FindMechanismOfJoint(
                Kit_SmartPtr<Kit_KinJoint>(Kit_KinJoint::CheckedCast(owner)));
        case kitKinOwnerCommand:
            return kinematics.FindMechanismOfCommand(
                Kit_SmartPtr<Kit_KinCommand>(Kit_KinCommand::CheckedCast(owner)));
        case kitKinOwnerMechanism:
            return Kit_SmartPtr<Kit_KinMechanism>(Kit_KinMechanism::CheckedCast(owner));
        case kitKinOwnerSensor:
            return kinematics.FindMechanismOfSensor(Kit_SmartPtr<Kit_KinSpeedAcceleration>(
                Kit_KinSpeedAcceleration::CheckedCast(owner)));
        default:
            return {};
    }
}

// The last parameter of the law's list (its outputs follow its inputs);
// null when the last entry is a curve or the list is empty.
Kit_SmartPtr<Kit_KinParameter> LastParameter(const Kit_KinLaw& law)
{
    const Kit_tab<Kit_SmartPtr<Kit_KinParameter>> outputs = law.GetOutputParameters();
    if (outputs.size() > 0) return outputs[outputs.size() - 1];
    const int inputs = law.GetNumInputParameters();
    if (inputs == 0) return {};
    const Kit_SmartPtr<Kit_Object> last = law.GetInputParameter(inputs - 1);
    return last ? Kit_SmartPtr<Kit_KinParameter>(Kit_KinParameter::CheckedCast(last.get()))
                : Kit_SmartPtr<Kit_KinParameter>();
}

}  // namespace

void g5r_asm_read_product_tree(int& status, const Kit_SmartPtr<Kit_Component>& root)
{
    status = 0;
    const Kit_SmartPtr<Kit_Kinematic> kinematics = Kit_Kinematic::GetCurrent();
    if (!kinematics || g5r_kin_state().treeDone) return;
    g5r_kin_prune_mechanism_laws(*kinematics);
    Kit_Val isRoot;
    Kit_StatusValue read = -1;
    const bool top = root && root->GetInfo() &&
                     root->GetInfo()->GetValue(Kit_string("V5IsRoot"), isRoot) == 0 &&
                     isRoot.GetType() == Kit_Val::kChar && isRoot.GetChar(read) != 0 && read == 0;
    if (!top) {
        status = -1;
        return;
    }
    int counter = 0;
    kinematics->SetRootProduct(
        g5r_asm_read_product_node(root, *kinematics, counter, Kit_transfo()));
    g5r_kin_state().treeDone = true;
}

Kit_SmartPtr<Kit_KinProduct> g5r_asm_read_product_node(const Kit_SmartPtr<Kit_Component>& component,
                                                       Kit_Kinematic& kinematics, int& counter,
                                                       const Kit_transfo& placement)
{
    return ReadNode(component, kinematics, counter, placement, 0);
}

int g5r_kin_prune_mechanism_laws(Kit_Kinematic& kinematics)
{
    for (int m = 0; m < kinematics.GetNumMechanisms(); ++m) {
        const Kit_SmartPtr<Kit_KinMechanism> mechanism = kinematics.GetMechanism(m);
        if (!mechanism) continue;
        // A removed law leaves the next one at the same position.
        for (int l = 0; l < mechanism->GetNumLaws();) {
            const Kit_SmartPtr<Kit_KinLaw> law = mechanism->GetLaw(l);
            const Kit_SmartPtr<Kit_KinParameter> result = law ? LastParameter(*law) : nullptr;
            const Kit_SmartPtr<Kit_KinMechanism> owner =
                result ? OwnerMechanism(kinematics, *result) : nullptr;
            const int before = mechanism->GetNumLaws();
            if (owner && owner.get() != mechanism.get()) mechanism->RemoveLaw(law);
            // RemoveLaw drops every law of that id; nothing dropped: next.
            if (mechanism->GetNumLaws() == before) ++l;
        }
    }
    return 0;
}

int g5r_kin_mark_model_connectors(const std::string& path)
{
    const Kit_tab<Kit_SmartPtr<Kit_Connector>> connectors =
        Kit_Kinematic::GetConnectorsOfFile(Kit_string(path.c_str()));
    for (std::uint32_t i = 0; i < connectors.size(); ++i) {
        const Kit_SmartPtr<Kit_Connector>& connector = connectors[i];
        if (!connector || connector->GetConnectorType() != 0) continue;
        g5r_product_attach_instance(connector);
        if (connector->GetIdList1().size() == 0) {
            g5r_kin_check_part_connector(connector, -1);
        } else {
            connector->SetElementName(Kit_string(""));
            connector->SetShapeId(-1);
            connector->SetGeoSynchro(-1);
        }
    }
    return 0;
}
