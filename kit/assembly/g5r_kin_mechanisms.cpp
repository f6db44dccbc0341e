/*
 * Reads mechanism and sensor objects of the specification stream into model entities. The full
 * pass lists both kinds first, registers the mechanisms and then takes the sensors, because a
 * sensor reaches its mechanism by reading it again in Create mode, which hands back the registered
 * one of that id. The content reader serves both modes and passes each linked object to the joint,
 * command, fixed part, parameter or law reader. Streams and the component index come from the
 * shared kinematics state, which must be set for the document being read before any of this runs.
 */
#include "kit/assembly/g5r_kin_mechanisms.h"

#include <string>
#include <vector>

#include "kit/assembly/g5r_kin_access.h"
#include "kit/assembly/g5r_kin_attribute_values.h"
#include "kit/assembly/g5r_kin_commands.h"
#include "kit/assembly/g5r_kin_joints.h"
#include "kit/assembly/g5r_kin_laws.h"
#include "kit/assembly/g5r_kin_links.h"
#include "kit/assembly/g5r_product_spec_kinds.h"
#include "kit/model/kit_kinematic.h"
#include "kit/spec/g5r_spec_object.h"

namespace {

// The mechanism's name: the instance path of the component being read,
// with backslashes, then its alias.
Kit_string MechanismName(const Kit_string& alias)
{
    // Nothing is put between path and alias, so the path must bring its own final separator:
    // "A/B/" with alias "M" gives "A\B\M".
    Kit_string path = g5r_asm_instance_path(g5r_kin_state().componentIndex);
    std::u16string name;
    for (int i = 0; i < path.len(); ++i) name += path.at(i) == u'/' ? u'\\' : path.at(i);
    for (int i = 0; i < alias.len(); ++i) name += alias.at(i);
    return Kit_string(name.c_str());
}

// The objects a list object links to through its list attribute, in order;
// values that are not links to objects of the stream are passed over.
std::vector<const g5r_SpecObject*> ListedObjects(const g5r_SpecObject* holder, const char* list,
                                                 const char* values)
{
    std::vector<const g5r_SpecObject*> out;
    // Two steps: the holder's link leads to a list object, and that object's attribute holds the
    // actual links. If the attribute is not found, the list is empty and the callers' loops do
    // nothing.
    const g5r_SpecAttribute* attribute = g5r_kin_attribute(g5r_kin_link(holder, list), values);
    if (attribute == nullptr) return out;
    for (int i = 0; i < attribute->ValueCount(); ++i) {
        if (const g5r_SpecValue* value = g5r_kin_value(attribute, i, g5r_kValueObjectLink)) {
            out.push_back(value->object);
        }
    }
    return out;
}

// What both modes read: joints, commands (Create mode), fixed part, time
// parameter (Create mode) and the root product's laws.
void ReadMechanismContent(const g5r_SpecObject* object, Kit_Kinematic& kinematic,
                          const Kit_SmartPtr<Kit_KinMechanism>& mechanism, bool referenceFlag,
                          int mode)
{
    // Complete mode works on a mechanism that already exists, so commands and the time parameter
    // are passed over and joints are read in their completing mode.
    const bool create = mode == g5r_kKinMechanismCreate;
    const int jointMode = create ? g5r_kKinJointRead : g5r_kKinJointComplete;
    for (const g5r_SpecObject* target : ListedObjects(object, "_jointList", "_joints")) {
        int read = -1;
        Kit_SmartPtr<Kit_KinJoint> joint;
        g5r_kin_read_joint(read, target, kinematic, joint, referenceFlag, jointMode,
                           mechanism.get());
        // In Complete mode the joint handed back is not added and its status is not looked at; the
        // call counts for what the reader does with the mechanism passed to it.
        if (create && read == 0 && joint) mechanism->AddJoint(joint);
    }
    if (create) {
        for (const g5r_SpecObject* target : ListedObjects(object, "_cmdList", "_commands")) {
            int read = -1;
            Kit_SmartPtr<Kit_KinCommand> command;
            g5r_kin_read_command(read, target, kinematic, command);
            if (read != 0 || !command) continue;
            // A command is entered twice, in its mechanism and in the kinematics object. One that
            // fails to read is in neither, and the loop goes on with the next.
            mechanism->AddCommand(command);
            kinematic.AddCommand(command);
        }
    }
    // Done in both modes. A failed read leaves the fixed part the mechanism already had.
    if (const g5r_SpecObject* target = g5r_kin_link(object, "_specfix")) {
        int read = -1;
        Kit_SmartPtr<Kit_KinFixPart> fixed;
        g5r_kin_read_fixed_part(read, target, kinematic, fixed);
        if (read == 0 && fixed) mechanism->SetFixPart(fixed);
    }
    if (create) {
        if (const g5r_SpecObject* target = g5r_kin_link(object, "_mechParamTime")) {
            int read = -1;
            Kit_SmartPtr<Kit_KinParameter> parameter;
            g5r_kin_read_registered_parameter(read, target, kinematic, parameter);
            if (read == 0 && parameter) {
                mechanism->SetTimeParameter(parameter);
                kinematic.AddParameter(parameter);
                // Kind and owner must agree: when laws are pruned later, the kind decides which
                // class the owner is cast to and how its mechanism is found.
                parameter->SetOwnerKind(kitKinOwnerMechanism);
                parameter->SetOwner(mechanism.get());
            }
        }
    }
    // Each mechanism takes the laws from the same root product, whichever mechanism they concern.
    // Pruning before the product tree is read removes those whose result belongs to another
    // mechanism.
    g5r_SpecObject* root = nullptr;
    if (g5r_asm_read_root_product_id(root) == 0) {
        int read = -1;
        g5r_kin_read_mechanism_laws(read, root, g5r_kin_state().productStream, kinematic,
                                    *mechanism);
    }
}

}  // namespace

void g5r_kin_read_mechanism(int& status, const g5r_SpecObject* object, Kit_Kinematic& kinematic,
                            Kit_SmartPtr<Kit_KinMechanism>& mechanism, int mode)
{
    // Linked objects may lie in other documents; the guard restores the selection on each of the
    // returns below.
    const g5r_KinDocumentGuard keep;
    status = -1;
    // The identity of a given mechanism is left alone: name, id and reference text are not read
    // again.
    if (mode == g5r_kKinMechanismComplete) {
        if (object == nullptr || !mechanism) return;
        status = 0;
        ReadMechanismContent(object, kinematic, mechanism, false, mode);
        return;
    }
    mechanism = nullptr;
    if (object == nullptr || mode != g5r_kKinMechanismCreate) return;
    Kit_SmartPtr<Kit_KinMechanism> created = Kit_KinMechanism::Create();
    // Handed out before the content is read, so a failing joint or law does not take the mechanism
    // back.
    mechanism = created;
    status = 0;
    Kit_string alias;
    int id = -1;
    g5r_kin_name_entity(object, g5r_kin_state().mechanismsStream, alias, id);
    created->SetId(id);
    created->SetName(MechanismName(alias));
    if (id >= 0) {
        // The search compares with the new mechanism, so its id has to be set first. A match ends
        // the reading here, which keeps joints and commands from being registered again. With a
        // negative id there is nothing to match, and the object is read in full.
        const int found = kinematic.FindMechanism(created);
        if (found >= 0) {
            if (Kit_SmartPtr<Kit_KinMechanism> known = kinematic.GetMechanism(found)) {
                mechanism = known;
                return;
            }
        }
    }
    bool referenceFlag = false;
    if (const g5r_SpecValue* version = g5r_kin_value0(object, "_version", g5r_kValueString)) {
        Kit_string text = g5r_kin_text(*version);
        // The text left of the marker is kept: with the marker at position 4, the first four
        // characters; at position 0, an empty text. Without a marker the whole text is kept and
        // the flag, which goes on to the joint reader, stays false.
        const int marker = text.find(Kit_string(g5r_kKinRefMechMarker));
        if (marker >= 0) {
            referenceFlag = true;
            text = marker > 0 ? text.left_excl(marker) : Kit_string("");
        }
        created->SetRefUuid(text);
    }
    ReadMechanismContent(object, kinematic, created, referenceFlag, mode);
}

void g5r_kin_read_sensors(int& status, const g5r_SpecObject* object, Kit_Kinematic& kinematic)
{
    const g5r_KinDocumentGuard keep;
    status = -1;
    if (object == nullptr) return;
    // Stays 0 even when the sensor is left out at the end; the report is then the sign of it.
    status = 0;
    Kit_SmartPtr<Kit_KinSpeedAcceleration> sensor = Kit_KinSpeedAcceleration::Create();
    Kit_string name;
    int id = -1;
    g5r_kin_name_entity(object, g5r_kin_state().mechanismsStream, name, id);
    sensor->SetName(name);
    sensor->SetId(id);

    if (Kit_SmartPtr<Kit_ConnectorPart> part =
            g5r_kin_read_designated_part(object, "_RefProd", kinematic)) {
        sensor->SetRefProduct(part);
    }
    if (Kit_SmartPtr<Kit_Connector> point =
            g5r_kin_read_designated_connector(object, "_Point", kinematic)) {
        sensor->SetPoint(point);
    }
    for (int slot = 0; slot < Kit_KinSpeedAcceleration::kNumMeasures; ++slot) {
        // The slot number ties the attribute name to the measure, so a missing link leaves its
        // slot unset and does not shift the others. The string is held in a variable because its
        // characters are used in the next call.
        const std::string attribute = Kit_KinSpeedAcceleration::MeasureAttribute(slot).Utf8();
        const g5r_SpecObject* target = g5r_kin_link(object, attribute.c_str());
        if (target == nullptr) continue;
        int read = -1;
        Kit_SmartPtr<Kit_KinParameter> parameter;
        g5r_kin_read_registered_parameter(read, target, kinematic, parameter);
        if (read != 0 || !parameter) continue;
        sensor->SetMeasure(slot, parameter);
        kinematic.AddParameter(parameter);
        parameter->SetOwnerKind(kitKinOwnerSensor);
        parameter->SetOwner(sensor.get());
    }
    // Only a mechanism is read as one: any other object would be read whole
    // (its joints and commands registered) for every sensor naming it.
    const g5r_SpecObject* target = g5r_kin_link(object, "_Mechanism");
    int read = -1;
    Kit_SmartPtr<Kit_KinMechanism> mechanism;
    if (target != nullptr && g5r_classify_product_spec(target) == g5r_kKindMechanism) {
        // Relies on the mechanism being registered already. Otherwise this would fill a new one
        // that nothing here registers, and the sensor would be attached to that.
        g5r_kin_read_mechanism(read, target, kinematic, mechanism, g5r_kKinMechanismCreate);
    }
    // The status starts at -1, so a missing link, an object of another kind and a failed read all
    // end here.
    if (read != 0 || !mechanism) {
        g5r_kin_report(object->objectId, "sensor names no mechanism; left out");
        return;
    }
    mechanism->AddSensor(sensor);
}

void g5r_kin_read_all_mechanisms(int& status, Kit_SmartPtr<Kit_Kinematic>& kinematic)
{
    const g5r_KinDocumentGuard keep;
    status = 0;
    g5r_SpecObject* root = nullptr;
    g5r_asm_read_root_product_id(root);
    // A new kinematics object needs a new key table. When both exist they are kept, and this call
    // adds to what earlier ones read.
    if (!kinematic || !g5r_kin_state().keyTableMade) g5r_kin_key_table_create();
    if (!kinematic) kinematic = Kit_Kinematic::Create();

    // One walk of the container per kind: the objects stay where the
    // reader keeps them while the readers below select other documents.
    const std::vector<g5r_SpecObject*> mechanisms =
        g5r_kin_mechanisms_objects_of_kind(g5r_kKindMechanism);
    const std::vector<g5r_SpecObject*> sensors =
        g5r_kin_mechanisms_objects_of_kind(g5r_kKindSensor);
    for (const g5r_SpecObject* object : mechanisms) {
        int read = -1;
        Kit_SmartPtr<Kit_KinMechanism> mechanism;
        g5r_kin_read_mechanism(read, object, *kinematic, mechanism, g5r_kKinMechanismCreate);
        if (read != 0 || !mechanism) continue;
        // Later lookups go by id, so a mechanism without one could not be found again.
        if (mechanism->GetId() < 0) {
            g5r_kin_report(object->objectId, "mechanism left without id; not registered");
            continue;
        }
        kinematic->AddMechanism(mechanism);
    }
    for (const g5r_SpecObject* object : sensors) {
        int read = -1;
        // The status is not looked at: a sensor that fails does not stop those after it.
        g5r_kin_read_sensors(read, object, *kinematic);
    }
}
