// The annotated parts of the corpus, read through the session: every FDT of
// their annotation sets forms a chain that becomes an item (or is a member
// of one), its texts read (dimension texts parse, tolerance values are
// there, notes and labels have text), its positions are finite, and the
// geometry it refers to becomes host entities. Prints per part the FDTs by
// type, the items, the texts and the references found. Skipped when the
// corpus is absent.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kit/annotations/kit_dimension.h"
#include "kit/annotations/kit_fdt.h"
#include "kit/annotations/kit_fdt_annotation_set.h"
#include "kit/annotations/kit_geometrical_tolerance.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_node.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"
#include "platform/host/host_db.h"
#include "plugin/import_v5/cat5_fdt_item.h"
#include "plugin/import_v5/cat5_mbd_text.h"
#include "tests/plugin/import_v5/import_test_fixture.h"
#include "tests/support/corpus.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// The parts the manifest lists with an annotation set.
std::vector<std::string> AnnotatedParts(const fs::path& directory)
{
    // Gives paths relative to the corpus directory. A manifest that cannot be opened yields an
    // empty list, which the test turns into a skip.
    std::vector<std::string> parts;
    std::ifstream in(directory / "MANIFEST.tsv");
    std::string line;
    // The first line is read and dropped, so it is never taken for a part.
    std::getline(in, line);
    while (std::getline(in, line)) {
        const std::size_t at = line.find("has annotations (CATTPSSet; ");
        if (at == std::string::npos) continue;
        // The path is whatever stands before the first tab; a line without a tab is taken whole,
        // since substr then runs to the end.
        parts.push_back(line.substr(0, line.find('\t')));
    }
    return parts;
}

// Tallies for one part, started afresh for each one. ReadSets and ReadTexts only add to them; the
// test judges them once the whole tree has been walked.
struct PartFdts {
    int sets = 0;
    int groups = 0;
    int fdts = 0;
    int items = 0;
    std::map<int, int> types;
    // FDTs in a group's pool that no item reaches by following GetNext.
    int outsideChains = 0;
    int textsMissing = 0;
    int dimensionsUnparsed = 0;
    int references = 0;
    // Grows by an FDT's whole number of geometry ids or not at all, so it equals references only
    // if every FDT with ids, datum targets aside, was converted successfully.
    int referencesFound = 0;
    int positionsNotFinite = 0;
    int leaders = 0;
    int hostLeaders = 0;
    int notMbdGeometry = 0;
    // Keyed by the kind of the host record, counting the entities the items hand over.
    std::map<int, int> entityKinds;
    // Shared by the position lines and the text lines, each with its own cap, so a part with many
    // items may show positions only.
    std::vector<std::string> samples;
};

bool Finite(const double p[3])
{
    // One NaN or infinite coordinate is enough to fail the point.
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// The texts an item of the FDT's type hands over; false when it has none.
bool ReadTexts(CFdt& fdt, PartFdts& part)
{
    // Every branch gathers its pieces into this one string, which is tested for real content at
    // the end; an early return false means the annotation itself is absent or malformed.
    std::string text;
    switch (fdt.GetType()) {
        case kFdtDimension: {
            MbdDimensionText parsed;
            const Kit_SmartPtr<Kit_Dimension> dimension = fdt.GetDimension();
            if (!dimension || !mbd_ParseDimension(*dimension, parsed)) return false;
            // A value starting with ### still counts as a text that was read: it raises this tally
            // and not textsMissing, so the two failures are reported apart.
            if (parsed.value.rfind("###", 0) == 0) ++part.dimensionsUnparsed;
            text = parsed.value + " " + parsed.upper + " " + parsed.lower;
            break;
        }
        case kFdtTolerance: {
            const Kit_SmartPtr<Kit_GeometricalTolerance> tolerance = fdt.GetGeometricalTolerance();
            if (!tolerance || tolerance->GetNumContainers() == 0) return false;
            for (int c = 0; c < tolerance->GetNumContainers(); ++c) {
                const auto container = tolerance->GetContainer(c);
                // The null test sits in the loop condition, so a missing container is passed over
                // without failing the FDT.
                for (int s = 0; container && s < container->GetNumToleranceSpecifications(); ++s) {
                    const auto spec = container->GetToleranceSpecification(s);
                    const std::vector<MbdToken> tokens = mbd_Tokenize(spec->GetText().GetString());
                    // A specification has to begin with something other than a modifier. One that
                    // does not makes the whole FDT count as missing its texts, even if earlier
                    // specifications were good.
                    if (tokens.empty() || tokens[0].IsModifier()) return false;
                    text += mbd_SymbolName(mbd_FrameSymbolFromToleranceType(container->GetType()));
                    for (const MbdToken& t : tokens) {
                        text += t.IsSymbol() ? "{" + std::string(mbd_SymbolName(t.symbol)) + "}"
                                             : t.text;
                    }
                }
            }
            break;
        }
        case kFdtDatumTarget:
            for (const std::string& s : fdt.GetDatumTargetTexts()) text += s + " ";
            break;
        case kFdtRoughness: {
            std::string first, second;
            fdt.GetRoughnessTexts(first, second);
            text = first + " / " + second;
            break;
        }
        default:
            for (const std::string& s : fdt.GetSymbolTexts()) text += s + "|";
            break;
    }
    // The separators added above are not content: two empty roughness texts give " / " and two
    // empty symbol texts give "||", and both count as no text.
    if (text.find_first_not_of(" |/") == std::string::npos) return false;
    if (part.samples.size() < 4)
        part.samples.push_back(std::to_string(fdt.GetType()) + " \"" + fdt.GetName() +
                               "\": " + text);
    return true;
}

void ReadSets(const Kit_SmartPtr<Kit_DocElement>& element, PartFdts& part, int depth)
{
    // An element that is not a node casts to null and ends this branch of the walk; the depth
    // limit bounds the recursion.
    Kit_SmartPtr<Kit_Node> node = Kit_SmartPtr<Kit_Node>::CheckedCast(element);
    if (!node || depth > 64) return;
    if (node->GetNodeType() == kitNodeAnnotationSet) {
        // A node of this type may carry no set. It then leaves the sets tally alone, and a part
        // with only such nodes is reported as having no annotation.
        if (const Kit_SmartPtr<Kit_FdtAnnotationSet> set = node->GetAnnotationSet()) {
            ++part.sets;
            // Groups are numbered from 1 up to and including the count, unlike the children below,
            // which start at 0.
            for (int g = 1; g <= set->GetNumGroups(); ++g) {
                ++part.groups;
                Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;
                set->GetGroupEntities(g, entities);
                // The pool holds the group's FDTs, while items and chained keep plain pointers to
                // them. All of them are local to this pass of the loop, so none may be kept for
                // the next group.
                CFdtPool pool;
                const std::vector<CFdt*> items = cat5_GroupFdts(entities, pool);
                part.fdts += static_cast<int>(pool.size());
                part.items += static_cast<int>(items.size());
                std::set<const CFdt*> chained;
                for (CFdt* head : items) {
                    // The head goes in too, so an FDT that is an item alone forms a chain of one.
                    for (CFdt* m = head; m != nullptr; m = m->GetNext()) chained.insert(m);
                    double text[3], attach[3];
                    std::int16_t view = 0;
                    head->GetPositions(text, attach, &view, true);
                    if (!Finite(text) || !Finite(attach)) ++part.positionsNotFinite;
                    if (const Kit_SmartPtr<Kit_Annotation> a = head->GetAnnotation())
                        part.leaders += a->GetNumLeaders();
                    part.hostLeaders += static_cast<int>(head->GetLeaderEntities().size());
                    for (db_list_ent_type* e : head->GetEntities()) {
                        ent record;
                        zero_ent(record);
                        get_ent_from_eptr(e, &record);
                        ++part.entityKinds[record.kind];
                        // Nothing was imported before: every reference was
                        // made now, as MBD geometry.
                        if (record.color != cat5_Settings().color_mbd ||
                            record.level != cat5_Settings().mbd_level)
                            ++part.notMbdGeometry;
                    }
                    char where[160];
                    std::snprintf(where, sizeof where,
                                  "text at (%.3f, %.3f, %.3f), attached at (%.3f, %.3f, %.3f)",
                                  text[0], text[1], text[2], attach[0], attach[1], attach[2]);
                    if (part.samples.size() < 8) part.samples.push_back(where);
                }
                // Has to follow the loop over all heads: chained is complete only then, and an FDT
                // checked earlier could be counted as outside when a later head reaches it.
                for (const auto& fdt : pool) {
                    ++part.types[fdt->GetType()];
                    if (chained.count(fdt.get()) == 0) ++part.outsideChains;
                    if (!ReadTexts(*fdt, part)) ++part.textsMissing;
                    // Datum targets are left out of both reference tallies, so they cannot upset
                    // the comparison of the two.
                    if (fdt->GetType() == kFdtDatumTarget) continue;
                    part.references += fdt->GetFdt()->GetNumGeometryIds();
                    // With one FDT of 3 ids converted and another of 2 ids not, references is 5
                    // and referencesFound 3, and the test fails for that part.
                    if (fdt->IsConverted() && fdt->ConversionOk())
                        part.referencesFound += fdt->GetFdt()->GetNumGeometryIds();
                }
            }
        }
    }
    // Children are visited whatever the node's type, so sets at any level down to the depth limit
    // are found.
    for (int i = 0; i < node->GetNumChildren(); ++i) ReadSets(node->GetChild(i), part, depth + 1);
}

// The parameter is a corpus directory; one test run covers all annotated parts in it.
class FdtItemsCorpusSmokeTest : public ImportTest,
                                public testing::WithParamInterface<std::string> {};

TEST_P(FdtItemsCorpusSmokeTest, EveryFdtFormsAChainAndItsTextsRead)
{
    const fs::path directory = GetParam();
    if (!fs::exists(directory / "MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << directory;
    const std::vector<std::string> parts = AnnotatedParts(directory);
    if (parts.empty()) GTEST_SKIP() << "no annotated part in " << directory;
    ScratchFolder work;
    // The reader is created before the session starts, and the session then opens every part of
    // the directory.
    ASSERT_TRUE(g5r_catia_v5_reader_create());
    Kit_ErrorStatus started = kitNoError;
    Kit_API* api = Kit_API::StartAPI(Kit_string((work.Path() + "/").c_str()), started);
    ASSERT_NE(api, nullptr);
    for (const std::string& relative : parts) {
        SCOPED_TRACE(relative);
        // State left by the part before would let a reference resolve to an entity made earlier;
        // the check on MBD colour and level counts on every reference being made anew.
        cat5_import_state().reset();
        cat5_ResetPartLog();
        Kit_SmartPtr<Kit_MainDoc> document;
        api->OpenDocument(Kit_string((directory / relative).string().c_str()), document);
        PartFdts part;
        if (document && document->GetRootComponent()) {
            Kit_SmartPtr<Kit_Component> component = document->GetRootComponent();
            Kit_SmartPtr<Kit_Node> root;
            api->ReadComponent(component, root);
            if (root) ReadSets(root, part, 0);
            // Comes after ReadSets, which still walks the component's nodes.
            api->EndComponent(component);
        }
        // Stands before the early continue below, so a part without sets has its document ended
        // too.
        api->EndDocument(document);
        if (part.sets == 0) {
            // A set with no annotation class: the kit builds no set.
            std::printf("%s: no annotation in its set\n", relative.c_str());
            continue;
        }
        // These are EXPECTs, not ASSERTs: a failing part is still printed, the remaining parts are
        // still read, and the session is still ended after the loop.
        EXPECT_GT(part.items, 0);
        EXPECT_EQ(part.outsideChains, 0) << "FDTs in no item's chain";
        EXPECT_EQ(part.textsMissing, 0) << "FDTs without texts";
        EXPECT_EQ(part.dimensionsUnparsed, 0) << "dimension texts that do not parse";
        EXPECT_EQ(part.positionsNotFinite, 0);
        EXPECT_EQ(part.notMbdGeometry, 0) << "referenced geometry not on the MBD level";
        EXPECT_EQ(part.referencesFound, part.references) << PartLog();
        std::string types;
        for (const auto& [type, n] : part.types)
            types += " " + std::to_string(type) + " x" + std::to_string(n);
        std::string kinds;
        for (const auto& [kind, n] : part.entityKinds)
            kinds += " " + std::to_string(kind) + " x" + std::to_string(n);
        std::printf(
            "%s: sets %d, groups %d, FDTs %d (%s ), items %d, references %d (found %d, host "
            "entity kinds%s ), leaders %d (host leader lines %d)\n",
            relative.c_str(), part.sets, part.groups, part.fdts, types.c_str(), part.items,
            part.references, part.referencesFound, kinds.c_str(), part.leaders, part.hostLeaders);
        for (const std::string& s : part.samples) std::printf("    %s\n", s.c_str());
    }
    // The session ends first and the registered readers are deleted after it, since the session
    // uses them while it runs.
    Kit_API::EndAPI(api);
    kit_delete_registered_readers();
}

INSTANTIATE_TEST_SUITE_P(, FdtItemsCorpusSmokeTest,
                         testing::ValuesIn(rivu_test::CorpusDirectories()),
                         rivu_test::CorpusTestName<testing::TestParamInfo<std::string>>);

}  // namespace
