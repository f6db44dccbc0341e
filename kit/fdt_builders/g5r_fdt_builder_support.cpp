/*
 * Reads typed attribute values from specification objects and keeps the small steps the annotation
 * builders have in common. The reads form a chain in which a null result passes through: a missing
 * object gives no attribute, which gives no value, which gives no link. A builder can therefore
 * test just the last result. Leader walks use the same chain, while the colour and information
 * helpers write to the object's display record and the entity's record.
 */
#include "kit/fdt_builders/g5r_fdt_builder_support.h"

#include <cstring>

#include "kit/fdt/g5r_annotation_records.h"
#include "kit/fdt/g5r_text_style_record.h"
#include "kit/base/kit_entity.h"
#include "kit/spec/g5r_graphic_props.h"
#include "kit/v5/g5r_v4_services.h"

namespace g5r_fdt_support {

const g5r_SpecAttribute* Find(const g5r_SpecObject* object, const char* name)
{
    g5r_SpecAttribute* attribute = nullptr;
    if (object == nullptr || !g5r_spec_find_attribute(object, name, attribute)) return nullptr;
    return attribute;
}

const g5r_SpecValue* Value(const g5r_SpecAttribute* attribute, int index, int kind)
{
    // The kind is checked before the entry is handed out, so a caller may read the member that
    // belongs to the kind it asked for.
    if (attribute == nullptr || !g5r_spec_attribute_get_value(attribute, index, kind))
        return nullptr;
    return g5r_spec_attribute_get_entry(attribute, index);
}

const g5r_SpecValue* First(const g5r_SpecObject* object, const char* name, int kind)
{
    return Value(Find(object, name), 0, kind);
}

const g5r_SpecObject* Link(const g5r_SpecAttribute* attribute, int index)
{
    const g5r_SpecValue* value = Value(attribute, index, g5r_kValueObjectLink);
    return value != nullptr ? value->object : nullptr;
}

void ApplyStyleColour(const g5r_SpecObject* object, const g5r_TextStyleRecord& style, bool force)
{
    if (object == nullptr) return;
    // The builders take the object read-only, but its display record is
    // where the colour default belongs: the display attributes copied at
    // the end of every build are read from it.
    g5r_GraphicProps& props = const_cast<g5r_SpecObject*>(object)->Graphics();
    // Red alone decides: -1 means unset whatever green and blue hold, while a red of 0 is a real
    // colour and stays.
    if (!force && props.red != -1) return;
    props.red = style.colour.red();
    props.green = style.colour.green();
    props.blue = style.colour.blue();
}

void ForEachLeader(const g5r_SpecObject* object,
                   const std::function<void(const g5r_SpecObject*)>& attach)
{
    const g5r_SpecAttribute* leaders = Find(object, "LeaderList");
    if (leaders == nullptr) return;
    // Leaders come in list order, and values without a linked object are skipped, so `attach`
    // never receives null.
    for (int i = 0; i < leaders->ValueCount(); ++i)
        if (const g5r_SpecObject* leader = Link(leaders, i)) attach(leader);
}

Kit_SmartPtr<Kit_Info>& InfoOf(Kit_Entity& entity)
{
    // A reference into the entity's own record, so the information made here stays with the entity
    // and later calls return the same one.
    Kit_SmartPtr<Kit_Info>& info = entity.GetRecord()->info;
    if (!info) info = Kit_Info::create();
    return info;
}

int ReadV4Annotation(const g5r_SpecValue& element, g5r_V4Annotation& annotation)
{
    if (element.kind != g5r_kValueReference || !element.reference) return -1;
    return g5r_v4_services_read_annotation(element.reference->objectNumber, annotation);
}

Kit_string OneChar(char16_t c)
{
    const char16_t text[2] = {c, 0};
    return Kit_string(text);
}

bool ClassIs(const g5r_SpecObject* object, const char* name)
{
    const char* late = nullptr;
    if (g5r_spec_object_get_late_type_name(object, late) != 1 || late == nullptr) return false;
    return std::strcmp(late, name) == 0;
}

}  // namespace g5r_fdt_support
