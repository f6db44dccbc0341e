// The mass properties of a part on its component: sixteen entries with
// their names and units, every value with all its digits (a small part's
// volume in m3 is not rounded to one significant digit, or to nothing).
#include <gtest/gtest.h>

#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_metadata.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_v5_state.h"
#include "kit/v5_reader/g5r_mass_properties.h"
#include "tests/kit/features/main_spec_document.h"
#include "tests/kit/v5_reader/v5_session_fixture.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SpecLink;
using rivu_test::SpecMagnitude;
using rivu_test::SpecReal;

TEST(MassPropertyText, KeepsEveryDigitAndTheUnit)
{
    struct Case {
        double value;
        const char* unit;
        const char* text;
    };
    for (const Case& c : {Case{5e-6, "m3", "5e-06 m3"}, Case{7850.0, "kg_m3", "7850 kg_m3"},
                          Case{0.0392500125, "kg", "0.0392500125 kg"},
                          Case{-12.5, "mm", "-12.5 mm"}, Case{-0.0, "kgxm2", "0 kgxm2"}}) {
        EXPECT_EQ(g5r_mass_property_text(c.value, c.unit), c.text);
    }
    // Whatever the value, the text reads back as the same double.
    for (const double value : {1.0 / 3.0, 2.718281828459045e-9, 6.02214076e23}) {
        const std::string text = g5r_mass_property_text(value, "m2");
        double back = 0;
        std::from_chars(text.data(), text.data() + text.find(' '), back);
        EXPECT_EQ(back, value) << text;
    }
}

class MassPropertiesTest : public v5_reader_test::V5SessionTest {
protected:
    void SetUp() override
    {
        V5SessionTest::SetUp();
        g5r_v5_state().reset();
        store.emplace(16);
    }
    void TearDown() override
    {
        store.reset();
        g5r_spec_state().reset();
        g5r_v5_state().reset();
        V5SessionTest::TearDown();
    }

    // A new store for the next case of a table.
    void Renew()
    {
        store.reset();
        g5r_spec_state().reset();
        store.emplace(16);
    }

    // The part's main object (id 2) with "_PartProperties" linking an
    // object whose attributes link parameters holding the magnitudes.
    g5r_SpecObject& Properties()
    {
        g5r_SpecObject& main = store->AddWithId(2);
        g5r_SpecObject& properties = store->Add();
        AddAttribute(main, "_PartProperties", SpecLink(properties));
        return properties;
    }
    void Magnitude(g5r_SpecObject& properties, const char* name, const char* kind, double value)
    {
        g5r_SpecObject& parameter = store->Add();
        rivu_test::SetLiteralValues(parameter, 0, {});
        parameter.attributes.back()->values.push_back(SpecMagnitude(kind, value));
        AddAttribute(properties, name, SpecLink(parameter));
    }
    // The entries added to a new component, by name.
    std::map<std::string, std::string> Entries(bool& failed)
    {
        features_test::MainSpecDocument(*store);
        Kit_SmartPtr<Kit_MainDoc> mainDoc = Kit_MainDoc::Create();
        Kit_SmartPtr<Kit_Component> part =
            mainDoc->CreatePrototypeComponent(Kit_string("p"), Kit_string("p"), 0);
        failed = g5r_add_mass_property_metadata(part);
        std::map<std::string, std::string> entries;
        for (int i = 0; i < part->GetNumMetaData(); ++i) {
            const Kit_SmartPtr<Kit_MetaData> entry = part->GetMetaData(i);
            entries[entry->GetTitle().c_str()] = entry->GetValue().c_str();
        }
        return entries;
    }

    std::optional<rivu_test::SpecObjectStore> store;
};

TEST_F(MassPropertiesTest, SmallPartKeepsItsValues)
{
    // A 5 cm3 steel part: 39.25 g, 12.5 cm2, centre at (1, 2.5, -3) mm.
    g5r_SpecObject& properties = Properties();
    Magnitude(properties, "Volume", "VOLUME", 5e-6);
    Magnitude(properties, "Mass", "MASS", 0.03925);
    Magnitude(properties, "Density", "DENSITY", 1000.0);  // mass / volume wins
    Magnitude(properties, "WetArea", "AREA", 0.00125);
    AddAttribute(properties, "CenterOfGravity", SpecReal(0.001), SpecReal(0.0025),
                 SpecReal(-0.003));
    bool failed = true;
    const std::map<std::string, std::string> entries = Entries(failed);
    EXPECT_FALSE(failed);
    ASSERT_EQ(entries.size(), 16u);
    EXPECT_EQ(entries.at("Volume"), "5e-06 m3");
    EXPECT_EQ(entries.at("Mass"), "0.03925 kg");
    EXPECT_EQ(entries.at("Density"), g5r_mass_property_text(0.03925 / 5e-6, "kg_m3"));
    EXPECT_EQ(entries.at("Surface"), "0.00125 m2");
    EXPECT_EQ(entries.at("xCenterOfGravity"), "1 mm");
    EXPECT_EQ(entries.at("yCenterOfGravity"), "2.5 mm");
    EXPECT_EQ(entries.at("zCenterOfGravity"), "-3 mm");
    // No stored inertia matrix: the identity times the density.
    EXPECT_EQ(entries.at("Ixx"),
              entries.at("Density").substr(0, entries.at("Density").find(' ')) + " kgxm2");
    EXPECT_EQ(entries.at("Iyx"), "0 kgxm2");
}

// What a read leaves in the values the caller made: volume, mass and wet
// area start at 0 whatever happens; density, centre and axes change only
// when the part stores them whole.
TEST_F(MassPropertiesTest, ReadLeavesWhatThePartDoesNotStore)
{
    enum class Stored { NoMainObject, NoProperties, PropertiesNotALink, Partial };
    const struct Case {
        const char* what;
        Stored stored;
        std::vector<double> centre;
        std::vector<double> matrix;
        int status;
        bool centreRead;
        bool axesRead;
    } cases[] = {
        {"no main object", Stored::NoMainObject, {}, {}, -1, false, false},
        {"no _PartProperties", Stored::NoProperties, {}, {}, -1, false, false},
        {"_PartProperties not a link", Stored::PropertiesNotALink, {}, {}, -1, false, false},
        {"six matrix values, two centre values", Stored::Partial, {1, 2},
         {1, 2, 3, 4, 5, 6}, 0, false, false},
        {"nine matrix values, three centre values", Stored::Partial, {0.1, 0.2, 0.3},
         {1, 2, 3, 4, 5, 6, 7, 8, 9}, 0, true, true},
        // Parts saved by later releases store the centre with a weight.
        {"four centre values", Stored::Partial, {0.1, 0.2, 0.3, 1.0}, {}, 0, true, false},
        {"five centre values", Stored::Partial, {0.1, 0.2, 0.3, 1.0, 1.0}, {}, 0, false, false},
    };
    for (const Case& c : cases) {
        Renew();
        if (c.stored == Stored::NoProperties) {
            store->AddWithId(2);
        } else if (c.stored == Stored::PropertiesNotALink) {
            AddAttribute(store->AddWithId(2), "_PartProperties", SpecReal(3.0));
        } else if (c.stored == Stored::Partial) {
            g5r_SpecObject& properties = Properties();
            Magnitude(properties, "Mass", "MASS", 2.0);
            rivu_test::AddAttributeValues(properties, "CenterOfGravity",
                                          rivu_test::SpecReals(c.centre));
            rivu_test::AddAttributeValues(properties, "InertiaMatrix",
                                          rivu_test::SpecReals(c.matrix));
        } else {
            store->AddWithId(3);
        }
        features_test::MainSpecDocument(*store);
        g5r_PartInertia inertia;
        inertia.density = 7.0;
        inertia.volume = inertia.mass = inertia.wetArea = 5.0;
        inertia.center[0] = 9.0;
        inertia.axes[0] = 4.0;
        EXPECT_EQ(g5r_spec_read_part_inertia(inertia), c.status) << c.what;
        EXPECT_EQ(inertia.mass, c.stored == Stored::Partial ? 2.0 : 0.0) << c.what;
        EXPECT_EQ(inertia.volume, 0.0) << c.what;
        EXPECT_EQ(inertia.wetArea, 0.0) << c.what;
        EXPECT_EQ(inertia.density, 7.0) << c.what;
        EXPECT_EQ(inertia.center[0], c.centreRead ? c.centre[0] : 9.0) << c.what;
        EXPECT_EQ(inertia.axes[0], c.axesRead ? 1.0 : 4.0) << c.what;
        EXPECT_EQ(inertia.axes[8], c.axesRead ? 9.0 : 1.0) << c.what;
    }
}

// The density shown is mass / volume for any part that has a volume, small
// ones included; a part without volume shows the density it stores.
TEST_F(MassPropertiesTest, DensityFromMassAndVolume)
{
    const struct Case {
        const char* what;
        double volume;
        double mass;
        double stored;  // < 0: no stored density
        const char* density;
    } cases[] = {
        {"a 0.5 cm3 key without stored density", 5e-7, 3e-4, -1, "600 kg_m3"},
        {"a 2 cm3 part, stored density disagreeing", 2e-6, 0.0157, 1000, "7850 kg_m3"},
        {"no volume, stored density", 0, 0, 2700, "2700 kg_m3"},
        {"a volume of noise, stored density", 1e-17, 1e-14, 2700, "2700 kg_m3"},
        {"no volume, nothing stored", 0, 0, -1, "0 kg_m3"},
    };
    for (const Case& c : cases) {
        Renew();
        g5r_SpecObject& properties = Properties();
        Magnitude(properties, "Volume", "VOLUME", c.volume);
        Magnitude(properties, "Mass", "MASS", c.mass);
        if (c.stored >= 0) Magnitude(properties, "Density", "DENSITY", c.stored);
        bool failed = true;
        const std::map<std::string, std::string> entries = Entries(failed);
        ASSERT_EQ(entries.size(), 16u) << c.what;
        EXPECT_EQ(entries.at("Density"), c.density) << c.what;
        // Without a stored matrix the inertia is the density on the diagonal.
        const std::string factor = entries.at("Density").substr(0, entries.at("Density").find(' '));
        EXPECT_EQ(entries.at("Izz"), factor + " kgxm2") << c.what;
    }
}

TEST_F(MassPropertiesTest, NoPropertiesAddNothing)
{
    store->AddWithId(2);
    bool failed = false;
    EXPECT_TRUE(Entries(failed).empty());
    EXPECT_TRUE(failed);
}

}  // namespace
