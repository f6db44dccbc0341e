// The run of the presentation builder and the creation of the dimension:
// scaling the element, composing the value texts, the layout of the
// element's kind, and the Kit_Dimension with its texts, leaders, symbol
// lines, flags and entity list.

#include "kit/dim_builder/g5r_dim_presentation.h"

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_dimension.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_read_options.h"
#include "kit/text/g5r_dim_text_pieces.h"
#include "kit/text/g5r_text_state.h"

namespace {

// Turns a migrated dimension element into a finished Kit_Dimension in the caller's result slot.
// The free functions put a builder on the stack and call Run, which scales the element, composes
// the value texts and hands over to the layout of the element's kind. CreateDimension then
// converts the text tree to annotation texts, stores the new dimension in the slot and attaches
// lines, flag, entity list and dual display. These last steps find the dimension again through
// Dimension(), so the slot must be filled first.
bool BuildPresentationOption()
{
    // Both pointer levels may be null, which counts as off; so does a value other than 1.
    Kit_ReadOptions** current = Kit_ReadOptions::Current();
    return current != nullptr && *current != nullptr && (*current)->buildDimensionPresentation == 1;
}

}  // namespace

// Keeps the element and result pointers without owning them, so both must outlive the builder.
g5r_DimPresentationBuilder::g5r_DimPresentationBuilder(g5r_DimV4Fields* element_,
                                                       Kit_SmartPtr<Kit_Entity>* result_,
                                                       const Kit_string& fontName_)
    : result(result_), element(element_), fontName(fontName_)
{
}

g5r_DimPresentationBuilder::~g5r_DimPresentationBuilder() = default;

int g5r_DimPresentationBuilder::Run()
{
    // Must come before BuildTexts, which reads the element in its scaled state.
    ScaleElement();
    formatter.defaultFont = fontName;
    formatter.set_scale(g5r_drw_get_view_scale());
    formatter.BuildTexts(*element);
    ApplySubKind();
    switch (element->dimKind) {
        case 1:
        case 2:
            return BuildLinear();
        case 3:
            return BuildAngular();
        case 4:
            return BuildRadius();
        case 5:
            return BuildDiameter();
        case 6:
            return BuildChamfer();
        default:
            // The element is already scaled and its texts are built by now, but no layout runs.
            return -1;
    }
}

Kit_Dimension* g5r_DimPresentationBuilder::Dimension() const
{
    if (result == nullptr || result->IsNull()) return nullptr;
    return Kit_Dimension::CheckedCast(result->get());
}

// Returns 0 even when no dimension could be stored, so success shows only in the result slot.
int g5r_DimPresentationBuilder::CreateDimension()
{
    Kit_AnnotationTextList texts;
    Kit_tab<Kit_tab<Kit_pnt>> symbolLines;
    Kit_GrDimTextTree* root = formatter.root;
    const std::uint8_t shown = root != nullptr ? root->value.shown : 1;
    // With the option off and a root whose shown is 0, texts and symbolLines stay empty, yet the
    // dimension is still created. A missing root counts as shown 1.
    if (BuildPresentationOption() || shown != 0)
        formatter.TreeToTexts(texts, root, symbolLines, shown, 0);
    // The info object has to exist before the next line dereferences it.
    texts.GetInfo() = Kit_Info::create();
    g5r_dim_collect_text_attributes(*texts.GetInfo(), root);

    Kit_SmartPtr<Kit_Dimension> dimension = Kit_Dimension::Create(DimensionKindCode(), texts);
    if (result != nullptr) *result = Kit_SmartPtr<Kit_Entity>(dimension);
    // The output steps write through the slot; without one nothing more can
    // be attached.
    if (Dimension() == nullptr) return 0;
    for (std::uint32_t i = 0; i < elements.size(); ++i) AddElementToDimension(static_cast<int>(i));
    for (std::uint32_t i = 0; i < symbolLines.size(); ++i) AddPolylineAsLines(symbolLines[i]);
    dimension->SetFlag(element->fakeDimension);
    CopyEntityList();
    SetDualDisplay();
    return 0;
}

int g5r_DimPresentationBuilder::CopyEntityList()
{
    Kit_Dimension* dimension = Dimension();
    if (dimension == nullptr) return 0;
    const Kit_AnnotationTextList& texts = dimension->GetTexts();
    for (int i = 0; i < texts.GetNumTexts(); ++i) {
        const Kit_AnnotationText& text = texts.GetText(i);
        // The first text with a nonzero kind wins; lists of later texts are ignored.
        if (text.GetEntityListKind() == 0) continue;
        Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;
        text.EntityList().CopyTo(entities);
        dimension->SetEntityList(text.GetEntityListKind(), entities);
        return 0;
    }
    // No text has a list, so kind 0 with an empty one is set.
    dimension->SetEntityList(0, Kit_tab<Kit_SmartPtr<Kit_Entity>>());
    return 0;
}

int g5r_DimPresentationBuilder::SetDualDisplay()
{
    Kit_Dimension* dimension = Dimension();
    if (dimension == nullptr) return 0;
    int display = 0;
    // With dualShown set, position 2 gives display 2; position 4, or dualShown 0, gives 0.
    if (element->dualShown != 0 && element->dualValuePosition >= 1 &&
        element->dualValuePosition <= 3)
        display = element->dualValuePosition;
    dimension->GetCode() = display;
    return 0;
}

int g5r_dim_build_presentation(g5r_DimV4Fields& element, Kit_SmartPtr<Kit_Entity>& result,
                               const Kit_string& fontName)
{
    if (element.validFlag == 0) return -1;
    g5r_DimPresentationBuilder builder(&element, &result, fontName);
    return builder.Run();
}

int g5r_dim_build_presentation(const g5r_V4Element& element, Kit_SmartPtr<Kit_Entity>& result,
                               const Kit_string& fontName)
{
    // The builder works on this local field set, which is dropped on return.
    g5r_DimV4Fields fields = g5r_dim_v4_fields_of(element);
    return g5r_dim_build_presentation(fields, result, fontName);
}
