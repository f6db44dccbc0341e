// The component tree of a material library document: a container for the
// document, a prototype and a container per family (the library's tab
// pages), a prototype per material carrying the material and its picture.
#include <vector>

#include "kit/base/kit_info.h"
#include "kit/base/kit_preview.h"
#include "kit/base/kit_transfo.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_material.h"
#include "kit/properties/g5r_properties_state.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"

namespace {

const Kit_string kCurrentTabPage("CurrentTabPage");
const Kit_string kType("type");

// The library's current family: the first "CurrentTabPage" (any case) whose
// first value is an integer other than -1; -1 when none is.
int CurrentTabPage(const Kit_MaterialLibrary& library)
{
    for (const g5r_MaterialParam& param : library.params) {
        if (param.name.IsNull() || param.name.CompareNoCase(kCurrentTabPage) != 0 ||
            param.values.empty())
            continue;
        Kit_StatusValue status = 0;
        const int value = param.values.front().GetInt(status);
        if (status == 0 && value != -1) return value;
    }
    return -1;
}

// The family a material belongs to: the first string of its own "type"
// parameter (any case), kept in its positioned data; empty when it has none.
Kit_string MaterialType(const Kit_material& material)
{
    Kit_string type;
    if (!material.positioned) return type;
    for (const g5r_MaterialParam& param : material.positioned->params) {
        if (param.name.IsNull() || param.name.CompareNoCase(kType) != 0 || param.values.empty())
            continue;
        Kit_StatusValue status = 0;
        const Kit_string value = param.values.front().GetString(status);
        if (status == 0) type = value;
    }
    return type;
}

void SetPicture(Kit_Component& component, const Kit_ImageRecord* picture)
{
    if (picture == nullptr || picture->bytes.size() == 0) return;
    Kit_SmartPtr<Kit_Preview> preview =
        Kit_Preview::create(picture->bytes.data(), static_cast<int>(picture->bytes.size()));
    if (!preview) return;
    preview->SetKind(picture->kind);
    component.SetPreview(preview);
}

}  // namespace

int CatiaV5Reader::ReadMaterialLibrary(const Kit_string& fileName,
                                       Kit_SmartPtr<Kit_MainDoc>& document,
                                       Kit_SmartPtr<Kit_Component>& root, const Kit_string& release,
                                       const Kit_SmartPtr<Kit_Preview>& preview)
{
    if (!document) return kitErrorNullPointer;
    const Kit_transfo identity;
    Kit_SmartPtr<Kit_Component> container = document->CreateContainerComponent(
        fileName, fileName.FileName(), Kit_string(""), identity, g5r_kV5ReaderSlot);
    const Kit_SmartPtr<Kit_MaterialLibrary> library = g5r_material_library_get();
    if (!library) return kitErrorNullPointer;

    const int current = CurrentTabPage(*library);
    for (const Kit_MaterialLibrary::Family& family : library->families) {
        Kit_SmartPtr<Kit_Component> familyPrototype;
        Kit_SmartPtr<Kit_Component> familyContainer;
        Kit_SmartPtr<Kit_Component> lastMaterial;
        for (const auto& [key, material] : family) {
            if (!material) continue;
            // Each material names its own family: one without a type is not
            // put under the family of the material before it.
            const Kit_string type = MaterialType(*material);
            if (type.len() == 0) continue;
            if (!familyPrototype) {
                familyPrototype =
                    document->CreatePrototypeComponent(fileName, type, g5r_kV5ReaderSlot);
                familyContainer = document->CreateContainerComponent(fileName, type, Kit_string(""),
                                                                     identity, g5r_kV5ReaderSlot);
            }
            lastMaterial =
                document->CreatePrototypeComponent(fileName, material->name, g5r_kV5ReaderSlot);
            if (!lastMaterial || !familyContainer) continue;
            familyContainer->AddChild(lastMaterial);
            lastMaterial->SetInfoAttachment(material);
            SetPicture(*lastMaterial, material->image.get());
        }
        if (!familyPrototype || !lastMaterial) continue;
        familyPrototype->AddChild(familyContainer);
        if (familyPrototype->GetInfo())
            familyPrototype->GetInfo()->SetValue(kCurrentTabPage, Kit_Val(current));
        familyPrototype->SetFileRelease(release);
        familyPrototype->SetPreview(preview);
        if (container) container->AddChild(familyPrototype);
    }
    root = container;
    return kitNoError;
}
