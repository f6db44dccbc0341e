/*
 * Turns connectors into geometry in two steps: the element name gives cell ids, and the cells give
 * bodies or neutral records. g5r_resolve_reference_geometry drives it. For each connector it first
 * refreshes techno-link data, because that replaces the name about to be resolved, then stores the
 * ids and converts the cells. The helpers work against shared state, namely the current container,
 * spec reader, CGM reader and read options, so these must already be set for the right part.
 * Typing a connector from its name is a separate path that touches only the text and the type.
 */
#include "kit/product/g5r_assembly_connector_resolution.h"

#include <memory>
#include <string>
#include <vector>

#include "kit/base/kit_entity.h"
#include "kit/cgm/g5r_cgm_reference.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_read_options.h"
#include "kit/product/g5r_brep_reference_texts.h"
#include "kit/product/g5r_node_connector_ids.h"
#include "kit/product/g5r_spec_access.h"
#include "kit/records/st_kind_table.h"
#include "kit/spec/g5r_corresp_reader.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_stream_types.h"

namespace {

// Building a u16string from a null pointer is undefined, so a string without text becomes an empty
// one here and callers can search it freely.
std::u16string Wide(const Kit_string& text)
{
    return text.w_str() != nullptr ? std::u16string(text.w_str()) : std::u16string();
}

// The first value of the attribute when it is of that kind.
const g5r_SpecValue* FirstValue(const g5r_SpecObject* object, const char* name, int kind)
{
    const g5r_SpecAttribute* attribute = g5r_product_attribute(object, name);
    // A result other than 1 gives null, so a value of the wrong kind looks the same to callers as
    // a missing attribute. Callers can therefore probe one attribute for several kinds in turn.
    if (attribute == nullptr || g5r_spec_attribute_get_value(attribute, 0, kind) != 1)
        return nullptr;
    return g5r_spec_attribute_get_entry(attribute, 0);
}

// Makes the spec reader of the first stream of that type current.
bool SelectStreamReader(std::int32_t type)
{
    const g5r_ContainerStream* stream =
        g5r_container_find_stream(g5r_container_get_current(), type);
    // Without such a stream the reader that was current stays current; only the return value tells
    // the caller so.
    if (stream == nullptr) return false;
    g5r_spec_select_reader(stream->id, -1);
    return true;
}

// The ids mapped through the Corresp stream when the read options ask for
// Corresp numbers: those that map, in order, or all of them when none does.
Kit_tab<int> MappedIds(const Kit_tab<int>& ids)
{
    const Kit_ReadOptions* options = *Kit_ReadOptions::Current();
    if (options == nullptr || options->correspIdentifier == 0 || ids.size() == 0) return ids;
    Kit_tab<int> mapped;
    for (const int id : ids) {
        std::uint32_t number = 0;
        // A negative id would wrap to a huge unsigned number, and a number above 0x7fffffff does
        // not fit the int list, so both are left out. With ids {5, 9} where only 9 maps, to 120,
        // the result is {120}: positions need not match those of the cells.
        if (id >= 0 && g5r_corresp_query(static_cast<std::uint32_t>(id), number) == 0 &&
            number <= 0x7fffffffu)
            mapped.push_back(static_cast<int>(number));
    }
    return mapped.size() > 0 ? mapped : ids;
}

// What the conversion of a connector's cells gives: a kind per item and the
// items, kept in one of the two lists.
struct Converted {
    // Runs parallel to whichever of the two lists below is filled; each push to it must be paired
    // with one there.
    Kit_tab<int> kinds;
    Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;
    Kit_tab<std::shared_ptr<void>> records;
};

// The deleter captures the kind because st_free_entity needs it along with the pointer. The record
// is released when the last shared copy goes.
std::shared_ptr<void> OwnedRecord(std::int32_t kind, void* record)
{
    return std::shared_ptr<void>(record, [kind](void* r) { st_free_entity(kind, r); });
}

// The cells must not be empty, since the axis and point case reads cells[0]; ResolveOne returns
// before this call when there are none.
void ConvertAsEntities(const Kit_tab<int>& cells, int type, Converted& out)
{
    g5r_CgmReader* reader = g5r_current_cgm_reader();
    if (reader == nullptr) return;
    const auto convert = [&](int key, int mode) {
        std::int32_t kind = 0;
        Kit_SmartPtr<Kit_Entity> entity;
        g5r_cgm_convert_reference_geometry(*reader, key, kind, entity, mode);
        return std::make_pair(kind, entity);
    };
    if (type == g5r_kConnectorAxis || type == g5r_kConnectorPoint) {
        // An axis or a point is one element; the lists stay parallel even
        // when nothing results.
        const auto [kind, entity] = convert(
            cells[0], type == g5r_kConnectorAxis ? g5r_kCgmLineReference : g5r_kCgmPointReference);
        out.kinds.push_back(kind);
        out.entities.push_back(entity);
        return;
    }
    for (const int cell : cells) {
        const auto [kind, entity] = convert(cell, 0);
        // Cells that give no body are skipped, so three cells with a failing second one leave two
        // kinds and two entities. Do not index these lists by cell position.
        if (!entity) continue;
        // The kind reported by the conversion is dropped here: while the kit runs, such an item
        // always carries the body code.
        out.kinds.push_back(g5r_kConnectorBodyKind);
        out.entities.push_back(entity);
    }
}

void ConvertAsRecords(const Kit_tab<int>& cells, int type, Converted& out)
{
    const g5r_ReferenceRecordServices& services = g5r_reference_record_services();
    if (type == g5r_kConnectorAxis || type == g5r_kConnectorPoint) {
        // An unregistered service leaves even the kinds empty, unlike a call that yields no
        // record, which still takes a slot below.
        if (services.convertReferenceEntity == nullptr) return;
        std::int32_t kind = 0;
        void* record = nullptr;
        services.convertReferenceEntity(cells[0], kind, record,
                                        type == g5r_kConnectorAxis ? 2 : 1);
        out.kinds.push_back(kind);
        // A null record is kept as an empty pointer so that the kind pushed above still has its
        // partner at the same index.
        out.records.push_back(record != nullptr ? OwnedRecord(kind, record) : nullptr);
        return;
    }
    if (services.translateEntity == nullptr) return;
    for (const int cell : cells) {
        std::int32_t kind = 0;
        void* record = nullptr;
        services.translateEntity(cell, kind, record);
        if (record == nullptr) continue;
        // A record with kind 0 is not handed on. It has no owner yet at this point, so it must be
        // released here or it would leak.
        if (kind == 0) {
            st_free_entity(kind, record);
            continue;
        }
        out.kinds.push_back(kind);
        out.records.push_back(OwnedRecord(kind, record));
    }
}

void ResolveOne(const Kit_SmartPtr<Kit_Connector>& connector, bool kitRunning)
{
    if (!connector) return;
    // This comes before the test for existing ids, so a techno-link connector has its name, shape
    // and synchronisation value refreshed even when its geometry is not resolved again.
    if (connector->GetConnectorType() == g5r_kConnectorTechnoLink)
        g5r_connector_read_techno_link(connector);
    if (connector->GetElementIds().size() > 0) return;
    const Kit_tab<int> cells = g5r_connector_resolve_ids(connector);
    // The geometry is read from the cells the name gives; the stored ids
    // may be their Corresp numbers, which the geometry stream does not know.
    connector->SetElementIds(MappedIds(cells));
    // Without cells the name, shape id and synchronisation value stay as they are, so the
    // connector can still be resolved by a later call.
    if (cells.size() == 0) return;
    Converted converted;
    // Read only now, because g5r_connector_resolve_ids may have stored another type, and the type
    // picks the single-element or the per-cell conversion.
    const int type = connector->GetConnectorType();
    if (kitRunning)
        ConvertAsEntities(cells, type, converted);
    else
        ConvertAsRecords(cells, type, converted);
    // Empty lists are not stored, so a conversion that gives nothing does not overwrite what the
    // connector already holds.
    if (converted.kinds.size() > 0) connector->SetGeometryKinds(converted.kinds);
    if (converted.entities.size() > 0) connector->SetGeometryEntities(converted.entities);
    if (converted.records.size() > 0) connector->SetGeometryRecords(converted.records);
    // From here the stored ids stand for the reference, so the name and the values that led to
    // them are reset. This happens even when no geometry resulted; the ids make a later call stop
    // early.
    connector->SetElementName(Kit_string(u""));
    connector->SetShapeId(-1);
    connector->SetGeoSynchro(-1);
}

}  // namespace

// The table is a function-local static, built on first use, so a registration made during static
// initialisation finds it ready. Callers share and change this one instance.
g5r_ReferenceRecordServices& g5r_reference_record_services()
{
    static g5r_ReferenceRecordServices services;
    return services;
}

Kit_StatusValue g5r_resolve_reference_geometry(g5r_ConnectorTab connectors)
{
    if (connectors.size() == 0) return -1;
    // Asked once for the whole list, so that all its connectors are converted to the same form.
    const bool kitRunning = Kit_API::IsStarted();
    for (const auto& connector : connectors) ResolveOne(connector, kitRunning);
    return 0;
}

Kit_StatusValue g5r_connector_read_techno_link(const Kit_SmartPtr<Kit_Connector>& connector)
{
    if (!connector) return 0;
    SelectStreamReader(BLOCK_PROD_CONT);
    // The object is fetched once through the old shape id, before the steps below overwrite that
    // id; looking it up again afterwards could give another object.
    if (const g5r_SpecObject* object = g5r_product_object(connector->GetShapeId())) {
        if (const g5r_SpecValue* techno = FirstValue(object, "_TechnoLinkAttr", g5r_kValueString);
            techno != nullptr && techno->string)
            connector->SetElementName(
                g5r_parse_connector_path(Kit_string(techno->string->wide.c_str())));
        if (const g5r_SpecValue* shape =
                FirstValue(object, "_ShapeConnector", g5r_kValueObjectNumber))
            connector->SetShapeId(shape->integer);
        // The same attribute is probed a second time for a reference value. If both probes
        // succeed, the object number of the reference wins because it is set last.
        if (const g5r_SpecValue* external =
                FirstValue(object, "_ShapeConnector", g5r_kValueReference);
            external != nullptr && external->reference)
            connector->SetShapeId(external->reference->objectNumber);
        if (const g5r_SpecValue* synchro =
                FirstValue(object, "_geosynchrots", g5r_kValueInteger))
            connector->SetGeoSynchro(synchro->integer);
    }
    // Runs whether or not the object was found, since the product reader selected above must not
    // stay current for the code that follows. Only a null connector returns before any reader is
    // switched.
    g5r_spec_select_stream5_reader();
    return 0;
}

Kit_tab<int> g5r_connector_resolve_ids(const Kit_SmartPtr<Kit_Connector>& connector)
{
    Kit_tab<int> ids;
    if (!connector) return ids;
    int type = connector->GetConnectorType();
    // The type goes in as a hint and may come back changed, so it is written to the connector only
    // after the name has been resolved.
    for (const std::int32_t id : g5r_resolve_reference_name(connector->GetElementName(), type))
        ids.push_back(id);
    connector->SetConnectorType(type);
    return ids;
}

Kit_StatusValue g5r_connector_set_type_from_name(const Kit_SmartPtr<Kit_Connector>& connector)
{
    if (!connector || connector->GetElementName().IsNull()) return 0;
    int type = connector->GetConnectorType();
    const Kit_StatusValue status = g5r_brep_reference_kind(connector->GetElementName(), type);
    // Stored even when the status is -1; that is harmless because the kind is then still the type
    // read above.
    connector->SetConnectorType(type);
    return status;
}

Kit_StatusValue g5r_brep_reference_kind(const Kit_string& text, int& kind)
{
    const std::u16string wide = Wide(text);
    const std::size_t first = wide.find(u' ');
    if (first == std::u16string::npos) return -1;
    const std::size_t second = wide.find(u' ', first + 1);
    if (second == std::u16string::npos) return -1;
    // For "12 ab CATSolLin 3" the blanks are at 2 and 5, so the rest is "CATSolLin 3" and its
    // first token gives 7. "12 ab" has one blank and fails, while "12 ab " has an empty rest and
    // succeeds with the kind unchanged.
    const std::u16string rest = wide.substr(second + 1);
    if (rest == u"Axis") {
        kind = g5r_kConnectorAxis;
        return 0;
    }
    if (rest.empty() || rest == u"Surface") return 0;
    return g5r_brep_solid_kind(Kit_string(rest.c_str()), kind);
}

Kit_StatusValue g5r_brep_solid_kind(const Kit_string& text, int& kind)
{
    const std::u16string wide = Wide(text);
    // Without a blank, find gives npos and substr takes the whole text. A leading blank gives an
    // empty token, which ends in the default kind.
    const std::u16string token = wide.substr(0, wide.find(u' '));
    if (token == u"CATSolFsu")
        kind = g5r_kConnectorSolidFsu;
    else if (token == u"CATSolLin")
        kind = g5r_kConnectorAxis;
    else
        kind = g5r_kConnectorSolid;
    return 0;
}

Kit_StatusValue g5r_spec_select_stream5_reader()
{
    return SelectStreamReader(BLOCK_CST_CONT) ? 0 : -1;
}
