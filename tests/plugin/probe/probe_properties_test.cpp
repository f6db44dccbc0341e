// The side-data lines of `probe --tree`: a component's piping or tubing
// design data on one line, as its electrical attributes, and the metadata
// those lines show left out of the plain list.
#include "plugin/probe/probe_properties.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kit/model/kit_api.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_metadata.h"
#include "tests/support/printed_text.h"
#include "tests/support/scratch_folder.h"

namespace {

struct Entry {
    enum Kind { kProperty, kElectrical } kind;
    const char* type;
    const char* title;
    const char* value;
};

std::string Printed(const Kit_DocElement& element)
{
    return rivu_test::PrintedText([&](std::FILE* file) {
        PrintElectricalAttributes(element, 1, file);
        PrintDesignData(element, 1, file);
    });
}

// Components are made in a running session.
class ProbeProperties : public ::testing::Test {
protected:
    void SetUp() override
    {
        Kit_ErrorStatus status = kitNoError;
        api = Kit_API::StartAPI(Kit_string((folder.Path() + "/").c_str()), status);
        ASSERT_NE(api, nullptr) << status;
    }
    void TearDown() override
    {
        if (api != nullptr) Kit_API::EndAPI(api);
    }

    ScratchFolder folder;
    Kit_API* api = nullptr;
};

}  // namespace

TEST_F(ProbeProperties, DesignDataOnOneLineByDiscipline)
{
    const Entry partNumber{Entry::kProperty, "STRING", "Part Number", "P-1"};
    const Entry size{Entry::kProperty, "String", "Nominal_Size", "2in"};
    const Entry radius{Entry::kProperty, "Double", "Bend_Radius", "2.000000"};
    const Entry name{Entry::kProperty, "String", "Name", "Elbow.1"};
    const Entry pipe{Entry::kProperty, "String", "Type", "Pipe"};
    const Entry tube{Entry::kProperty, "String", "Type", "Tube"};
    const Entry elbow{Entry::kProperty, "String", "Part Type", "Elbow"};
    const Entry designator{Entry::kElectrical, "STRING", "Elec_Ref_Des", "J1"};
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        std::string printed;
        std::vector<bool> onLine;  // per entry: shown by a line, not in the plain list
    };
    const Case cases[] = {
        {"piping beside a product property",
         {partNumber, size, radius, name, pipe, elbow},
         "  piping: Nominal_Size = 2in, Bend_Radius = 2.000000, Name = Elbow.1, Type = Pipe, "
         "Part Type = Elbow\n",
         {false, true, true, true, true, true}},
        {"tubing", {size, tube}, "  tubing: Nominal_Size = 2in, Type = Tube\n", {true, true}},
        {"typed like design data but of no discipline: plain properties",
         {size, name, elbow},
         "",
         {false, false, false}},
        {"a \"Type\" of another kind is no discipline",
         {Entry{Entry::kProperty, "STRING", "Type", "Pipe"}, size},
         "",
         {false, false}},
        {"electrical attributes and piping, each on its line",
         {designator, size, pipe},
         "  electrical: Elec_Ref_Des = J1\n  piping: Nominal_Size = 2in, Type = Pipe\n",
         {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Kit_SmartPtr<Kit_MainDoc> document = Kit_MainDoc::Create();
        const Kit_SmartPtr<Kit_Component> component = document->CreatePrototypeComponent(
            Kit_string("/p/Line.CATProduct"), Kit_string("Line"), 0);
        ASSERT_TRUE(component);
        for (const Entry& e : c.entries) {
            const Kit_string type(e.type), title(e.title), value(e.value);
            component->AddMetaData(e.kind == Entry::kElectrical
                                       ? Kit_MetaData::CreateElectricalProperty(type, title, value)
                                       : Kit_MetaData::CreateProperty(type, title, value));
        }
        EXPECT_EQ(Printed(*component), c.printed);
        ASSERT_EQ(component->GetNumMetaData(), static_cast<int>(c.onLine.size()));
        for (int i = 0; i < component->GetNumMetaData(); ++i)
            EXPECT_EQ(IsLineMetaData(*component, *component->GetMetaData(i)),
                      c.onLine[static_cast<std::size_t>(i)])
                << i;
    }
}
