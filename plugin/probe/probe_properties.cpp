/*
 * Prints the named sets and metadata a document carries. PrintProperties lists the selection sets
 * and publications of a component's global data set, and both use Pointing to word what they refer
 * to. PrintDesignData and PrintElectricalAttributes each write chosen metadata of one element as a
 * single line through PrintLine, which takes the choice as a predicate. IsLineMetaData combines
 * the same two predicates, so it stays in step with what those lines show.
 */
#include "plugin/probe/probe_properties.h"

#include <string>

#include "kit/base/kit_info.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_data_set.h"
#include "kit/model/kit_doc_element.h"
#include "kit/model/kit_metadata.h"
#include "kit/model/kit_node_connector.h"
#include "kit/model/kit_publication.h"

namespace {

// Sets longer than this show their first elements and a count.
constexpr int kElementsShown = 8;

void Indent(std::FILE* out, int depth)
{
    for (int i = 0; i < depth; ++i) std::fputs("  ", out);
}

// True only when the key exists and its value converts to an integer. A failed conversion may
// still have written to value, so the result must be tested before it is used.
bool IntOf(const Kit_Info& info, const char* key, int& value)
{
    Kit_Val stored;
    if (info.GetValue(Kit_string(key), stored) != kitNoError) return false;
    Kit_StatusValue status = 0;
    value = stored.GetInt(status);
    return status == 0;
}

// Where one element points: its parameter, its ids, or its key.
std::string Pointing(const Kit_SmartPtr<Kit_Entity>& entity)
{
    Kit_NodeConnector* connector = entity ? Kit_NodeConnector::CheckedCast(entity.get()) : nullptr;
    if (connector == nullptr) return "(no connector)";
    std::string text;
    // Connectors of type 2 point to a parameter and return from this branch; the ids and key below
    // are for the other types.
    if (connector->GetConnectorType() == 2) {
        text = "parameter";
        // Only the first additional object is looked at. If there is none, or it is not metadata,
        // the bare word "parameter" is returned.
        if (connector->GetNumAdditionalEntities() > 0)
            if (const Kit_MetaData* parameter =
                    Kit_MetaData::CheckedCast(connector->GetAdditionalObject(0).get()))
                return text + " \"" + parameter->GetTitle().Utf8() + "\" = \"" +
                       parameter->GetValue().Utf8() + "\" " + parameter->GetValueType().Utf8();
        return text;
    }
    // The pieces are added in a fixed order, each only if present: a name, object id 57, document
    // id 3 and a key K give "Edge.1" object 57 of document 3 key "K".
    if (connector->GetName().len() > 0) text = "\"" + connector->GetName().Utf8() + "\"";
    const Kit_SmartPtr<Kit_Info> info = connector->info();
    int spec = 0, file = 0;
    if (info && IntOf(*info, "V5_SpecID", spec))
        text += (text.empty() ? "" : " ") + ("object " + std::to_string(spec));
    if (info && IntOf(*info, "V5_LogicalFileID", file))
        text += " of document " + std::to_string(file);
    if (connector->GetPath().len() > 0)
        text += (text.empty() ? "key \"" : " key \"") + connector->GetPath().Utf8() + "\"";
    // Reached with empty text when the connector has neither name, ids nor key.
    return text.empty() ? "(nothing)" : text;
}

void PrintSelectionSets(const Kit_SelectionDataSet& sets, int depth, std::FILE* out)
{
    for (int i = 0; i < sets.GetNumElements(); ++i) {
        const Kit_SmartPtr<Kit_Object> element = sets.GetElement(static_cast<unsigned>(i));
        const Kit_SelectionSet* set =
            element ? Kit_SelectionSet::CheckedCast(element.get()) : nullptr;
        // Elements of the data set that are not selection sets are passed over.
        if (set == nullptr) continue;
        Kit_tab<Kit_SmartPtr<Kit_Entity>> members;
        set->GetElements(members);
        Indent(out, depth);
        // The count is that of the whole set, even when fewer members are printed.
        std::fprintf(out, "selection set \"%s\": %d elements", set->GetName().Utf8().c_str(),
                     static_cast<int>(members.size()));
        // A set of ten shows eight members separated by semicolons, then "; ...".
        for (int m = 0; m < static_cast<int>(members.size()) && m < kElementsShown; ++m)
            std::fprintf(out, "%s%s", m == 0 ? ": " : "; ", Pointing(members[m]).c_str());
        if (static_cast<int>(members.size()) > kElementsShown) std::fputs("; ...", out);
        std::fputs("\n", out);
    }
}

void PrintPublications(const Kit_PublicationDataSet& publications, int depth, std::FILE* out)
{
    for (int i = 0; i < publications.GetNumElements(); ++i) {
        const Kit_SmartPtr<Kit_Object> element = publications.GetElement(static_cast<unsigned>(i));
        const Kit_Publication* publication =
            element ? Kit_Publication::CheckedCast(element.get()) : nullptr;
        if (publication == nullptr) continue;
        Indent(out, depth);
        const Kit_SmartPtr<Kit_Entity> entity = publication->GetEntity();
        // "unresolved" means the publication has no entity; an entity that is not a node connector
        // gives "(no connector)" instead.
        std::fprintf(out, "publication \"%s\" -> %s\n", publication->GetName().Utf8().c_str(),
                     entity ? Pointing(entity).c_str() : "unresolved");
    }
}

bool IsDesignDataType(const Kit_string& type)
{
    return type == Kit_string("String") || type == Kit_string("Double");
}

// The discipline of the element's piping or tubing data, from the "Type"
// property its design data ends with ("Pipe" or "Tube"); null when it has
// none.
const char* Discipline(const Kit_DocElement& element)
{
    // The first "Type" entry that says "Pipe" or "Tube" decides. One with another value does not
    // end the search.
    for (int i = 0; i < element.GetNumMetaData(); ++i) {
        const Kit_SmartPtr<Kit_MetaData> data = element.GetMetaData(i);
        if (!data || data->GetKind() != kitMetaDataProperty ||
            !IsDesignDataType(data->GetValueType()) || !(data->GetTitle() == Kit_string("Type")))
            continue;
        if (data->GetValue() == Kit_string("Pipe")) return "piping";
        if (data->GetValue() == Kit_string("Tube")) return "tubing";
    }
    return nullptr;
}

// The metadata of the element's piping or tubing data: its properties
// typed "String" or "Double", when it has such data.
bool IsDesignData(const Kit_DocElement& element, const Kit_MetaData& data)
{
    // Discipline walks the element's whole metadata, so it comes last and runs only for entries
    // that pass the two cheap tests. The data must belong to the element given.
    return data.GetKind() == kitMetaDataProperty && IsDesignDataType(data.GetValueType()) &&
           Discipline(element) != nullptr;
}

// One line of the metadata `picks` accepts: "label: Title = value, ...".
template <class Picks>
void PrintLine(const Kit_DocElement& element, const char* label, Picks picks, int depth,
               std::FILE* out)
{
    // The label waits for the first accepted entry, so an element without any prints nothing. Two
    // entries give "piping: Size = 2, Type = Pipe".
    bool first = true;
    for (int i = 0; i < element.GetNumMetaData(); ++i) {
        const Kit_SmartPtr<Kit_MetaData> data = element.GetMetaData(i);
        if (!data || !picks(*data)) continue;
        if (first) {
            Indent(out, depth);
            std::fprintf(out, "%s:", label);
        }
        std::fprintf(out, "%s %s = %s", first ? "" : ",", data->GetTitle().Utf8().c_str(),
                     data->GetValue().Utf8().c_str());
        first = false;
    }
    // The line is ended only if it was begun.
    if (!first) std::fputs("\n", out);
}

}  // namespace

bool IsElectricalMetaData(int kind) { return kind == kitMetaDataElectricalProperty; }

// True for the entries that PrintDesignData or PrintElectricalAttributes would show for this
// element. The element is needed because a property typed "String" or "Double" counts as design
// data only when the element has a discipline.
bool IsLineMetaData(const Kit_DocElement& element, const Kit_MetaData& data)
{
    return IsElectricalMetaData(data.GetKind()) || IsDesignData(element, data);
}

void PrintDesignData(const Kit_DocElement& element, int depth, std::FILE* out)
{
    // Also serves as the line's label, and without a discipline there is no line.
    const char* discipline = Discipline(element);
    if (discipline == nullptr) return;
    PrintLine(
        element, discipline,
        [&element](const Kit_MetaData& data) { return IsDesignData(element, data); }, depth, out);
}

// Needs no check beforehand: PrintLine stays silent when the element has no electrical entries.
void PrintElectricalAttributes(const Kit_DocElement& element, int depth, std::FILE* out)
{
    PrintLine(
        element, "electrical",
        [](const Kit_MetaData& data) { return IsElectricalMetaData(data.GetKind()); }, depth, out);
}

void PrintProperties(const Kit_Component& component, int depth, std::FILE* out)
{
    const Kit_SmartPtr<Kit_GlobalDataSet> global = component.GetGlobalDataSet();
    // A component without a global data set prints nothing. Within one, the selection sets and the
    // publications are each optional, and the sets come first.
    if (!global) return;
    if (const Kit_SmartPtr<Kit_SelectionDataSet> sets = global->GetSelectionDataSet())
        PrintSelectionSets(*sets, depth, out);
    if (const Kit_SmartPtr<Kit_PublicationDataSet> publications = global->GetPublicationDataSet())
        PrintPublications(*publications, depth, out);
}
