// Damaged copies of every real part and product (skipped without the
// corpus): cut short, bytes flipped, a block of the largest stream and one of
// the spec stream zeroed, the table of contents overwritten or half zeroed,
// the magic or the container header damaged, the spec stream ending inside
// its header. Each copy is imported through the read driver as the host
// program does it. A copy either comes whole, or comes in part and says what
// did not, or is refused with a reason; a success whose log says a component
// could not be read or holds a reader's error is a fault, as is a reason that
// is only a status name. A copy that comes "whole" with fewer entities than
// its undamaged file lost something silently, one with more let in bodies
// CATIA does not show: each is printed and fails the test.
// RIVU_SMOKE_PART=<text> reads only the files whose path holds the text;
// RIVU_SMOKE_KEEP=<folder> keeps there the copies that came silently with
// other entity counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_container_layout.h"
#include "platform/host/host_db.h"
#include "plugin/shell/plugin_startup.h"
#include "plugin/shell/read_drivers.h"
#include "tests/plugin/import_v5/host_entities.h"
#include "tests/plugin/import_v5/import_test_fixture.h"
#include "tests/support/corpus.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::int32_t kSpecContainerType = 5;

Bytes ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint32_t BigEndian32(const Bytes& bytes, std::size_t at)
{
    if (at + 4 > bytes.size()) return 0;
    return static_cast<std::uint32_t>(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 |
           bytes[at + 3];
}

// Where a stream starts in the file: its first extent, or none (0).
struct StreamPlace {
    std::uint32_t largest = 0;  // first byte of the largest stream
    std::uint32_t largest_length = 0;
    std::uint32_t spec = 0;  // first byte of the spec container
    std::uint32_t spec_length = 0;
    bool spec_whole = false;  // held in one extent
};

StreamPlace FindStreams(const Bytes& bytes)
{
    StreamPlace place;
    if (g5r_container_open_memory(bytes, g5r_kOpenFile) != 0) return place;
    const g5r_Container* directory = g5r_container_get_current();
    for (int i = 0; directory != nullptr && i < directory->Count(); ++i) {
        const g5r_ContainerStream* stream = directory->At(i);
        if (stream == nullptr || stream->node || stream->extents.empty()) continue;
        const g5r_StreamExtent& first = stream->extents.front();
        if (first.length > place.largest_length) {
            place.largest = first.offset;
            place.largest_length = first.length;
        }
        if (stream->streamType == kSpecContainerType && place.spec == 0) {
            place.spec = first.offset;
            place.spec_length = first.length;
            place.spec_whole = stream->extents.size() == 1;
        }
    }
    g5r_container_free_all();
    return place;
}

// The entities an import made, as its line counts them: a note's text drawn
// as curves (the colour table's, which a changed colour redraws) and the
// data entities that carry the CATIA tree are not the document's geometry.
std::size_t ImportedEntities()
{
    std::size_t count = 0;
    for (const ent& e : HostEntities()) {
        if (e.kind == ENT_DATA) continue;
        if (e.kind == ENT_SPLINE && (e.sp.flag & SPLINE_FLAG_NOTE_TEXT) != 0) continue;
        ++count;
    }
    return count;
}

struct DamagedCopy {
    std::string kind;
    Bytes bytes;
};

// A few copies of each file, from fixed seeds, so that a run is repeatable.
std::vector<DamagedCopy> DamagedCopies(const Bytes& whole, std::size_t index)
{
    std::vector<DamagedCopy> copies;
    for (int percent : {10, 50, 90}) {
        copies.push_back({"cut at " + std::to_string(percent) + " %",
                          Bytes(whole.begin(), whole.begin() + whole.size() * percent / 100)});
    }
    {
        // One seed a file, the files taking turns, keeps the run short.
        const unsigned seed = 1 + index % 2;
        std::mt19937 random(seed * 1000 + static_cast<unsigned>(index));
        Bytes flipped = whole;
        for (int i = 0; i < 8; ++i) {
            flipped[random() % flipped.size()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
        }
        copies.push_back({"8 bits flipped, seed " + std::to_string(seed), flipped});
    }
    const StreamPlace place = FindStreams(whole);
    if (place.largest_length > 0) {
        Bytes zeroed = whole;
        const std::size_t from = place.largest + place.largest_length / 4;
        const std::size_t to = std::min(zeroed.size(), from + 1024);
        if (from < to) std::fill(zeroed.begin() + from, zeroed.begin() + to, 0);
        copies.push_back({"1 KB of the largest stream zeroed", zeroed});
    }
    if (place.spec_length > 0) {
        // The feature tree's own stream: a tree that no longer reads lets
        // every feature's intermediate body in.
        Bytes zeroed = whole;
        const std::size_t from = place.spec + place.spec_length / 2;
        const std::size_t to = std::min<std::size_t>(
            {zeroed.size(), from + 4096, std::size_t{place.spec} + place.spec_length});
        if (from < to) std::fill(zeroed.begin() + from, zeroed.begin() + to, 0);
        copies.push_back({"4 KB of the spec stream zeroed", zeroed});
    }
    if (place.spec > 0 && place.spec + 4 < whole.size()) {
        Bytes flipped = whole;
        flipped[place.spec + 4] ^= 0xFF;
        copies.push_back({"spec container byte 4 flipped", flipped});
    }
    const std::uint32_t toc = BigEndian32(whole, g5r_layout::kTocPositionOffset);
    const std::uint32_t length = BigEndian32(whole, g5r_layout::kTocLengthOffset);
    // The spec stream made to end a byte after its magic, inside its
    // header (its extent's length changed in the table of contents).
    std::size_t magic_at = place.spec;
    while (magic_at + 4 <= std::size_t{place.spec} + place.spec_length &&
           std::string(whole.begin() + magic_at, whole.begin() + magic_at + 4) != "SPEC" &&
           std::string(whole.begin() + magic_at, whole.begin() + magic_at + 3) != "OSM")
        ++magic_at;
    const std::uint32_t cut_length = static_cast<std::uint32_t>(magic_at - place.spec + 5);
    if (place.spec_whole && cut_length < place.spec_length) {
        for (std::size_t at = toc; at + 8 <= whole.size() && at < toc + std::size_t{length};
             ++at) {
            if (BigEndian32(whole, at) != place.spec ||
                BigEndian32(whole, at + 4) != place.spec_length)
                continue;
            Bytes cut = whole;
            for (int i = 0; i < 4; ++i)
                cut[at + 4 + i] = static_cast<std::uint8_t>(cut_length >> (24 - 8 * i));
            copies.push_back({"spec stream header cut short", cut});
            break;
        }
    }
    {
        Bytes magic = whole;
        magic[1] ^= 0x20;
        copies.push_back({"magic damaged", magic});
        Bytes header = whole;
        header[g5r_layout::kTocPositionOffset] ^= 0x40;
        copies.push_back({"table of contents position damaged", header});
    }
    if (toc < whole.size()) {
        Bytes overwritten = whole;
        std::mt19937 random(static_cast<unsigned>(index));
        const std::size_t end =
            std::min<std::size_t>(overwritten.size(), toc + std::size_t{length});
        for (std::size_t at = toc; at < end; ++at) {
            overwritten[at] = static_cast<std::uint8_t>(random());
        }
        copies.push_back({"table of contents overwritten", overwritten});
        // Zeroed entries read as entries of id 0: the streams they stood
        // for (the show stream among them) are lost.
        Bytes zeroed = whole;
        std::fill(zeroed.begin() + toc + (end - toc) / 2, zeroed.begin() + end, 0);
        copies.push_back({"second half of the table of contents zeroed", zeroed});
    }
    return copies;
}

class ImportDamagedCorpus : public ImportTest {
protected:
    void TearDown() override
    {
        read_driver_state().reset();
        ImportTest::TearDown();
    }

    struct Outcome {
        int result = 0;
        std::string reason;
        std::string shortfall;
        std::string log;
        double seconds = 0;
        std::size_t entities = 0;
    };

    // Imports a copy of the file damaged by apply. The copy sits among
    // copies of its neighbours, which a product links (a link is not
    // followed through a symbolic link).
    Outcome ImportCopy(const fs::path& file, const std::function<void(Bytes&)>& apply,
                       const char* kind, int n)
    {
        const fs::path home = folder.path() / kind / std::to_string(n);
        fs::create_directories(home);
        for (const auto& neighbour : fs::directory_iterator(file.parent_path())) {
            if (neighbour.is_regular_file() && neighbour.path() != file) {
                fs::copy_file(neighbour.path(), home / neighbour.path().filename());
            }
        }
        Bytes bytes = ReadBytes(file);
        apply(bytes);
        const fs::path copy = home / file.filename();
        std::ofstream(copy, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return Import(copy);
    }

    Outcome Import(const fs::path& path)
    {
        dbinit();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(cat_DoImport(path.c_str(), 0));
        Outcome outcome;
        outcome.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        outcome.result = read_driver_state().result;
        outcome.reason = read_driver_state().reason;
        outcome.shortfall = read_driver_state().shortfall;
        outcome.log = ReadFile(UserLogPath());
        outcome.entities = ImportedEntities();
        return outcome;
    }
};

TEST_F(ImportDamagedCorpus, EveryDamagedCopySaysWhatDidNotCome)
{
    const fs::path directory = rivu_test::CorpusDirectory();
    if (!fs::exists(directory / "MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << directory;
    // Each import's log replaces the last one.
    GetMainSettings()->append_new_log = 0;
    const std::regex status_name("(^|: )kit[A-Z][A-Za-z0-9_]*$");
    int read = 0, whole = 0, partial = 0, refused = 0, silent = 0;
    double slowest = 0;
    std::string slowest_copy;
    const char* only = std::getenv("RIVU_SMOKE_PART");
    const char* keep = std::getenv("RIVU_SMOKE_KEEP");
    const auto files = rivu_test::CorpusFiles(directory, {".catpart", ".catproduct"});
    for (std::size_t index = 0; index < files.size(); ++index) {
        const fs::path& file = files[index];
        if (only != nullptr && file.string().find(only) == std::string::npos) continue;
        ++read;
        const Outcome undamaged = Import(file);
        // The copy sits among the file's neighbours, which a product links.
        const fs::path home = folder.path() / "damaged" / std::to_string(index);
        fs::create_directories(home);
        for (const auto& neighbour : fs::directory_iterator(file.parent_path())) {
            if (neighbour.path().filename() != file.filename()) {
                fs::create_symlink(neighbour.path(), home / neighbour.path().filename());
            }
        }
        const fs::path copy_path = home / file.filename();
        for (const DamagedCopy& copy : DamagedCopies(ReadBytes(file), index)) {
            SCOPED_TRACE(file.string() + ", " + copy.kind);
            std::ofstream(copy_path, std::ios::binary)
                .write(reinterpret_cast<const char*>(copy.bytes.data()),
                       static_cast<std::streamsize>(copy.bytes.size()));
            const Outcome outcome = Import(copy_path);
            const double ratio = outcome.seconds / std::max(undamaged.seconds, 0.01);
            if (ratio > 5) {
                std::printf("slow: %s, %s: %.2f s, %.1f times its undamaged import\n",
                            file.string().c_str(), copy.kind.c_str(), outcome.seconds, ratio);
            }
            if (keep != nullptr && outcome.result == 1 && outcome.shortfall.empty() &&
                undamaged.result == 1 && outcome.entities != undamaged.entities) {
                std::string kind = copy.kind;
                std::replace_if(
                    kind.begin(), kind.end(), [](char c) { return !std::isalnum(c); }, '_');
                fs::copy_file(copy_path, fs::path(keep) / (kind + "_" + file.filename().string()),
                              fs::copy_options::overwrite_existing);
            }
            if (ratio > slowest) {
                slowest = ratio;
                slowest_copy = file.filename().string() + ", " + copy.kind;
            }
            if (outcome.result != 1) {
                ++refused;
                EXPECT_FALSE(outcome.reason.empty());
                EXPECT_FALSE(std::regex_search(outcome.reason, status_name)) << outcome.reason;
            } else if (!outcome.shortfall.empty()) {
                ++partial;
            } else {
                ++whole;
                // What a reader could not read makes it partial at least.
                EXPECT_EQ(outcome.log.find("could not be read"), std::string::npos) << outcome.log;
                EXPECT_EQ(outcome.log.find("Error: V5 reader - "), std::string::npos)
                    << outcome.log;
                // Flipped bytes may change what a record holds, not what
                // comes: fewer entities than the undamaged file is a loss,
                // more are bodies CATIA does not show (a feature's
                // intermediate result) let in without a word.
                if (undamaged.result == 1 && outcome.entities != undamaged.entities) {
                    ++silent;
                    std::printf("silent: %s, %s: %zu of %zu entities\n", file.string().c_str(),
                                copy.kind.c_str(), outcome.entities, undamaged.entities);
                    ADD_FAILURE() << "came whole with " << outcome.entities << " entities, "
                                  << undamaged.entities << " undamaged, and said nothing";
                }
            }
        }
        fs::remove(copy_path);
    }
    std::printf(
        "damaged corpus: %d files, %d copies: %d imported whole (%d of them with other "
        "entity counts, silent), %d partial and said, %d refused with a reason; slowest %.1f times "
        "its undamaged import (%s)\n",
        read, whole + partial + refused, whole, silent, partial, refused, slowest,
        slowest_copy.c_str());
}

// Damages met on real files where a copy came with another name, level or
// colour than the intact file and said nothing: each one now says what the
// damaged value became (or that it was left out), in the log and so on the
// import's line. A file absent from the corpus folders is passed over.
struct NamedDamage {
    const char* file;  // below a corpus folder
    const char* damage;
    std::function<void(Bytes&)> apply;
    const char* said;  // in the log
};

std::function<void(Bytes&)> Flip(std::size_t at)
{
    return [at](Bytes& bytes) { bytes.at(at) ^= 0xFF; };
}

std::function<void(Bytes&)> Zero(std::size_t at, std::size_t size)
{
    return [at, size](Bytes& bytes) {
        std::fill(bytes.begin() + static_cast<long>(at),
                  bytes.begin() + static_cast<long>(std::min(bytes.size(), at + size)), 0);
    };
}

std::function<void(Bytes&)> ZeroSecondHalfOfTheTableOfContents()
{
    return [](Bytes& bytes) {
        const std::uint32_t toc = BigEndian32(bytes, g5r_layout::kTocPositionOffset);
        const std::uint32_t length = BigEndian32(bytes, g5r_layout::kTocLengthOffset);
        const std::size_t end = std::min<std::size_t>(bytes.size(), std::size_t{toc} + length);
        std::fill(bytes.begin() + static_cast<long>(toc + (end - toc) / 2),
                  bytes.begin() + static_cast<long>(end), 0);
    };
}

const std::vector<NamedDamage>& NamedDamages()
{
    static const std::vector<NamedDamage> damages = {
        // The container list's entry of the product container: the stream
        // has no type, and the part took its part feature's name.
        {"BruderJarck__Huenerstall/cad/conterweight.CATPart", "byte 0x920 flipped", Flip(0x920),
         "the part is named after its part feature, \"Part20\""},
        // A string length of the product stream.
        {"BruderJarck__Huenerstall/cad/conterweight.CATPart", "byte 0xd0b flipped", Flip(0xd0b),
         "the part is named after its part feature, \"Part20\""},
        // The attribute name "_InstanceName": three instances took the names
        // of the parts they link.
        {"glorymanu__macroprocessor/CAD/Product1.CATProduct", "byte 0x283f flipped", Flip(0x283f),
         "has no instance name that reads: it is named after what it links, \"controller\""},
        // The drafting standard's thread tables: the layer records after
        // them did not read.
        {"glorymanu__macroprocessor/CAD/controller.CATPart", "1 KB zeroed at 0x4f6b9",
         Zero(0x4f6b9, 1024), "the 10 records do not read as the standard wrote them"},
        // Tessellation colour records read from zeros: every face blue.
        {"Arjun-Posarajah__MECH-2230-Advanced-Engineering-Design/Midterm Practice/HW3.CATPart",
         "4 KB zeroed at 0x1f000", Zero(0x1f000, 4096),
         "32 colours read as black of no opacity"},
        {"SUNDARAKRISHNAN-G__CATIA-MULTICYLINDER_ENGINE/connecting rod cap.CATPart",
         "4 KB zeroed at 0x30000", Zero(0x30000, 4096), "30 colours read as black of no opacity"},
        // Tessellation counts and face records read from zeros: the scene
        // graph closed early, or faces were named by none, and the faces lost
        // their tessellation colours.
        {"SUNDARAKRISHNAN-G__BULLDOZER-ARM-CATIA/Part6.CATPart", "4 KB zeroed at 0xd000",
         Zero(0xd000, 4096), "stream 51: the scene graph closes 2496 of its 6843 bytes"},
        {"SUNDARAKRISHNAN-G__BULLDOZER-ARM-CATIA/Part6.CATPart", "4 KB zeroed at 0xc800",
         Zero(0xc800, 4096), "stream 51: the scene graph closes 6297 of its 6843 bytes"},
        {"SUNDARAKRISHNAN-G__RADIAL-ENGINE-CATIA/piston.CATPart", "4 KB zeroed at 0x56000",
         Zero(0x56000, 4096), "stream 51: the scene graph closes 57722 of its 175031 bytes"},
        {"SUNDARAKRISHNAN-G__RADIAL-ENGINE-CATIA/piston.CATPart", "4 KB zeroed at 0x65000",
         Zero(0x65000, 4096), "stream 53: 19 face records read as zeros and 1886 of its 7775 bytes"},
        {"SUNDARAKRISHNAN-G__CATIA-MULTICYLINDER_ENGINE/connecting rod cap.CATPart",
         "4 KB zeroed at 0x2f800", Zero(0x2f800, 4096),
         "stream 51: the scene graph closes 12572 of its 31733 bytes"},
        // The link table lost with the table of contents: construction
        // geometry came as geometry (73 entities of 59).
        {"glorymanu__macroprocessor/CAD/mg996REF+0.1.CATPart",
         "second half of the table of contents zeroed", ZeroSecondHalfOfTheTableOfContents(),
         "the construction geometry the feature tree hides (sketch axes and the like) comes as "
         "geometry"},
    };
    return damages;
}

// The file below a corpus folder, or an empty path.
fs::path CorpusFile(const char* below)
{
    fs::path file;
    for (const std::string& directory : rivu_test::CorpusDirectories()) {
        if (fs::exists(fs::path(directory) / below)) file = fs::path(directory) / below;
    }
    return file;
}

TEST_F(ImportDamagedCorpus, NamedDamagesSayWhatTheValueBecame)
{
    GetMainSettings()->append_new_log = 0;
    int read = 0;
    for (const NamedDamage& damage : NamedDamages()) {
        const fs::path file = CorpusFile(damage.file);
        if (file.empty()) continue;
        SCOPED_TRACE(std::string(damage.file) + ", " + damage.damage);
        const Outcome outcome = ImportCopy(file, damage.apply, "named", ++read);
        EXPECT_NE(outcome.log.find(damage.said), std::string::npos) << outcome.log;
        // The import's line says there is something in the log.
        EXPECT_FALSE(outcome.reason.empty() && outcome.shortfall.empty());
    }
    if (read == 0) GTEST_SKIP() << "none of the damaged files is in the corpus folders";
}

std::function<void(Bytes&)> FlipAll(std::vector<std::size_t> places)
{
    return [places](Bytes& bytes) {
        for (const std::size_t at : places) bytes.at(at) ^= 0xFF;
    };
}

// A big-endian field of the table of contents set to a value.
std::function<void(Bytes&)> SetField(std::size_t at, std::size_t width, std::uint32_t value)
{
    return [=](Bytes& bytes) {
        for (std::size_t i = 0; i < width; ++i)
            bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * (width - 1 - i)));
    };
}

// Damages met on real files that lost a sketch, a level or the whole part
// and said nothing, or named something other than the damage: each now
// says it in the log and names it on the import's line.
TEST_F(ImportDamagedCorpus, LossesFromDamageAreSaidOnTheLine)
{
    struct Case {
        const char* file;  // below a corpus folder
        const char* damage;
        std::function<void(Bytes&)> apply;
        const char* said;  // in the log and on the import's line
        bool fails;        // the import fails (the program exits 1)
    };
    const Case cases[] = {
        // The Corresp stream's last feature records zeroed: they read as
        // empty records and a trailer, and a sketch was lost.
        {"MihneaDobre1__CATIA_V5_Models/Tachet.CATPart", "4 KB zeroed at 0xc46c",
         Zero(0xc46c, 4096), "feature records as zeros", true},
        // The same on a part whose one solid then came as nothing: the line
        // named the document, not the damage.
        {"leonardozeng__Eolienne-axe-vertical/soudure/Part8.CATPart", "4 KB zeroed at 0x64df",
         Zero(0x64df, 4096), "feature records as zeros", true},
        // Among them the entry name "Name" of the level "Basic geometry".
        {"thiswasnotsupposedtohappen__Zomato/Part31.CATPart", "8 bytes flipped",
         FlipAll({0x3143, 0x4b00, 0x6489, 0x984a, 0xb381, 0xc63e, 0xcd3a, 0xd6d4}),
         "1 of the 2 levels the standard lists have no name that reads (the first numbered 1)",
         false},
        // The table of contents: the kind of the spec container's node set
        // from 1 to 2 (the feature tree and the part's name were lost
        // unsaid), the entry count zeroed (the product was said to be of a
        // release the reader does not read).
        {"sirapassorn-junpong__catia/connect2.CATPart", "table entry 15's kind set to 2",
         SetField(0xf432, 2, 2), "is not marked as a node", true},
        {"ArianaAnd__Catia-turbojet/Finalizare.CATProduct", "4 KB zeroed at 0x4b9a",
         Zero(0x4b9a, 4096), "the table of contents lists no entries", true},
        // The drafting standard emptied (its extent length set to 0) or
        // zeroed, or its records not reading: the level names went, unsaid
        // or said as a warning only.
        {"sirapassorn-junpong__catia/connect2.CATPart", "standard extent length set to 0",
         SetField(0x10498, 4, 0), "the document lists a standard stream of no bytes", true},
        {"NithaElizabeth__3DOFParallelManipulatorModelling/Base.CATPart",
         "4 KB zeroed at 0xe5e1", Zero(0xe5e1, 4096), "declares 0 records", true},
        {"ArianaAnd__RoboCars/arduino.CATPart", "byte 0xb1518 flipped", Flip(0xb1518),
         "the standard is read as far as 1070 of 1826 records", true},
        {"wwu-restek__rt-hackathon/door latch.CATPart", "4 KB zeroed at 0x11cb7",
         Zero(0x11cb7, 4096), "do not read as the standard wrote them", true},
        // The tessellation: its container's head or its table of contents
        // zeroed (said as a release not read), its scene graph closing
        // early, a stray record in it: the colours went, said as a warning
        // only.
        {"glorymanu__macroprocessor/CAD/BAG BASE.CATPart", "4 KB zeroed at 0x1e380",
         Zero(0x1e380, 4096), "begins with zeros where its container starts", true},
        {"glorymanu__macroprocessor/CAD/BAG BASE.CATPart", "4 KB zeroed at 0x1f69b",
         Zero(0x1f69b, 4096), "the part's CGR stream is no container: V5 container: the table "
         "of contents lists no entries", true},
        {"leonardozeng__Eolienne-axe-vertical/Joint tournant/Bague Elastomere d55_D70_E10.CATPart",
         "4 KB zeroed at 0x1b8b5", Zero(0x1b8b5, 4096), "the scene graph closes", true},
        {"tamamokiyohime__Arrow-Writer/GT2-72T.CATPart", "4 KB zeroed at 0x1528b3",
         Zero(0x1528b3, 4096), "is no node type", true},
        // A body the feature tree names that is not in the CGM stream (every
        // surface of the part went), a container without its entry in the
        // list (the feature tree went), the product stream emptied or its
        // type name "CATProdCont" damaged (the part took its part feature's
        // name): said as warnings only.
        {"glorymanu__macroprocessor/CAD/BAG BASE.CATPart", "byte 0x16945 flipped",
         Flip(0x16945), "no object of this key", true},
        {"SUNDARAKRISHNAN-G__BULLDOZER-ARM-CATIA/Part6.CATPart", "8 bytes flipped",
         FlipAll({0x1f2, 0x1229, 0x2cab, 0x3459, 0x3d15, 0x9e58, 0x11963, 0x12b4d}),
         "has no entry in the document's list of containers", true},
        {"sirapassorn-junpong__catia/box.CATPart", "product stream extent length set to 0",
         SetField(0x103c8, 4, 0), "does not read from its product stream", true},
        {"NithaElizabeth__3DOFParallelManipulatorModelling/Base.CATPart", "byte 0x29c9 flipped",
         Flip(0x29c9), "does not read from its product stream", true},
        // A face key of a shell's child list damaged: the face was left out
        // of its body unsaid.
        {"wwu-restek__rt-hackathon/Part1.CATPart", "byte 0x11a5a flipped", Flip(0x11a5a),
         "shell child", true},
    };
    GetMainSettings()->append_new_log = 0;
    int read = 0;
    for (const Case& c : cases) {
        const fs::path file = CorpusFile(c.file);
        if (file.empty()) continue;
        SCOPED_TRACE(std::string(c.file) + ", " + c.damage);
        const Outcome outcome = ImportCopy(file, c.apply, "lost", ++read);
        EXPECT_NE(outcome.log.find(c.said), std::string::npos) << outcome.log;
        const std::string line = outcome.reason + "; " + outcome.shortfall;
        EXPECT_NE(line.find(c.said), std::string::npos) << line;
        EXPECT_EQ(outcome.result != 1 || !outcome.shortfall.empty(), c.fails) << line;
    }
    if (read == 0) GTEST_SKIP() << "none of the damaged files is in the corpus folders";
}

// Intact files that no damage test may take for damaged: R11 pads its
// scene-graph stream with zeros to a whole block, and R34 leaves a
// product's empty material container out of its list of containers.
TEST_F(ImportDamagedCorpus, IntactFilesAreNotSaidDamaged)
{
    const char* const files[] = {
        "leonardozeng__Eolienne-axe-vertical/Profil stator.CATPart",
        "leonardozeng__Eolienne-axe-vertical/Foureau stator.CATPart",
        "WiredGeist__MK1/Solidworks__legconnector.CATProduct",
    };
    GetMainSettings()->append_new_log = 0;
    int read = 0;
    for (const char* below : files) {
        const fs::path file = CorpusFile(below);
        if (file.empty()) continue;
        SCOPED_TRACE(below);
        ++read;
        const Outcome outcome = Import(file);
        for (const char* damaged : {"before the stream ends", "no entry in the document's list"})
            EXPECT_EQ(outcome.log.find(damaged), std::string::npos) << outcome.log;
    }
    if (read == 0) GTEST_SKIP() << "none of the intact files is in the corpus folders";
}

}  // namespace
