#include "plugin/probe/probe_tree.h"

#include <cctype>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "plugin/probe/probe_drawing.h"
#include "plugin/probe/probe_kinematics.h"
#include "plugin/probe/probe_properties.h"
#include "plugin/probe/probe_routing.h"
#include "plugin/probe/probe_scenes.h"
#include "plugin/shell/settings.h"
#include "kit/annotations/kit_fdt.h"
#include "kit/annotations/kit_fdt_annotation_set.h"
#include "kit/annotations/kit_symbol.h"
#include "kit/annotations/kit_view.h"
#include "kit/annotations/kit_welding.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_status_names.h"
#include "kit/base/kit_val.h"
#include "kit/cgr/g5r_cgr_summary.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_edge.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_mesh.h"
#include "kit/model/kit_metadata.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/model/kit_vertex.h"
#include "kit/text/g5r_text_measure.h"
#include "kit/v5/g5r_file_kind.h"
#include "kit/v5/g5r_tessellation_file.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"

namespace {

// Deeper document trees are cut in the listing (not in the read).
constexpr int kMaxDepth = 64;
constexpr std::size_t kDiagnosticsShown = 4;

struct Totals {
    // Nodes still to be printed for the component: a node listed by several
    // parents is printed under each, and a damaged tree can list nodes many
    // times over.
    long nodesLeft = 0;
    int bodies = 0;
    long faces = 0;
    long edges = 0;
    int meshes = 0;
    long triangles = 0;
    int sheets = 0;
    int views = 0;
    // Why the first document at hand that did not read did not (empty when
    // every one read): the file then does not read, whatever else did.
    std::string failure;
};

const char* NodeKind(std::int32_t type)
{
    static const char* const kNames[] = {"node",   "body",      "mesh",       "annotations",
                                         "fdt",    "drawing",   "kinematics", "axis system",
                                         "layers", "parameter", "group"};
    return type >= 0 && type <= 10 ? kNames[type] : "node";
}

const char* ComponentKind(const Kit_Component& component)
{
    switch (component.GetKind()) {
        case kitComponentInstance:
            return "instance";
        case kitComponentPrototype:
            if (g5r_element_int(component, "FileType", 0) == 1) return "product";
            if (g5r_element_int(component, "FileType", 0) == 3) return "drawing";
            return g5r_is_tessellated_kind(
                       g5r_file_type_from_name(component.GetFullPathName().Utf8()))
                       ? "tessellated document"
                       : "part";
        default:
            return "document";
    }
}

// The name of a status: the kit's status names, the session's own two, and
// the V5 reader's positive codes by number.
std::string StatusName(Kit_ErrorStatus status)
{
    if (status == kitErrorNoFormat) return "kitErrorNoFormat";
    if (status == kitErrorNoReader) return "kitErrorNoReader";
    if (status > 0) return "status " + std::to_string(static_cast<int>(status));
    return Kit_ErrorStatusToString(status).Utf8();
}

constexpr const char* kUnknownReason = "the document could not be read";

// What the readers reported from report `from` on that says why a read
// failed: the first error (warnings before it tell what the read met on the
// way), else the first report; empty when there is none.
std::string FirstReport(std::size_t from)
{
    const auto& kept = kit_reading_diagnostics().Kept();
    for (std::size_t i = from; i < kept.size(); ++i)
        if (kept[i].severity == Kit_Severity::Error && !kept[i].message.empty())
            return kept[i].message;
    return kept.size() > from ? kept[from].message : std::string();
}

// The reason of a failure: the first thing the readers reported, else what
// the status says.
std::string Reason(Kit_ErrorStatus status)
{
    if (std::string reported = FirstReport(0); !reported.empty()) return reported;
    if (status == kitErrorNoFormat) return "not a document of a format the kit reads";
    if (status == kitErrorNoReader) return "no reader for this format in the session";
    if (status == kitErrorFileNotExist) return "no such file";
    if (status == kitErrorInputFile) return "a kind of document this reader does not read";
    return kUnknownReason;
}

void Indent(std::FILE* out, int depth) { std::fprintf(out, "%*s", 2 * depth, ""); }

void PrintMetaData(const Kit_DocElement& element, int depth, std::FILE* out)
{
    for (int i = 0; i < element.GetNumMetaData(); ++i) {
        const Kit_SmartPtr<Kit_MetaData> data = element.GetMetaData(i);
        if (!data || IsLineMetaData(element, *data)) continue;
        Indent(out, depth);
        std::fprintf(out, "%s = %s\n", data->GetTitle().Utf8().c_str(),
                     data->GetValue().Utf8().c_str());
    }
    PrintElectricalAttributes(element, depth, out);
    PrintDesignData(element, depth, out);
}

// The counts of one mesh: its triangles once exploded, its polylines and
// its points.
void PrintMesh(const Kit_SmartPtr<Kit_mesh>& mesh, Totals& totals, std::FILE* out)
{
    if (!mesh) {
        std::fprintf(out, " (not read)");
        return;
    }
    long polylines = 0, points = 0;
    for (unsigned f = 0; f < mesh->GetNumFaces(); ++f) {
        if (const Kit_mesh_face* face = mesh->GetFace(f)) {
            polylines += face->GetNumPolylines();
            points += face->GetNumPoints();
        }
    }
    // Strips and fans count by their triangles.
    mesh->ExplodeToTriangles();
    const long triangles = static_cast<long>(mesh->GetNumTriangles());
    ++totals.meshes;
    totals.triangles += triangles;
    std::fprintf(out, ": %ld triangles, %ld polylines, %ld points", triangles, polylines, points);
}

// CATIA's display tessellation that a part carries beside its bodies (never
// imported: the bodies are its exact form).
void PrintTessellation(int depth, std::FILE* out)
{
    Indent(out, depth);
    const g5r_CgrReader* reader = g5r_cgr_current();
    const g5r_CgrTessellation tessellation = reader && !reader->standalone
                                                 ? g5r_cgr_summarise(g5r_cgr_document_meshes())
                                                 : g5r_CgrTessellation();
    if (tessellation.nodes == 0 && tessellation.refusedNodes == 0) {
        std::fprintf(out, "no tessellation\n");
        return;
    }
    std::fprintf(out, "tessellation: %d faces, %lld triangles, %d polylines", tessellation.faces,
                 static_cast<long long>(tessellation.triangles), tessellation.polylines);
    if (tessellation.pointSets > 0) std::fprintf(out, ", %d point sets", tessellation.pointSets);
    if (tessellation.refusedNodes > 0)
        std::fprintf(out, " (%d nodes not read)", tessellation.refusedNodes);
    std::fprintf(out, "\n");
}

// The text an annotation shows, when its class holds texts.
std::string AnnotationText(const Kit_SmartPtr<Kit_2dEntity>& annotation)
{
    if (const Kit_Symbol* symbol = Kit_Symbol::CheckedCast(annotation.get()))
        return symbol->GetTexts().GetString().Utf8();
    // A welding sign: its four texts round the reference line, then its tail.
    if (const Kit_Welding* welding = Kit_Welding::CheckedCast(annotation.get())) {
        std::string text;
        for (const Kit_AnnotationText* part : {&welding->GetText1(), &welding->GetText2(),
                                               &welding->GetText3(), &welding->GetText4()}) {
            const std::string piece = part->GetString().Utf8();
            if (piece.empty()) continue;
            if (!text.empty()) text += " ";
            text += piece;
        }
        const std::string tail = welding->GetTextList().GetString().Utf8();
        if (!tail.empty()) text += (text.empty() ? "" : " ") + tail;
        return text;
    }
    return {};
}

std::string InfoText(const Kit_SmartPtr<Kit_Info>& info, const char* key)
{
    Kit_Val value;
    Kit_StatusValue status = 0;
    if (!info || info->GetValue(Kit_string(key), value) != 0) return {};
    const Kit_string text = value.GetString(status);
    return status == 0 ? text.Utf8() : std::string();
}

// How many of the annotation's links to geometry found what they point at.
void GeometryLinks(const Kit_SmartPtr<Kit_Info>& info, std::FILE* out)
{
    Kit_Val value;
    Kit_StatusValue status = 0;
    if (!info || info->GetValue(Kit_string("V5GeometryLinks"), value) != 0) return;
    const int links = value.GetInt(status);
    int found = 0;
    if (info->GetValue(Kit_string("V5GeometryLinksResolved"), value) == 0)
        found = value.GetInt(status);
    if (links == 0) {
        std::fprintf(out, ", no geometry link");
    } else {
        std::fprintf(out, ", geometry links %d (%d found%s)", links, found,
                     found < links ? ", the others not resolved" : "");
    }
}

// An annotation set: its annotations by group, then its views and captures
// with the group numbers they show.
void PrintAnnotationSet(Kit_FdtAnnotationSet& set, int depth, std::FILE* out)
{
    std::fprintf(out, ": set \"%s\", %d annotations, %d views, %d captures\n",
                 set.GetName().Utf8().c_str(), set.GetNumGroups(), set.GetNumViews(),
                 set.GetNumCaptures());
    for (int g = 1; g <= set.GetNumGroups(); ++g) {
        Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;
        set.GetGroupEntities(g, entities);
        for (std::uint32_t e = 0; e < entities.size(); ++e) {
            Kit_Fdt* fdt = Kit_Fdt::CheckedCast(entities[e].get());
            if (fdt == nullptr) continue;
            const Kit_SmartPtr<Kit_Info> info = fdt->info();
            Indent(out, depth + 1);
            std::fprintf(out, "annotation %d %s \"%s\"", g,
                         InfoText(info, "CatiaV5EntityType").c_str(),
                         info ? info->GetName().Utf8().c_str() : "");
            const Kit_SmartPtr<Kit_2dEntity> annotation = fdt->GetAnnotation();
            if (!annotation) {
                std::fprintf(out, " (nothing built)");
            } else {
                const std::string text = AnnotationText(annotation);
                if (!text.empty()) std::fprintf(out, " text \"%s\"", text.c_str());
                // The size its texts were measured to, in their fonts.
                if (const Kit_Symbol* symbol = Kit_Symbol::CheckedCast(annotation.get());
                    symbol && symbol->GetTexts().GetNumTexts() > 0) {
                    const Kit_OrientedBox box = symbol->GetTexts().GetInnerBox();
                    std::fprintf(out, ", text box %.4g x %.4g", box.GetWidth(), box.GetHeight());
                }
            }
            if (fdt->GetNumGeometryIds() > 0) {
                std::fprintf(out, " on");
                for (int i = 0; i < fdt->GetNumGeometryIds(); ++i)
                    std::fprintf(out, " %d", fdt->GetGeometryId(i));
            }
            GeometryLinks(info, out);
            if (info && info->GetBlankedStatus() == 1) std::fprintf(out, " (hidden)");
            std::fprintf(out, "\n");
        }
    }
    const auto groups = [out](const Kit_tab<std::int32_t>& numbers) {
        for (std::uint32_t i = 0; i < numbers.size(); ++i)
            std::fprintf(out, "%s %d", i == 0 ? " showing" : ",", numbers[i]);
    };
    for (int v = 0; v < set.GetNumViews(); ++v) {
        const Kit_SmartPtr<Kit_FdtView> view = set.GetView(v);
        if (!view) continue;
        Indent(out, depth + 1);
        std::fprintf(out, "view \"%s\"",
                     view->info() ? view->info()->GetName().Utf8().c_str() : "");
        groups(view->GetAnnotationRefs());
        std::fprintf(out, "\n");
    }
    for (int c = 0; c < set.GetNumCaptures(); ++c) {
        const Kit_SmartPtr<Kit_FdtCapture> capture = set.GetCapture(c);
        if (!capture) continue;
        Indent(out, depth + 1);
        std::fprintf(out, "capture \"%s\"",
                     capture->info() ? capture->info()->GetName().Utf8().c_str() : "");
        groups(capture->GetViewRefs());
        std::fprintf(out, "\n");
    }
    // Construction geometry: its number, kind, name and represented ids.
    for (int e = 0; e < set.GetNumEntities(); ++e) {
        const Kit_SmartPtr<Kit_Entity> entity = set.GetEntity(e);
        if (!entity) continue;
        const Kit_SmartPtr<Kit_Info> info = entity->info();
        Indent(out, depth + 1);
        std::fprintf(out, "construction %d %s \"%s\"", info ? info->GetId() : 0,
                     InfoText(info, "ConstructionGeometryType").c_str(),
                     info ? info->GetName().Utf8().c_str() : "");
        const std::string ids = InfoText(info, "AxisLineLinkToGeometry");
        if (!ids.empty()) std::fprintf(out, " on %s", ids.c_str());
        if (info && info->GetBlankedStatus() == 1) std::fprintf(out, " (hidden)");
        std::fprintf(out, "\n");
    }
}

bool IsPart(const Kit_Component& component)
{
    const int type = g5r_element_int(component, "FileType", 0);
    return type == 2 || type == 7 || type == 11;
}

// The distinct nodes below root, each counted once however many parents
// list it.
long DistinctNodes(const Kit_SmartPtr<Kit_Node>& root)
{
    std::unordered_set<const Kit_DocElement*> seen{root.get()};
    std::vector<const Kit_DocElement*> open{root.get()};
    while (!open.empty()) {
        const Kit_DocElement* element = open.back();
        open.pop_back();
        for (int i = 0; i < element->GetNumChildren(); ++i) {
            const Kit_SmartPtr<Kit_DocElement> child = element->GetChild(i);
            if (child && seen.insert(child.get()).second) open.push_back(child.get());
        }
    }
    return static_cast<long>(seen.size());
}

void PrintNode(const Kit_SmartPtr<Kit_DocElement>& element, int depth, Totals& totals,
               std::FILE* out)
{
    Kit_SmartPtr<Kit_Node> node = Kit_SmartPtr<Kit_Node>::CheckedCast(element);
    if (!node || depth > kMaxDepth) return;
    if (--totals.nodesLeft < 0) {
        if (totals.nodesLeft == -1) {
            Indent(out, depth);
            std::fprintf(out, "nodes listed by many parents over and over: the rest left out\n");
        }
        return;
    }
    Indent(out, depth);
    std::fprintf(out, "%s \"%s\"", NodeKind(node->GetNodeType()), node->GetName().Utf8().c_str());
    if (g5r_element_int(*node, "Kit_BlankedStatus", 0) == 1) std::fprintf(out, " (hidden)");
    if (node->GetNodeType() == kitNodeBody) {
        const Kit_SmartPtr<Kit_Body> body = node->GetBody();
        long faces = 0, edges = 0, vertices = 0;
        if (body) {
            const auto& entities = body->GetEntities();
            for (std::uint32_t i = 0; i < entities.size(); ++i) {
                if (!entities[i]) continue;
                faces += entities[i]->IsKindOf(kitClassFace) ? 1 : 0;
                edges += entities[i]->IsKindOf(kitClassEdge) ? 1 : 0;
                vertices += entities[i]->IsKindOf(kitClassVertex) ? 1 : 0;
            }
            if (faces + edges + vertices > 0) {
                ++totals.bodies;
                totals.faces += faces;
                totals.edges += edges;
            }
        }
        std::fprintf(out, ": %ld faces, %ld edges, %ld vertices", faces, edges, vertices);
        if (!body) std::fprintf(out, " (not read)");
    } else if (node->GetNodeType() == kitNodeMesh) {
        PrintMesh(node->GetMesh(), totals, out);
    } else if (node->GetNodeType() == kitNodeDrawing) {
        std::fprintf(out, "\n");
        if (const Kit_SmartPtr<Kit_Drawing> sheet = node->GetDrawing()) {
            ++totals.sheets;
            totals.views += static_cast<int>(sheet->GetViews().size());
            PrintDrawingSheet(*sheet, depth + 1, out);
        } else {
            Indent(out, depth + 1);
            std::fprintf(out, "sheet not read\n");
        }
        return;
    } else if (node->GetNodeType() == kitNodeMetaData) {
        // A parameter shows its value (a measure's value is its name).
        if (const Kit_SmartPtr<Kit_MetaData> parameter = node->GetNodeMetaData())
            std::fprintf(out, " = %s", parameter->GetValue().Utf8().c_str());
    } else if (node->GetNodeType() == kitNodeAnnotationSet) {
        const Kit_SmartPtr<Kit_FdtAnnotationSet> set = node->GetAnnotationSet();
        if (set) {
            PrintAnnotationSet(*set, depth, out);
        } else {
            std::fprintf(out, " (not read)\n");
        }
        // A measure's node holds its shown values as children.
        PrintMetaData(*node, depth + 1, out);
        for (int i = 0; i < node->GetNumChildren(); ++i)
            PrintNode(node->GetChild(i), depth + 1, totals, out);
        return;
    }
    std::fprintf(out, "\n");
    PrintMetaData(*node, depth + 1, out);
    for (int i = 0; i < node->GetNumChildren(); ++i)
        PrintNode(node->GetChild(i), depth + 1, totals, out);
}

// Why a component's document was not read: the first report its read left,
// else the report that names its file (a linked document not found was
// reported while the product was read), else the status's name. Never a
// report about another document.
std::string WhyNotRead(const Kit_string& path, std::size_t reportsBefore, const std::string& status)
{
    if (std::string reported = FirstReport(reportsBefore); !reported.empty()) return reported;
    const auto& kept = kit_reading_diagnostics().Kept();
    auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    const std::string file = lower(std::filesystem::path(path.Utf8()).filename().string());
    if (!file.empty()) {
        for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
            const std::string message = lower(it->message);
            const std::size_t at = message.rfind(file);
            // The name must stand whole: "Part1.CATPart" is not in "MyPart1.CATPart".
            if (at != std::string::npos && at + file.size() == message.size() &&
                (at == 0 || message[at - 1] == '/' || message[at - 1] == '\\' ||
                 message[at - 1] == ' '))
                return it->message;
        }
    }
    return status;
}

void PrintComponent(Kit_API& api, Kit_SmartPtr<Kit_Component> component, int depth, Totals& totals,
                    std::FILE* out)
{
    if (!component || depth > kMaxDepth) return;
    // A prototype is read first: what kind of document it is shows only then.
    Kit_SmartPtr<Kit_Node> root;
    Kit_ErrorStatus status = kitNoError;
    const std::size_t reportsBefore = kit_reading_diagnostics().Kept().size();
    if (component->GetKind() == kitComponentPrototype) status = api.ReadComponent(component, root);
    const Kit_string path = component->GetFullPathName();
    // A linked document the reader did not find may have a namesake there.
    const bool notLinked = g5r_element_int(*component, "V5LinkFound", 1) == 0;
    const char* state = !path.FileExists() ? "missing" : notLinked ? "another document" : "found";
    Indent(out, depth);
    std::fprintf(out, "%s \"%s\": %s (%s)", ComponentKind(*component),
                 component->GetName().Utf8().c_str(), path.Utf8().c_str(), state);
    if (component->GetKind() == kitComponentInstance) {
        const Kit_transfo placement = component->GetTransfo();
        const Kit_pnt& at = placement.GetOrigin();
        std::fprintf(out, " as \"%s\" at (%g, %g, %g)", component->GetInstanceName().Utf8().c_str(),
                     at.x, at.y, at.z);
    }
    if (component->GetFileRelease().len() > 0)
        std::fprintf(out, ", release %s", component->GetFileRelease().Utf8().c_str());
    std::fprintf(out, "\n");
    if (component->GetKind() != kitComponentPrototype) PrintMetaData(*component, depth + 1, out);
    if (component->GetKind() == kitComponentPrototype) {
        // The read added the properties of the component's document.
        PrintMetaData(*component, depth + 1, out);
        PrintProperties(*component, depth + 1, out);
        if (status != kitNoError) {
            Indent(out, depth + 1);
            // What the readers found says more than the status's name.
            const std::string why = WhyNotRead(path, reportsBefore, StatusName(status));
            std::fprintf(out, "not read: %s\n", why.c_str());
            // A linked document that is not there (or only a namesake of it)
            // is listed as such; one at hand whose read brought nothing (no
            // node, no component under it) fails the file.
            if (!root && component->GetNumChildren() == 0 && path.FileExists() && !notLinked &&
                status != kitErrorFileNotExist && totals.failure.empty())
                totals.failure = ComponentKind(*component) + std::string(" \"") +
                                 component->GetName().Utf8() + "\" does not read: " + why;
        } else if (IsPart(*component)) {
            PrintTessellation(depth + 1, out);
        }
        if (root) {
            totals.nodesLeft = 64 * (DistinctNodes(root) + 256);
            PrintNode(root, depth + 1, totals, out);
        }
        PrintRoutingRuns(depth + 1, out);
        Kit_SmartPtr<Kit_Component> ended = component;
        api.EndComponent(ended);
    }
    if (component->GetKind() == kitComponentContainer) PrintScenes(*component, depth + 1, out);
    for (int i = 0; i < component->GetNumChildren(); ++i)
        PrintComponent(api, component->GetChild(i), depth + 1, totals, out);
}

void PrintDiagnostics(std::FILE* out)
{
    Kit_Diagnostics& diagnostics = kit_reading_diagnostics();
    const auto& kept = diagnostics.Kept();
    for (std::size_t i = 0; i < kept.size() && i < kDiagnosticsShown; ++i)
        std::fprintf(out, "    %s\n", Kit_Diagnostics::Format(kept[i]).c_str());
    if (diagnostics.Count() > kDiagnosticsShown)
        std::fprintf(out, "    ... and %zu more\n", diagnostics.Count() - kDiagnosticsShown);
}

bool ProbeTreeFile(Kit_API& api, const std::string& file, std::FILE* out)
{
    kit_reading_diagnostics().Clear();
    Kit_SmartPtr<Kit_MainDoc> document;
    const Kit_ErrorStatus status = api.OpenDocument(Kit_string(file.c_str()), document);
    Totals totals;
    if (document && document->GetRootComponent())
        PrintComponent(api, document->GetRootComponent(), 0, totals, out);
    // After every component: the parts' reads resolved the joints' connectors.
    PrintKinematics(out);
    PrintDiagnostics(out);
    const bool read = status == kitNoError && document && totals.failure.empty();
    if (read && totals.sheets > 0) {
        std::fprintf(out, "%s: a drawing of %d sheet%s, %d view%s\n", file.c_str(), totals.sheets,
                     totals.sheets == 1 ? "" : "s", totals.views, totals.views == 1 ? "" : "s");
    } else if (read) {
        std::fprintf(out, "%s: %d bodies, %ld faces, %ld edges", file.c_str(), totals.bodies,
                     totals.faces, totals.edges);
        if (totals.meshes > 0)
            std::fprintf(out, ", %d meshes, %ld triangles", totals.meshes, totals.triangles);
        std::fprintf(out, "\n");
    } else {
        const Kit_ErrorStatus failed = status != kitNoError ? status : kitErrorInputFile;
        // The reason alone where one is known; the status's name only when
        // nothing better is.
        const std::string reason = !totals.failure.empty() ? totals.failure : Reason(failed);
        if (reason == kUnknownReason) {
            std::fprintf(out, "%s: error: %s: %s\n", file.c_str(), StatusName(failed).c_str(),
                         reason.c_str());
        } else {
            std::fprintf(out, "%s: error: %s\n", file.c_str(), reason.c_str());
        }
    }
    api.EndDocument(document);
    return read;
}

}  // namespace

int RunProbeTree(const std::vector<std::string>& files, std::FILE* out, std::FILE* err)
{
    g5r_catia_v5_reader_create();
    // TrueType texts are measured as an import with the default settings does.
    g5r_ttf_set_font_folder(ReadV5Settings().font_folder);
    std::error_code error;
    std::string work = std::filesystem::temp_directory_path(error).string();
    if (error) work = ".";
    Kit_ErrorStatus status = kitNoError;
    Kit_API* api = Kit_API::StartAPI(Kit_string((work + "/").c_str()), status);
    if (api == nullptr) {
        std::fprintf(err, "rivuduzod probe: the reading session does not start: %s\n",
                     Kit_ErrorStatusToString(status).c_str());
        return 1;
    }
    ProbeReadKinematics();
    bool allRead = true;
    for (const std::string& file : files) allRead = ProbeTreeFile(*api, file, out) && allRead;
    Kit_API::EndAPI(api);
    return allRead ? 0 : 1;
}
