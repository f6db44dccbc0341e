// Every part of the shared corpus read through the session and the V5
// reader: the annotation engine finds the part's annotation set, and its
// node builds the set. Prints per file the set with its entries by kind,
// annotations built, views and captures, the links of its annotations to
// geometry with those that found it (each annotation whose links do not
// all resolve is listed), and the same per release. Every
// part the manifest lists as holding annotation classes gives a set with
// entries of those classes; one it lists with a set of no class holds the
// set object and gives nothing to read. Skipped when the corpus is absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kit/annotations/kit_fdt.h"
#include "kit/annotations/kit_fdt_annotation_set.h"
#include "kit/base/kit_val.h"
#include "kit/fdt/g5r_drw_annotation_dispatch.h"
#include "kit/fdt/g5r_fdt_engine.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_reading_context.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_release_probe.h"
#include "kit/v5_reader/g5r_annotation_builders.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"
#include "tests/support/annotation_stream_writer.h"
#include "tests/support/corpus.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Totals for one release, added up from the PartSet of each of its files and printed after the
// last file.
struct Counts {
    int parts = 0;
    int withSet = 0;
    // Sets that hold no annotation, view or capture (the engine reads none).
    int emptySets = 0;
    // Entries are what the engine read from the spec stream; built are the groups of the finished
    // set. The test compares the two per part.
    int entries = 0;
    int built = 0;
    int views = 0;
    int captures = 0;
    // Construction objects of the sets, and the bodies built from them.
    int construction = 0;
    int constructionBuilt = 0;
    std::map<std::string, int> kinds;
    // Counts annotations, not links: one annotation with three links of which two are missing adds
    // 1 here and 3 to links.
    int unresolved = 0;
    int links = 0;
    int linksFound = 0;
};

// What one file gave. A fresh one is made per file, and its defaults stand when the document
// doesn't open, so a part the manifest lists with a class then fails its expectations.
struct PartSet {
    bool found = false;
    // A "CATTPSSet" object is in the part's spec streams.
    bool setObject = false;
    std::string standard;
    int entries = 0;
    int built = 0;
    int views = 0;
    int captures = 0;
    // Construction objects of the sets, and the bodies built from them.
    int construction = 0;
    int constructionBuilt = 0;
    std::map<std::string, int> kinds;
    // Annotations whose geometry links did not all find their geometry,
    // with what they found.
    std::vector<std::string> unresolved;
    int links = 0;
    int linksFound = 0;
};

// Gives the fallback in three cases: no info at all, no value under the key, or a value that can't
// be read as an integer.
int InfoInt(const Kit_SmartPtr<Kit_Info>& info, const char* key, int otherwise)
{
    Kit_Val value;
    Kit_StatusValue status = 0;
    if (!info || info->GetValue(Kit_string(key), value) != 0) return otherwise;
    const int number = value.GetInt(status);
    return status == 0 ? number : otherwise;
}

// The annotations of the set whose geometry links do not all resolve.
void ListUnresolved(Kit_FdtAnnotationSet& set, PartSet& part)
{
    // Groups are numbered from 1, so the loop includes the last number; the entities within a
    // group are counted from 0.
    for (int g = 1; g <= set.GetNumGroups(); ++g) {
        Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;
        set.GetGroupEntities(g, entities);
        for (std::uint32_t e = 0; e < entities.size(); ++e) {
            const Kit_Fdt* fdt = Kit_Fdt::CheckedCast(entities[e].get());
            if (fdt == nullptr) continue;
            const Kit_SmartPtr<Kit_Info> info = fdt->info();
            // The fallback -1 marks an annotation with no link table, which is reported
            // differently from a table that holds 0 geometry links.
            const int links = InfoInt(info, "V5GeometryLinks", -1);
            const int found = InfoInt(info, "V5GeometryLinksResolved", 0);
            // Keeps the -1 of a missing table out of the sum.
            part.links += std::max(links, 0);
            part.linksFound += found;
            // Only an annotation with at least one link and all of them found is passed over. With
            // 3 links and 2 found it is listed as "(2 of 3 links found)"; one with 0 links is
            // listed as well.
            if (links >= 0 && found == links && links > 0) continue;
            const std::string name = info ? info->GetName().Utf8() : std::string();
            part.unresolved.push_back(name + (links < 0 ? " (no link table)"
                                              : links == 0
                                                  ? " (no geometry link)"
                                                  : " (" + std::to_string(found) + " of " +
                                                        std::to_string(links) + " links found)"));
        }
    }
}

// The manifest's note of each file that holds an annotation set, by path:
// "CATTPS" and the classes it names, or "" for a set with no annotation
// class.
std::map<std::string, std::string> AnnotatedInManifest(const fs::path& directory)
{
    std::map<std::string, std::string> annotated;
    std::ifstream in(directory / "MANIFEST.tsv");
    std::string line;
    // Drops the first line, which is not taken as a file's entry.
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::stringstream cells(line);
        std::string path;
        std::getline(cells, path, '\t');
        // The note is searched for in the whole line, whatever column it stands in; only the path
        // has to be the first cell.
        const std::size_t at = line.find("has annotations (CATTPSSet; ");
        if (at == std::string::npos) continue;
        const std::size_t from = at + std::string("has annotations (CATTPSSet; ").size();
        // Takes the text up to the closing bracket: "(CATTPSSet; Abc)" gives "Abc", stored as
        // "CATTPSAbc". The test looks that up as a key among the early type names, so the spelling
        // must match exactly. Without a bracket the rest of the line is taken.
        const std::string classes = line.substr(from, line.find(')', from) - from);
        annotated[path] =
            classes.find("no annotation class") == std::string::npos ? "CATTPS" + classes : "";
    }
    return annotated;
}

// Walks the node tree depth first from the root and fills the part at each annotation set node. It
// must run while the component is open, since it also asks the current reader for its engine.
void ReadSet(const Kit_SmartPtr<Kit_DocElement>& element, PartSet& part, int depth)
{
    Kit_SmartPtr<Kit_Node> node = Kit_SmartPtr<Kit_Node>::CheckedCast(element);
    // Ends the walk at an element that is not a node, and caps the recursion at 64 levels below
    // the root.
    if (!node || depth > 64) return;
    if (node->GetNodeType() == kitNodeAnnotationSet) {
        const g5r_FdtEngine* engine = nullptr;
        // The engine's own counts are taken only if the current reader is the V5 reader and has an
        // engine; the counts of the built set below don't depend on it.
        if (auto* reader = dynamic_cast<CatiaV5Reader*>(kit_reading_context_get()->currentReader))
            engine = reader->Data().fdtEngine;
        if (engine != nullptr) {
            part.entries = static_cast<int>(engine->entries.size());
            part.construction = static_cast<int>(engine->constructionObjects.size() +
                                                 engine->linkedConstructionObjects.size());
            for (const g5r_FdtSetEntry& entry : engine->entries) {
                g5r_SpecObject* object = nullptr;
                // The lookup that follows is given only an id, so the reader of the engine's
                // document has to be selected first.
                g5r_spec_select_reader(engine->dataDocument, 0);
                g5r_spec_get_object(object, entry.specId);
                const char* early = nullptr;
                g5r_spec_object_get_early_type_name(object, early);
                // An object without an early type name is counted under "?", which keeps the sum
                // of the kinds equal to the number of entries.
                ++part.kinds[early != nullptr ? early : "?"];
            }
        }
        if (const Kit_SmartPtr<Kit_FdtAnnotationSet> set = node->GetAnnotationSet()) {
            part.found = true;
            part.standard = set->GetName().Utf8();
            // Each built annotation counts as one group of the set, which is why the test can
            // compare this with the entries.
            part.built = set->GetNumGroups();
            part.views = set->GetNumViews();
            part.captures = set->GetNumCaptures();
            part.constructionBuilt = set->GetNumEntities();
            ListUnresolved(*set, part);
        }
    }
    for (int i = 0; i < node->GetNumChildren(); ++i) ReadSet(node->GetChild(i), part, depth + 1);
}

// Writes a value as a letter for its kind and its content: i for an integer, r for a real, s for a
// string, L for a linked object's id, R for a reference's number. Other kinds print as k and the
// kind's number.
void PrintValue(const g5r_SpecValue& v, int depth)
{
    // Nested values open for three levels, at depths 0, 1 and 2. Deeper ones, and those with no
    // nested content, fall through to the last branch and print as "k9".
    if (v.kind == 9 && v.nested && depth < 3) {
        std::printf("{");
        for (const auto& n : v.nested->values) PrintValue(n, depth + 1);
        std::printf("} ");
    } else if (v.kind == 10) {
        std::printf("L%d ", v.object ? v.object->objectId : -1);
    } else if (v.kind == 2) {
        std::printf("i%d ", v.integer);
    } else if (v.kind == 3) {
        std::printf("r%g ", v.real);
    } else if (v.kind == 11) {
        std::printf("R%d ", v.reference ? v.reference->objectNumber : -1);
    } else if (v.kind == 6) {
        std::printf("s'%s' ", v.string ? v.string->text.c_str() : "");
    } else {
        std::printf("k%d ", v.kind);
    }
}

// Prints an object on one line: id, type names, counts, attributes and links. Missing type names
// show as "-", a missing attribute name as "?" and a link to no object as -1.
void DumpObject(const g5r_SpecObject* o)
{
    std::printf("  id %d early %s late %s refs %zu owners %zu attrs:", o->objectId,
                o->earlyTypeName ? o->earlyTypeName->text.c_str() : "-",
                o->lateTypeName ? o->lateTypeName->text.c_str() : "-", o->references.size(),
                o->ownerIds.size());
    for (const auto& a : o->attributes) {
        std::printf(" %s[", a->name ? a->name->text.c_str() : "?");
        for (const auto& v : a->values) PrintValue(v, 0);
        std::printf("]");
    }
    std::printf(" links:");
    for (const auto& l : o->linkAttributes) {
        std::printf(" #%d(", l->number);
        for (const auto& v : l->values) std::printf("%d ", v.object ? v.object->objectId : -1);
        std::printf(")");
    }
    std::printf("\n");
}

// The spec objects of annotation kinds in every spec stream read, with their
// attribute values and links.
void DumpAnnotationObjects()
{
    g5r_SpecState& state = g5r_spec_state();
    for (const auto& [id, reader] : state.registry) {
        if (!reader) continue;
        std::printf(" reader %d version %d objects %d\n", id, reader->Version(),
                    reader->ObjectCount());
        // Runs from 0 up to and including the count, and skips numbers that hold no object. The
        // synthetic test below fetches its set as object 1, so stopping short of the count could
        // miss the last object.
        for (std::int32_t i = 0; i <= reader->ObjectCount(); ++i) {
            const g5r_SpecObject* o = reader->GetObject(i);
            if (o == nullptr) continue;
            // A missing type name becomes empty text, which none of the patterns below match.
            // "TPS" may stand anywhere in either name, "Mmr" anywhere in the early name, and "Drw"
            // only at its start.
            const std::string e = o->earlyTypeName ? o->earlyTypeName->text : "";
            const std::string l = o->lateTypeName ? o->lateTypeName->text : "";
            if (e.find("TPS") != std::string::npos || l.find("TPS") != std::string::npos ||
                e.find("Drw") == 0 || e.find("Mmr") != std::string::npos)
                DumpObject(o);
        }
    }
}

// Whether any spec stream read holds an object of type "CATTPSSet".
bool HoldsSetObject()
{
    // Looks at the spec streams now in the registry, so it tells about a part only while that
    // part's streams are still held. Either type name will do, but it must match whole.
    for (const auto& [id, reader] : g5r_spec_state().registry) {
        if (!reader) continue;
        for (std::int32_t i = 0; i <= reader->ObjectCount(); ++i) {
            const g5r_SpecObject* o = reader->GetObject(i);
            if (o == nullptr) continue;
            if ((o->earlyTypeName && o->earlyTypeName->text == "CATTPSSet") ||
                (o->lateTypeName && o->lateTypeName->text == "CATTPSSet"))
                return true;
        }
    }
    return false;
}

// The variable holds a piece of a path: a file is dumped when its path relative to the corpus
// contains that text. Unset, nothing is dumped.
bool Verbose(const std::string& relative)
{
    const char* only = std::getenv("RIVU_FDT_VERBOSE");
    return only != nullptr && relative.find(only) != std::string::npos;
}

// Parts whose set the engine finds but cannot read, with the cause.
const std::vector<rivu_test::KnownCorpusFailure> kKnownUnread = {};

class AnnotationCorpusSmokeTest : public testing::TestWithParam<std::string> {};

// Reads every part of one corpus directory in a single session, then checks each against the
// manifest and the list of known failures. A file that gives no document is not a failure by
// itself; it becomes one if the manifest expects annotations or a set object from it.
TEST_P(AnnotationCorpusSmokeTest, PartsGiveTheirAnnotationSets)
{
    const fs::path directory = GetParam();
    if (!fs::exists(directory / "MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << directory;
    // Keyed by the path as the manifest spells it, and looked up below with the path relative to
    // the corpus directory, so the two must agree.
    const std::map<std::string, std::string> annotated = AnnotatedInManifest(directory);
    const std::vector<fs::path> files = rivu_test::CorpusFiles(directory, {".catpart"});
    ScratchFolder work;
    ASSERT_TRUE(g5r_catia_v5_reader_create());
    Kit_ErrorStatus started = kitNoError;
    Kit_API* api = Kit_API::StartAPI(Kit_string((work.Path() + "/").c_str()), started);
    ASSERT_NE(api, nullptr);
    std::map<std::string, Counts> byRelease;
    for (const fs::path& path : files) {
        const std::string relative = fs::relative(path, directory).string();
        SCOPED_TRACE(relative);
        std::int32_t release = 0;
        // The status is not looked at: a release that stays 0 puts the part under "R?".
        g5r_file_get_release(path.string(), release);
        Counts& counts = byRelease[release > 0 ? "R" + std::to_string(release) : "R?"];
        ++counts.parts;
        // Diagnostics are shared by the whole session, so those of the previous file are dropped
        // first.
        kit_reading_diagnostics().Clear();
        Kit_SmartPtr<Kit_MainDoc> document;
        api->OpenDocument(Kit_string(path.string().c_str()), document);
        PartSet part;
        if (document && document->GetRootComponent()) {
            Kit_SmartPtr<Kit_Component> component = document->GetRootComponent();
            Kit_SmartPtr<Kit_Node> root;
            api->ReadComponent(component, root);
            if (root) ReadSet(root, part, 0);
            // Asked before EndComponent, like the walk above, while the part is still being read.
            part.setObject = HoldsSetObject();
            if (std::getenv("RIVU_FDT_VERBOSE") != nullptr && Verbose(relative))
                DumpAnnotationObjects();
            api->EndComponent(component);
        }
        api->EndDocument(document);
        const auto listed = annotated.find(relative);
        // A part listed as unread must stay unread; once it gives a set, this fails so that the
        // entry gets taken off the list. Such a part is not held to the manifest.
        if (const char* cause = rivu_test::KnownCause(kKnownUnread, directory, path)) {
            EXPECT_FALSE(part.found) << "listed as unread (" << cause << ") but read: remove it";
            std::printf("%s (R%d): not read: %s\n", relative.c_str(), release, cause);
        } else if (listed != annotated.end() && !listed->second.empty()) {
            EXPECT_TRUE(part.found) << "the manifest lists " << listed->second;
            // The lookup adds a 0 entry for a class that is missing, so the line printed for a
            // part with a set shows that class with 0.
            EXPECT_GT(part.kinds[listed->second], 0) << listed->second;
        } else if (listed != annotated.end()) {
            // A set with no annotation class: the part holds the set object,
            // and the engine, finding nothing in it, builds no set.
            EXPECT_TRUE(part.setObject) << "the manifest lists an annotation set";
            EXPECT_FALSE(part.found) << "a set with nothing in it was built";
        }
        // Tells a part with a set object but no built set from one with no set at all; the first
        // is counted and printed, the second passes silently.
        if (!part.found && part.setObject) {
            ++counts.emptySets;
            std::printf("%s (R%d): a set holding no annotation, view or capture: nothing to read\n",
                        relative.c_str(), release);
        }
        if (!part.found) continue;
        // A registered builder for "DrwText" is taken as the sign that the builders are in place;
        // without it the number built is not checked.
        if (g5r_drw_annotation_builder("DrwText") != nullptr) {
            EXPECT_EQ(part.built, part.entries) << "annotations not built";
        }
        ++counts.withSet;
        counts.unresolved += static_cast<int>(part.unresolved.size());
        counts.links += part.links;
        counts.linksFound += part.linksFound;
        // Every annotation of the corpus points at geometry of its own part.
        EXPECT_TRUE(part.unresolved.empty()) << part.unresolved.front();
        counts.entries += part.entries;
        counts.built += part.built;
        counts.views += part.views;
        counts.captures += part.captures;
        counts.construction += part.construction;
        counts.constructionBuilt += part.constructionBuilt;
        std::string kinds;
        for (const auto& [kind, n] : part.kinds) {
            counts.kinds[kind] += n;
            kinds += " " + kind + " " + std::to_string(n);
        }
        std::printf(
            "%s (R%d): set \"%s\", entries %d (%s ), annotations built %d, views %d, "
            "captures %d, construction %d (built %d), geometry links %d (found %d)\n",
            relative.c_str(), release, part.standard.c_str(), part.entries, kinds.c_str(),
            part.built, part.views, part.captures, part.construction, part.constructionBuilt,
            part.links, part.linksFound);
        for (const std::string& annotation : part.unresolved)
            std::printf("  geometry link not resolved: %s\n", annotation.c_str());
    }
    // The session ends before the readers registered with it are deleted.
    Kit_API::EndAPI(api);
    kit_delete_registered_readers();
    // The keys are text, so the releases print in text order: R10 comes before R9, and "R?" after
    // all the numbered ones.
    for (const auto& [release, c] : byRelease) {
        std::string kinds;
        for (const auto& [kind, n] : c.kinds) kinds += " " + kind + " " + std::to_string(n);
        std::printf(
            "%-5s parts %3d, with an annotation set %2d (and %d holding nothing), entries %3d "
            "(%s ), annotations built %3d, views %3d, captures %3d, construction %d (built %d), "
            "geometry links %3d (found %3d), annotations with links not resolved %3d\n",
            release.c_str(), c.parts, c.withSet, c.emptySets, c.entries, kinds.c_str(), c.built,
            c.views, c.captures, c.construction, c.constructionBuilt, c.links, c.linksFound,
            c.unresolved);
    }
}

// No real file holds these kinds: a synthetic set written as a spec stream
// carries one of each, read and built like a part's set. Prints the same
// per-kind counts as the corpus lines.
TEST(AnnotationSyntheticSmokeTest, EveryBuiltKindGivesItsAnnotation)
{
    // No session is started here, so the builders have to be registered by hand before anything is
    // built.
    g5r_register_annotation_builders();
    // The same set is written in both byte orders, and both must give the same annotations.
    for (const bool little : {true, false}) {
        std::string message;
        G5r_SpecReader* reader =
            rivu_test::ReadAnnotationStream(rivu_test::WriteAnnotationKindsStream(little), message);
        ASSERT_NE(reader, nullptr) << message;
        g5r_SpecState& state = g5r_spec_state();
        g5r_FdtEngine engine;
        engine.kind = 2;
        engine.dataDocument = g5r_spec_get_current_document();
        // The engine is set up by hand in place of a reader: object 1 of the stream is the set it
        // starts from.
        engine.set = reader->GetObject(1);
        ASSERT_NE(engine.set, nullptr);
        // The entries must be read before build_all, which makes the annotations and hands back
        // the set.
        ASSERT_EQ(engine.read_sets(), 0);
        Kit_SmartPtr<Kit_FdtAnnotationSet> set;
        engine.build_all(set);
        ASSERT_TRUE(set);
        std::map<std::string, int> entries;
        std::map<std::string, int> built;
        // The expected counts come from the stream writer's own list, so a kind listed twice must
        // be built twice.
        for (const char* kind : rivu_test::kAnnotationKindsStreamEntries) ++entries[kind];
        // Groups are numbered from 1.
        const int groups = set->GetNumGroups();
        for (int i = 1; i <= groups; ++i) {
            Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;
            set->GetGroupEntities(i, entities);
            for (const Kit_SmartPtr<Kit_Entity>& entity : entities) {
                Kit_Fdt* fdt = Kit_Fdt::CheckedCast(entity.get());
                // Passes over entities that are no Kit_Fdt and those that carry no annotation, so
                // a bare group entry doesn't count as built.
                if (fdt == nullptr || !fdt->GetAnnotation()) continue;
                Kit_Val type;
                Kit_string name;
                // The kind is read back from the info of the built annotation. If it is missing,
                // the name stays empty and the annotation counts for no listed kind, so the
                // comparison below comes up short.
                if (fdt->GetRecord()->info &&
                    fdt->GetRecord()->info->GetValue("CatiaV5EntityType", type) == kitNoError) {
                    Kit_StatusValue status;
                    name = type.GetString(status);
                }
                ++built[name.Utf8()];
            }
        }
        std::string kinds;
        for (const auto& [kind, n] : entries) {
            // Must be equal, not just present: an annotation built twice fails as well as one left
            // out.
            EXPECT_EQ(built[kind], n) << kind << " not built";
            kinds += " " + kind + " " + std::to_string(n) + "/" + std::to_string(built[kind]);
        }
        std::printf("synthetic set (%s): entries %zu (kind entries/built:%s ), groups %d\n",
                    little ? "little-endian" : "big-endian",
                    std::size(rivu_test::kAnnotationKindsStreamEntries), kinds.c_str(), groups);
        // Clears the spec state and the engine's globals, so the big-endian round doesn't find
        // what the little-endian one left.
        state.reset();
        g5r_fdt_free_globals();
    }
}

// One test per corpus directory, with an empty prefix and names made by CorpusTestName.
INSTANTIATE_TEST_SUITE_P(, AnnotationCorpusSmokeTest,
                         testing::ValuesIn(rivu_test::CorpusDirectories()),
                         rivu_test::CorpusTestName<testing::TestParamInfo<std::string>>);

}  // namespace
