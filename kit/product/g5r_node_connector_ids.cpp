/*
 * Builds node connectors for elements of the reading context's document and later turns the path
 * stored on a connector into cell ids or geometry. The creating functions share one pattern: make
 * the connector, set its owner, then attach a name, path, information or metadata. The two
 * resolving functions need a loaded Corresp stream; they put the path into numbered form, resolve
 * it to cells and store those as additional entities, whose presence stops a second resolution.
 * Numbered paths also go through the spec reader state, which is switched for the look-up and put
 * back. The last functions only take apart or compose path and key texts.
 */
#include "kit/product/g5r_node_connector_ids.h"

#include <exception>
#include <string>
#include <string_view>

#include "kit/base/kit_info.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_val.h"
#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_reference.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_metadata.h"
#include "kit/model/kit_node_connector.h"
#include "kit/model/kit_reading_context.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/product/g5r_brep_reference_decoders.h"
#include "kit/product/g5r_brep_reference_texts.h"
#include "kit/spec/g5r_corresp_reader.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

// Same value as kNullConnector, so a caller sees one code both for a missing document and for a
// null connector or one without information.
constexpr int kNoDocument = -1003;
constexpr int kMetaDataClass = 4022;
constexpr int kNullConnector = -1003;
constexpr int kUnresolved = -1001;
constexpr int kBodyClass = 4001;

// g5r_set_v5_block_ids writes these two keys as literals of its own. The texts must stay
// identical, or the ids stored there are not found by NumberedPath.
const Kit_string kSpecIdKey("V5_SpecID");
const Kit_string kLogicalFileKey("V5_LogicalFileID");

// One slot for the whole process, null until a sink is registered. It is handed out by reference
// so that the setter can assign through it; nothing here locks it.
g5r_EntityKeySink& Sink()
{
    static g5r_EntityKeySink sink = nullptr;
    return sink;
}

// Peeks at the context, which may be null; the empty pointer given back then is what the creating
// functions turn into kNoDocument.
Kit_SmartPtr<Kit_MainDoc> Document()
{
    Kit_ReadingContext* context = kit_reading_context_peek();
    return context != nullptr ? context->currentDocument : Kit_SmartPtr<Kit_MainDoc>();
}

void Own(Kit_NodeConnector& connector, const Kit_SmartPtr<Kit_Component>& owner)
{
    if (owner) connector.SetNodeId(owner->GetId());
}

// Replaces whatever information the connector had, so it must run before any value is set. The
// pointer returned is the one held by the connector's record, so values set through it land on the
// connector.
Kit_SmartPtr<Kit_Info> NewInfo(Kit_NodeConnector& connector)
{
    connector.GetRecord()->info = Kit_Info::create();
    return connector.GetRecord()->info;
}

// False for a missing key as well as for a value of another type, with out untouched in both
// cases. The type is checked first, which is why the status of GetInt is not looked at.
bool InfoInt(const Kit_Info& info, const Kit_string& key, std::int32_t& out)
{
    Kit_Val value;
    if (info.GetValue(key, value) != kitNoError || value.GetType() != Kit_Val::kInt) return false;
    Kit_StatusValue status = 0;
    out = value.GetInt(status);
    return true;
}

// The path of a connector with its document number: a path without a
// blank is read in the document of "V5_LogicalFileID". kUnresolved when
// that is not an integer, kNullConnector without information.
int NumberedPath(const Kit_NodeConnector& connector, Kit_string& path)
{
    path = connector.GetPath();
    // A blank marks a path that already carries its document number. Otherwise the number is put
    // in front: "Face" with file 3 becomes "3 Face", while a file of 0 or less leaves "Face" as it
    // is.
    if (path.len() > 0 && path.find(u' ') >= 0) return 0;
    const Kit_SmartPtr<Kit_Info> info = connector.info();
    if (!info) return kNullConnector;
    std::int32_t file = 0;
    if (!InfoInt(*info, kLogicalFileKey, file)) return kUnresolved;
    path = g5r_brep_make_reference_key(path, file);
    return 0;
}

// The spec object a numbered path names: the feature that owns it and the
// main spec document; false (both left 0) when the object or its owner is
// missing. The spec reader current before is current again after.
bool OwnerOfNumberedPath(const Kit_string& path, std::int32_t& specId, std::int32_t& file)
{
    int number = 0;
    // The number is the text before the first blank: "57 Face" looks up spec object 57.
    path.left_excl(path.find(u' ')).ToInt(number);
    G5r_SpecReader* const current = g5r_spec_state().current;
    g5r_SpecObject* object = nullptr;
    std::int32_t owner = -1;
    // The order matters: the object is looked up in the main reader, so that reader must be
    // selected first, and the owner is asked only of an object that was found. The chain stops at
    // the first failure.
    const bool found = g5r_spec_select_main_reader(0) == 0 &&
                       g5r_spec_get_object(object, number) == 1 &&
                       g5r_spec_object_get_last_ref_id(object, owner) == 0;
    if (found) {
        specId = owner;
        // Read before the previous reader is restored, because the main spec document is wanted.
        // Going through an unsigned 16-bit value keeps the id from turning negative: 0x8001 gives
        // 32769.
        file = static_cast<std::int32_t>(
            static_cast<std::uint16_t>(g5r_spec_get_current_document() & 0xFFFF));
    }
    g5r_spec_state().current = current;
    return found;
}

// Converts one cell into a new body whose information carries the cell key as its id. Null when
// the body cannot be created or the conversion does not end with kitNoError, so a partly filled
// body is never handed out.
Kit_SmartPtr<Kit_Entity> CellBody(g5r_CgmReader& reader, std::int32_t key)
{
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    if (!body) return {};
    body->GetRecord()->info = Kit_Info::create();
    body->GetRecord()->info->SetId(key);
    g5r_CgmConversionReport report;
    Kit_ErrorStatus status = kitNoError;
    // A standard exception is reported and turned into a failed status here, so one bad cell does
    // not stop the caller's loop over the remaining cells.
    try {
        status = g5r_convert_cgm_body(reader, key, *body, report);
    } catch (const std::exception& error) {
        kit_reading_diagnostics().Report(Kit_Severity::Error, "CGM body " + std::to_string(key), 0,
                                         key, std::string("conversion stopped: ") + error.what());
        status = kitErrorUnspecified;
    }
    // Runs for failed conversions too, so what the report gathered before the failure is still
    // passed on.
    g5r_cgm_report_conversion(key, report);
    return status == kitNoError ? Kit_SmartPtr<Kit_Entity>(body.get()) : Kit_SmartPtr<Kit_Entity>();
}

}  // namespace

int g5r_set_v5_ids(const Kit_SmartPtr<Kit_NodeConnector>& connector, std::int32_t& specId,
                   std::int32_t& logicalFileId)
{
    specId = 0;
    logicalFileId = 0;
    if (!connector) return kNullConnector;
    if (g5r_corresp_is_loaded() == 0) return kUnresolved;
    // Already resolved: success is returned, but both outs stay 0, so a caller needing the ids
    // must take them from the connector's information.
    if (connector->GetNumAdditionalEntities() > 0) return 0;
    const Kit_SmartPtr<Kit_Info> info = connector->info();
    if (!info) return kNullConnector;
    Kit_string path = connector->GetPath();
    if (path.find(u' ') < 0) {
        if (const int status = NumberedPath(*connector, path); status != 0) return status;
    } else {
        // A failed owner look-up is not an error: the outs stay 0, no ids are written, and the
        // cells are still resolved from the path below.
        if (OwnerOfNumberedPath(path, specId, logicalFileId)) {
            info->SetValue(kLogicalFileKey, Kit_Val(logicalFileId));
            info->SetValue(kSpecIdKey, Kit_Val(specId));
        }
    }
    // Starts as the connector's present type, is handed to the resolution and is stored back as
    // the type afterwards, even when no cell was found.
    std::int32_t kind = connector->GetConnectorType();
    const g5r_IdList cells = g5r_resolve_reference_name(path, kind);
    if (!cells.empty()) {
        // The three tables run in parallel, one entry per cell. Once stored, they also make
        // g5r_resolve_entity_ids skip its conversion, so a connector filled here keeps its null
        // entities there.
        Kit_tab<int32_t> ids, kinds;
        Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;
        for (const std::int32_t cell : cells) {
            ids.push_back(cell);
            kinds.push_back(0);
            entities.push_back(Kit_SmartPtr<Kit_Entity>());
        }
        connector->SetAdditionalEntities(ids, kinds, entities);
    }
    connector->SetType(kind);
    return 0;
}

int g5r_resolve_entity_ids(const Kit_SmartPtr<Kit_NodeConnector>& connector)
{
    if (!connector) return kNullConnector;
    if (g5r_corresp_is_loaded() == 0) return kUnresolved;
    if (connector->GetNumAdditionalEntities() == 0) {
        Kit_string path;
        if (const int status = NumberedPath(*connector, path); status != 0) return status;
        std::int32_t kind = connector->GetConnectorType();
        const g5r_IdList cells = g5r_resolve_reference_name(path, kind);
        connector->SetType(kind);
        g5r_CgmReader* reader = g5r_current_cgm_reader();
        Kit_tab<int32_t> ids, kinds;
        Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;
        // Without cells or a current CGM reader the tables stay empty and the connector gets no
        // entities, yet the call still ends with 0.
        if (!cells.empty() && reader != nullptr) {
            if (kind == g5r_kRefAxis || kind == g5r_kRefCellPoint) {
                std::int32_t reported = 0;
                Kit_SmartPtr<Kit_Entity> entity;
                // Only the first cell is converted for an axis or point; the kind stored is the
                // one the conversion reports, not a fixed class as for bodies.
                g5r_cgm_convert_reference_geometry(
                    *reader, cells.front(), reported, entity,
                    kind == g5r_kRefAxis ? g5r_kCgmLineReference : g5r_kCgmPointReference);
                if (entity) {
                    ids.push_back(cells.front());
                    kinds.push_back(reported);
                    entities.push_back(entity);
                }
            } else {
                for (const std::int32_t cell : cells) {
                    Kit_SmartPtr<Kit_Entity> body = CellBody(*reader, cell);
                    // A cell that failed is left out of all three tables, which keeps their
                    // entries aligned: cells 4, 5, 6 with 5 failing give ids 4 and 6.
                    if (!body) continue;
                    ids.push_back(cell);
                    kinds.push_back(kBodyClass);
                    entities.push_back(body);
                }
            }
        }
        if (ids.size() > 0) connector->SetAdditionalEntities(ids, kinds, entities);
    }
    // The error returns above skip this, so a connector that could not be resolved keeps its path.
    connector->SetPath(Kit_string(""));
    return 0;
}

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
        // With the flag set, a missing or null identifier simply leaves the key out; the sink is
        // not used as a substitute.
        if (identifier != nullptr && !identifier->IsNull())
            info->SetValue(Kit_string("V5_BlockUUID"), Kit_Val(*identifier));
    } else if (Sink() != nullptr) {
        // The file id is narrowed to a signed 16-bit value, so 40000 reaches the sink as -25536.
        // The sink's result is ignored.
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
    // Information is created only when there is an identifier to put in it.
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
    return g5r_create_parameter_node_connector(element, owner, typeName, parameterName, valueText,
                                               category);
}

int g5r_create_parameter_node_connector(Kit_SmartPtr<Kit_NodeConnector>& element,
                                        const Kit_SmartPtr<Kit_Component>& owner,
                                        const Kit_string& typeName,
                                        const Kit_string& parameterName,
                                        const Kit_string& valueText, int category)
{
    const Kit_SmartPtr<Kit_MainDoc> document = Document();
    if (!document) return kNoDocument;
    document->CreateNodeConnectorType2(element, category);
    if (!element) return kNoDocument;
    Own(*element, owner);
    if (parameterName.len() > 0) element->SetName(parameterName);
    NewInfo(*element);
    Kit_tab<int32_t> ids, kinds;
    Kit_tab<Kit_SmartPtr<Kit_Object>> objects;
    // One entry in each parallel table: id 0, the metadata kind, and the metadata object itself.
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
    // Without a number no blank is added, so NumberedPath still treats the result as unnumbered.
    if (number <= 0) return name;
    return Kit_string((std::to_string(number) + " " + name.Utf8()).c_str());
}

namespace {

// Both leads include their closing separator, and they differ right after "Shape!", so no path can
// match both and the order of the tests is free.
constexpr std::string_view kGeometryLead =
    "CtorToProd:Product!ProdToRep:Shape 1!RepToShape:Shape!Geometry:";
constexpr std::string_view kDocRootLead =
    "CtorToProd:Product!ProdToRep:Shape 1!RepToShape:Shape!default:DocRoot!";

std::u16string Utf16Of(const Kit_string& text)
{
    return text.w_str() != nullptr ? std::u16string(text.w_str()) : std::u16string();
}

bool StartsWith(const std::u16string& text, std::string_view lead)
{
    if (text.size() < lead.size()) return false;
    // The leads are plain ASCII, so widening each char gives exactly the UTF-16 unit to compare
    // with.
    for (std::size_t i = 0; i < lead.size(); ++i)
        if (text[i] != static_cast<char16_t>(lead[i])) return false;
    return true;
}

}  // namespace

Kit_string g5r_parse_connector_path(const Kit_string& path)
{
    std::u16string text = Utf16Of(path);
    const std::size_t last = text.rfind(u'!');
    if (last == std::u16string::npos) return Kit_string(u"");
    // The cut comes before the lead is tested: "...Geometry:ABC!tail" decodes "ABC". A path whose
    // last "!" is the one closing the DocRoot lead loses it here, no longer matches and gives an
    // empty text.
    text.resize(last);
    std::u16string decoded;
    if (StartsWith(text, kGeometryLead))
        decoded = g5r_decode_geometry_reference(text.substr(text.rfind(u':') + 1));
    else if (StartsWith(text, kDocRootLead))
        decoded = g5r_decode_docroot_reference(text.substr(text.rfind(u'!') + 1));
    return Kit_string(decoded.c_str());
}

Kit_string g5r_connector_path_shape_letters(const Kit_string& path)
{
    const std::u16string text = Utf16Of(path);
    // Unlike g5r_parse_connector_path, nothing is cut at the end: "...Geometry:ABC!tail" gives
    // "ABC!tail".
    for (const std::string_view lead : {kGeometryLead, kDocRootLead})
        if (StartsWith(text, lead)) return Kit_string(text.substr(lead.size()).c_str());
    return path;
}

std::int32_t g5r_brep_parse_reference_name(const Kit_string& text)
{
    const std::string letters = text.Utf8();
    std::uint32_t value = 0;
    for (std::size_t byte = 0; byte < 4; ++byte) {
        // The first two characters are skipped whatever they are. In "xxBCAB" the pair "BC" gives
        // 16 * 1 + 2 = 18 as the lowest byte and "AB" gives 1 as the next, so the result is 18 +
        // 256 = 274.
        const std::size_t at = 2 + 2 * byte;
        // Stops at the first incomplete pair; a single letter left over is ignored and the bytes
        // not reached stay 0.
        if (at + 1 >= letters.size()) break;
        const int high = letters[at] - 'A', low = letters[at + 1] - 'A';
        // Letters are not checked against a range; the mask keeps an odd one from spilling into
        // the neighbouring bytes.
        const auto b = static_cast<std::uint32_t>((16 * high + low) & 0xFF);
        value |= b << (8 * byte);
    }
    return static_cast<std::int32_t>(value);
}
