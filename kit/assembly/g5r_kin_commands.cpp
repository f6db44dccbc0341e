#include "kit/assembly/g5r_kin_commands.h"

#include <functional>
#include <string>

#include "kit/assembly/g5r_asm_constraints.h"
#include "kit/assembly/g5r_kin_access.h"
#include "kit/assembly/g5r_kin_attribute_values.h"
#include "kit/assembly/g5r_kin_connectors.h"
#include "kit/assembly/g5r_kin_joints.h"
#include "kit/assembly/g5r_kin_links.h"
#include "kit/assembly/g5r_kin_parts.h"
#include "kit/assembly/g5r_product_spec_kinds.h"
#include "kit/model/kit_kinematic.h"
#include "kit/spec/g5r_spec_follow.h"
#include "kit/spec/g5r_spec_object.h"

namespace {

// Reads one designated object under a document number; null when it gives
// nothing.
template <class T>
using DesignatedReader =
    std::function<Kit_SmartPtr<T>(const g5r_SpecObject* target, std::int32_t document)>;

template <class T>
Kit_SmartPtr<T> ReadDesignated(const g5r_SpecObject* object, const char* name, int fallbackKind,
                               const DesignatedReader<T>& read)
{
    const g5r_SpecAttribute* attribute = g5r_kin_attribute(object, name);
    if (attribute == nullptr) return nullptr;
    Kit_SmartPtr<T> result;
    for (int i = 0; i < attribute->ValueCount(); ++i) {
        const g5r_SpecValue* value = g5r_kin_value(attribute, i, g5r_kValueReference);
        if (value == nullptr) continue;
        std::string document;
        int status = -1;
        const g5r_SpecObject* target =
            g5r_spec_read_linked_objects(attribute, i, true, document, status);
        if (status != 0 || target == nullptr) {
            g5r_kin_report(object->objectId, std::string("value ") + std::to_string(i) + " of \"" +
                                                 name + "\" designates no object of the stream");
            continue;
        }
        Kit_SmartPtr<T> read1 = read(target, g5r_kin_reference_document(*value));
        if (read1) result = read1;
    }
    if (result) return result;
    g5r_SpecObject* target = nullptr;
    const int link = g5r_spec_find_linked_object_of_kind(fallbackKind, 1, object, target);
    if (link < 0) return nullptr;
    return read(target, g5r_spec_link_document(object, link));
}

}  // namespace

Kit_SmartPtr<Kit_ConnectorPart> g5r_kin_read_designated_part(const g5r_SpecObject* object,
                                                             const char* attribute,
                                                             Kit_Kinematic& kinematic)
{
    const Kit_SmartPtr<Kit_Kinematic> held(&kinematic);
    return ReadDesignated<Kit_ConnectorPart>(
        object, attribute, g5r_kProductKindProduct,
        [&held](const g5r_SpecObject* target, std::int32_t document) {
            int status = -1;
            Kit_SmartPtr<Kit_ConnectorPart> part;
            g5r_asm_read_instance(status, target, held, document, part);
            return status == 0 ? part : Kit_SmartPtr<Kit_ConnectorPart>();
        });
}

Kit_SmartPtr<Kit_Connector> g5r_kin_read_designated_connector(const g5r_SpecObject* object,
                                                              const char* attribute,
                                                              Kit_Kinematic& kinematic)
{
    const Kit_SmartPtr<Kit_Kinematic> held(&kinematic);
    return ReadDesignated<Kit_Connector>(
        object, attribute, g5r_kProductKindConnector,
        [&held](const g5r_SpecObject* target, std::int32_t document) {
            int status = -1;
            Kit_SmartPtr<Kit_Connector> connector;
            g5r_asm_read_connector(status, target, held, document, connector);
            return status == 0 ? connector : Kit_SmartPtr<Kit_Connector>();
        });
}

void g5r_kin_read_registered_parameter(int& status, const g5r_SpecObject* object,
                                       Kit_Kinematic& kinematic,
                                       Kit_SmartPtr<Kit_KinParameter>& out, bool* registered)
{
    out = nullptr;
    if (registered != nullptr) *registered = false;
    int read = -1;
    Kit_SmartPtr<Kit_KinParameter> parameter;
    g5r_kin_read_parameter(read, object, parameter);
    if (read != 0 || !parameter) {
        status = -1;
        return;
    }
    // A parameter left without id (-1) stands for nothing registered.
    const int found = parameter->GetId() >= 0 ? kinematic.FindParameter(parameter) : -1;
    if (found >= 0) {
        if (Kit_SmartPtr<Kit_KinParameter> known = kinematic.GetParameter(found)) {
            parameter = known;
            if (registered != nullptr) *registered = true;
        }
    }
    out = parameter;
    status = 0;
}

void g5r_kin_read_command(int& status, const g5r_SpecObject* object, Kit_Kinematic& kinematic,
                          Kit_SmartPtr<Kit_KinCommand>& out)
{
    const g5r_KinDocumentGuard keep;
    out = nullptr;
    status = -1;
    if (object == nullptr) return;
    Kit_SmartPtr<Kit_KinCommand> command = Kit_KinCommand::Create();
    out = command;
    status = 0;
    Kit_string name;
    int id = -1;
    g5r_kin_name_entity(object, g5r_kin_state().mechanismsStream, name, id);
    command->SetName(name);
    command->SetId(id);

    if (const g5r_SpecValue* type = g5r_kin_value0(object, "_type", g5r_kValueInteger)) {
        command->SetType(type->integer);
    }
    if (const g5r_SpecValue* value = g5r_kin_value0(object, "_value", g5r_kValueReal)) {
        command->SetValue(value->real);
    }
    if (const g5r_SpecObject* target = g5r_kin_link(object, "_parameter")) {
        int read = -1;
        Kit_SmartPtr<Kit_KinParameter> parameter;
        g5r_kin_read_registered_parameter(read, target, kinematic, parameter);
        if (read == 0 && parameter) {
            command->SetParameter(parameter);
            kinematic.AddParameter(parameter);
            // A command read again is a new object of the same id, which its
            // holders drop: the parameter stays with the command it has.
            Kit_Object* owner = parameter->GetOwner();
            const Kit_KinCommand* ownerCommand =
                owner != nullptr && parameter->GetOwnerKind() == kitKinOwnerCommand
                    ? Kit_KinCommand::CheckedCast(owner)
                    : nullptr;
            if (ownerCommand == nullptr || ownerCommand->GetId() != command->GetId()) {
                parameter->SetOwnerKind(kitKinOwnerCommand);
                parameter->SetOwner(command.get());
            }
        }
    }
    if (const g5r_SpecObject* target = g5r_kin_link(object, "_joint")) {
        int read = -1;
        Kit_SmartPtr<Kit_KinJoint> joint;
        g5r_kin_read_joint(read, target, kinematic, joint, false, g5r_kKinJointRead, nullptr);
        if (read == 0 && joint) command->SetJoint(joint);
    }
}

void g5r_kin_read_fixed_part(int& status, const g5r_SpecObject* object, Kit_Kinematic& kinematic,
                             Kit_SmartPtr<Kit_KinFixPart>& out)
{
    const g5r_KinDocumentGuard keep;
    out = nullptr;
    status = -1;
    if (object == nullptr) return;
    Kit_SmartPtr<Kit_KinFixPart> fixed = Kit_KinFixPart::Create();
    status = 0;
    Kit_string name;
    int id = -1;
    g5r_kin_name_entity(object, g5r_kin_state().mechanismsStream, name, id);
    fixed->SetName(name);
    fixed->SetId(id);

    if (g5r_kin_attribute(object, "_fixcst") != nullptr) {
        g5r_SpecObject* target = nullptr;
        if (g5r_spec_find_linked_object_of_kind(g5r_kProductKindConstraint, 1, object, target) >=
            0) {
            int read = -1;
            Kit_SmartPtr<Kit_KinConstraint> constraint;
            g5r_asm_read_constraint(read, target, kinematic, constraint);
            if (read == 0 && constraint) fixed->SetConstraint(constraint);
        }
    }
    if (Kit_SmartPtr<Kit_ConnectorPart> part =
            g5r_kin_read_designated_part(object, "_fixpart", kinematic)) {
        fixed->SetPart(part);
    }
    if (!fixed->GetPart() && !fixed->GetConstraint()) {
        g5r_kin_report(object->objectId, "fixed part names neither a part nor a constraint");
        return;
    }
    out = fixed;
}
