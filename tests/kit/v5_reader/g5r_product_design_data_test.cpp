// Piping and tubing design data of a product read through the session: the
// properties its extension stream lists for an instance's product object
// come with that instance as property metadata, in the reader's order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/model/kit_api.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_metadata.h"
#include "tests/kit/v5_reader/v5_session_fixture.h"
#include "tests/support/extension_stream_writer.h"
#include "tests/support/v5_part_writer.h"

namespace {

// Writes a small product with two instances of one part and a single extension stream, opens it
// through the session, and compares the property metadata of each instance with expected text
// lines. The test body drives one table of cases through the same steps. Properties flattens an
// element's metadata into strings, so that a mismatch in title, value, type or order shows up in a
// plain vector comparison. The document member holds whatever is open, and TearDown ends it if a
// failed assertion left a case early.
class ProductDesignDataTest : public v5_reader_test::V5SessionTest {
protected:
    void TearDown() override
    {
        // Goes before the base teardown because it still uses the base fixture's api; a case that
        // ran to its end has already reset document, so it is not ended twice.
        if (document) api->EndDocument(document);
        V5SessionTest::TearDown();
    }

    // "title=value (type)" of each property metadata of the element.
    static std::vector<std::string> Properties(const Kit_DocElement& element)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < element.GetNumMetaData(); ++i) {
            const Kit_SmartPtr<Kit_MetaData> data = element.GetMetaData(i);
            // Metadata of other kinds is passed over, so it cannot disturb the comparison.
            if (!data || data->GetKind() != kitMetaDataProperty) continue;
            lines.push_back(data->GetTitle().Utf8() + "=" + data->GetValue().Utf8() + " (" +
                            data->GetValueType().Utf8() + ")");
        }
        return lines;
    }

    Kit_SmartPtr<Kit_MainDoc> document;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(ProductDesignDataTest, InstancesCarryTheirPipingOrTubingProperties)
{
    // Instances are objects 2 and 4 of the product's spec stream.
    rivu_test::ExtensionSpec elbow;
    elbow.type = "PipElbowExt";
    elbow.texts = {{"Nominal_Size", "2in"}};
    // Of these two numbers only the second is expected back, as "Bend_Radius=2.000000 (Double)".
    elbow.reals = {{"Bend_Radius", {1.5, 2.0}}};
    rivu_test::ExtensionSpec tube;
    tube.type = "BendableTubeExt";
    tube.texts = {{"Outside_Diameter", "12mm"}};
    struct Case {
        const char* what;
        const char* container;
        rivu_test::ExtensionSpec extension;
        std::int32_t target;
        Lines first;   // the properties of instance Elbow.1 (object 2)
        Lines second;  // those of Pipe.1 (object 4)
    };
    // Order counts: the stream's own properties come first, then Name, Type and Part Type. Object
    // 3 is neither instance, so its data must reach neither.
    const Case cases[] = {
        {"piping data of the first instance", "CATPipingExtCont", elbow, 2,
         Lines{"Nominal_Size=2in (String)", "Bend_Radius=2.000000 (Double)",
               "Name=Elbow.1 (String)", "Type=Pipe (String)", "Part Type=Elbow (String)"},
         Lines{}},
        {"tubing data of the second instance", "CATTubingExtCont", tube, 4, Lines{},
         Lines{"Outside_Diameter=12mm (String)", "Name=Pipe.1 (String)", "Type=Tube (String)",
               "Part Type=Tube With Bends (String)"}},
        {"data of an object that is no instance", "CATPipingExtCont", elbow, 3, Lines{}, Lines{}},
    };
    folder.Write("Pipe.CATPart", rivu_test::WriteV5Part(rivu_test::CubePart()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rivu_test::ExtensionStreamSpec stream;
        stream.productKey = rivu_test::V5ProductIdentity();
        // One extension on one object per case, so the instance that is not targeted must stay
        // empty.
        stream.objects = {{{c.extension}, c.target}};
        const std::string path = folder.Write(
            "Line.CATProduct",
            rivu_test::WriteV5Product({"C:\\work\\Pipe.CATPart"}, {{0, "Elbow.1"}, {0, "Pipe.1"}},
                                      {{c.container, rivu_test::WriteExtensionStream(stream)}}));
        ASSERT_EQ(api->OpenDocument(Kit_string(path.c_str()), document), kitNoError);
        ASSERT_TRUE(document && document->GetRootComponent());
        const Kit_SmartPtr<Kit_Component> product = document->GetRootComponent()->GetChild(0);
        ASSERT_TRUE(product);
        // Asserted, not expected, since both children are dereferenced below.
        ASSERT_EQ(product->GetNumChildren(), 2);
        EXPECT_EQ(Properties(*product->GetChild(0)), c.first);
        EXPECT_EQ(Properties(*product->GetChild(1)), c.second);
        api->EndDocument(document);
        document = nullptr;
    }
}
