#include "kit/base/kit_class_id.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "kit/base/kit_entity.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_smartptr.h"

namespace {

// Objects whose type test follows one entry of the table; those whose chain
// passes Kit_Entity are real entities.
class TableObject : public Kit_Object {
public:
    explicit TableObject(const Kit_ClassIdEntry& entry) : m_entry(entry) {}
    bool IsKindOf(const int& classId) const override
    {
        return Kit_ClassAnswers(m_entry.name, classId);
    }

private:
    const Kit_ClassIdEntry& m_entry;
};

class TableEntity : public Kit_Entity {
public:
    explicit TableEntity(const Kit_ClassIdEntry& entry) : m_entry(entry) {}
    bool IsKindOf(const int& classId) const override
    {
        return Kit_ClassAnswers(m_entry.name, classId);
    }
    int GetType() const override { return m_entry.id; }
    Kit_ErrorStatus Transform(const Kit_transfo&) override { return kitNoError; }
    TableEntity* Clone() const override { return new TableEntity(*this); }

private:
    const Kit_ClassIdEntry& m_entry;
};

Kit_SmartPtr<Kit_Object> MakeObject(const Kit_ClassIdEntry& entry)
{
    if (Kit_ClassAnswers(entry.name, kitClassEntity)) return new TableEntity(entry);
    return new TableObject(entry);
}

TEST(KitClassIdTest, TableIsConsistent)
{
    std::set<std::string> names;
    for (const Kit_ClassIdEntry& entry : Kit_ClassIdTable()) {
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        if (entry.next != nullptr) {
            EXPECT_NE(Kit_FindClassIdEntry(entry.next), nullptr) << entry.name;
        }
    }
    EXPECT_EQ(Kit_FindClassIdEntry("Kit_Nothing"), nullptr);
    EXPECT_GT(names.size(), 100u);
}

TEST(KitClassIdTest, ChainsOfKnownClasses)
{
    struct Case {
        const char* name;
        std::set<int> answers;
    };
    const Case cases[] = {
        {"Kit_Line", {100, 120, 1002, 1000}},
        {"Kit_Ellipse", {112, 110, 120, 1002, 1000}},
        {"Kit_NurbsCurve", {4005, 120, 1002, 1000}},
        {"Kit_CylindricalSurface", {202, 4007, 237, 1002, 1000}},
        {"Kit_Face", {336, 374, 1002, 1000}},
        {"Kit_Node", {4017, 4016, 1000}},
        {"Kit_Symbol", {870, 903, 1007, 1002, 1000}},
        {"Kit_NodeConnector", {1019, 1000}},
        {"Kit_transfo", {1000}},
        {"Kit_Properties", {1000}},
        {"Kit_ToleranceSpecificationContainer", {906, 1000}},
        {"Kit_GeometricalTolerance", {906, 903, 1007, 1002, 1000}},
    };
    std::set<int> allIds;
    for (const Kit_ClassIdEntry& entry : Kit_ClassIdTable()) allIds.insert(entry.id);
    for (const Case& c : cases) {
        for (int id : allIds) {
            EXPECT_EQ(Kit_ClassAnswers(c.name, id), c.answers.count(id) == 1)
                << c.name << " " << id;
        }
    }
}

TEST(KitClassIdTest, TypeTestsAndCastsOverTheWholeTable)
{
    for (const Kit_ClassIdEntry& entry : Kit_ClassIdTable()) {
        SCOPED_TRACE(entry.name);
        Kit_SmartPtr<Kit_Object> object = MakeObject(entry);
        EXPECT_TRUE(object->IsKindOf(entry.id));
        EXPECT_TRUE(object->IsKindOf(kitClassObject));
        for (int unanswered :
             {kitClassUnansweredCurve, kitClassUnansweredSurface, kitClassUnansweredAnnotation}) {
            EXPECT_FALSE(object->IsKindOf(unanswered));
        }

        EXPECT_EQ(Kit_SmartPtr<Kit_Object>::CheckedCast(object).get(), object.get());
        bool isEntity = object->IsKindOf(kitClassEntity);
        Kit_SmartPtr<Kit_Entity> asEntity = Kit_SmartPtr<Kit_Entity>::CheckedCast(object);
        EXPECT_EQ(asEntity.IsNull(), !isEntity);
        if (isEntity) {
            EXPECT_EQ(asEntity->GetType(), entry.id);
        }
        EXPECT_TRUE(Kit_SmartPtr<Kit_Info>::CheckedCast(object).IsNull());
        // The cast added one reference, and only while it is held.
        EXPECT_EQ(object->GetRefCount(), isEntity ? 2 : 1);
    }
}

TEST(KitClassIdTest, RealInfoAnswersItsId)
{
    Kit_SmartPtr<Kit_Object> info = Kit_Info::create();
    EXPECT_FALSE(Kit_SmartPtr<Kit_Info>::CheckedCast(info).IsNull());
    EXPECT_TRUE(Kit_SmartPtr<Kit_Entity>::CheckedCast(info).IsNull());
    EXPECT_TRUE(info->IsKindOf(kitClassInfo));
    EXPECT_FALSE(info->IsKindOf(kitClassEntity));
}

}  // namespace
