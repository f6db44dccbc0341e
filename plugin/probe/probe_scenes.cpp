/*
 * Compares each scene of a container with the product's own structure and prints the differences.
 * PrintScenes takes the container's first child as the structure and looks for scenes among the
 * others; for each scene it prints a headline and the camera, then lets PrintChanges walk the
 * instances. That walk pairs instances by name at each level and goes down both trees together,
 * and the number of lines it returns tells whether the scene changed anything.
 */
#include "plugin/probe/probe_scenes.h"

#include <cmath>
#include <string>

#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_component.h"

namespace {

// Deeper structures are cut in the listing (not in the read).
constexpr int kMaxDepth = 64;
// Largest difference per coordinate that still counts as equal, for origins and axis vectors
// alike: a shift of 1e-9 is no move, one of 1e-6 is.
constexpr double kSamePlace = 1e-8;

void Indent(std::FILE* out, int depth) { std::fprintf(out, "%*s", 2 * depth, ""); }

// True only when the component has an info and the key was found in it; the callers use the value
// only then.
bool Value(const Kit_Component& component, const char* key, Kit_Val& value)
{
    const Kit_SmartPtr<Kit_Info> info = component.GetInfo();
    return info && info->GetValue(Kit_string(key), value) == 0;
}

// The fallback stands both for a missing key and for a value that does not convert to an integer.
int Int(const Kit_Component& component, const char* key, int fallback)
{
    Kit_Val value;
    Kit_StatusValue status = 0;
    if (!Value(component, key, value)) return fallback;
    const int result = value.GetInt(status);
    return status == 0 ? result : fallback;
}

bool Differs(const Kit_pnt& a, const Kit_pnt& b)
{
    return std::fabs(a.x - b.x) > kSamePlace || std::fabs(a.y - b.y) > kSamePlace ||
           std::fabs(a.z - b.z) > kSamePlace;
}

bool Differs(const Kit_vec& a, const Kit_vec& b)
{
    return std::fabs(a.x - b.x) > kSamePlace || std::fabs(a.y - b.y) > kSamePlace ||
           std::fabs(a.z - b.z) > kSamePlace;
}

// The axes are compared as well as the origin, so an instance turned on the spot counts as moved.
bool Moved(const Kit_transfo& a, const Kit_transfo& b)
{
    return Differs(a.GetOrigin(), b.GetOrigin()) || Differs(a.GetX(), b.GetX()) ||
           Differs(a.GetY(), b.GetY()) || Differs(a.GetZ(), b.GetZ());
}

// The child of the structure's prototype that has the instance's name.
Kit_SmartPtr<Kit_Component> Namesake(const Kit_Component* prototype, const Kit_string& name)
{
    // Without a prototype nothing is found, so the caller lists the instance as being only in the
    // scene. Where several children share the name, the first one is taken.
    if (prototype == nullptr) return {};
    for (int i = 0; i < prototype->GetNumChildren(); ++i) {
        const Kit_SmartPtr<Kit_Component> child = prototype->GetChild(i);
        if (child && child->GetInstanceName() == name) return child;
    }
    return {};
}

// The prototype an instance places (its only child), or the component.
const Kit_Component* PrototypeOf(const Kit_Component& component)
{
    // An instance without exactly one child stands for itself, so the walk goes on over its own
    // children.
    if (component.GetKind() == kitComponentInstance && component.GetNumChildren() == 1) {
        const Kit_SmartPtr<Kit_Component> placed = component.GetChild(0);
        return placed ? placed.get() : &component;
    }
    return &component;
}

// The scene's instances against the structure's, by instance name; what
// differs is listed with the instance path. Counts what it lists.
int PrintChanges(const Kit_Component& scene, const Kit_Component* own, const std::string& path,
                 int depth, int level, std::FILE* out)
{
    // The level counts the nesting and bounds the recursion; the depth is only the indentation and
    // stays the same, since the path already shows where an instance lies.
    if (level > kMaxDepth) return 0;
    int changes = 0;
    for (int i = 0; i < scene.GetNumChildren(); ++i) {
        const Kit_SmartPtr<Kit_Component> instance = scene.GetChild(i);
        if (!instance || instance->GetKind() != kitComponentInstance) continue;
        const Kit_string name = instance->GetInstanceName();
        const std::string where = path + name.Utf8();
        const Kit_SmartPtr<Kit_Component> before = Namesake(own, name);
        // With nothing to compare against, the instance gets this one line and its children are
        // not walked.
        if (!before) {
            Indent(out, depth);
            std::fprintf(out, "%s: only in the scene\n", where.c_str());
            ++changes;
            continue;
        }
        // The three tests that follow are independent, so one instance can give up to three lines,
        // each counted. The line shows the scene's origin even when only the axes differ.
        if (Moved(instance->GetTransfo(), before->GetTransfo())) {
            const Kit_pnt at = instance->GetTransfo().GetOrigin();
            Indent(out, depth);
            std::fprintf(out, "%s: placed at (%g, %g, %g)\n", where.c_str(), at.x, at.y, at.z);
            ++changes;
        }
        // A missing value counts as active on both sides: 0 in the scene against none in the
        // structure prints "deactivated", while 1 against none prints nothing.
        const int active = Int(*instance, "Activation", 1);
        if (active != Int(*before, "Activation", 1)) {
            Indent(out, depth);
            std::fprintf(out, "%s: %s\n", where.c_str(), active == 0 ? "deactivated" : "activated");
            ++changes;
        }
        const Kit_SmartPtr<Kit_Info> info = instance->GetInfo();
        const Kit_SmartPtr<Kit_Info> infoBefore = before->GetInfo();
        // An instance without an info counts as status 0, so a missing info and a status of 0 are
        // no difference.
        const int hidden = info ? info->GetBlankedStatus() : 0;
        if (hidden != (infoBefore ? infoBefore->GetBlankedStatus() : 0)) {
            Indent(out, depth);
            std::fprintf(out, "%s: %s\n", where.c_str(), hidden == 1 ? "hidden" : "shown");
            ++changes;
        }
        // Both sides step from the instance to what it places, because the next instances are
        // children of the prototype. The path grows with each step, as in "A/B" for B inside A.
        changes += PrintChanges(*PrototypeOf(*instance), PrototypeOf(*before), where + "/", depth,
                                level + 1, out);
    }
    return changes;
}

void PrintCamera(const Kit_Component& scene, int depth, std::FILE* out)
{
    Kit_Val origin, target, name;
    Kit_StatusValue status = 0;
    // Both points are needed for a camera line; a missing name only leaves the quotes empty, and a
    // missing projection type prints as -1.
    if (!Value(scene, "CameraOrigin", origin) || !Value(scene, "CameraTarget", target)) return;
    const Kit_pnt from = origin.GetPnt(status);
    const Kit_pnt to = target.GetPnt(status);
    std::string cameraName;
    if (Value(scene, "CameraName", name)) cameraName = name.GetString(status).Utf8();
    Indent(out, depth);
    std::fprintf(out, "camera \"%s\" from (%g, %g, %g) towards (%g, %g, %g), projection %d\n",
                 cameraName.c_str(), from.x, from.y, from.z, to.x, to.y, to.z,
                 Int(scene, "CameraProjectionType", -1));
}

}  // namespace

void PrintScenes(const Kit_Component& container, int depth, std::FILE* out)
{
    // The first child is the structure to compare with, so a container with fewer than two
    // children has no scene to list.
    if (container.GetKind() != kitComponentContainer || container.GetNumChildren() < 2) return;
    const Kit_SmartPtr<Kit_Component> own = container.GetChild(0);
    for (int i = 1; i < container.GetNumChildren(); ++i) {
        const Kit_SmartPtr<Kit_Component> scene = container.GetChild(i);
        // A position of 0 or more marks a child as a scene; one without the value falls back to -1
        // and is passed over.
        if (!scene || Int(*scene, "V5ScenePos", -1) < 0) continue;
        Indent(out, depth);
        const int mode = Int(*scene, "SceneMode", -1);
        // A missing mode, which falls back to -1, and the value 255 are both shown as "none".
        std::fprintf(out, "scene \"%s\": mode %s\n", scene->GetName().Utf8().c_str(),
                     mode < 0 || mode == 255 ? "none" : std::to_string(mode).c_str());
        PrintCamera(*scene, depth + 1, out);
        const int changes = PrintChanges(*scene, own ? own.get() : nullptr, "", depth + 1, 0, out);
        if (changes == 0) {
            Indent(out, depth + 1);
            std::fprintf(out, "no change to the structure\n");
        }
    }
}
