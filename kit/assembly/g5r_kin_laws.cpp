/*
 * Reads the laws of a mechanism from the relation sets below the root product and adds those that
 * are configured and active. Each relation becomes a Kit_KinLaw with its formula, inputs and
 * outputs. Parameters are shared through the Kit_Kinematic object: a registered one is reused, a
 * new one is registered with the law as owner. An input defined in a document that is not read
 * here becomes an empty curve, which g5r_kin_read_curve_definitions fills when that document is
 * current.
 */
#include "kit/assembly/g5r_kin_laws.h"

#include <string>

#include "kit/assembly/g5r_kin_access.h"
#include "kit/assembly/g5r_kin_attribute_values.h"
#include "kit/assembly/g5r_kin_commands.h"
#include "kit/assembly/g5r_kin_links.h"
#include "kit/assembly/g5r_kin_parts.h"
#include "kit/assembly/g5r_product_spec_kinds.h"
#include "kit/model/kit_kinematic.h"
#include "kit/spec/g5r_spec_follow.h"
#include "kit/spec/g5r_spec_object.h"

namespace {

// The "active" word: value 0 of the linked object's last attribute, when
// it is a whole number (an integer, a byte or a boolean literal).
bool ActiveValue(const g5r_SpecObject* linked, int& out)
{
    // On failure the out value is not touched. The empty test also protects the call of back()
    // below.
    if (linked == nullptr || linked->attributes.empty()) return false;
    const g5r_SpecAttribute* last = linked->attributes.back().get();
    const g5r_SpecValue* value = g5r_spec_attribute_get_entry(last, 0);
    if (value == nullptr) return false;
    // These kinds all keep their number in the integer field; for any other kind that field is not
    // used.
    switch (value->kind) {
        case g5r_kValueInteger:
        case g5r_kValueCharacter:
        case g5r_kValueBoolean:
        case g5r_kValueObjectNumber:
            out = value->integer;
            return true;
        default:
            return false;
    }
}

// The file name and extension of a document name (a path of either
// separator).
Kit_string FileNameWithExtension(const std::string& document)
{
    // The result has to equal the file name that g5r_kin_read_curve_definitions takes from the
    // document, because that comparison decides which curves are filled. Directories are dropped
    // for this reason: "a/b/part.ext" and "c/part.ext" give the same name.
    Kit_string name;
    Kit_string extension;
    Kit_string(document.c_str()).SplitPath(nullptr, nullptr, &name, &extension);
    return name.appendCopy(extension);
}

// A parameter of the law: the registered one when there is one, else the
// one read, which the law then owns and registers.
Kit_SmartPtr<Kit_KinParameter> LawParameter(const g5r_SpecObject* target, Kit_Kinematic& kinematic,
                                            Kit_KinLaw& law)
{
    int read = -1;
    bool registered = false;
    Kit_SmartPtr<Kit_KinParameter> parameter;
    g5r_kin_read_registered_parameter(read, target, kinematic, parameter, &registered);
    if (read != 0 || !parameter) return nullptr;
    // A registered parameter keeps the owner it has, such as a joint whose ratio it drives. The
    // law becomes owner of parameters that it brings in itself.
    if (!registered) {
        parameter->SetOwnerKind(kitKinOwnerLaw);
        parameter->SetOwner(&law);
        kinematic.AddParameter(parameter);
    }
    return parameter;
}

void ReadInputs(const g5r_SpecObject* object, Kit_Kinematic& kinematic, Kit_KinLaw& law)
{
    const g5r_SpecAttribute* inputs = g5r_kin_attribute(object, "paramin");
    if (inputs == nullptr) return;
    // Each input ends in one of three ways: a parameter when the target is read, a curve when just
    // its document is known, a report when neither is.
    for (int i = 0; i < inputs->ValueCount(); ++i) {
        const g5r_SpecValue* value = g5r_kin_value(inputs, i, g5r_kValueReference);
        if (value == nullptr) continue;
        std::string document;
        int status = -1;
        const g5r_SpecObject* target =
            g5r_spec_read_linked_objects(inputs, i, true, document, status);
        if (status == 0 && target != nullptr) {
            law.AddParameter(LawParameter(target, kinematic, law));
        } else if (!document.empty()) {
            // Defined in a document not read here: a curve that the reading
            // of that document fills.
            Kit_SmartPtr<Kit_KinCurve> curve = Kit_KinCurve::Create();
            curve->SetName(FileNameWithExtension(document));
            // With the file name this is the curve's whole address: g5r_kin_read_curve_definition
            // looks the object up by this number in the named file's constraints stream.
            curve->SetId(value->reference->objectNumber);
            law.AddCurve(curve);
        } else {
            g5r_kin_report(object->objectId, "law input " + std::to_string(i) +
                                                 " designates no object of its document");
        }
    }
}

void ReadOutputs(const g5r_SpecObject* object, Kit_Kinematic& kinematic, Kit_KinLaw& law)
{
    const g5r_SpecAttribute* outputs = g5r_kin_attribute(object, "paramout");
    // A missing attribute means no outputs at all, whereas one that is present but empty switches
    // to the linked parameters below.
    if (outputs == nullptr) return;
    if (outputs->ValueCount() == 0) {
        // No value at all: the law's outputs are its linked parameters, in
        // link order, read as they stand.
        const int links = static_cast<int>(object->references.size());
        for (int i = 0; i < links; ++i) {
            int status = -1;
            g5r_SpecObject* target = g5r_spec_get_linked_object_at(object, i, true, status);
            // Links of other kinds are expected among the references and are passed over without a
            // report.
            if (status != 0 || target == nullptr ||
                g5r_classify_product_spec(target) != g5r_kProductKindParameter) {
                continue;
            }
            int read = -1;
            Kit_SmartPtr<Kit_KinParameter> parameter;
            g5r_kin_read_parameter(read, target, parameter);
            // Unlike LawParameter, this path neither looks for a registered parameter nor
            // registers this one or sets its owner.
            if (read == 0 && parameter) law.AddOutputParameter(parameter);
        }
        return;
    }
    for (int i = 0; i < outputs->ValueCount(); ++i) {
        if (g5r_kin_value(outputs, i, g5r_kValueReference) == nullptr) continue;
        std::string document;
        int status = -1;
        const g5r_SpecObject* target =
            g5r_spec_read_linked_objects(outputs, i, true, document, status);
        if (status != 0 || target == nullptr) continue;
        if (Kit_SmartPtr<Kit_KinParameter> parameter = LawParameter(target, kinematic, law)) {
            law.AddOutputParameter(parameter);
        }
    }
}

}  // namespace

void g5r_kin_read_formula(int& status, const g5r_SpecObject* object, std::int32_t document,
                          Kit_SmartPtr<Kit_KinFormula>& out)
{
    out = nullptr;
    status = -1;
    if (object == nullptr) return;
    Kit_SmartPtr<Kit_KinFormula> formula = Kit_KinFormula::Create();
    // Handed out before it is filled: from here on the call succeeds, and a missing comment, body
    // or parameter name just leaves that member as created.
    out = formula;
    status = 0;
    Kit_string name;
    int id = -1;
    g5r_kin_name_entity(object, document, name, id);
    formula->SetName(name);
    formula->SetId(id);
    if (const g5r_SpecValue* comment = g5r_kin_value0(object, "comment", g5r_kValueString)) {
        formula->SetComment(g5r_kin_text(*comment));
    }
    if (const g5r_SpecValue* body = g5r_kin_value0(object, "body", g5r_kValueString)) {
        formula->SetBody(g5r_kin_text(*body));
    }
    if (const g5r_SpecValue* param = g5r_kin_value0(object, "param", g5r_kValueString)) {
        formula->SetParameterName(g5r_kin_text(*param));
    }
}

void g5r_kin_read_law(int& status, const g5r_SpecObject* object, std::int32_t document,
                      Kit_Kinematic& kinematic, Kit_SmartPtr<Kit_KinLaw>& out)
{
    // The inputs and outputs may lie in other documents, and following them can change the current
    // one.
    const g5r_KinDocumentGuard keep;
    out = nullptr;
    status = -1;
    if (object == nullptr) return;
    Kit_SmartPtr<Kit_KinLaw> law = Kit_KinLaw::Create();
    // As with the formula, a null object is the one failure. Missing attributes leave the law with
    // the values it was created with.
    out = law;
    status = 0;
    Kit_string name;
    int id = -1;
    g5r_kin_name_entity(object, document, name, id);
    law->SetName(name);
    law->SetId(id);

    if (const g5r_SpecValue* comment = g5r_kin_value0(object, "comment", g5r_kValueString)) {
        law->SetComment(g5r_kin_text(*comment));
    }
    if (const g5r_SpecValue* synchrone = g5r_kin_value0(object, "synchrone", g5r_kValueInteger)) {
        law->SetSynchrone(synchrone->integer);
    }
    int active = 0;
    // Without a readable value SetActive is not called, so the 0 above never reaches the law as a
    // default.
    if (ActiveValue(g5r_kin_link(object, "active"), active)) law->SetActive(active);
    if (const g5r_SpecObject* expression = g5r_kin_link(object, "expression")) {
        int read = -1;
        Kit_SmartPtr<Kit_KinFormula> formula;
        // The formula is named with the law's own document number, since the expression is reached
        // by a link inside that document.
        g5r_kin_read_formula(read, expression, document, formula);
        if (read == 0 && formula) law->SetFormula(formula);
    }
    ReadInputs(object, kinematic, *law);
    ReadOutputs(object, kinematic, *law);
    // The attribute's presence is what counts; its value is not read. This mark is one of the two
    // that g5r_kin_read_mechanism_laws asks for.
    if (g5r_kin_attribute(object, "_AlgorithmConfiguration") != nullptr) {
        law->SetAlgorithmConfiguration(g5r_kKinLawConfigured);
    }
}

void g5r_kin_read_mechanism_laws(int& status, const g5r_SpecObject* rootProduct,
                                 std::int32_t document, Kit_Kinematic& kinematic,
                                 Kit_KinMechanism& mechanism)
{
    const g5r_KinDocumentGuard keep;
    status = -1;
    if (rootProduct == nullptr) return;
    status = 0;
    const g5r_SpecAttribute* literals = g5r_kin_attribute(rootProduct, "_AttrForLiterals");
    // A product without this attribute has no laws, which is a success with nothing added.
    if (literals == nullptr) return;
    for (int i = 0; i < literals->ValueCount(); ++i) {
        const g5r_SpecValue* set = g5r_kin_value(literals, i, g5r_kValueObjectLink);
        // The attribute may list other objects too, so anything that is not a relation set is
        // skipped and the walk goes on.
        if (set == nullptr ||
            g5r_classify_product_spec(set->object) != g5r_kProductKindRelationSet) {
            continue;
        }
        const g5r_SpecAttribute* components = g5r_kin_attribute(set->object, "Components");
        if (components == nullptr) continue;
        for (int j = 0; j < components->ValueCount(); ++j) {
            const g5r_SpecValue* link = g5r_kin_value(components, j, g5r_kValueObjectLink);
            // The same test one level down: a set may hold components that are no relations.
            if (link == nullptr ||
                g5r_classify_product_spec(link->object) != g5r_kProductKindRelation) {
                continue;
            }
            int read = -1;
            Kit_SmartPtr<Kit_KinLaw> law;
            g5r_kin_read_law(read, link->object, document, kinematic, law);
            // Both marks are set while the law is read, so the choice can be made only afterwards.
            // A law that lacks either one is not added to the mechanism, and the next relation is
            // tried.
            if (read == 0 && law && law->GetAlgorithmConfiguration() == g5r_kKinLawConfigured &&
                law->GetActive() == g5r_kKinLawActive) {
                mechanism.AddLaw(law);
            }
        }
    }
}
