/*
 * Works in two steps around the reading of a document: ProbeReadKinematics clears the skip flag in
 * the current read options, and PrintKinematics lists the current kinematics object once reading
 * is done. Mechanisms lead to joints and joints to connectors, and assembly constraints use the
 * same connector listing. A connector without cells is explained by Unresolved; one with cells is
 * described by its converted geometry or, failing that, by its geometry kinds. Null items are
 * skipped, although the printed totals may count them.
 */
#include "plugin/probe/probe_kinematics.h"

#include <string>

#include "kit/base/kit_tab.h"
#include "kit/curves/kit_curve.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_connector.h"
#include "kit/model/kit_edge.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_kinematic.h"
#include "kit/model/kit_read_options.h"
#include "kit/surfaces/kit_surface.h"

namespace {

// Depth sets the nesting: mechanisms and constraints are at 1, joints, commands and laws at 2, and
// a joint's connectors at 3.
void Indent(std::FILE* out, int depth) { std::fprintf(out, "%*s", 2 * depth, ""); }

std::string Text(const Kit_string& text) { return text.Utf8(); }

// Serves surface types, curve types and a connector's geometry kinds alike, which works because
// the codes do not overlap. Several codes share a word: 120, 126 and 130 are all "curve".
const char* GeometryKind(int kind)
{
    switch (kind) {
        case 1:
        case 30:
        case 37:
            return "point";
        case 100:
            return "line";
        case 120:
        case 126:
        case 130:
            return "curve";
        case 201:
            return "plane";
        case 202:
            return "cylinder";
        case 203:
            return "cone";
        case 204:
            return "sphere";
        case 205:
            return "torus";
        case 222:
        case 236:
        case 237:
            return "surface";
        case 300:
            return "vertex";
        case 312:
            return "edge";
        case 336:
            return "face";
        case 4001:
            return "body";
        default:
            // Null instead of a default word, since callers differ in their fallback: "a surface",
            // "curve" or the number itself.
            return nullptr;
    }
}

// A converted item in words: the surfaces of its faces ("face on plane"),
// else, for a wire such as the line an axis converts to, its edges' curves.
std::string WhatItHolds(const Kit_SmartPtr<Kit_Entity>& entity)
{
    const Kit_SmartPtr<Kit_Body> body = Kit_SmartPtr<Kit_Body>::CheckedCast(entity);
    // An item that is not a body gives an empty string, which PrintConnector leaves out.
    if (!body) return {};
    // Faces and curves are collected apart because a body can list both, and only one of the two
    // lists is returned.
    std::string faces;
    std::string curves;
    for (const Kit_SmartPtr<Kit_TopologicalEntity>& cell : body->GetEntities()) {
        if (const Kit_SmartPtr<Kit_Face> face = Kit_SmartPtr<Kit_Face>::CheckedCast(cell)) {
            const Kit_SmartPtr<Kit_Surface> surface = face->GetSurface();
            // A face without a surface adds nothing, so a body with only such faces falls back to
            // its curves.
            if (!surface) continue;
            const char* name = GeometryKind(surface->GetType());
            faces += std::string(faces.empty() ? "" : ", ") + "face on " +
                     (name != nullptr ? name : "a surface");
        } else if (const Kit_SmartPtr<Kit_Edge> edge = Kit_SmartPtr<Kit_Edge>::CheckedCast(cell)) {
            const Kit_SmartPtr<Kit_Curve> curve = edge->GetCurve();
            if (!curve) continue;
            const char* name = GeometryKind(curve->GetType());
            curves += std::string(curves.empty() ? "" : ", ") + (name != nullptr ? name : "curve");
        }
    }
    // Faces win over curves: a body with one plane face and four line edges gives "face on plane",
    // and a wire of one line edge gives "line".
    return faces.empty() ? curves : faces;
}

// The instance name is quoted and the part's own name follows in brackets: "Arm.1" (Arm). A null
// part gives none, without quotes.
std::string PartText(const Kit_SmartPtr<Kit_ConnectorPart>& part)
{
    if (!part) return "none";
    std::string text = "\"" + Text(part->GetInstanceName()) + "\"";
    const std::string number = Text(part->GetName());
    if (!number.empty()) text += " (" + number + ")";
    return text;
}

// Why a connector points to no geometry: its part's document is missing,
// was not read, or holds nothing under the connector's name.
std::string Unresolved(const Kit_Connector& connector)
{
    const Kit_SmartPtr<Kit_ConnectorPart> part = connector.GetPart();
    // The causes are tested in the order in which reading would fail, and each test relies on the
    // ones before it: there is no file name without a part, and no file to look for without a
    // name.
    if (!part) return "no part";
    const Kit_string file = part->GetFileName();
    if (file.len() == 0) return "the part's document is not known";
    if (!file.FileExists()) return "the part's document is missing (" + Text(file) + ")";
    // An index of -1 marks a document that exists on disk but was not read. Past this test, only
    // the element's name is left to blame.
    if (part->GetFileIndex() == -1) return "the part's document was not read";
    return "no geometry of the part answers \"" + Text(connector.GetElementName()) + "\"";
}

void PrintConnector(const Kit_SmartPtr<Kit_Connector>& connector, int depth, std::FILE* out)
{
    if (!connector) return;
    Indent(out, depth);
    std::fprintf(out, "connector \"%s\" kind %d in %s", Text(connector->GetName()).c_str(),
                 connector->GetConnectorType(), PartText(connector->GetPart()).c_str());
    const Kit_tab<int> ids = connector->GetElementIds();
    const Kit_tab<int> kinds = connector->GetGeometryKinds();
    // The lack of cell ids is what makes a connector unresolved; its converted geometry is then
    // not looked at.
    if (ids.size() == 0) {
        std::fprintf(out, ": unresolved, %s\n", Unresolved(*connector).c_str());
        return;
    }
    std::fprintf(out, ": cells");
    for (std::uint32_t i = 0; i < ids.size(); ++i)
        std::fprintf(out, "%s %d", i == 0 ? "" : ",", ids[i]);
    // What the cells became: each converted item described by what it holds
    // (an axis converts to its line, a face to the face on its surface).
    const Kit_tab<Kit_SmartPtr<Kit_Entity>> entities = connector->GetGeometryEntities();
    std::string held;
    for (std::uint32_t i = 0; i < entities.size(); ++i) {
        const std::string what = WhatItHolds(entities[i]);
        // A semicolon separates items and a comma the parts within one, as in "face on plane, face
        // on cylinder; line".
        if (!what.empty()) held += (held.empty() ? "" : "; ") + what;
    }
    // Used only when no converted item could be described. Kind 100 then prints as "line", and a
    // kind without a word, say 999, as "kind 999".
    if (held.empty()) {
        for (std::uint32_t i = 0; i < kinds.size(); ++i) {
            const char* name = GeometryKind(kinds[i]);
            held += (held.empty() ? "" : ", ") +
                    (name != nullptr ? std::string(name) : "kind " + std::to_string(kinds[i]));
        }
    }
    // The cells are printed alone when neither the items nor the kinds gave a description.
    if (!held.empty()) std::fprintf(out, " -> %s", held.c_str());
    std::fprintf(out, "\n");
}

std::string ParameterText(const Kit_SmartPtr<Kit_KinParameter>& parameter)
{
    if (!parameter) return "none";
    std::string text = "\"" + Text(parameter->GetName()) + "\"";
    // A parameter without a value is shown by its name only. The name of the value object, when it
    // has one, follows the number as its magnitude.
    if (const Kit_SmartPtr<Kit_KinNamedValue> value = parameter->GetValue()) {
        const std::string magnitude = Text(value->GetName());
        text += " = " + std::to_string(value->GetValue());
        if (!magnitude.empty()) text += " " + magnitude;
    }
    return text;
}

// Prints the constraint's connectors one level deeper, in the same form as those of a joint.
void PrintConstraint(const Kit_SmartPtr<Kit_KinConstraint>& constraint, int depth, std::FILE* out)
{
    if (!constraint) return;
    Indent(out, depth);
    std::fprintf(out, "constraint \"%s\" mode %d, value %s\n", Text(constraint->GetName()).c_str(),
                 constraint->GetModeInteger(), ParameterText(constraint->GetValue()).c_str());
    for (int c = 0; c < constraint->GetNumConnectors(); ++c)
        PrintConnector(constraint->GetConnector(c), depth + 1, out);
}

void PrintJoint(const Kit_SmartPtr<Kit_KinJoint>& joint, int depth, std::FILE* out)
{
    if (!joint) return;
    Indent(out, depth);
    std::fprintf(out, "joint \"%s\" type %d between %s and %s", Text(joint->GetName()).c_str(),
                 joint->GetType(), PartText(joint->GetPart1()).c_str(),
                 PartText(joint->GetPart2()).c_str());
    // A third part is optional and is mentioned only when the joint has one.
    if (joint->GetPart3()) std::fprintf(out, " and %s", PartText(joint->GetPart3()).c_str());
    // Constraints are only counted here; PrintKinematics lists the assembly's constraints after
    // the mechanisms.
    std::fprintf(out, ", %d connectors, %d constraints\n", joint->GetNumConnectors(),
                 joint->GetNumConstraints());
    for (int c = 0; c < joint->GetNumConnectors(); ++c)
        PrintConnector(joint->GetConnector(c), depth + 1, out);
}

void PrintMechanism(const Kit_SmartPtr<Kit_KinMechanism>& mechanism, std::FILE* out)
{
    if (!mechanism) return;
    // The fixed part is reached through an object of its own, so "none" covers both a missing
    // object and one that has no part.
    const Kit_SmartPtr<Kit_KinFixPart> fixed = mechanism->GetFixPart();
    Indent(out, 1);
    std::fprintf(out, "mechanism \"%s\": fixed part %s, %d joints, %d commands, %d laws",
                 Text(mechanism->GetName()).c_str(),
                 fixed ? PartText(fixed->GetPart()).c_str() : "none", mechanism->GetNumJoints(),
                 mechanism->GetNumCommands(), mechanism->GetNumLaws());
    // Sensors are mentioned only when there are some, unlike joints, commands and laws, whose zero
    // counts are printed.
    if (mechanism->GetNumSensors() > 0)
        std::fprintf(out, ", %d sensors", mechanism->GetNumSensors());
    std::fprintf(out, "\n");
    for (int j = 0; j < mechanism->GetNumJoints(); ++j) PrintJoint(mechanism->GetJoint(j), 2, out);
    for (int c = 0; c < mechanism->GetNumCommands(); ++c) {
        const Kit_SmartPtr<Kit_KinCommand> command = mechanism->GetCommand(c);
        if (!command) continue;
        // A command may lack a joint; its line is still printed, with an empty joint name.
        const Kit_SmartPtr<Kit_KinJoint> joint = command->GetJoint();
        Indent(out, 2);
        std::fprintf(out, "command \"%s\" type %d value %g on joint \"%s\"\n",
                     Text(command->GetName()).c_str(), command->GetType(), command->GetValue(),
                     joint ? Text(joint->GetName()).c_str() : "");
    }
    for (int l = 0; l < mechanism->GetNumLaws(); ++l) {
        const Kit_SmartPtr<Kit_KinLaw> law = mechanism->GetLaw(l);
        if (!law) continue;
        const Kit_SmartPtr<Kit_KinFormula> formula = law->GetFormula();
        Indent(out, 2);
        // The last three strings form one optional piece, the quoted formula after a colon. They
        // share the same test, so without a formula all three are empty and no stray quote is
        // left.
        std::fprintf(out, "law \"%s\" %d inputs (%d curves), %d outputs%s%s%s\n",
                     Text(law->GetName()).c_str(), law->GetNumInputParameters(),
                     law->GetNumCurves(), static_cast<int>(law->GetOutputParameters().size()),
                     formula ? ": \"" : "", formula ? Text(formula->GetBody()).c_str() : "",
                     formula ? "\"" : "");
    }
}

}  // namespace

void ProbeReadKinematics()
{
    // Must be called before the document is read, because the flag steers the reading and not the
    // listing. Current() gives the address of the options pointer; when that pointer is null,
    // nothing changes.
    if (Kit_ReadOptions* options = *Kit_ReadOptions::Current()) options->skipKinematics = 0;
}

void PrintKinematics(std::FILE* out)
{
    const Kit_SmartPtr<Kit_Kinematic> kinematics = Kit_Kinematic::GetCurrent();
    // No kinematics object means no output at all, not even a line of zero counts.
    if (!kinematics) return;
    std::fprintf(
        out, "kinematics: %d mechanisms, %d joints, %d commands, %d constraints, %d parts\n",
        kinematics->GetNumMechanisms(), kinematics->GetNumJoints(), kinematics->GetNumCommands(),
        kinematics->GetNumConstraints(), kinematics->GetNumParts());
    for (int m = 0; m < kinematics->GetNumMechanisms(); ++m)
        PrintMechanism(kinematics->GetMechanism(m), out);
    // Constraints come last, at the same depth as the mechanisms, because they belong to the
    // kinematics object and not to one mechanism.
    for (int c = 0; c < kinematics->GetNumConstraints(); ++c)
        PrintConstraint(kinematics->GetConstraint(c), 1, out);
}
