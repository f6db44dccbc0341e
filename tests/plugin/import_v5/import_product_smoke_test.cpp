// Every product of each corpus folder: its instances as the kit reads them,
// each linked document found or missing (every instance stands for a
// document of the product's link table), then the product imported. When all its
// linked parts are there, the import must be its instances' parts moved by
// their placements: its area the sum of the parts' own imports (3 %, as
// the yardstick allows), its box the union of their placed boxes (1 % of
// the diagonal; placements that turn a part by other than right angles
// only bound it), and it arrives whole (exit status 0). Neither a product
// nor its parts report a read error; a product whose linked documents are
// missing says so. Prints per product: instances, found, missing, imported,
// read errors and the area check; then per release the products, the
// complete ones, those that arrived whole and the read errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kit/base/kit_info.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_doc_links.h"
#include "kit/v5/g5r_file_kind.h"
#include "kit/v5/g5r_release_probe.h"
#include "kit/v5/g5r_v5_state.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"
#include "kit/v5_reader/g5r_read_session.h"
#include "plugin/import_v5/cat5_import_driver.h"
#include "plugin/import_v5/cat5_log.h"
#include "plugin/shell/mc_tools.h"
#include "tests/plugin/import_v5/host_entities.h"
#include "tests/plugin/import_v5/host_surface_measure.h"
#include "tests/plugin/import_v5/import_test_fixture.h"
#include "tests/plugin/import_v5/tessellation_yardstick.h"
#include "tests/support/corpus.h"

namespace {

namespace fs = std::filesystem;
using rivu_test::Box;

// One placed part of a product: its file and its placement in the product.
struct PlacedPart {
    std::string path;
    Kit_transfo placement;
};

struct ProductTree {
    int instances = 0, found = 0, missing = 0;
    // Instances that are neither a linked document nor a product kept in
    // the same document.
    int unlinked = 0;
    // Instances that name the representation they show.
    int represented = 0;
    // The file names the instances stand for, by the product holding them.
    std::map<std::string, std::set<std::string>> linkedNames;
    std::vector<PlacedPart> parts;
};

std::string Lower(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Text(const Kit_string& text) { return text.c_str(); }

void Walk(const Kit_SmartPtr<Kit_Component>& component, const Kit_transfo& placement,
          const std::string& owner, ProductTree& tree, int depth)
{
    if (!component || depth > 64) return;
    if (component->GetKind() == kitComponentInstance) {
        ++tree.instances;
        const int found = g5r_element_int(*component, "V5LinkFound", -1);
        tree.found += found == 1 ? 1 : 0;
        tree.missing += found == 0 ? 1 : 0;
        tree.unlinked += found == -1 && g5r_element_int(*component, "V5InDocument", 0) != 1;
        Kit_Val linked;
        if (component->GetInfo() &&
            component->GetInfo()->GetValue(Kit_string("V5NameManageRep"), linked) == 0)
            ++tree.represented;
        if (component->GetInfo() &&
            component->GetInfo()->GetValue(Kit_string("V5LinkedDocument"), linked) == 0) {
            Kit_StatusValue status = 0;
            std::string name = Text(linked.GetString(status));
            tree.linkedNames[owner].insert(Lower(name.substr(name.find_last_of("/\\") + 1)));
        }
        Walk(component->GetChild(0), placement * component->GetTransfo(), owner, tree, depth + 1);
        return;
    }
    // The instances below a product document are its links.
    const std::string holder = component->GetKind() == kitComponentPrototype &&
                                       g5r_element_int(*component, "FileType", 0) == 1 &&
                                       g5r_element_int(*component, "V5InDocument", 0) != 1
                                   ? Text(component->GetFullPathName())
                                   : owner;
    if (component->GetKind() == kitComponentPrototype &&
        g5r_element_int(*component, "FileType", 0) == 2 &&
        g5r_element_int(*component, "V5LinkFound", 1) == 1) {
        tree.parts.push_back({Text(component->GetFullPathName()), placement});
    }
    for (int i = 0; i < component->GetNumChildren(); ++i)
        Walk(component->GetChild(i), placement, holder, tree, depth + 1);
}

// The V5 documents the product's link table names (link 0 is itself).
std::set<std::string> LinkTableNames(const fs::path& path)
{
    std::set<std::string> names;
    std::map<std::int32_t, g5r_DocumentRef> table;
    g5r_reader_free_paths();
    g5r_doc_context_create();
    if (g5r_doc_file_open(path.string()) == 0 &&
        g5r_container_open(g5r_doc_file(), g5r_kOpenFile) == 0)
        g5r_load_doc_links(table);
    g5r_reader_free_paths();
    for (const auto& [number, reference] : table) {
        const std::int32_t kind = g5r_file_type_from_name(reference.name);
        if (number == 0 || kind < 1 || kind > 13) continue;
        names.insert(Lower(reference.name.substr(reference.name.find_last_of("/\\") + 1)));
    }
    return names;
}

ProductTree ReadTree(const fs::path& path)
{
    ProductTree tree;
    g5r_catia_v5_reader_create();
    Kit_ErrorStatus status = kitNoError;
    Kit_API* api =
        Kit_API::StartAPI(Kit_string((std::string(mc_AppDataPath()) + "tmp").c_str()), status);
    if (api == nullptr) return tree;
    Kit_SmartPtr<Kit_MainDoc> document;
    if (api->OpenDocument(Kit_string(path.string().c_str()), document) == kitNoError && document)
        Walk(document->GetRootComponent(), Kit_transfo(), path.string(), tree, 0);
    api->EndDocument(document);
    Kit_API::EndAPI(api);
    return tree;
}

bool RightAngled(const Kit_transfo& t)
{
    for (const Kit_vec& v : {t.GetX(), t.GetY(), t.GetZ()}) {
        for (const double c : {v.x, v.y, v.z}) {
            if (std::abs(c) > 1e-9 && std::abs(std::abs(c) - 1) > 1e-9) return false;
        }
    }
    return true;
}

Box Placed(const Box& box, const Kit_transfo& placement)
{
    Box out;
    if (box.empty) return out;
    for (int corner = 0; corner < 8; ++corner) {
        const Kit_pnt p((corner & 1) ? box.hi.x : box.lo.x, (corner & 2) ? box.hi.y : box.lo.y,
                        (corner & 4) ? box.hi.z : box.lo.z);
        out.Add(Kit_transfo::applyToPoint(placement, p));
    }
    return out;
}

struct Measure {
    int result = 0;
    int entities = 0;
    double area = 0;
    Box box;
    int readErrors = 0;
    int linkedNotFound = 0;
    // What did not arrive, as the import's line says it (empty: exit 0).
    std::string shortfall;
};

struct ReleaseTally {
    int products = 0, complete = 0, whole = 0, readErrors = 0;
};

class ImportProducts : public ImportTest, public testing::WithParamInterface<std::string> {
protected:
    static Measure Import(const std::string& path)
    {
        Measure m;
        dbinit();
        cat5_ResetImportState();
        m.result = cat5_ImportFile(path, 0);
        const double millimetres = 1.0 / CLengthMM(1.0).GetHostUnits();
        for (const ent& e : HostEntities(ENT_SURFACE)) {
            const rivu_test::SurfaceMeasure s = rivu_test::MeasureSurface(e, millimetres);
            m.area += s.area;
            m.box.Add(s.box);
        }
        for (int category = 0; category < kCat5Categories; ++category)
            m.entities += cat5_log_state().totals.GetImported(category);
        m.readErrors = cat5_log_state().read_errors;
        m.linkedNotFound = cat5_log_state().linked_not_found;
        m.shortfall = cat5_ShortfallText();
        return m;
    }
};

TEST_P(ImportProducts, InstancesLinksAndArea)
{
    const fs::path directory = GetParam();
    if (!fs::exists(directory / "MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << directory;
    std::printf("%-60s %9s %5s %7s %4s %8s %11s  %s\n", "product", "instances", "found",
                "missing", "reps", "imported", "read errors", "area check");
    std::map<std::string, ReleaseTally> releases;
    for (const fs::path& path : rivu_test::CorpusFiles(directory, {".catproduct"})) {
        const std::string name = path.lexically_relative(directory).string();
        SCOPED_TRACE(name);
        // Imported first: the session the tree is read in wants the
        // reading options an import sets up.
        const Measure product = Import(path.string());
        const ProductTree tree = ReadTree(path);
        EXPECT_EQ(tree.unlinked, 0) << "instances that stand for no document";
        // Instances stand for documents of their product's link table.
        for (const auto& [owner, names] : tree.linkedNames) {
            const std::set<std::string> table = LinkTableNames(owner);
            for (const std::string& linked : names)
                EXPECT_EQ(table.count(linked), 1u) << linked << " is not linked by " << owner;
        }

        std::map<std::string, Measure> parts;
        for (const PlacedPart& part : tree.parts) parts.emplace(part.path, Measure());
        for (auto& [part, measure] : parts) {
            measure = Import(part);
            EXPECT_EQ(measure.readErrors, 0) << part << ": " << measure.shortfall;
        }
        EXPECT_EQ(product.readErrors, 0) << product.shortfall;
        if (tree.missing > 0) {
            EXPECT_GT(product.linkedNotFound, 0) << product.shortfall;
        }
        std::int32_t release = 0;
        g5r_file_get_release(path.string(), release);
        ReleaseTally& tally = releases["R" + std::to_string(release)];
        ++tally.products;
        tally.readErrors += product.readErrors;
        tally.whole += product.shortfall.empty() ? 1 : 0;

        std::string check = "not made: linked parts missing";
        if (tree.missing == 0 && !tree.parts.empty()) {
            double area = 0;
            Box box;
            bool rightAngled = true;
            for (const PlacedPart& part : tree.parts) {
                area += parts[part.path].area;
                box.Add(Placed(parts[part.path].box, part.placement));
                rightAngled = rightAngled && RightAngled(part.placement);
            }
            const double ratio = area > 0 ? product.area / area : (product.area > 0 ? 2 : 1);
            const double tolerance = 0.01 * box.Diagonal();
            Box outside = product.box;
            outside.Add(box);
            const double gap =
                rightAngled ? rivu_test::BoxGap(product.box, box) : rivu_test::BoxGap(outside, box);
            char text[160];
            std::snprintf(text, sizeof text, "area %.4f of the parts', box %.3g mm off%s", ratio,
                          gap, rightAngled ? "" : " (bounded)");
            check = text;
            ++tally.complete;
            EXPECT_EQ(product.shortfall, "") << "a complete product that did not arrive whole";
            EXPECT_NEAR(ratio, 1.0, 0.03) << "area of the import against its parts'";
            EXPECT_LE(gap, tolerance) << "box of the import against its placed parts'";
        }
        EXPECT_LE(tree.represented, tree.instances);
        std::printf("%-60s %9d %5d %7d %4d %8d %11d  %s\n", name.c_str(), tree.instances,
                    tree.found, tree.missing, tree.represented, product.entities,
                    product.readErrors, check.c_str());
    }
    for (const auto& [release, t] : releases) {
        std::printf("%-4s products %2d, complete %2d, arrived whole %2d, read errors %d\n",
                    release.c_str(), t.products, t.complete, t.whole, t.readErrors);
    }
}

INSTANTIATE_TEST_SUITE_P(, ImportProducts, testing::ValuesIn(rivu_test::CorpusDirectories()),
                         rivu_test::CorpusTestName<testing::TestParamInfo<std::string>>);

}  // namespace
