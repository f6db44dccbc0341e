// The stand-in's model file format: what the builder writes reads back the
// same, and damaged or hostile files are refused with a reason, never a
// crash.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/v4plugin/v4s_file.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/v4_model_builder.h"

using rivu::test::V4Attributes;
using rivu::test::V4ModelBuilder;

namespace {

// Makes a double from an exact bit pattern, for values that a decimal literal cannot give, such as
// a NaN with a chosen payload. The copy through memcpy is the defined way to do this; reading
// through a cast pointer is not.
double FromBits(std::uint64_t bits)
{
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Lets arrays be compared by bits. With ==, a NaN would differ from itself and -0.0 would equal
// 0.0, so a correct round trip could fail and a lost sign could pass.
std::vector<std::uint64_t> Bits(const std::vector<double>& values)
{
    std::vector<std::uint64_t> bits(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::memcpy(&bits[i], &values[i], sizeof(double));
    }
    return bits;
}

// Builds the model shared by the round trip, session, truncation and garbling tests. It mixes
// ordinary records with values that are hard to keep in a text file: blanks and line ends in
// texts, empty texts, tiny and non-finite numbers. A new kind of record added here is covered by
// those tests, provided ExpectSameModel compares it.
V4ModelBuilder RichModel()
{
    V4ModelBuilder b("PART 1");
    // The comment holds a line end, blanks and a percent sign, which a format of lines and
    // blank-separated words can carry only in escaped form.
    b.unit(25.4)
        .tolerances({0.01, 0.02, 0.03, 0.04, 0.05})
        .comment("two\nlines, 100% sure")
        .layer_visible(3, false)
        .layer_visible(0, true)
        .colour(7, 100, 50.5, 0);
    const int set = b.set(b.master(), "SET A");
    const int detail = b.detail("BOLT");
    const int dset = b.set(detail);
    const int p = b.point(set, {1, 2, 3}, V4Attributes{0, 7, 3, 5, "P-1"});
    // Neither -0.1 nor 1/3 has an exact binary value, and 1e-300 needs its exponent kept, so
    // writing too few digits would change the bits.
    b.line(b.master(), {0, 0, 0}, {1e-300, -0.1, 1.0 / 3.0});
    b.point(dset, {5, 5, 5});
    // Packed 16-bit counts: a value below the normal range, and bytes that
    // make no number at all.
    b.add_entity(b.master(), 16, 0,
                 {rivu::test::v4_pack_shorts(2, 1, 3, -1), FromBits(0x0000000300010002ull),
                  FromBits(0xfff0000100020003ull), FromBits(0x7ff0000000000000ull), -0.0, 1.5});
    // A turn of 30 degrees gives matrix entries that are not round numbers, so the placement also
    // tests that no digits are lost.
    b.ditto(set, detail, rivu::test::v4_placement_z(30, {1, 2, 3}));
    const int l = b.line(set, {0, 0, 0}, {1, 0, 0});
    // One element is a point. The reader asks that elements are known entities, not that they are
    // curves.
    b.composite_curve(set, {l, p});
    b.text3d(p, "label text", {1, 1, 1}, 2.5, 0.5).text3d(p, "", {0, 0, 0});
    v4s::Entity& e = b.entity(p);
    // The last value is a NaN with payload 1; only the comparison by bits can tell that the
    // payload came back.
    e.doubles["knots"] = {0, 0.5, 1, FromBits(0x7ff8000000000001ull)};
    e.ints["orders"] = {2, -3};
    // A lone dash must come back as a dash and not be mistaken for an empty text.
    e.texts["note"] = "-";
    return b;
}

// Sizes are asserted before the loops index or look up the second model, so a missing item ends
// the comparison with a message instead of reading past the end. Workspaces and sets are matched
// by position, which also checks their order, and entities by id.
void ExpectSameModel(const v4s::Model& a, const v4s::Model& b)
{
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.unit, b.unit);
    EXPECT_EQ(a.tolerances, b.tolerances);
    EXPECT_EQ(a.comment, b.comment);
    EXPECT_EQ(a.layer_visible, b.layer_visible);
    ASSERT_EQ(a.colours.size(), b.colours.size());
    for (const auto& [index, c] : a.colours) {
        ASSERT_TRUE(b.colours.count(index));
        EXPECT_EQ(c.red, b.colours.at(index).red);
        EXPECT_EQ(c.green, b.colours.at(index).green);
        EXPECT_EQ(c.blue, b.colours.at(index).blue);
    }
    ASSERT_EQ(a.workspaces.size(), b.workspaces.size());
    for (std::size_t i = 0; i < a.workspaces.size(); ++i) {
        EXPECT_EQ(a.workspaces[i].id, b.workspaces[i].id);
        EXPECT_EQ(a.workspaces[i].master, b.workspaces[i].master);
        EXPECT_EQ(a.workspaces[i].name, b.workspaces[i].name);
        EXPECT_EQ(a.workspaces[i].sets, b.workspaces[i].sets);
        EXPECT_EQ(a.workspaces[i].entities, b.workspaces[i].entities);
    }
    ASSERT_EQ(a.sets.size(), b.sets.size());
    for (std::size_t i = 0; i < a.sets.size(); ++i) {
        EXPECT_EQ(a.sets[i].id, b.sets[i].id);
        EXPECT_EQ(a.sets[i].workspace, b.sets[i].workspace);
        EXPECT_EQ(a.sets[i].entities, b.sets[i].entities);
    }
    ASSERT_EQ(a.entities.size(), b.entities.size());
    for (const auto& [id, e] : a.entities) {
        SCOPED_TRACE("entity " + std::to_string(id));
        // The lookup gives null for an id the second model lacks, hence the assertion before f is
        // used.
        const v4s::Entity* f = b.entity(id);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(e.type, f->type);
        EXPECT_EQ(e.subtype, f->subtype);
        EXPECT_EQ(e.set, f->set);
        EXPECT_EQ(e.workspace, f->workspace);
        EXPECT_EQ(e.show, f->show);
        EXPECT_EQ(e.colour, f->colour);
        EXPECT_EQ(e.layer, f->layer);
        EXPECT_EQ(e.line_style, f->line_style);
        EXPECT_EQ(e.identifier, f->identifier);
        // Exact, bit for bit.
        EXPECT_EQ(Bits(e.block), Bits(f->block));
        ASSERT_EQ(e.doubles.size(), f->doubles.size());
        for (const auto& [name, values] : e.doubles) {
            ASSERT_TRUE(f->doubles.count(name)) << name;
            EXPECT_EQ(Bits(values), Bits(f->doubles.at(name))) << name;
        }
        EXPECT_EQ(e.ints, f->ints);
        EXPECT_EQ(e.texts, f->texts);
        EXPECT_EQ(e.detail, f->detail);
        EXPECT_TRUE(e.placement == f->placement);
        EXPECT_EQ(e.elements, f->elements);
        ASSERT_EQ(e.texts3d.size(), f->texts3d.size());
        for (std::size_t i = 0; i < e.texts3d.size(); ++i) {
            // Text points, heights and angles are compared by value, not by bits. A NaN put into a
            // text of RichModel would fail here even after a perfect round trip.
            EXPECT_EQ(e.texts3d[i].text, f->texts3d[i].text);
            EXPECT_EQ(e.texts3d[i].point, f->texts3d[i].point);
            EXPECT_EQ(e.texts3d[i].height, f->texts3d[i].height);
            EXPECT_EQ(e.texts3d[i].angle, f->texts3d[i].angle);
        }
    }
}

TEST(V4sFile, ModelRoundTripsThroughAFile)
{
    ScratchFolder folder;
    const V4ModelBuilder b = RichModel();
    const std::string path = folder.File("part.model");
    ASSERT_TRUE(b.write(path));
    EXPECT_TRUE(v4s::has_file_header(path));
    const v4s::ReadResult read = v4s::read_model_file(path);
    // A failed read leaves file empty and puts the reason in error, so this must hold before file
    // is dereferenced below.
    ASSERT_TRUE(read.file) << read.error;
    EXPECT_FALSE(read.file->session);
    ASSERT_EQ(read.file->models.size(), 1u);
    ExpectSameModel(b.model(), read.file->models[0]);
}

// Four 16-bit values fill the eight bytes of one double. Three are given, in memory order from the
// first byte, and the fourth must be 0. The result is a carrier of bytes, not a number to
// calculate with.
TEST(V4sFile, PackedShortsSitInTheirBytes)
{
    const double packed = rivu::test::v4_pack_shorts(7, -2, 300);
    std::int16_t shorts[4];
    std::memcpy(shorts, &packed, sizeof shorts);
    EXPECT_EQ(shorts[0], 7);
    EXPECT_EQ(shorts[1], -2);
    EXPECT_EQ(shorts[2], 300);
    EXPECT_EQ(shorts[3], 0);
}

// The rich model stands between two plain ones, so records that leaked from one model into the
// next would show up as a difference in the third.
TEST(V4sFile, SessionKeepsItsModelsInOrder)
{
    V4ModelBuilder a("FIRST"), b = RichModel(), c("THIRD");
    c.unit(1000);
    const v4s::ReadResult read = v4s::parse_model_file(rivu::test::v4_session_text({&a, &b, &c}));
    ASSERT_TRUE(read.file) << read.error;
    EXPECT_TRUE(read.file->session);
    ASSERT_EQ(read.file->models.size(), 3u);
    ExpectSameModel(a.model(), read.file->models[0]);
    ExpectSameModel(b.model(), read.file->models[1]);
    ExpectSameModel(c.model(), read.file->models[2]);
}

TEST(V4sFile, TextsEscapeAndComeBack)
{
    // Includes text that already looks like an escape: "%2D" must come back as those three
    // characters, not as a dash. The text with the null byte is given its length, since the
    // constructor would otherwise stop at that byte.
    const std::string cases[] = {"",
                                 "-",
                                 "plain",
                                 "a b\tc\nd\r",
                                 "100%",
                                 "%2D",
                                 "\x01\x7f",
                                 "caf\xc3\xa9",
                                 std::string("nul\0in", 6)};
    for (const std::string& text : cases) {
        const std::string token = v4s::escape_text(text);
        // Records are split at blanks and line ends, so a token containing one, or an empty token,
        // would shift the fields after it.
        EXPECT_EQ(token.find_first_of(" \t\r\n"), std::string::npos) << token;
        EXPECT_FALSE(token.empty());
        const auto back = v4s::unescape_text(token);
        ASSERT_TRUE(back) << token;
        EXPECT_EQ(*back, text);
    }
    // An escape needs two hex digits after the percent sign: these have none, one, a G in place of
    // a digit, and none at the end of a text.
    for (const char* bad : {"%", "%4", "%G0", "ab%"}) EXPECT_FALSE(v4s::unescape_text(bad)) << bad;
}

// Each case: a model body (between the model line and end) and the word the
// refusal names.
struct BadModel {
    const char* name;
    std::string body;
    // A fragment of the reader's message, so rewording a refusal in the reader can require a
    // change here.
    std::string why;
};

std::string Wrap(const std::string& body)
{
    return std::string(v4s::kFileHeader) + "\nfile model\nmodel M\n" + body + "end\n";
}

// Takes id 1, so the records that follow it are numbered from 2. Workspaces, sets and entities
// share one range of ids, which is why "set 1 1 S" counts as an id used twice.
const std::string kMaster = "workspace 1 master W\n";

// An entity line holds id, type, subtype, set, workspace, show, colour, layer, line style and
// identifier. So "entity 4 1 0 3 1 1 0 0 0 -" claims set 3 and workspace 1, and is refused because
// set 3 was made in workspace 2.
TEST(V4sFile, DamagedModelsAreRefusedWithAReason)
{
    // A case should break one rule only, or the reader may name a different one first. The huge
    // count shows this: 99999999999 does not fit a 32-bit integer, so it is refused as an integer
    // before it is compared with the number of values.
    const BadModel cases[] = {
        {"no master", "workspace 1 detail W\n", "master"},
        {"two masters", kMaster + "workspace 2 master V\n", "master"},
        {"id used twice", kMaster + "set 1 1 S\n", "twice"},
        {"id zero", kMaster + "set 0 1 S\n", "greater than 0"},
        {"set in no workspace", kMaster + "set 2 9 S\n", "no workspace"},
        {"set of an entity", kMaster + "entity 2 1 0 0 1 1 0 0 0 -\nset 3 2 S\n", "no workspace"},
        {"entity in no workspace", kMaster + "entity 2 1 0 0 7 1 0 0 0 -\n", "no workspace"},
        {"entity in a set of another workspace",
         kMaster + "workspace 2 detail D\nset 3 2 S\nentity 4 1 0 3 1 1 0 0 0 -\n",
         "another workspace"},
        {"entity in a workspace as set", kMaster + "entity 2 1 0 1 1 1 0 0 0 -\n",
         "another workspace"},
        {"layer out of range", kMaster + "entity 2 1 0 0 1 1 0 255 0 -\n", "layer"},
        {"negative layer", kMaster + "layer -1 1\n", "layer"},
        {"colour index out of range", kMaster + "colour 256 1 1 1\n", "colour index"},
        {"block count too small", kMaster + "entity 2 1 0 0 1 1 0 0 0 -\nblock 3 1 2\n", "count"},
        {"block count too large", kMaster + "entity 2 1 0 0 1 1 0 0 0 -\nblock 1 1 2\n", "count"},
        {"negative count", kMaster + "entity 2 1 0 0 1 1 0 0 0 -\nblock -1\n", "count"},
        {"huge count", kMaster + "entity 2 1 0 0 1 1 0 0 0 -\nblock 99999999999 1\n", "integer"},
        {"block before any entity", kMaster + "block 1 1\n", "before any entity"},
        {"not a number", kMaster + "unit abc\n", "number"},
        {"nan", kMaster + "unit nan\n", "number"},
        {"infinite", kMaster + "unit inf\n", "number"},
        {"bits outside an array", kMaster + "unit #3ff0000000000000\n", "number"},
        {"short bits", kMaster + "entity 2 1 0 0 1 1 0 0 0 -\nblock 1 #3ff00\n", "bits"},
        {"bits not hex", kMaster + "entity 2 1 0 0 1 1 0 0 0 -\nblock 1 #3ff000000000000g\n",
         "bits"},
        {"zero unit", kMaster + "unit 0\n", "unit"},
        {"unit twice", kMaster + "unit 1\nunit 2\n", "twice"},
        {"number with tail", kMaster + "unit 1.5mm\n", "number"},
        {"missing values", kMaster + "tolerances 1 2 3\n", "needs"},
        {"unknown record", kMaster + "surface 1 2\n", "unknown record"},
        {"ditto of the master",
         kMaster + "entity 2 28 0 0 1 1 0 0 0 -\nditto 1 1 0 0 0 1 0 0 0 1 0 0 0\n", "no detail"},
        {"ditto of nothing",
         kMaster + "entity 2 28 0 0 1 1 0 0 0 -\nditto 5 1 0 0 0 1 0 0 0 1 0 0 0\n", "no detail"},
        {"element that is no entity", kMaster + "entity 2 24 0 0 1 1 0 0 0 -\nelements 1 9\n",
         "no entity"},
        {"element listed twice",
         kMaster + "entity 2 2 0 0 1 1 0 0 0 -\nentity 3 24 0 0 1 1 0 0 0 -\nelements 2 2 2\n",
         "twice"},
        {"bad text escape", kMaster + "comment ab%zz\n", "text"},
    };
    for (const BadModel& c : cases) {
        SCOPED_TRACE(c.name);
        const v4s::ReadResult read = v4s::parse_model_file(Wrap(c.body));
        EXPECT_FALSE(read.file);
        // The message must also say where the damage is, not just what it is.
        EXPECT_NE(read.error.find("line "), std::string::npos) << read.error;
        EXPECT_NE(read.error.find(c.why), std::string::npos) << read.error;
    }
}

// The limit is tested from both sides: 81 characters are refused, and dropping one from the same
// name gives 80, which is accepted.
TEST(V4sFile, ModelNamesLongerThanAListSlotAreRefused)
{
    const std::string name(81, 'N');
    const std::string text =
        std::string(v4s::kFileHeader) + "\nfile model\nmodel " + name + "\n" + kMaster + "end\n";
    EXPECT_FALSE(v4s::parse_model_file(text).file);
    const std::string fits = std::string(v4s::kFileHeader) + "\nfile model\nmodel " +
                             name.substr(1) + "\n" + kMaster + "end\n";
    EXPECT_TRUE(v4s::parse_model_file(fits).file);
}

TEST(V4sFile, FileLevelDamageIsRefused)
{
    const std::string header(v4s::kFileHeader);
    // A complete model, so that in the cases built on it the fault lies in the lines around it.
    const std::string model = "model M\n" + kMaster + "end\n";
    // A session without models is refused too, so a successful read gives at least one model. A
    // model file must hold exactly one.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"other header", "RIVU-V4-STANDIN-MODEL 2\nfile model\n" + model},
        {"no kind", header + "\n" + model},
        {"unknown kind", header + "\nfile export\n" + model},
        {"no model", header + "\nfile session\n"},
        {"two models in a model file", header + "\nfile model\n" + model + model},
        {"record outside a model", header + "\nfile model\nunit 1\n" + model},
        {"model without end", header + "\nfile model\nmodel M\n" + kMaster},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(v4s::parse_model_file(text).file);
    }
    // Line ends of another system are read as well.
    std::string crlf = header + "\r\nfile model\r\nmodel M\r\nworkspace 1 master W\r\nend\r\n";
    EXPECT_TRUE(v4s::parse_model_file(crlf).file);
}

TEST(V4sFile, EveryTruncationIsRefusedCleanly)
{
    const std::string text = RichModel().text();
    ASSERT_TRUE(v4s::parse_model_file(text).file);
    // Short of the final "end" line a model is never whole.
    const std::size_t last_end = text.rfind("end\n");
    // The longest cut tested is last_end + 2, which ends in "en". A cut one character later holds
    // the whole word "end" without its line end, and is left out because the model is then
    // complete.
    for (std::size_t n = 0; n < last_end + 3; ++n) {
        // The view takes each prefix without copying the text, which outlives the call.
        const v4s::ReadResult read = v4s::parse_model_file(std::string_view(text).substr(0, n));
        EXPECT_FALSE(read.file) << "cut at " << n;
        EXPECT_FALSE(read.error.empty());
    }
}

TEST(V4sFile, GarbledBytesNeverCrashTheReader)
{
    // Every byte of a valid file replaced in turn: the reader either refuses
    // or gives a model whose references all hold.
    const std::string text = RichModel().text();
    // The replacements aim at different parts of the format: digits and signs change ids and
    // counts, a blank or line end splits a record, a percent sign starts an escape, and the null
    // byte and letter spoil numbers.
    const char replacements[] = {'\0', '9', '-', ' ', '\n', '%', 'x'};
    for (std::size_t i = 0; i < text.size(); ++i) {
        for (const char r : replacements) {
            std::string damaged = text;
            damaged[i] = r;
            const v4s::ReadResult read = v4s::parse_model_file(damaged);
            // Refusal is a valid outcome, and so is acceptance: a changed letter in a name still
            // leaves a correct model. What is accepted must then pass the reference checks below.
            if (!read.file) continue;
            for (const v4s::Model& m : read.file->models) {
                ASSERT_NE(m.master(), nullptr);
                for (const auto& [id, e] : m.entities) {
                    ASSERT_NE(m.workspace(e.workspace), nullptr) << id;
                    // A set of 0 means the entity lies directly in its workspace, so there is no
                    // set to look up. The workspace itself is never optional.
                    if (e.set != 0) {
                        ASSERT_NE(m.set(e.set), nullptr) << id;
                    }
                    for (int element : e.elements) ASSERT_NE(m.entity(element), nullptr);
                }
            }
        }
    }
}

// The header must match the whole first line, with or without a line end after it. An added "0"
// makes a different header, and a file shorter than the header or one that does not exist gives
// false.
TEST(V4sFile, HeaderCheckReadsOnlyTheFirstLine)
{
    ScratchFolder folder;
    EXPECT_TRUE(v4s::has_file_header(folder.Write("a", std::string(v4s::kFileHeader) + "\n")));
    EXPECT_TRUE(v4s::has_file_header(folder.Write("b", std::string(v4s::kFileHeader))));
    EXPECT_FALSE(v4s::has_file_header(folder.Write("c", std::string(v4s::kFileHeader) + "0\n")));
    EXPECT_FALSE(v4s::has_file_header(folder.Write("d", "RIVU")));
    EXPECT_FALSE(v4s::has_file_header(folder.File("missing")));
    EXPECT_FALSE(v4s::read_model_file(folder.File("missing")).file);
}

}  // namespace
