// The stand-in's model writers, called directly: the model they build and
// save, the journal they keep, and the calls they refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/v4plugin/v4p_api_write.h"
#include "platform/v4plugin/v4s_file.h"
#include "platform/v4plugin/v4s_journal.h"
#include "platform/v4plugin/v4s_model.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/v4_journal.h"

namespace {

using rivu::test::parse_v4_journal;
using rivu::test::read_v4_journal;
using rivu::test::V4Journal;

// Starts each test with no model open, unlike a fixture that prepares one: the tests here count
// journal lines from the first call and check what happens without a model.
class V4sWriters : public ::testing::Test {
protected:
    void SetUp() override { v4s::state().reset(); }
    void TearDown() override { v4s::state().reset(); }

    static V4Journal Journal() { return parse_v4_journal(v4s::journal_text()); }

    ScratchFolder folder;
};

// The values at indices 2 to 4, (0.6, 0.8, 0), have length 1, as 0.36 + 0.64 = 1. Some tests also
// hand this array to wrpt3D, which takes three values and so makes the point (0, 5, 0.6).
constexpr double kLine[8] = {0.0, 5.0, 0.6, 0.8, 0.0, 1.0, 2.0, 3.0};
// A quarter arc of radius 2 about (1, 1, 0) in the xy plane, 0 to 90 degrees.
constexpr double kArc[15] = {1, 1, 0, 1, 0, 1, 0, 0, 0, 1, 1, 0, 2, 0, 90};

// Takes one model the whole way: built by calls, saved, freed, then read from disk and compared
// with what the calls gave.
TEST_F(V4sWriters, TheModelSavedHoldsWhatTheCallsGave)
{
    ASSERT_EQ(wrinimd2(4, "CatWrite", 25.4, 0.0), 0);
    int16_t set = 0;
    ASSERT_EQ(wrset(&set), 0);
    EXPECT_GT(set, 0);
    const double p[3] = {1.5, -2.0, 3.25};
    const int point = wrpt3D(0, p);
    const int line = wrln3D(0, kLine);
    // The arc's 15 values become a block of 14: the first nine are kept, indices 9 to 11 do not
    // appear, a 0 is added, the radius 2 from index 12 is written twice, and the angles 0 and 90
    // close it. That is 9 + 1 + 2 + 2 = 14.
    const int arc = wrcon3D(0, V4P_TYPE_CIRCLE, kArc);
    ASSERT_GT(point, 0);
    ASSERT_GT(line, 0);
    ASSERT_GT(arc, 0);
    // Attributes are set afterwards, by entity id. The line gets three of them and the arc
    // another, so a change landing on the wrong entity would show.
    EXPECT_EQ(wrentcol(line, 58), 0);
    EXPECT_EQ(wrentlay(line, 12), 0);
    EXPECT_EQ(wrentlty(line, 3), 0);
    EXPECT_EQ(wrentsho(arc, 0), 0);
    EXPECT_EQ(wrmodcom("FIRST LINE"), 0);
    const std::string name = folder.File("out");
    // The name goes in without an extension; the saved file is this name with .model added.
    ASSERT_EQ(wrV4mdl(name.c_str(), 2), 0);
    // Freed before the file is read, so the checks below can rest only on what was saved.
    ASSERT_EQ(wrfremod(), 0);

    const v4s::ReadResult read = v4s::read_model_file(name + ".model");
    ASSERT_TRUE(read.file) << read.error;
    ASSERT_EQ(read.file->models.size(), 1u);
    const v4s::Model& model = read.file->models[0];
    EXPECT_EQ(model.name, "CatWrite");
    EXPECT_DOUBLE_EQ(model.unit, 25.4);
    EXPECT_EQ(model.comment, "FIRST LINE");
    const v4s::Workspace* master = model.master();
    ASSERT_NE(master, nullptr);
    ASSERT_EQ(master->sets.size(), 1u);
    const v4s::Set* s = model.set(master->sets[0]);
    ASSERT_NE(s, nullptr);
    // The set lists its entities in the order they were made.
    EXPECT_EQ(s->entities, (std::vector<int>{point, line, arc}));

    const v4s::Entity* e = model.entity(point);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, 1);
    EXPECT_EQ(e->block, (std::vector<double>{1.5, -2.0, 3.25}));
    e = model.entity(line);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, 2);
    EXPECT_EQ(e->block, std::vector<double>(kLine, kLine + 8));
    EXPECT_EQ(e->colour, 58);
    EXPECT_EQ(e->layer, 12);
    EXPECT_EQ(e->line_style, 3);
    e = model.entity(arc);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, 20);
    EXPECT_EQ(e->show, 0);
    // The conic block of a circle: the frame, e = 0, a = b = radius, angles.
    EXPECT_EQ(e->block, (std::vector<double>{1, 1, 0, 1, 0, 1, 0, 0, 0, 0, 2, 2, 0, 90}));
    // The colours the export writes exist in the model: black and white.
    ASSERT_TRUE(model.colours.count(6));
    ASSERT_TRUE(model.colours.count(1));
    // The sum is 0 when all three parts are 0, provided none is negative.
    EXPECT_EQ(model.colours.at(6).red + model.colours.at(6).green + model.colours.at(6).blue, 0);
    EXPECT_EQ(model.colours.at(1).red, 100);
}

// Checks the journal saved next to the model file: the order of the calls, each argument as given,
// and the point at which the saved copy ends.
TEST_F(V4sWriters, TheJournalBesideTheFileHasOneLinePerCallInOrder)
{
    ASSERT_EQ(wrinimd2(4, "CatWrite", 1.0, 0.0), 0);
    int16_t set = 0;
    wrset(&set);
    const int line = wrln3D(0, kLine);
    wrentcol(line, 6);
    // A tab separates fields in the journal, so this text reads back whole only if the writer
    // escapes it.
    wrmodcom("A\tB C");
    const std::string name = folder.File("journal");
    ASSERT_EQ(wrV4mdl(name.c_str(), 1), 0);
    wrfremod();

    // The reader is given the path of the model file, not that of the journal.
    const V4Journal journal = read_v4_journal(name + ".model");
    ASSERT_TRUE(journal.ok()) << journal.error;
    // Saved with its own call, before the model was freed.
    EXPECT_EQ(journal.functions(), (std::vector<std::string>{"wrinimd2", "wrset", "wrln3D",
                                                             "wrentcol", "wrmodcom", "wrV4mdl"}));
    const auto& calls = journal.calls;
    EXPECT_EQ(calls[0].integer(0), 4);
    EXPECT_EQ(calls[0].text(1), "CatWrite");
    EXPECT_EQ(calls[0].real(2), 1.0);
    EXPECT_EQ(calls[0].real(3), 0.0);
    // wrset hands its number back through the pointer, and the journal holds that number, not the
    // value before the call.
    EXPECT_EQ(calls[1].integer(0), set);
    EXPECT_EQ(calls[2].integer(0), 0);
    EXPECT_EQ(calls[2].reals(1), std::vector<double>(kLine, kLine + 8));
    EXPECT_EQ(calls[2].result, line);
    EXPECT_EQ(calls[3].integer(0), line);
    EXPECT_EQ(calls[3].integer(1), 6);
    EXPECT_EQ(calls[4].text(0), "A\tB C");
    // The journal keeps the name as the caller passed it, without .model.
    EXPECT_EQ(calls[5].text(0), name);
    EXPECT_EQ(calls[5].integer(1), 1);
    // The model freed ends the journal in memory too.
    EXPECT_EQ(Journal().functions().back(), "wrfremod");
}

// The journal belongs to one model: wrinimd2 drops the lines of the model before. The first model
// must be freed in between, or the second start would be refused.
TEST_F(V4sWriters, ANewModelStartsANewJournal)
{
    wrinimd2(4, "ONE", 1.0, 0.0);
    // Leaves a line that would still be there if the new model did not clear the journal.
    wrpt3D(0, kLine);
    wrfremod();
    ASSERT_EQ(wrinimd2(4, "TWO", 1.0, 0.0), 0);
    const V4Journal journal = Journal();
    ASSERT_EQ(journal.calls.size(), 1u);
    EXPECT_EQ(journal.calls[0].text(1), "TWO");
}

// Every refusal: a result below zero, nothing added, and the call journaled.
TEST_F(V4sWriters, RefusedCallsAddNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        // Stored as a function so that the call runs inside the loop, after the fresh model and
        // its point exist, and not while the table is built.
        std::function<int()> call;
    };
    // The lambdas capture this by reference. It is 0 while the table is built and holds the new
    // point's id by the time each call runs.
    int target = 0;  // the entity the attribute cases name
    const Case cases[] = {
        {"point without a set number", [] { return wrset(nullptr); }},
        {"point of no record", [] { return wrpt3D(0, nullptr); }},
        {"point not finite",
         [&] {
             const double p[3] = {0, nan, 0};
             return wrpt3D(0, p);
         }},
        {"point in another workspace", [] { return wrpt3D(7, kLine); }},
        {"line not finite",
         [&] {
             double l[8];
             std::copy(kLine, kLine + 8, l);
             l[1] = std::numeric_limits<double>::infinity();
             return wrln3D(0, l);
         }},
        {"conic of another type", [] { return wrcon3D(0, 21, kArc); }},
        {"circle of radius 0",
         [] {
             double c[15];
             std::copy(kArc, kArc + 15, c);
             c[12] = 0;
             return wrcon3D(0, 20, c);
         }},
        {"arc running backwards",
         [] {
             double c[15];
             std::copy(kArc, kArc + 15, c);
             // The start angle 90 lies after the end angle 0; a sweep has to run upwards.
             c[13] = 90;
             c[14] = 0;
             return wrcon3D(0, 20, c);
         }},
        {"arc of more than one turn",
         [] {
             double c[15];
             std::copy(kArc, kArc + 15, c);
             // From 0 to 400 degrees sweeps 400, more than the 360 of a full turn.
             c[14] = 400;
             return wrcon3D(0, 20, c);
         }},
        {"colour 256", [&] { return wrentcol(target, 256); }},
        {"layer 255", [&] { return wrentlay(target, 255); }},
        {"line style 0", [&] { return wrentlty(target, 0); }},
        {"show flag 2", [&] { return wrentsho(target, 2); }},
        {"attribute of no entity", [] { return wrentcol(999, 1); }},
        {"no comment", [] { return wrmodcom(nullptr); }},
        {"a second model", [] { return wrinimd2(4, "AGAIN", 1.0, 0.0); }},
        {"code page 3", [this] { return wrV4mdl(folder.File("x").c_str(), 3); }},
        {"no file name", [] { return wrV4mdl("", 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own model: wrinimd2 below would be refused while the model of the
        // case before is still open.
        v4s::state().reset();
        ASSERT_EQ(wrinimd2(4, "CatWrite", 1.0, 0.0), 0);
        int16_t set = 0;
        ASSERT_EQ(wrset(&set), 0);
        const int point = wrpt3D(0, kLine);
        ASSERT_GT(point, 0);
        target = point;
        // Both counts are taken after the point is made, so only the tested call can change them.
        const std::size_t entities = v4s::state().written->entities.size();
        const std::size_t lines = v4s::state().journal.size();
        EXPECT_LT(c.call(), 0);
        EXPECT_EQ(v4s::state().written->entities.size(), entities);
        const v4s::Entity& e = v4s::state().written->entities.at(point);
        // These are the values a new entity starts with. The refused attribute values 256, 255, 0
        // and 2 all differ from them, so a value stored before the refusal would show.
        EXPECT_EQ(e.colour, 0);
        EXPECT_EQ(e.layer, 0);
        EXPECT_EQ(e.line_style, 1);
        EXPECT_EQ(e.show, 1);
        // Exactly one more line also proves that the refused second wrinimd2 did not clear the
        // journal, as an accepted one does.
        EXPECT_EQ(v4s::state().journal.size(), lines + 1);
    }
    // x.model is what the code page 3 case would have saved, so the refusal has to come before the
    // file is created.
    EXPECT_FALSE(folder.Listing().count("x.model"));
}

// SetUp leaves no model open, so each writer is called in exactly the state it must refuse.
TEST_F(V4sWriters, WithoutAModelEveryWriterRefuses)
{
    int16_t set = 0;
    EXPECT_LT(wrset(&set), 0);
    EXPECT_LT(wrpt3D(0, kLine), 0);
    EXPECT_LT(wrln3D(0, kLine), 0);
    EXPECT_LT(wrcon3D(0, 20, kArc), 0);
    EXPECT_LT(wrmodcom("X"), 0);
    EXPECT_LT(wrV4mdl(folder.File("none").c_str(), 2), 0);
    EXPECT_LT(wrfremod(), 0);
    // The refused save leaves neither a model file nor a journal.
    EXPECT_TRUE(folder.Listing().empty());
    // A model name must fit a slot of a session's list.
    EXPECT_LT(wrinimd2(4, "", 1.0, 0.0), 0);
    // No model is open at this point, so the name of 81 characters is itself the reason for the
    // refusal, as is the unit of 0 in the next call.
    EXPECT_LT(wrinimd2(4, std::string(81, 'N').c_str(), 1.0, 0.0), 0);
    EXPECT_LT(wrinimd2(4, "UNIT", 0.0, 0.0), 0);
    // A refused start must not leave a half-made model open.
    EXPECT_FALSE(v4s::state().written);
}

TEST_F(V4sWriters, JournalFieldsReadBackExactly)
{
    // Each value strains the text form: 0.1 has no exact binary value, -0.0 carries only a sign,
    // 1e-300 needs its exponent, and 123456789.123456789 needs up to 17 significant digits.
    const double reals[] = {0.1, -0.0, 1e-300, 123456789.123456789, -2.5e17};
    // A word of packed shorts, as in the records of geometry. Seen as a number it means nothing,
    // so it has to return bit for bit.
    const double word = [] {
        double d = 0;
        const std::uint16_t shorts[4] = {6, 2, 0, 0};
        std::memcpy(&d, shorts, sizeof d);
        return d;
    }();
    const int ints[] = {3, 1, -1};
    const std::int16_t shorts[] = {-7, 32767};
    // Each call in the chain appends one field and result closes the line. The fields are numbered
    // from 0 in this order, 0 to 10, and the list of no reals still takes a number, 3.
    v4s::JournalLine("probe")
        .integer(-42)
        .real(1.0 / 3.0)
        .reals(reals, 5)
        .reals(reals, 0)
        .words(&word, 1)
        .integers(ints, 3)
        .shorts(shorts, 2)
        .text("line one\nline two\t%")
        .text("")
        .text("null")
        .text(nullptr)
        .result(-3);
    const V4Journal journal = Journal();
    ASSERT_TRUE(journal.ok()) << journal.error;
    ASSERT_EQ(journal.calls.size(), 1u);
    const auto& call = journal.calls[0];
    EXPECT_EQ(call.function, "probe");
    EXPECT_EQ(call.result, -3);
    ASSERT_EQ(call.args.size(), 11u);
    EXPECT_EQ(call.integer(0), -42);
    EXPECT_EQ(call.real(1), 1.0 / 3.0);
    const std::vector<double> back = call.reals(2);
    ASSERT_EQ(back.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(back[i], reals[i]);
        // -0.0 == 0.0 holds, so the comparison above would miss a lost sign.
        EXPECT_EQ(std::signbit(back[i]), std::signbit(reals[i]));
    }
    EXPECT_TRUE(call.reals(3).empty());
    ASSERT_EQ(call.words(4).size(), 1u);
    EXPECT_EQ(std::memcmp(&call.words(4)[0], &word, sizeof word), 0);
    EXPECT_EQ(call.integers(5), (std::vector<int>{3, 1, -1}));
    // Shorts are read back through the same accessor as ints.
    EXPECT_EQ(call.integers(6), (std::vector<int>{-7, 32767}));
    EXPECT_EQ(call.text(7), "line one\nline two\t%");
    EXPECT_EQ(call.text(8), "");
    EXPECT_EQ(call.text(9), "null");
    // The text "null" and a null pointer must stay distinct in the file, so the written mark for
    // null cannot be the bare word.
    EXPECT_FALSE(call.is_null(9));
    EXPECT_TRUE(call.is_null(10));
    EXPECT_THROW(call.integer(11), std::runtime_error);
    // Field 1 holds 1/3: asking for the wrong kind throws instead of rounding, just as asking for
    // a field past the last one does.
    EXPECT_THROW(call.integer(1), std::runtime_error);
}

TEST_F(V4sWriters, AJournalWithoutResultsIsRefused)
{
    // In turn: a call without a result, a result that is no number, and a result without a
    // function name.
    for (const char* text : {"wrpt3D\t0\n", "wrpt3D\t0\t=x\n", "=1\n"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parse_v4_journal(text).ok());
    }
    // A call may have no arguments, and an empty line is skipped.
    EXPECT_TRUE(parse_v4_journal("wrfremod\t=0\n\n").ok());
}

}  // namespace
