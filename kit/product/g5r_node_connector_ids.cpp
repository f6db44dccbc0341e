#include "kit/product/g5r_node_connector_ids.h"

#include <string>

#include "kit/base/kit_info.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_metadata.h"
#include "kit/model/kit_node_connector.h"
#include "kit/model/kit_reading_context.h"

namespace {

constexpr int kNoDocument = -1003;
constexpr int kMetaDataClass = 4022;

g5r_EntityKeySink& Sink()
{
    static g5r_EntityKeySink sink = nullptr;
    return sink;
}

Kit_SmartPtr<Kit_MainDoc> Document()
{
    Kit_ReadingContext* context = kit_reading_context_peek();
    return context != nullptr ? context->currentDocument : Kit_SmartPtr<Kit_MainDoc>();
}

void Own(Kit_NodeConnector& connector, const Kit_SmartPtr<Kit_Component>& owner)
{
    if (owner) connector.SetNodeId(owner->GetId());
}

Kit_SmartPtr<Kit_Info> NewInfo(Kit_NodeConnector& connector)
{
    connector.GetRecord()->info = Kit_Info::create();
    return connector.GetRecord()->info;
}

}  // namespace

void g5r_set_entity_key_sink(g5r_EntityKeySink sink) { Sink() = sink; }

int g5r_set_v5_block_ids(Kit_SmartPtr<Kit_NodeConnector>& element,
                         const Kit_SmartPtr<Kit_Component>& owner, const Kit_string& name,
                         std::int32_t specId, std::int32_t logicalFileId,
                         const Kit_UUID* identifier, int flag, int category)
{
    const Kit_SmartPtr<Kit_MainDoc> document = Document();
    if (!document) return kNoDocument;
    document->CreateNodeConnector(element, category);
    if (!element) return kNoDocument;
    Own(*element, owner);
    if (name.len() > 0) element->SetName(name);
    const Kit_SmartPtr<Kit_Info> info = NewInfo(*element);
    if (specId > 0) info->SetValue(Kit_string("V5_SpecID"), Kit_Val(specId));
    if (logicalFileId > 0) info->SetValue(Kit_string("V5_LogicalFileID"), Kit_Val(logicalFileId));
    if (flag != 0) {
        if (identifier != nullptr && !identifier->IsNull())
            info->SetValue(Kit_string("V5_BlockUUID"), Kit_Val(*identifier));
    } else if (Sink() != nullptr) {
        Sink()(static_cast<std::int16_t>(logicalFileId & 0xFFFF), specId);
    }
    return 0;
}

int g5r_set_v5_block_uuid(Kit_SmartPtr<Kit_NodeConnector>& element,
                          const Kit_SmartPtr<Kit_Component>& owner, const Kit_string& referenceKey,
                          const Kit_UUID* identifier, int flag, int category)
{
    const Kit_SmartPtr<Kit_MainDoc> document = Document();
    if (!document) return kNoDocument;
    document->CreateNodeConnectorType3(element, category);
    if (!element) return kNoDocument;
    Own(*element, owner);
    element->SetPath(referenceKey);
    if (flag != 0 && identifier != nullptr && !identifier->IsNull())
        NewInfo(*element)->SetValue(Kit_string("V5_BlockUUID"), Kit_Val(*identifier));
    return 0;
}

int g5r_set_v5_ids_with_path(Kit_SmartPtr<Kit_NodeConnector>& element,
                             const Kit_SmartPtr<Kit_Component>& owner, const Kit_string& typeName,
                             const Kit_string& parameterName, const Kit_string& valueText,
                             const Kit_UUID* identifier, int flag, int category)
{
    (void)identifier;
    (void)flag;  // a parameter is named by itself, never by a block
    const Kit_SmartPtr<Kit_MainDoc> document = Document();
    if (!document) return kNoDocument;
    document->CreateNodeConnectorType2(element, category);
    if (!element) return kNoDocument;
    Own(*element, owner);
    if (parameterName.len() > 0) element->SetName(parameterName);
    NewInfo(*element);
    Kit_tab<int32_t> ids, kinds;
    Kit_tab<Kit_SmartPtr<Kit_Object>> objects;
    ids.push_back(0);
    kinds.push_back(kMetaDataClass);
    objects.push_back(Kit_SmartPtr<Kit_Object>(
        Kit_MetaData::CreateParameter(typeName, parameterName, valueText).get()));
    element->SetAdditionalObjects(ids, kinds, objects);
    return 0;
}

Kit_string g5r_brep_make_reference_key(const Kit_string& name, std::int32_t number)
{
    if (name.len() == 0) return Kit_string("");
    if (number <= 0) return name;
    return Kit_string((std::to_string(number) + " " + name.Utf8()).c_str());
}

Kit_string g5r_parse_connector_path(const Kit_string& path)
{
    static const char* const kLeads[] = {
        "CtorToProd:Product!ProdToRep:Shape 1!RepToShape:Shape!Geometry:",
        "CtorToProd:Product!ProdToRep:Shape 1!RepToShape:Shape!default:DocRoot!",
    };
    const std::string text = path.Utf8();
    for (const char* lead : kLeads) {
        const std::string prefix(lead);
        if (text.compare(0, prefix.size(), prefix) == 0)
            return Kit_string(text.substr(prefix.size()).c_str());
    }
    return path;
}

std::int32_t g5r_brep_parse_reference_name(const Kit_string& text)
{
    const std::string letters = text.Utf8();
    std::uint32_t value = 0;
    for (std::size_t byte = 0; byte < 4; ++byte) {
        const std::size_t at = 2 + 2 * byte;
        if (at + 1 >= letters.size()) break;
        const int high = letters[at] - 'A', low = letters[at + 1] - 'A';
        const auto b = static_cast<std::uint32_t>((16 * high + low) & 0xFF);
        value |= b << (8 * byte);
    }
    return static_cast<std::int32_t>(value);
}
