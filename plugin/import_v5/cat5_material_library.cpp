/*
 * Recognises a material library by its file extension and describes its component tree in one line
 * of text. The tree is read as families under the root, with the materials one level further down,
 * under each family's first child.
 */
#include "plugin/import_v5/cat5_material_library.h"

#include <strings.h>

#include "kit/model/kit_component.h"
#include "plugin/import_v5/cat5_text.h"

namespace {

// Names listed per family before the rest is only counted.
constexpr int kNamesShown = 8;

}  // namespace

bool cat5_IsMaterialLibrary(const std::string& path)
{
    // The last dot counts and case does not, so "a.b.catmaterial" passes; a path without a dot is
    // refused.
    const std::string::size_type dot = path.rfind('.');
    return dot != std::string::npos && strcasecmp(path.c_str() + dot, ".CATMaterial") == 0;
}

std::string cat5_MaterialLibrarySummary(const Kit_SmartPtr<Kit_Component>& root)
{
    int families = 0;
    int materials = 0;
    std::string listed;
    // A null root reads as an empty library: "a material library of 0 families, 0 materials".
    const int familyCount = root ? root->GetNumChildren() : 0;
    for (int f = 0; f < familyCount; ++f) {
        const Kit_SmartPtr<Kit_Component> family = root->GetChild(f);
        if (!family) continue;
        ++families;
        const Kit_SmartPtr<Kit_Component> holder =
            family->GetNumChildren() > 0 ? family->GetChild(0) : Kit_SmartPtr<Kit_Component>();
        const int count = holder ? holder->GetNumChildren() : 0;
        std::string names;
        for (int m = 0; m < count; ++m) {
            const Kit_SmartPtr<Kit_Component> material = holder->GetChild(m);
            if (!material) continue;
            ++materials;
            if (m < kNamesShown) {
                names += (names.empty() ? "" : ", ") + cat5_Text(material->GetName());
            } else if (m == kNamesShown) {
                // Added once, at the ninth child; with ten materials, eight are named and the
                // total still grows by ten.
                names += ", ...";
            }
        }
        listed += (listed.empty() ? "" : ", ") + cat5_Text(family->GetName()) + " (" + names + ")";
    }
    return "a material library of " + std::to_string(families) +
           (families == 1 ? " family, " : " families, ") + std::to_string(materials) +
           (materials == 1 ? " material" : " materials") + (listed.empty() ? "" : ": " + listed);
}
