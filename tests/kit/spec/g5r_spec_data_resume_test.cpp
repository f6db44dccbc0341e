// A data attribute that does not read in its class's layout: left out with a
// report, its block read on from the next attribute's start inside the
// block's section, and the failure kept where no next start reads.
#include <gtest/gtest.h>

#include "tests/kit/spec/spec_test_helpers.h"

namespace {

using rivu_test::SpecBytes;
using rivu_test::SpecKind;
using rivu_test::SpecStreamWriter;
using spec_test::Bytes;
using spec_test::Opened;

// A byte that is no compressed integer, where a list count belongs.
constexpr std::uint8_t kNotAnInteger = 0x10;

struct Case {
    const char* what;
    std::vector<bool> broken;       // of attributes A, B, C
    std::vector<std::string> kept;  // names of the attributes the block keeps
    int leftOut;                    // DataAttributeLeftOut reports
    int blockErrors;                // BlockReadError reports
};

TEST(SpecDataResumeTest, AnAttributeThatDoesNotReadIsLeftOutAndItsBlockReadsOn)
{
    const Case cases[] = {
        {"intact", {false, false, false}, {"A", "B", "C"}, 0, 0},
        {"the middle one", {false, true, false}, {"A", "C"}, 1, 0},
        {"the first one", {true, false, false}, {"B", "C"}, 1, 0},
        {"the last one", {false, false, true}, {"A", "B"}, 1, 0},
        // No place after B where both B's successors read: the block fails
        // there as before, keeping what it read.
        {"two in a row", {false, true, true}, {"A"}, 0, 1},
    };
    // R20 streams: OSMX version 21 with StrongEarly.
    for (const bool little : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (little ? " little" : " big"));
            SpecStreamWriter w(SpecKind::OSMX, 21, little, "StrongEarly");
            w.objectCount = 2;
            std::vector<Bytes> attributes;
            for (std::size_t i = 0; i < c.broken.size(); ++i) {
                Bytes attribute = w.DataAttribute(std::string(1, char('A' + i)), "BasicEasy");
                // Name and class by reference, then the first list's count 2.
                ASSERT_EQ(attribute.at(2), 131);
                if (c.broken[i]) attribute[2] = kNotAnInteger;
                attributes.push_back(attribute);
            }
            SpecStreamWriter::Block after;
            after.id = 2;
            after.lateType = "After";
            SpecBytes none = w.NewBytes();
            none.Int(0);
            const Opened opened = spec_test::Open(
                w.Build({w.DataBlock("D", "T", 1, attributes), w.ObjectBlock(after)},
                        {w.DataObjectRecord(), w.ObjectLines({}, {})}, {none.Data(), none.Data()}));
            ASSERT_EQ(opened.error, 0) << opened.message;
            const g5r_SpecDiagnostics& d = opened.reader->Diagnostics();
            EXPECT_EQ(d.Count(g5r_SpecDiagKind::DataAttributeLeftOut), c.leftOut);
            EXPECT_EQ(d.Count(g5r_SpecDiagKind::BlockReadError), c.blockErrors);
            EXPECT_EQ(d.Total(), c.leftOut + c.blockErrors);
            const g5r_SpecObject* object = opened.reader->GetObject(1);
            ASSERT_NE(object, nullptr);
            std::vector<std::string> kept;
            for (const auto& attribute : object->attributes) {
                kept.push_back(attribute->name->text);
                // What is kept read whole: I R S Z I Z L.
                EXPECT_EQ(attribute->ValueCount(), 7);
                EXPECT_EQ(attribute->values[0].kind, g5r_kValueNested);
                EXPECT_EQ(attribute->values[6].kind, g5r_kValueNested);
            }
            EXPECT_EQ(kept, c.kept);
            ASSERT_NE(opened.reader->GetObject(2), nullptr);
            EXPECT_EQ(opened.reader->GetObject(2)->lateTypeName->text, "After");
            if (c.leftOut > 0) {
                const std::string& message = d.Kept().at(0).message;
                const std::string name(1, char('A' + (c.broken[0] ? 0 : c.broken[1] ? 1 : 2)));
                EXPECT_NE(message.find("data attribute \"" + name + "\" of class \"BasicEasy\""),
                          std::string::npos)
                    << message;
                EXPECT_NE(message.find("list count is not an integer"), std::string::npos)
                    << message;
            }
        }
    }
}

}  // namespace
