// Every part of the corpus imported and held against CATIA's own display
// tessellation of it: total area, box, each tessellated face found among
// the imported surfaces, and on closed parts the side each surface points
// to. Prints a table per release and the worst parts; fails only when a
// part cannot be imported or its tessellation cannot be read, not on a
// mismatch. RIVU_SMOKE_LIST=1 lists, part by part, the faces not found and
// the surfaces extra, unusable, off in area, pointing in or not compared;
// RIVU_SMOKE_LIST=2 adds every face with its surface's area and box.
// RIVU_SMOKE_PART=<text> reads only the parts whose path holds the text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kit/cgr/g5r_cgr_queries.h"
#include "kit/cgr/g5r_cgr_reader.h"
#include "plugin/import_v5/cat5_import_driver.h"
#include "plugin/shell/mc_tools.h"
#include "tests/plugin/import_v5/host_entities.h"
#include "tests/plugin/import_v5/host_surface_measure.h"
#include "tests/plugin/import_v5/import_test_fixture.h"
#include "tests/plugin/import_v5/tessellation_yardstick.h"
#include "tests/support/cgr_corpus.h"
#include "tests/support/corpus.h"

namespace {

namespace fs = std::filesystem;
using rivu_test::PartComparison;

struct PartResult {
    std::string name;
    std::string release;
    PartComparison comparison;
};

struct ReleaseRow {
    int parts = 0, untessellated = 0, compared = 0, closed = 0;
    int area = 0, box = 0, faces = 0, normals = 0;
    double ratioLow = 0, ratioHigh = 0;
    long matched = 0, tessellated = 0, extra = 0, unusable = 0, areaOff = 0, pointingIn = 0;

    void Add(const PartComparison& c)
    {
        const double ratio = c.AreaRatio();
        ratioLow = compared == 0 ? ratio : std::min(ratioLow, ratio);
        ratioHigh = compared == 0 ? ratio : std::max(ratioHigh, ratio);
        ++compared;
        closed += c.closed ? 1 : 0;
        area += c.AreaPasses() ? 1 : 0;
        box += c.BoxPasses() ? 1 : 0;
        faces += c.FacesPass() ? 1 : 0;
        normals += c.NormalsPass() ? 1 : 0;
        matched += c.matched;
        tessellated += c.faces;
        extra += static_cast<long>(c.extra.size());
        unusable += static_cast<long>(c.unusable.size());
        areaOff += static_cast<long>(c.areaOff.size());
        pointingIn += static_cast<long>(c.pointingIn.size());
    }
};

class ImportTessellation : public ImportTest {
protected:
    // The surfaces the part's import left in an empty database, measured in
    // millimetres, each with the CATIA face it came from; false when the
    // kit has no V5 reader.
    static bool Import(const fs::path& path, int& result,
                       std::vector<rivu_test::SurfaceMeasure>& surfaces)
    {
        dbinit();
        cat5_ResetImportState();
        result = cat5_ImportFile(path.string(), 0);
        if (result == -1 && cat5_LastOpenError().find("no reader") != std::string::npos)
            return false;
        const double millimetres = 1.0 / CLengthMM(1.0).GetHostUnits();
        for (const ent& e : HostEntities(ENT_SURFACE)) {
            rivu_test::SurfaceMeasure measure = rivu_test::MeasureSurface(e, millimetres);
            cat5_import_state().id_map->FindId(e.eptr, &measure.key);
            surfaces.push_back(std::move(measure));
        }
        return true;
    }
};

std::string Join(const std::vector<std::string>& items)
{
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
    return out;
}

void PrintTable(const std::map<std::string, ReleaseRow>& rows)
{
    std::printf(
        "release parts (no tess) | passing: area box faces normals/closed | area ratio    "
        "| faces matched | extra unusable area-off | in\n");
    for (const auto& [release, r] : rows) {
        std::printf(
            "%-7s %5d (%d)%*s| %13d %3d %5d %7d/%-6d | %.4f-%-6.4f | %6ld/%-6ld | %5ld %8ld "
            "%8ld | %ld\n",
            release.c_str(), r.parts, r.untessellated, 9, "", r.area, r.box, r.faces, r.normals,
            r.closed, r.ratioLow, r.ratioHigh, r.matched, r.tessellated, r.extra, r.unusable,
            r.areaOff, r.pointingIn);
    }
}

void PrintWorst(std::vector<const PartResult*> parts)
{
    const auto off = [](const PartResult* p) { return std::abs(p->comparison.AreaRatio() - 1); };
    std::stable_sort(parts.begin(), parts.end(),
                     [&](const PartResult* a, const PartResult* b) { return off(a) > off(b); });
    for (std::size_t i = 0; i < std::min<std::size_t>(3, parts.size()); ++i) {
        const PartComparison& c = parts[i]->comparison;
        std::printf("worst area: %s %s ratio %.4f (surfaces off in area %zu)\n",
                    parts[i]->release.c_str(), parts[i]->name.c_str(), c.AreaRatio(),
                    c.areaOff.size());
    }
    const auto missing = [](const PartResult* p) {
        return std::make_pair(p->comparison.unmatched.size(), p->comparison.extra.size());
    };
    std::stable_sort(parts.begin(), parts.end(), [&](const PartResult* a, const PartResult* b) {
        return missing(a) > missing(b);
    });
    for (std::size_t i = 0; i < std::min<std::size_t>(3, parts.size()); ++i) {
        const PartComparison& c = parts[i]->comparison;
        if (c.unmatched.empty() && c.extra.empty()) break;
        std::printf("worst faces: %s %s unmatched %zu of %d, extra %zu\n",
                    parts[i]->release.c_str(), parts[i]->name.c_str(), c.unmatched.size(), c.faces,
                    c.extra.size());
    }
}

void PrintBox(const rivu_test::Box& box)
{
    if (box.empty) {
        std::printf(" [none]");
        return;
    }
    std::printf(" [%.3f %.3f %.3f | %.3f %.3f %.3f]", box.lo.x, box.lo.y, box.lo.z, box.hi.x,
                box.hi.y, box.hi.z);
}

void PrintLists(const std::vector<PartResult>& parts, bool everyFace)
{
    for (const PartResult& p : parts) {
        const PartComparison& c = p.comparison;
        if (!c.AreaPasses() || !c.BoxPasses() || everyFace) {
            std::printf("%s: area %.6g of %.6g (ratio %.4f), box", p.name.c_str(), c.importedArea,
                        c.tessellatedArea, c.AreaRatio());
            PrintBox(c.importedBox);
            std::printf(" against");
            PrintBox(c.tessellatedBox);
            std::printf("\n");
        }
        for (const rivu_test::FacePair& pair : everyFace ? c.pairs : std::vector<rivu_test::FacePair>{}) {
            std::printf("%s: face %d area %.6g box", p.name.c_str(), pair.key, pair.faceArea);
            PrintBox(pair.faceBox);
            std::printf(" surface %s area %.6g box", pair.surface.c_str(), pair.surfaceArea);
            PrintBox(pair.surfaceBox);
            std::printf("\n");
        }
        std::vector<std::string> unmatched;
        for (const int key : c.unmatched) unmatched.push_back(std::to_string(key));
        const std::pair<const char*, const std::vector<std::string>*> lists[] = {
            {"unmatched faces", &unmatched},    {"extra surfaces", &c.extra},
            {"unusable surfaces", &c.unusable}, {"area off", &c.areaOff},
            {"pointing in", &c.pointingIn},     {"side not compared", &c.uncompared},
        };
        for (const auto& [what, items] : lists) {
            if (!items->empty())
                std::printf("%s: %s: %s\n", p.name.c_str(), what, Join(*items).c_str());
        }
    }
}

TEST_F(ImportTessellation, EveryPartAgainstItsTessellation)
{
    const fs::path directory = rivu_test::CorpusDirectory();
    if (!fs::exists(directory / "MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << directory;
    std::map<std::string, ReleaseRow> rows;
    std::vector<PartResult> parts;
    const char* only = std::getenv("RIVU_SMOKE_PART");
    for (const fs::path& path : rivu_test::CorpusFiles(directory, {".catpart"})) {
        if (only != nullptr && path.string().find(only) == std::string::npos) continue;
        SCOPED_TRACE(path.string());
        const std::string release = rivu_test::CorpusRelease(directory, path);
        ReleaseRow& row = rows[release];
        ++row.parts;
        int result = 0;
        std::vector<rivu_test::SurfaceMeasure> surfaces;
        if (!Import(path, result, surfaces)) GTEST_SKIP() << "the kit has no V5 reader";
        if (result != 1) {
            // A part whose geometry does not read is refused with its reason:
            // it scores as one that brought nothing.
            std::printf("%s: not imported: %s\n",
                        path.lexically_relative(directory).string().c_str(),
                        cat5_LastOpenError().c_str());
            if (cat5_LastOpenError().rfind("no geometry came", 0) != 0) {
                ADD_FAILURE() << "not imported: " << cat5_LastOpenError();
                continue;
            }
            surfaces.clear();
        }
        // Read after the import: reading the tessellation resets the V5 state.
        int status = 0;
        std::string error;
        if (!rivu_test::ReadPartTessellation(path, status, error) || status != 0) {
            ADD_FAILURE() << "tessellation not read (status " << status << "): " << error;
            continue;
        }
        const g5r_CgrReader* reader = g5r_cgr_current();
        if (!reader || !reader->tree) {
            ++row.untessellated;  // nothing stored to compare with
            continue;
        }
        const std::vector<rivu_test::TessellatedFace> faces =
            rivu_test::TessellatedFaces(g5r_cgr_document_meshes());
        const bool closed = rivu_test::MeasureSolidity(faces).closed;
        PartResult part{path.lexically_relative(directory).string(), release,
                        rivu_test::CompareWithTessellation(surfaces, faces, closed)};
        row.Add(part.comparison);
        parts.push_back(std::move(part));
    }
    g5r_cgr_state().reset();
    PrintTable(rows);
    std::vector<const PartResult*> compared;
    int mismatches = 0;
    for (const PartResult& p : parts) {
        compared.push_back(&p);
        mismatches += p.comparison.keyMismatches;
    }
    PrintWorst(compared);
    std::printf("box matches whose surface came from another CATIA face: %d\n", mismatches);
    const char* list = std::getenv("RIVU_SMOKE_LIST");
    if (list != nullptr && (std::string(list) == "1" || std::string(list) == "2"))
        PrintLists(parts, std::string(list) == "2");
}

}  // namespace
