// Every part of each corpus folder imported as exact solids and held against
// CATIA's own display tessellation: a part whose tessellation is closed must
// arrive as valid closed host solids, one per closed CATIA shell, their
// volume within 2 % of the tessellation's, faces outward (a valid solid of
// positive volume). Coarse triangles of round faces run inside or outside
// them by up to several per cent: a volume further off is held against the
// triangles laid onto the solids' exact faces (their sag measured), every
// triangle's vertices on a face of the solids. A part that cannot is listed below with the cause
// measured on the file; a listed part that passes fails, so the list only
// shrinks. Prints per release: parts, closed parts, solids made, valid,
// volume within 2 %, the refusals by kind (a solid refused by the volume
// check counts as one), and each solid the volume check kept though what
// its faces were estimated to enclose differs. RIVU_SMOKE_PART=<text> reads
// only the parts whose path holds the text; RIVU_SMOKE_LIST=1 prints each
// part's line; RIVU_SOLID_REPORT=1 prints each shell's report. shared/corpus-new is read with RIVU_SMOKE_SLOW set.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_Transform.hxx>
#include <BinTools.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kit/cgr/g5r_cgr_queries.h"
#include "kit/cgr/g5r_cgr_reader.h"
#include "platform/host/host_db.h"
#include "platform/host/host_internals.h"
#include "platform/host/host_kernel.h"
#include "platform/host/host_state.h"
#include "platform/host/host_solids.h"
#include "plugin/import_v5/cat5_import_driver.h"
#include "plugin/import_v5/cat5_sld_builder.h"
#include "plugin/shell/mc_tools.h"
#include "tests/plugin/import_v5/host_entities.h"
#include "tests/plugin/import_v5/import_test_fixture.h"
#include "tests/plugin/import_v5/tessellation_sag.h"
#include "tests/support/cgr_corpus.h"
#include "tests/support/corpus.h"

namespace {

namespace fs = std::filesystem;

// Parts whose closed tessellation does not arrive as valid solids yet, by
// their path in their corpus folder, with the cause measured on the file.
const std::vector<rivu_test::KnownCorpusFailure> kKnownFailures = {
    // ../corpus
    // ../corpus-new (read with RIVU_SMOKE_SLOW)
};

// How far a vertex of CATIA's triangles may lie from the exact face it was
// cut from, in millimetres.
constexpr double kVertexOnFace = 0.01;

struct ReleaseRow {
    int parts = 0, closed = 0, passing = 0;
    int shells = 0, made = 0, valid = 0, volume = 0;
    int sagged = 0;  // of `volume`: within 2 % only with the tessellation's sag
};

struct PartOutcome {
    int shells = 0;  // closed shells sent to the host
    int made = 0, valid = 0;
    double volume = 0;  // millimetres cubed
    std::vector<TopoDS_Shape> bodies;  // in millimetres
    std::map<std::string, int> refusals;
    // Solids the volume check kept though the estimate of what their faces
    // enclose differs: on the word of CATIA's tessellation, or unsettled.
    std::vector<std::string> keptOnTessellation;
};

// The volume check's warnings of solids it kept against the estimate.
std::vector<std::string> KeptAgainstTheEstimate(const std::string& log)
{
    std::vector<std::string> kept;
    const std::string marker = "cat5_TranslateShell - solid of shell (id=";
    for (size_t at = log.find(marker); at != std::string::npos; at = log.find(marker, at + 1)) {
        const size_t stop = log.find('\n', at);
        const std::string line = log.substr(at, stop == std::string::npos ? std::string::npos : stop - at);
        if (line.find(") kept: ") != std::string::npos) kept.push_back(line);
    }
    return kept;
}

// The body of a host solid, read back from the host's byte form of it (the
// bodies live in the host's kernel module); null when it has none.
TopoDS_Shape HostBody(int32_t tag)
{
    TopoDS_Shape shape;
    const RivuHostKernelTable* kernel = rivu::host::HostKernel();
    char* bytes = nullptr;
    size_t size = 0;
    if (kernel == nullptr || kernel->body_bytes(tag, &bytes, &size) == 0) return shape;
    std::istringstream in(std::string(bytes, size));
    std::free(bytes);
    BinTools::Read(shape, in);
    return shape;
}

// The kind of each refusal the import's log names: the host's error or
// fault, the description's own failure.
void CountRefusals(const std::string& log, std::map<std::string, int>* kinds)
{
    const std::pair<const char*, const char*> markers[] = {
        {"sld_import error: ", " (c="},
        {"sld_import fault: ", " (c="},
        {"Error: BREPSolid::", "\n"},
        {"cat5_TranslateShell - shell (id=", "\n"},
        {"cat5_TranslateShell - solid of shell (id=", "\n"},
    };
    for (const auto& [start, end] : markers) {
        for (size_t at = log.find(start); at != std::string::npos; at = log.find(start, at + 1)) {
            size_t from = at + std::strlen(start);
            if (std::string(start).rfind("cat5_TranslateShell - shell", 0) == 0) {
                from = log.find("): ", from);
                if (from == std::string::npos) continue;
                from += 3;
            }
            if (std::string(start).rfind("cat5_TranslateShell - solid", 0) == 0) {
                // Only a refusal: a solid kept on the tessellation's word
                // is no refusal.
                from = log.find(") refused: ", from);
                if (from == std::string::npos || from > log.find('\n', at)) continue;
                ++(*kinds)["volume far from both opinions"];
                continue;
            }
            const size_t stop = log.find(end, from);
            std::string kind = log.substr(from, stop == std::string::npos ? std::string::npos : stop - from);
            ++(*kinds)[std::string(start).rfind("sld_import fault", 0) == 0 ? "fault: " + kind : kind];
        }
    }
}

class ImportSolids : public ImportTest, public testing::WithParamInterface<std::string> {
protected:
    static PartOutcome Import(const fs::path& path, const std::string& log_before, int* result)
    {
        dbinit();
        cat5_ResetImportState();
        V5().solid_mode = SM_SOLID;
        V5().solid_degraded_mode_ask_user = 0;
        V5().solid_degraded_mode = SDM_IMPORT_SOLID_FACES;
        // RIVU_SOLID_REPORT=1: the diagnostic builder reports on each shell.
        if (std::getenv("RIVU_SOLID_REPORT") != nullptr) {
            V5().dbg_solids = 1;
            GetDebugSwitches()->dbg_create_info_files = 1;
        }
        *result = cat5_ImportFile(path.string(), 0);
        PartOutcome out;
        const Cat5ImportCounters& totals = cat5_log_state().totals;
        out.shells = totals.GetImported(CAT5_SOLIDS) + totals.GetSubCount(CAT5_SOLIDS, "withFaults") +
                     totals.GetSubCount(CAT5_SOLIDS, "asFaces") +
                     totals.GetSubCount(CAT5_SOLIDS, "nonManifold");
        const double mm = 1.0 / CLengthMM(1.0).GetHostUnits();
        for (const ent& e : HostEntities(ENT_SOLID)) {
            ++out.made;
            // The kernel's check of the body (false for a missing one).
            rivu::host::SolidSummary summary;
            const bool valid = rivu::host::DescribeSolid(e.eptr, &summary) && summary.valid;
            if (valid && (e.sld.flags & SOLID_FLAG_CLOSED) && e.sld.volume > 0) ++out.valid;
            out.volume += e.sld.volume * mm * mm * mm;
            const TopoDS_Shape shape = HostBody(e.sld.tag);
            if (!shape.IsNull()) {
                gp_Trsf scale;
                scale.SetScale(gp_Pnt(0, 0, 0), mm);
                out.bodies.push_back(mm == 1 ? shape : BRepBuilderAPI_Transform(shape, scale).Shape());
            }
        }
        std::string log = SessionLogOf();
        if (log.size() >= log_before.size() && log.compare(0, log_before.size(), log_before) == 0)
            log = log.substr(log_before.size());
        CountRefusals(log, &out.refusals);
        out.keptOnTessellation = KeptAgainstTheEstimate(log);
        if (std::getenv("RIVU_SOLID_REPORT") != nullptr) std::printf("%s\n", log.c_str());
        if (std::getenv("RIVU_SOLID_REPORT") != nullptr && fs::exists(sld_ReportFolder())) {
            for (const auto& report : fs::directory_iterator(sld_ReportFolder())) {
                std::printf("%s:\n%s\n", report.path().c_str(), ReadFile(report.path().string()).c_str());
                fs::remove(report.path());
            }
        }
        const int manifold = totals.GetSubCount(CAT5_SOLIDS, "nonManifold");
        if (manifold > 0) out.refusals["non-manifold shell"] += manifold;
        return out;
    }
    static std::string SessionLogOf() { return ReadFile(import_log_state().session_log); }
};

std::string Join(const std::map<std::string, int>& kinds)
{
    std::string out;
    for (const auto& [kind, n] : kinds) out += (out.empty() ? "" : ", ") + std::to_string(n) + " " + kind;
    return out;
}

TEST_P(ImportSolids, ClosedPartsArriveAsValidSolids)
{
    const fs::path directory = GetParam();
    if (!fs::exists(directory / "MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << directory;
    std::map<std::string, ReleaseRow> rows;
    std::map<std::string, int> refusals;
    std::vector<std::string> failing, still_known, kept;
    const char* only = std::getenv("RIVU_SMOKE_PART");
    const bool list = std::getenv("RIVU_SMOKE_LIST") != nullptr;
    for (const fs::path& path : rivu_test::CorpusFiles(directory, {".catpart"})) {
        if (only != nullptr && path.string().find(only) == std::string::npos) continue;
        const std::string name = path.lexically_relative(directory).string();
        SCOPED_TRACE(name);
        const std::string release = rivu_test::CorpusRelease(directory, path);
        ReleaseRow& row = rows[release];
        ++row.parts;
        int result = 0;
        const PartOutcome part = Import(path, SessionLogOf(), &result);
        int status = 0;
        std::string error;
        if (!rivu_test::ReadPartTessellation(path, status, error) || status != 0 ||
            g5r_cgr_current() == nullptr || !g5r_cgr_current()->tree) {
            continue;  // no tessellation to hold the solids against
        }
        const std::vector<rivu_test::TessellatedFace> faces =
            rivu_test::TessellatedFaces(g5r_cgr_document_meshes());
        const rivu_test::Solidity solidity = rivu_test::MeasureSolidity(faces);
        if (!solidity.closed) continue;
        ++row.closed;
        row.shells += part.shells;
        row.made += part.made;
        row.valid += part.valid;
        const double ratio = solidity.volume != 0 ? part.volume / solidity.volume : 0;
        bool volume_ok = std::fabs(ratio - 1) <= 0.02;
        std::string sag_text;
        if (!volume_ok && part.made > 0) {
            // Coarse triangles of round faces: held against the volume the
            // triangles enclose once laid onto the solids' exact faces.
            const rivu_test::TessellationSag sag =
                rivu_test::MeasureTessellationSag(faces, part.bodies, kVertexOnFace);
            const double laid = sag.Corrected() != 0 ? part.volume / sag.Corrected() : 0;
            char text[160];
            std::snprintf(text, sizeof text, " (%.4f with the triangles laid on the exact faces", laid);
            sag_text = text;
            if (!sag.off.empty()) {
                std::snprintf(text, sizeof text, "; %zu of %d faces off the solids, up to %.3g mm",
                              sag.off.size(), sag.faces, sag.worstGap);
                sag_text += text;
            }
            sag_text += ")";
            if (sag.off.empty() && std::fabs(laid - 1) <= 0.02) {
                volume_ok = true;
                ++row.sagged;
            }
        }
        row.volume += volume_ok ? 1 : 0;
        for (const auto& [kind, n] : part.refusals) refusals[kind] += n;
        for (const std::string& line : part.keptOnTessellation) kept.push_back(name + ": " + line);
        std::string why;
        if (result != 1) why = "not imported: " + cat5_LastOpenError();
        if (part.shells == 0) why += (why.empty() ? "" : "; ") + std::string("no closed shell");
        if (part.made < part.shells || part.valid < part.made) {
            why += (why.empty() ? "" : "; ") + std::to_string(part.valid) + " valid of " +
                   std::to_string(part.made) + " made of " + std::to_string(part.shells) + " shells";
        }
        if (!part.refusals.empty()) why += " (" + Join(part.refusals) + ")";
        if (!volume_ok) {
            char text[96];
            std::snprintf(text, sizeof text, "%svolume ratio %.4f", why.empty() ? "" : "; ", ratio);
            why += text + sag_text;
        }
        if (list) {
            std::printf("%s (%s): %s%s\n", name.c_str(), release.c_str(), why.empty() ? "ok" : why.c_str(),
                        why.empty() && !sag_text.empty() ? (" (volume ratio to the triangles " +
                                                            std::to_string(ratio) + sag_text + ")").c_str()
                                                         : "");
        }
        row.passing += why.empty() ? 1 : 0;
        const char* cause = rivu_test::KnownCause(kKnownFailures, directory, path);
        if (cause == nullptr) {
            if (!why.empty()) failing.push_back(name + " (" + release + "): " + why);
        } else if (why.empty()) {
            ADD_FAILURE() << name << " is listed (" << cause << ") but passes now: take it off the list";
        } else {
            still_known.push_back(name + ": " + why);
        }
    }
    g5r_cgr_state().reset();
    std::printf("release parts closed passing | shells solids valid volume-2%% (with sag)\n");
    for (const auto& [release, r] : rows) {
        std::printf("%-7s %5d %6d %7d | %6d %6d %5d %6d (%d)\n", release.c_str(), r.parts, r.closed,
                    r.passing, r.shells, r.made, r.valid, r.volume, r.sagged);
    }
    for (const auto& [kind, n] : refusals) std::printf("refusal: %d %s\n", n, kind.c_str());
    for (const std::string& line : kept) std::printf("kept against the estimate: %s\n", line.c_str());
    for (const std::string& line : still_known) std::printf("known: %s\n", line.c_str());
    for (const std::string& line : failing) ADD_FAILURE() << "not valid solids: " << line;
}

INSTANTIATE_TEST_SUITE_P(, ImportSolids, testing::ValuesIn(rivu_test::SlowCorpusDirectories()),
                         rivu_test::CorpusTestName<testing::TestParamInfo<std::string>>);

}  // namespace
