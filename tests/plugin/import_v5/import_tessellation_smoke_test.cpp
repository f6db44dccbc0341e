// Every part of each corpus folder imported and held against CATIA's own
// display tessellation of it: total area (within 3 % of the triangles' area
// laid onto the imported surfaces they lie on, which makes up for a coarse
// tessellation of round faces and edges), box (within 1 % of
// its diagonal), each tessellated face found among the imported surfaces,
// and on closed parts the side each surface points to. Any part that does
// not match fails, unless it is listed below with the cause measured on the
// file; a listed part that matches fails too, so that the list only
// shrinks. A part imported empty without an error while its tree shows a
// body fails as well. Prints a table per release and the worst parts;
// RIVU_SMOKE_LIST=1 lists, part by part, the faces not found and the
// surfaces extra, unusable, off in area, pointing in or not compared;
// RIVU_SMOKE_LIST=2 adds every face with its surface's area and box.
// RIVU_SMOKE_PART=<text> reads only the parts whose path holds the text.
// RIVU_SMOKE_RECORD_ROAD=1 also imports each part through its face records
// (the settings' old face import) and prints that road's table beside the
// kit road's, with its worst parts (and its lists when asked); only the
// kit road is judged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kit/cgr/g5r_cgr_queries.h"
#include "kit/cgr/g5r_cgr_reader.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_node.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"
#include "plugin/import_v5/cat5_import_driver.h"
#include "plugin/import_v5/cat5_shell_import.h"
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

// Parts that cannot match their tessellation yet, by their path in their
// corpus folder, each with the cause measured on the file.
struct KnownMismatch {
    // Matched as exact text against the file's path relative to its corpus folder, so letter case,
    // spaces and slashes must be those that lexically_relative gives. An entry that equals no path
    // read has no effect on the run.
    const char* part;
    // Shown, not interpreted: it is printed beside the mismatch while the part still fails and
    // quoted in the failure once the part matches.
    const char* cause;
};

// One list serves all the corpus folders, since the test runs once per folder and looks up paths
// relative to that folder. The test copies it into a map by path, so if a path stood here twice
// the later cause would be the one shown.
const std::vector<KnownMismatch> kKnownMismatches = {
    // ../corpus-new
    {"Mustapha-125__pont-roulan-traveling-crane/motor.CATPart",
     "R21: 287 of 287 faces match and the part is a valid solid, but 4 corner faces are "
     "sphere octants of radius 5.68 mm (50.67 mm2, their degenerate fins made from their "
     "edges' points) that CATIA tessellated coarsely (48.59 mm2): the faces' inner points lie "
     "0.38 mm off its chords, past the face's match tolerance (0.25 mm and 1 % of the face), "
     "so their sides are not compared"},
    {"Mustapha-125__pont-roulan-traveling-crane/Symmetry of motor.CATPart",
     "R21: the mirror of motor.CATPart, with the same cause: 287 of 287 faces match and the "
     "part is a valid solid, but its 4 corner faces are sphere octants of radius 5.68 mm "
     "(50.67 mm2 each) that CATIA tessellated coarsely (48.59 to 48.62 mm2): the faces' inner "
     "points lie 0.38 mm off its chords, past the face's match tolerance, so their sides are "
     "not compared"},
    {"MihneaDobre1__CATIA_V5_Models/Maneta schimbator.CATPart",
     "R28: every face matches, but CATIA cut each half of its domed top (544.4 mm2 laid onto "
     "the surface, 546.8 mm2 imported) into 13 triangles: their vertices lie on the surface, "
     "their middles up to 0.84 mm off it, and the surfaces' inner points 0.78 mm off the "
     "chords, past the face's match tolerance (0.68 mm), so their sides are not compared"},
    {"hrushikeshmathi01__stock-bracket_catia/thrust.CATPart",
     "R21: area, faces and sides match, but CATIA cut the part's round rims (radius 2.94 "
     "and 2.755 mm) as decagons with a corner on the y axis: the triangles reach 2.796 mm "
     "along z against the rim's 2.940, 0.144 mm short, 1.7 % of the diagonal (its flat faces "
     "hold 1/1.069 of their discs, a decagon's share)"},
    {"cfrpg__Phibochilai-X/cad/model/model.CATPart",
     "R21: 125 of 125 B-rep faces match; the other 2 tessellated faces are the one-face "
     "meshes of two type-100 records ('P': the tree's Tessellation.2 and Tessellation.3, "
     "imported as 2 meshes, not surfaces), each the same area as the type-149 body before "
     "it (7434.45 and 3244.06 mm2), so the tessellation holds those two bodies twice: "
     "36310 of its 46989 mm2 are the bodies' own, ratio 0.7727"},
    {"OmarAskour__CAD-Multifunction-machine/Part12.CATPart",
     "R21: all 6 faces match and the area does, but the part is a 3.5 mm radius cylinder that "
     "CATIA tessellated in 36 degree steps (its vertices on the circle): its chords run 0.171 mm "
     "inside the circle at their middles, 1.6 % of the 10.5 mm diagonal, so the box is short"},
    {"hrushikeshmathi01__motor-blower_catia/cover.CATPart",
     "R21: all faces match and the area does, but its 3.5 mm radius round faces were "
     "tessellated in 32 to 36 degree steps (their vertices on the circle): the chords run "
     "0.13 mm inside the circle at the box's lowest point, 1.1 % of the 12.6 mm diagonal"},
    {"iheb-kadri__Compressed-Air-Automobile-Motor-Project/Tube d'aire.CATPart",
     "R21: 137 of 147 faces match; the other 10 are slivers (0.028 and 0.084 mm2) whose two "
     "long edges the file runs to one corner point at z 2.361. On face 108134 (0.008 mm wide "
     "at most) CATIA's tessellation stops where the sliver gets thinner than 0.0008 mm (its "
     "vertices within 0.001 mm of the imported edges), leaving its last 0.46 mm out; all 10 "
     "tessellated faces stop at z 2.87 to 2.92, so the face boxes stand over 0.45 mm apart, "
     "past the face's match tolerance (0.25 mm and 1 % of the face)"},
    {"temisAP__Wash_and_Cure/PCB/C0402.CATPart",
     "R21: 63 of 63 tessellated faces match; the 3 surfaces extra are faces CATIA's tessellation "
     "holds with no triangles: two slivers of the main body 0.002 and 0.004 mm wide (4110, 3817) "
     "and a corner patch of 0.0009 mm2 that is a body of its own (5004)"},
    {"temisAP__Wash_and_Cure/PCB/C1206B.CATPart",
     "R21: 63 of 63 tessellated faces match; the 3 surfaces extra are faces CATIA's tessellation "
     "holds with no triangles: two slivers of the main body 0.002 and 0.004 mm wide (3896, 4192) "
     "and a corner patch of 0.0009 mm2 that is a body of its own (5011)"},
    {"OmarAskour__CAD-Multifunction-machine/Feder.CATPart",
     "R21: a wire of radius 0.3 mm wound 11.5 turns of radius 4.55 mm and pitch 3 mm, "
     "2 pi 0.3 x 330.6 mm + its two ends = 623.7 mm2, imported 622.0 mm2; CATIA's vertices "
     "lie on the wire (0.3000 mm off its helix) but its triangles fold across it (on face 2656 "
     "they lean up to 52 degrees off the wire's normal, 11 % of them past 30), so they hold "
     "639.8 mm2 flat and 653 laid; held against the wire's normal face 2656's 14.36 mm2 of "
     "triangles come to 13.50"},
    {"shirnschall__useless-box/SG90 - Micro Servo 9g - Tower Pro.5_BS EN ISO 7045 - M2 x 8 - "
     "Z - 8S.CATPart",
     "R20: the thread's flanks are half cones from radius 1 to 0.774 mm over 0.158 mm "
     "(0.7688 mm2, imported 0.7688) that CATIA tessellated with 7 vertices a ring and triangles "
     "joining vertices 30 to 60 degrees apart on the two rings, so the strip folds: 0.817 mm2 "
     "flat, 0.84 laid, 9 % over on each of the flanks"},
    {"shirnschall__useless-box/SG90 - Micro Servo 9g - Tower Pro.6_BS EN ISO 7045 - M2 x 4 - "
     "Z - 4S.CATPart",
     "R20: the same folded tessellation of the thread's flanks as the M2 x 8 screw (0.84 mm2 "
     "laid against 0.7688 on each flank)"},
    {"victorienhann__Structure_phase_A2/Final_assembly/2.5x4.5x3.0mm-spacer_ant430-2U-4.CATPart",
     "R21: every face's import matches its area computed by hand (85.38 mm2 in all); CATIA cut "
     "the round edges of its 0.1 mm chamfers into octagons, and an octagon side's middle lies "
     "past the chamfer's border (z 3.08 against the edge at 3.0), where the measure of the "
     "laid triangles, held inside the face's parameters, cannot follow it: each chamfer's "
     "triangles count 1.49 mm2 laid against its 0.977, 88.08 mm2 in all"},
};

// What is kept of a compared part once its surfaces and triangles are gone; the worst parts and
// the lists are printed from these after the last part is read.
struct PartResult {
    std::string name;
    std::string release;
    PartComparison comparison;
};

// The sums of one release for one road. A part is counted in parts before it is imported, then in
// untessellated or compared; one whose tessellation cannot be read stays in parts alone, so the
// two need not add up to it.
struct ReleaseRow {
    int parts = 0, untessellated = 0, compared = 0, closed = 0;
    int matching = 0;  // parts passing every check
    // Each counts the parts that pass that one check, whatever the others say: a part failing only
    // its box still adds to area and faces, but not to matching.
    int area = 0, box = 0, faces = 0, normals = 0;
    int flatArea = 0;  // parts whose triangles' own area would pass
    // The lowest and highest area ratio among the compared parts; both stay 0 for a release where
    // no part was compared.
    double ratioLow = 0, ratioHigh = 0;
    // Sums of faces and surfaces over the compared parts, unlike the counts of parts above.
    long matched = 0, tessellated = 0, laid = 0, extra = 0, unusable = 0, areaOff = 0,
         pointingIn = 0;

    // Takes in one comparison. It leaves parts, untessellated and matching to the caller, which
    // knows about parts that never reach a comparison and about imports that were refused.
    void Add(const PartComparison& c)
    {
        const double ratio = c.AreaRatio();
        // The first compared part sets both ends, which is why compared is raised only afterwards.
        // With ratios 1.01 then 0.99 the range becomes 1.01 to 1.01, then 0.99 to 1.01; starting
        // from the zeros instead would leave the low end at 0.
        ratioLow = compared == 0 ? ratio : std::min(ratioLow, ratio);
        ratioHigh = compared == 0 ? ratio : std::max(ratioHigh, ratio);
        ++compared;
        closed += c.closed ? 1 : 0;
        area += c.AreaPasses() ? 1 : 0;
        // The same kind of area check on the triangles as they are, not laid onto the surfaces:
        // 0.97 to 1.03 passes. It is only printed in brackets beside the area count, to show what
        // the laying changes, and decides nothing.
        flatArea += std::abs(c.FlatAreaRatio() - 1) <= 0.03 ? 1 : 0;
        laid += c.laidFaces;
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

// The test parameter is the path of one corpus folder. Import is static and hands everything back
// through its arguments, so the test can call it twice for a part, once per road.
class ImportTessellation : public ImportTest, public testing::WithParamInterface<std::string> {
protected:
    // The surfaces the part's import left in an empty database, measured in
    // millimetres, each with the CATIA face it came from; false when the
    // kit has no V5 reader.
    static bool Import(const fs::path& path, bool records, int& result,
                       std::vector<rivu_test::SurfaceMeasure>& surfaces)
    {
        // The database is emptied and the import state reset before each part, so that the
        // surfaces measured below, the ids and the totals belong to this import alone.
        dbinit();
        cat5_ResetImportState();
        // Set on every call, in both directions, so that a record road import does not carry its
        // setting over to the next part's kit road import.
        V5().use_old_face_import = records ? 1 : 0;
        result = cat5_ImportFile(path.string(), 0);
        // Only a result of -1 together with this text means that no part can be read at all. Any
        // other failure returns true with its result, and the caller judges that part; surfaces
        // may then hold what was left in the database.
        if (result == -1 && cat5_LastOpenError().find("no reader") != std::string::npos)
            return false;
        // GetHostUnits gives host units per millimetre, so the inverse is millimetres per host
        // unit. If the host worked in inches, 1 mm would be 0.03937 units and the factor 25.4.
        const double millimetres = 1.0 / CLengthMM(1.0).GetHostUnits();
        for (const ent& e : HostEntities(ENT_SURFACE)) {
            rivu_test::SurfaceMeasure measure = rivu_test::MeasureSurface(e, millimetres);
            // The key ties the surface to the CATIA face it came from. It is looked up here
            // because the id map belongs to the current import, and the next call resets that
            // state.
            cat5_import_state().id_map->FindId(e.eptr, &measure.key);
            surfaces.push_back(std::move(measure));
        }
        return true;
    }
};

// Puts ", " between items, so "a" and "b" give "a, b". No items give an empty string, which
// Mismatch relies on to say that a part matches.
std::string Join(const std::vector<std::string>& items)
{
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
    return out;
}

// Prints one row per release, in the alphabetical order of the map's keys. The road's name heads
// the table, because with the record road on two tables of the same shape follow each other.
void PrintTable(const std::map<std::string, ReleaseRow>& rows, const char* road)
{
    std::printf("%s\n", road);
    std::printf(
        "release parts (no tess) match | passing: area (flat) box faces normals/closed | area "
        "ratio    | faces matched laid | extra unusable area-off | in\n");
    for (const auto& [release, r] : rows) {
        // The arguments 6 and "" belong to the %*s, which prints six blanks under the heading's
        // "(no tess)". The format and its arguments have to change together, since the counts are
        // long and the other numbers int or double.
        std::printf(
            "%-7s %5d (%d)%*s %5d | %13d (%2d) %3d %5d %7d/%-6d | %.4f-%-6.4f | %6ld/%-6ld %5ld | "
            "%5ld %8ld %8ld | %ld\n",
            release.c_str(), r.parts, r.untessellated, 6, "", r.matching, r.area, r.flatArea, r.box,
            r.faces, r.normals, r.closed, r.ratioLow, r.ratioHigh, r.matched, r.tessellated, r.laid,
            r.extra, r.unusable, r.areaOff, r.pointingIn);
    }
}

// Takes the pointers by value and sorts its own copy twice, so the caller's order stays as it was.
// The two rankings are independent, and one part may be named in both.
void PrintWorst(std::vector<const PartResult*> parts, const char* road)
{
    // The distance from 1 on either side, so a ratio of 0.94 (0.06 off) ranks before one of 1.05
    // (0.05 off). The sort is stable: parts equally far off keep the order in which they were
    // read.
    const auto off = [](const PartResult* p) { return std::abs(p->comparison.AreaRatio() - 1); };
    std::stable_sort(parts.begin(), parts.end(),
                     [&](const PartResult* a, const PartResult* b) { return off(a) > off(b); });
    // Up to three parts are named even when all of them pass the area check, so the line shows how
    // near the worst one came to the limit.
    for (std::size_t i = 0; i < std::min<std::size_t>(3, parts.size()); ++i) {
        const PartComparison& c = parts[i]->comparison;
        std::printf("%sworst area: %s %s ratio %.4f (surfaces off in area %zu)\n", road,
                    parts[i]->release.c_str(), parts[i]->name.c_str(), c.AreaRatio(),
                    c.areaOff.size());
    }
    // Pairs compare by their first number and then by their second: 2 unmatched with 0 extra ranks
    // before 1 unmatched with 9 extra, and the extra surfaces decide only between equal unmatched
    // counts.
    const auto missing = [](const PartResult* p) {
        return std::make_pair(p->comparison.unmatched.size(), p->comparison.extra.size());
    };
    std::stable_sort(parts.begin(), parts.end(), [&](const PartResult* a, const PartResult* b) {
        return missing(a) > missing(b);
    });
    for (std::size_t i = 0; i < std::min<std::size_t>(3, parts.size()); ++i) {
        const PartComparison& c = parts[i]->comparison;
        // The parts are sorted worst first, so once one has neither unmatched faces nor extra
        // surfaces, none after it has any.
        if (c.unmatched.empty() && c.extra.empty()) break;
        std::printf("%sworst faces: %s %s unmatched %zu of %d, extra %zu\n", road,
                    parts[i]->release.c_str(), parts[i]->name.c_str(), c.unmatched.size(), c.faces,
                    c.extra.size());
    }
}

void PrintBox(const rivu_test::Box& box)
{
    // An empty box has no corners worth printing, so it is marked as such instead of showing
    // numbers that look like a position.
    if (box.empty) {
        std::printf(" [none]");
        return;
    }
    std::printf(" [%.3f %.3f %.3f | %.3f %.3f %.3f]", box.lo.x, box.lo.y, box.lo.z, box.hi.x,
                box.hi.y, box.hi.z);
}

// Prints the details of each part on lines that start with its name, so they can be filtered by
// part. Without everyFace a part that has nothing to report prints nothing.
void PrintLists(const std::vector<PartResult>& parts, bool everyFace)
{
    for (const PartResult& p : parts) {
        const PartComparison& c = p.comparison;
        // The area and the boxes are printed together when either check fails, since a missing or
        // stray surface often shows in both.
        if (!c.AreaPasses() || !c.BoxPasses() || everyFace) {
            std::printf("%s: area %.6g of %.6g laid, %.6g flat (ratio %.4f), box", p.name.c_str(),
                        c.importedArea, c.tessellatedArea, c.flatArea, c.AreaRatio());
            PrintBox(c.importedBox);
            std::printf(" against");
            PrintBox(c.tessellatedBox);
            std::printf("\n");
        }
        // The two arms differ in kind, so the choice yields a temporary vector: a copy of the
        // pairs, or an empty one that skips the loop. The range-for keeps that temporary alive
        // until the loop ends.
        for (const rivu_test::FacePair& pair :
             everyFace ? c.pairs : std::vector<rivu_test::FacePair>{}) {
            std::printf("%s: face %d area %.6g box", p.name.c_str(), pair.key, pair.faceArea);
            PrintBox(pair.faceBox);
            std::printf(" surface %s area %.6g box", pair.surface.c_str(), pair.surfaceArea);
            PrintBox(pair.surfaceBox);
            std::printf("\n");
        }
        // The unmatched faces are known by their integer keys while the other lists hold text, so
        // they are turned into text to fit the same table.
        std::vector<std::string> unmatched;
        for (const int key : c.unmatched) unmatched.push_back(std::to_string(key));
        // The table holds pointers to the lists, not copies; unmatched must therefore stay
        // declared outside it and live until the loop below is done.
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

// What keeps a part from matching its tessellation; empty when it matches.
std::string Mismatch(const PartComparison& c)
{
    // Gathers one phrase per failed check, in the order area, box, faces, sides, so a part that
    // fails several is reported with all of them in one line.
    std::vector<std::string> what;
    char text[160];
    if (!c.AreaPasses()) {
        std::snprintf(text, sizeof text, "area %.4f", c.AreaRatio());
        what.push_back(text);
    }
    if (!c.BoxPasses()) {
        const double diagonal = c.tessellatedBox.Diagonal();
        // The gap is given as a share of the tessellation's diagonal: a gap of 0.171 mm on a 10.5
        // mm diagonal prints 1.6 %. A diagonal of zero would mean dividing by zero, so it prints
        // 100 % instead.
        std::snprintf(text, sizeof text, "box %.1f %% of its diagonal off",
                      diagonal > 0
                          ? 100 * rivu_test::BoxGap(c.importedBox, c.tessellatedBox) / diagonal
                          : 100.0);
        what.push_back(text);
    }
    if (!c.FacesPass()) {
        std::snprintf(text, sizeof text, "faces %d/%d matched, %zu extra, %zu unusable", c.matched,
                      c.faces, c.extra.size(), c.unusable.size());
        what.push_back(text);
    }
    // Sides are judged on closed parts only, because an open sheet has no inside for a surface to
    // point into. Sides not compared are named as well, as they can be what fails the check.
    if (c.closed && !c.NormalsPass()) {
        std::snprintf(text, sizeof text, "%zu pointing in, %zu sides not compared",
                      c.pointingIn.size(), c.uncompared.size());
        what.push_back(text);
    }
    return Join(what);
}

// The body nodes of a node's tree that are shown (neither they nor a node
// above them hidden) and hold geometry, reference planes left out.
int ShownBodies(const Kit_SmartPtr<Kit_DocElement>& element, int depth)
{
    const Kit_SmartPtr<Kit_Node> node = Kit_SmartPtr<Kit_Node>::CheckedCast(element);
    // A hidden node returns before its children are visited, which is what hides everything below
    // it. An element that is no node counts 0, and the depth limit ends the descent below level
    // 64, the root being level 0.
    if (!node || depth > 64 || g5r_element_int(*node, "Kit_BlankedStatus", 0) == 1) return 0;
    int bodies = 0;
    // A body node without entities, or one that is only an infinite plane, does not count, since a
    // part holding nothing else may rightly import empty.
    if (node->GetNodeType() == kitNodeBody) {
        const Kit_SmartPtr<Kit_Body> body = node->GetBody();
        if (body && body->GetEntities().size() > 0 && !cat5_IsInfinitePlaneBody(body)) ++bodies;
    }
    // Children are visited under body nodes too, so a shown body nested in another counts by
    // itself.
    for (int i = 0; i < node->GetNumChildren(); ++i)
        bodies += ShownBodies(node->GetChild(i), depth + 1);
    return bodies;
}

// The shown body nodes of a part's tree as the session reads it (its
// main document's parts).
int ShownBodies(const fs::path& path)
{
    // Opens the part in a kit session of its own, apart from the import. A session that does not
    // start, a document that does not open and a root that is not a prototype each give 0, as does
    // a tree with no shown body.
    g5r_catia_v5_reader_create();
    Kit_ErrorStatus status = kitNoError;
    Kit_API* api =
        Kit_API::StartAPI(Kit_string((std::string(mc_AppDataPath()) + "tmp").c_str()), status);
    if (api == nullptr) return 0;
    int bodies = 0;
    Kit_SmartPtr<Kit_MainDoc> document;
    if (api->OpenDocument(Kit_string(path.string().c_str()), document) == kitNoError && document) {
        const Kit_SmartPtr<Kit_Component> root = document->GetRootComponent();
        if (root && root->GetKind() == kitComponentPrototype) {
            Kit_SmartPtr<Kit_Node> node;
            api->ReadComponent(root, node);
            // The tree is walked before EndComponent, while the component it was read from is
            // still open.
            if (node) bodies = ShownBodies(node, 0);
            Kit_SmartPtr<Kit_Component> ended = root;
            api->EndComponent(ended);
        }
    }
    // Reached whether or not the document opened, so that a session once started is ended on each
    // path, the document before the API.
    api->EndDocument(document);
    Kit_API::EndAPI(api);
    return bodies;
}

// The sum over all categories in the totals of the last import, so it must be read before another
// import resets them. A part that brought no surface but something of another category is not
// taken for empty.
int ImportedEntities()
{
    int imported = 0;
    for (int category = 0; category < kCat5Categories; ++category)
        imported += cat5_log_state().totals.GetImported(category);
    return imported;
}

// Parts are judged one at a time, but most findings are collected and reported after the loop, so
// the tables cover the whole folder even when parts fail. For each part the order is fixed:
// import, look at the totals, read the tessellation, compare, then the record road.
TEST_P(ImportTessellation, EveryPartAgainstItsTessellation)
{
    const fs::path directory = GetParam();
    if (!fs::exists(directory / "MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << directory;
    std::map<std::string, const char*> known;
    // The map keeps pointers to the list's string literals, which live as long as the program.
    for (const KnownMismatch& k : kKnownMismatches) known[k.part] = k.cause;
    const char* recordRoad = std::getenv("RIVU_SMOKE_RECORD_ROAD");
    // Only the exact text "1" turns the record road on; the variable being set to something else
    // does not.
    const bool records = recordRoad != nullptr && std::string(recordRoad) == "1";
    std::map<std::string, ReleaseRow> rows, recordRows;
    std::vector<PartResult> parts, recordParts;
    // Parts the kit road imports whole and the record road does not.
    std::vector<std::string> recordMisses;
    std::vector<std::string> failing, stillKnown;
    const char* only = std::getenv("RIVU_SMOKE_PART");
    for (const fs::path& path : rivu_test::CorpusFiles(directory, {".catpart"})) {
        if (only != nullptr && path.string().find(only) == std::string::npos) continue;
        const std::string name = path.lexically_relative(directory).string();
        SCOPED_TRACE(name);
        const std::string release = rivu_test::CorpusRelease(directory, path);
        ReleaseRow& row = rows[release];
        // Counted before the import, so that a part which later fails or has no tessellation still
        // shows in its release.
        ++row.parts;
        if (records) ++recordRows[release].parts;
        int result = 0;
        std::vector<rivu_test::SurfaceMeasure> surfaces;
        // The skip returns from the test body, so the rest of the folder is not read and no table
        // is printed; without a reader every other part would end the same way.
        if (!Import(path, false, result, surfaces)) GTEST_SKIP() << "the kit has no V5 reader";
        std::string notImported;
        if (result != 1) {
            // A part whose geometry does not read is refused with its reason:
            // it scores as one that brought nothing.
            notImported = cat5_LastOpenError();
            std::printf("%s: not imported: %s\n", name.c_str(), notImported.c_str());
            // Surfaces that a refused import left in the database are dropped, so that a half-read
            // part cannot match some of its faces.
            surfaces.clear();
        } else if (ImportedEntities() == 0) {
            // The tree is read only when the import reported success and brought nothing, as this
            // opens the part a second time. The check does not end the part's turn: it still goes
            // on to the tessellation.
            const int bodies = ShownBodies(path);
            EXPECT_EQ(bodies, 0) << "imported nothing without an error while its tree shows "
                                 << bodies << " bodies";
            if (bodies == 0) std::printf("%s: imported empty: no shown body\n", name.c_str());
        }
        // Read after the import: reading the tessellation resets the V5 state.
        int status = 0;
        std::string error;
        if (!rivu_test::ReadPartTessellation(path, status, error) || status != 0) {
            ADD_FAILURE() << "tessellation not read (status " << status << "): " << error;
            continue;
        }
        const g5r_CgrReader* reader = g5r_cgr_current();
        // The file read without an error but holds no tessellation. This is a property of the
        // part, so it is counted apart and not compared.
        if (!reader || !reader->tree) {
            ++row.untessellated;  // nothing stored to compare with
            if (records) ++recordRows[release].untessellated;
            // With nothing to compare, a refusal still fails the test unless its reason begins
            // with "no geometry came": a part without triangles may well have no geometry either.
            // The rfind from position 0 tests the beginning of the text only.
            if (!notImported.empty() && notImported.rfind("no geometry came", 0) != 0)
                ADD_FAILURE() << "not imported: " << notImported;
            continue;
        }
        const std::vector<rivu_test::TessellatedFace> faces =
            rivu_test::TessellatedFaces(g5r_cgr_document_meshes());
        // Whether the part is closed is taken from CATIA's triangles and not from the import, so a
        // missing surface cannot switch off the check of the sides. The record road uses the same
        // answer.
        const bool closed = rivu_test::MeasureSolidity(faces).closed;
        PartResult part{name, release, rivu_test::CompareWithTessellation(surfaces, faces, closed)};
        row.Add(part.comparison);
        std::string mismatch = Mismatch(part.comparison);
        // The reason goes in front of whatever the comparison found, so a refused part never has
        // an empty mismatch and cannot count as matching.
        if (!notImported.empty()) mismatch = "not imported: " + notImported + "; " + mismatch;
        row.matching += mismatch.empty() ? 1 : 0;
        const auto listed = known.find(name);
        // An unlisted part that mismatches is held for the end, and a listed one that matches
        // fails at once. A listed one that still mismatches is only printed, with its measured
        // cause beside today's numbers so that a change of cause can be noticed.
        if (listed == known.end()) {
            if (!mismatch.empty()) failing.push_back(name + " (" + release + "): " + mismatch);
        } else if (mismatch.empty()) {
            ADD_FAILURE() << "listed as not matching (" << listed->second
                          << ") but matches now: take it off the list";
        } else {
            stillKnown.push_back(name + " (" + release + "): " + mismatch + " [" + listed->second +
                                 "]");
        }
        if (records) {
            // The surfaces are measured against the host that holds them:
            // the record road's import comes after the kit road's comparison,
            // and the tessellation is read again after it.
            std::vector<rivu_test::SurfaceMeasure> recordSurfaces;
            std::string recordNotImported;
            int recordResult = 0;
            // The returned value is not needed: the kit road's call has already shown that the kit
            // has a reader.
            Import(path, true, recordResult, recordSurfaces);
            if (recordResult != 1) {
                recordNotImported = cat5_LastOpenError();
                recordSurfaces.clear();
            }
            if (!rivu_test::ReadPartTessellation(path, status, error) || status != 0) {
                ADD_FAILURE() << "tessellation not read again (status " << status << "): " << error;
                continue;
            }
            PartResult byRecords{name, release,
                                 rivu_test::CompareWithTessellation(recordSurfaces, faces, closed)};
            ReleaseRow& recordRow = recordRows[release];
            recordRow.Add(byRecords.comparison);
            std::string recordMismatch = Mismatch(byRecords.comparison);
            if (!recordNotImported.empty())
                recordMismatch = "not imported: " + recordNotImported + "; " + recordMismatch;
            recordRow.matching += recordMismatch.empty() ? 1 : 0;
            // Only parts that match by the kit road are named here, which leaves the losses due to
            // the record road itself. A part failing on both roads shows only in the tables and
            // lists.
            if (mismatch.empty() && !recordMismatch.empty())
                recordMisses.push_back(name + " (" + release + "): " + recordMismatch);
            recordParts.push_back(std::move(byRecords));
        }
        parts.push_back(std::move(part));
    }
    // Lets go of the last part's tessellation; the printing below works from the results kept in
    // parts and recordParts.
    g5r_cgr_state().reset();
    PrintTable(rows, "kit road");
    if (records) PrintTable(recordRows, "record road");
    std::vector<const PartResult*> compared;
    int mismatches = 0;
    for (const PartResult& p : parts) {
        // Pointers are taken only now that parts has its final size, as a push_back could move the
        // elements and leave them dangling.
        compared.push_back(&p);
        mismatches += p.comparison.keyMismatches;
    }
    PrintWorst(compared, "");
    if (records) {
        std::vector<const PartResult*> byRecords;
        for (const PartResult& p : recordParts) byRecords.push_back(&p);
        PrintWorst(byRecords, "record road: ");
        for (const std::string& line : recordMisses)
            std::printf("record road misses: %s\n", line.c_str());
    }
    std::printf("box matches whose surface came from another CATIA face: %d\n", mismatches);
    for (const std::string& line : stillKnown) std::printf("known mismatch: %s\n", line.c_str());
    // Only "1" and "2" print lists; another value is ignored without a message.
    const char* list = std::getenv("RIVU_SMOKE_LIST");
    if (list != nullptr && (std::string(list) == "1" || std::string(list) == "2")) {
        PrintLists(parts, std::string(list) == "2");
        if (records) {
            std::printf("record road:\n");
            PrintLists(recordParts, std::string(list) == "2");
        }
    }
    // The failures do not stop the test, so each mismatching part gets its own line, after the
    // tables that give it context.
    for (const std::string& line : failing) ADD_FAILURE() << "does not match: " << line;
}

// Makes one test of each corpus folder, so a folder that is absent skips by itself while the
// others still run.
INSTANTIATE_TEST_SUITE_P(, ImportTessellation, testing::ValuesIn(rivu_test::CorpusDirectories()),
                         rivu_test::CorpusTestName<testing::TestParamInfo<std::string>>);

}  // namespace
