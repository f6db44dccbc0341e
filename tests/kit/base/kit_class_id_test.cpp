#include "kit/base/kit_class_id.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "kit/annotations/kit_datum_target.h"
#include "kit/annotations/kit_dimension.h"
#include "kit/annotations/kit_fdt.h"
#include "kit/annotations/kit_fdt_annotation_set.h"
#include "kit/annotations/kit_geometrical_tolerance.h"
#include "kit/annotations/kit_roughness.h"
#include "kit/annotations/kit_symbol.h"
#include "kit/annotations/kit_table.h"
#include "kit/annotations/kit_view.h"
#include "kit/annotations/kit_welding.h"
#include "kit/base/kit_entity.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_layers.h"
#include "kit/base/kit_matrix.h"
#include "kit/base/kit_preview.h"
#include "kit/base/kit_properties.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_transfo.h"
#include "kit/base/kit_val.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_hyperbola.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/curves/kit_parabola.h"
#include "kit/curves/kit_point.h"
#include "kit/curves/kit_polyline.h"
#include "kit/model/kit_axis_system.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_coedge.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_data_set.h"
#include "kit/model/kit_doc_element.h"
#include "kit/model/kit_edge.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_fdt_set_package.h"
#include "kit/model/kit_feat.h"
#include "kit/model/kit_loop.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_material.h"
#include "kit/model/kit_kin_joint.h"
#include "kit/model/kit_kin_mechanism.h"
#include "kit/model/kit_kin_values.h"
#include "kit/model/kit_kinematic.h"
#include "kit/model/kit_mesh.h"
#include "kit/model/kit_mesh_face.h"
#include "kit/model/kit_metadata.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_node_connector.h"
#include "kit/model/kit_publication.h"
#include "kit/model/kit_shell.h"
#include "kit/model/kit_vertex.h"
#include "kit/model/kit_volume.h"
#include "kit/properties/kit_material_library.h"
#include "kit/properties/kit_measure.h"
#include "kit/surfaces/kit_elementary_surfaces.h"
#include "kit/surfaces/kit_equation_curve.h"
#include "kit/surfaces/kit_fillet_surface.h"
#include "kit/surfaces/kit_helix.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_offset_curve.h"
#include "kit/surfaces/kit_offset_surface.h"
#include "kit/surfaces/kit_parametric_curve.h"
#include "kit/surfaces/kit_plane_surface.h"
#include "kit/surfaces/kit_revolution_surface.h"
#include "kit/surfaces/kit_standard_revolution_surface.h"
#include "kit/surfaces/kit_swept_surfaces.h"
#include "kit/surfaces/kit_transformed_surface.h"
#include "tests/support/test_paths.h"

namespace {

// Objects whose type test follows one entry of the table; those whose chain
// passes Kit_Entity are real entities.
class TableObject : public Kit_Object {
public:
    explicit TableObject(const Kit_ClassIdEntry& entry) : m_entry(entry) {}
    bool IsKindOf(const int& classId) const override
    {
        // The question is asked by name because ids are not unique: Kit_transfo and Kit_Properties
        // both answer 1000 alone, so that is the own id of both. Only the name picks out one
        // chain.
        return Kit_ClassAnswers(m_entry.name, classId);
    }

private:
    // A reference, not a copy: the table entry has to outlive the object. The tests pass entries
    // of Kit_ClassIdTable() straight from their loops.
    const Kit_ClassIdEntry& m_entry;
};

// The entity counterpart of TableObject. It really derives from Kit_Entity, so a pointer obtained
// by a cast to Kit_Entity can be used for virtual calls such as GetType.
class TableEntity : public Kit_Entity {
public:
    explicit TableEntity(const Kit_ClassIdEntry& entry) : m_entry(entry) {}
    bool IsKindOf(const int& classId) const override
    {
        return Kit_ClassAnswers(m_entry.name, classId);
    }
    int GetType() const override { return m_entry.id; }
    // Does nothing and reports success; the tests here look at type answers, not geometry.
    Kit_ErrorStatus Transform(const Kit_transfo&) override { return kitNoError; }
    // The copy refers to the same table entry, so it gives the same type answers as the object it
    // came from.
    TableEntity* Clone() const override { return new TableEntity(*this); }

private:
    const Kit_ClassIdEntry& m_entry;
};

// Picks the C++ type to match what the entry claims. If an entry whose chain includes the entity
// id were given a plain TableObject, it would claim to be an entity without being one, and the
// cast and the GetType call in the whole-table test would have no real Kit_Entity behind them.
Kit_SmartPtr<Kit_Object> MakeObject(const Kit_ClassIdEntry& entry)
{
    if (Kit_ClassAnswers(entry.name, kitClassEntity)) return new TableEntity(entry);
    return new TableObject(entry);
}

TEST(KitClassIdTest, TableIsConsistent)
{
    std::set<std::string> names;
    for (const Kit_ClassIdEntry& entry : Kit_ClassIdTable()) {
        // Insertion reports false for a name already present. Names must be unique because both
        // the lookup and the chains go by name.
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        // A chain is linked by name: next holds the name of the following class, and null ends the
        // chain. A misspelt name would cut the chain short, so each one must be found in the
        // table.
        if (entry.next != nullptr) {
            EXPECT_NE(Kit_FindClassIdEntry(entry.next), nullptr) << entry.name;
        }
    }
    EXPECT_EQ(Kit_FindClassIdEntry("Kit_Nothing"), nullptr);
    // Keeps the loops over the table meaningful: with an empty or truncated table they would pass
    // without checking much.
    EXPECT_GT(names.size(), 100u);
}

TEST(KitClassIdTest, ChainsOfKnownClasses)
{
    struct Case {
        const char* name;
        std::set<int> answers;
    };
    // These expected sets are written out by hand rather than derived from the table, so a wrong
    // link in the table shows up here. Kit_CylindricalSurface, for example, must answer 202, 4007,
    // 237, 1002 and 1000. As sets they say nothing about the order in which the chain is walked.
    const Case cases[] = {
        {"Kit_Line", {100, 120, 1002, 1000}},
        {"Kit_Ellipse", {112, 110, 120, 1002, 1000}},
        {"Kit_NurbsCurve", {4005, 120, 1002, 1000}},
        {"Kit_CylindricalSurface", {202, 4007, 237, 1002, 1000}},
        {"Kit_Face", {336, 374, 1002, 1000}},
        {"Kit_Node", {4017, 4016, 1000}},
        {"Kit_Symbol", {870, 903, 1007, 1002, 1000}},
        {"Kit_NodeConnector", {1019, 1002, 1000}},
        {"Kit_transfo", {1000}},
        {"Kit_material", {4025, 1000}},
        {"Kit_Properties", {1000}},
        {"Kit_ToleranceSpecificationContainer", {906, 1000}},
        {"Kit_GeometricalTolerance", {906, 903, 1007, 1002, 1000}},
    };
    // Ids repeat between entries, so they are gathered in a set and each is asked once per case.
    std::set<int> allIds;
    for (const Kit_ClassIdEntry& entry : Kit_ClassIdTable()) allIds.insert(entry.id);
    for (const Case& c : cases) {
        for (int id : allIds) {
            // The comparison works both ways: a missing ancestor fails, and so does an id answered
            // without being in the set. For Kit_Line, 110 must be refused because it belongs to
            // the chain of Kit_Ellipse.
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
        // These three ids must be refused by every entry of the table, whatever its chain.
        for (int unanswered :
             {kitClassUnansweredCurve, kitClassUnansweredSurface, kitClassUnansweredAnnotation}) {
            EXPECT_FALSE(object->IsKindOf(unanswered));
        }

        // Casting to the base type must give the very same object, not a copy. The temporary
        // pointer is gone at the end of the statement, so it does not show in the reference count
        // checked below.
        EXPECT_EQ(Kit_SmartPtr<Kit_Object>::CheckedCast(object).get(), object.get());
        bool isEntity = object->IsKindOf(kitClassEntity);
        Kit_SmartPtr<Kit_Entity> asEntity = Kit_SmartPtr<Kit_Entity>::CheckedCast(object);
        // The cast must agree with the type test in both directions: null for a non-entity, and
        // not null for an entity.
        EXPECT_EQ(asEntity.IsNull(), !isEntity);
        if (isEntity) {
            EXPECT_EQ(asEntity->GetType(), entry.id);
        }
        EXPECT_TRUE(Kit_SmartPtr<Kit_Info>::CheckedCast(object).IsNull());
        // The cast added one reference, and only while it is held.
        EXPECT_EQ(object->GetRefCount(), isEntity ? 2 : 1);
    }
}

// One object of every kit class, by the name the table knows it by.
struct KitClass {
    const char* name;
    // A factory rather than a finished object: the name can be read without building anything,
    // which is all that EveryKitClassIsChecked does, and each call gives the caller an object of
    // its own.
    std::function<Kit_SmartPtr<Kit_Object>()> make;
};

// Lists the factories for the concrete classes, with arguments just sufficient to build each
// object. The factories run after this function has returned, so those that use the shared values
// below capture them by copy; a capture by reference would dangle. To cover a new class, add a
// line here under the name the table uses.
std::vector<KitClass> KitClasses()
{
    const Kit_pnt origin(0, 0, 0);
    const Kit_vec x(1, 0, 0), z(0, 0, 1);
    Kit_tab<double> knots;
    // A clamped knot vector for a curve of degree 1 through two points: 2 points + degree 1 + 1 =
    // 4 knots.
    for (double k : {0.0, 0.0, 1.0, 1.0}) knots.push_back(k);
    Kit_tab<Kit_pnt> points;
    points.push_back(origin);
    points.push_back(Kit_pnt(1, 0, 0));
    const Kit_vec y(0, 1, 0);
    // The line runs parallel to z at distance 2 from the origin. The revolution surfaces turn it
    // about the z axis through the origin, so it must stay off that axis or the surface would
    // collapse to a line.
    const Kit_SmartPtr<Kit_Curve> profile = Kit_Line::create(Kit_pnt(2, 0, 0), z);
    const Kit_SmartPtr<Kit_Curve> other = Kit_Line::create(Kit_pnt(0, 2, 0), z);
    const Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    // Kit_mesh_face is given a bare pointer to this mesh. The factory holds its own copy of the
    // smart pointer, which keeps the mesh alive for as long as the list of factories exists.
    const Kit_SmartPtr<Kit_mesh> mesh = Kit_mesh::Create(0, 0);
    // A flat unit patch of degree 1 in both directions. Here the knots are given as distinct
    // values with multiplicities: 0 and 1, twice each, stand for 0, 0, 1, 1, the four knots that
    // two points per direction need.
    const auto bilinear = [=] {
        Kit_tab<double> unit;
        unit.push_back(0.0);
        unit.push_back(1.0);
        Kit_tab<std::uint8_t> ends;
        ends.push_back(2);
        ends.push_back(2);
        Kit_tab<Kit_tab<Kit_pnt>> net;
        for (double u : {0.0, 1.0}) {
            Kit_tab<Kit_pnt> row;
            row.push_back(Kit_pnt(u, 0, 0));
            row.push_back(Kit_pnt(u, 1, 0));
            net.push_back(row);
        }
        return Kit_NurbsSurface::Create(1, 1, unit, unit, ends, ends, net,
                                        Kit_tab<Kit_tab<double>>(), 0);
    };
    return {
        {"Kit_Info", [] { return Kit_Info::create(); }},
        {"Kit_Val", [] { return Kit_SmartPtr<Kit_Object>(new Kit_Val(3)); }},
        {"Kit_transfo", [] { return Kit_transfo::create(); }},
        {"Kit_Properties", [] { return Kit_Properties::create(); }},
        {"Kit_Preview", [] { return Kit_Preview::create("ab", 2); }},
        {"Kit_matrix", [] { return Kit_SmartPtr<Kit_Object>(new Kit_matrix(2, 2)); }},
        {"Kit_LayerFilterInfos",
         [] { return Kit_SmartPtr<Kit_Object>(new Kit_LayerFilterInfos(4, "a", "b", 1)); }},
        {"Kit_LayerInfosSet", [] { return Kit_LayerInfosSet::create(3); }},
        {"Kit_Point", [] { return Kit_Point::create(1, 2, 3); }},
        {"Kit_feat", [] { return Kit_SmartPtr<Kit_Object>(Kit_feat::Create()); }},
        {"Kit_Line", [=] { return Kit_Line::create(origin, x); }},
        {"Kit_Polyline", [=] { return Kit_Polyline::create(origin, Kit_pnt(1, 1, 0)); }},
        {"Kit_Ellipse", [=] { return Kit_Ellipse::create(origin, z, x, 2, 1); }},
        {"Kit_Hyperbola", [=] { return Kit_Hyperbola::create(origin, z, x, 2, 1); }},
        {"Kit_Parabola", [=] { return Kit_Parabola::create(origin, z, x, 1); }},
        {"Kit_NurbsCurve",
         [=] { return Kit_NurbsCurve::createFromData(1, knots, points, Kit_tab<double>()); }},
        {"Kit_ParametricCurve", [] { return Kit_ParametricCurve::create(2, 1); }},
        {"Kit_PCurveEquation",
         [] {
             const double coefficients[5] = {1, 1, 1, 0, 0};
             return Kit_PCurveEquation::create(coefficients);
         }},
        {"Kit_Helix", [=] { return Kit_Helix::create(origin, z, x, 1, 1, 1, 0, 1, 1, 1); }},
        {"Kit_OffsetCurve",
         [=] {
             // The line is wrapped in a pointer to the base type explicitly, as the create
             // function works on curves in general.
             return Kit_OffsetCurve::create(Kit_SmartPtr<Kit_Curve>(Kit_Line::create(origin, x)),
                                            1.0, z);
         }},
        {"Kit_OffsetSurface",
         [=] {
             return Kit_OffsetSurface::create(
                 Kit_SmartPtr<Kit_Surface>(Kit_PlaneSurface::Create(origin, z, x, Kit_vec())), 1.0);
         }},
        {"Kit_TransformedSurface",
         [=] {
             return Kit_TransformedSurface::create(
                 Kit_SmartPtr<Kit_Surface>(Kit_PlaneSurface::Create(origin, z, x, Kit_vec())),
                 Kit_transfo());
         }},
        {"Kit_FilletSurface",
         [=] {
             return Kit_FilletSurface::create(Kit_SmartPtr<Kit_Curve>(Kit_Line::create(origin, x)),
                                              1, 1, {}, {}, {}, {}, 1e50, nullptr);
         }},
        {"Kit_AxisSystem", [] { return Kit_SmartPtr<Kit_Object>(new Kit_AxisSystem()); }},
        {"Kit_DocElement", [] { return Kit_SmartPtr<Kit_Object>(new Kit_DocElement(1, "e")); }},
        {"Kit_Node", [] { return Kit_SmartPtr<Kit_Object>(new Kit_Node(1, "n", 0, 0)); }},
        {"Kit_Component",
         [] {
             return Kit_SmartPtr<Kit_Object>(new Kit_Component(
                 1, kitComponentPrototype, "c", "c.CATPart", "c.1", Kit_transfo(), 0));
         }},
        {"Kit_MainDoc", [] { return Kit_SmartPtr<Kit_Object>(new Kit_MainDoc()); }},
        {"Kit_MetaData", [] { return Kit_SmartPtr<Kit_Object>(new Kit_MetaData(0)); }},
        {"Kit_NodeConnector", [] { return Kit_SmartPtr<Kit_Object>(new Kit_NodeConnector()); }},
        {"Kit_Publication", [] { return Kit_SmartPtr<Kit_Object>(new Kit_Publication()); }},
        {"Kit_SelectionSet", [] { return Kit_SmartPtr<Kit_Object>(new Kit_SelectionSet()); }},
        {"Kit_GlobalDataSet", [] { return Kit_SmartPtr<Kit_Object>(new Kit_GlobalDataSet()); }},
        {"Kit_SelectionDataSet",
         [] { return Kit_SmartPtr<Kit_Object>(new Kit_SelectionDataSet()); }},
        {"Kit_PublicationDataSet",
         [] { return Kit_SmartPtr<Kit_Object>(new Kit_PublicationDataSet()); }},
        {"Kit_FdtDataSet", [] { return Kit_SmartPtr<Kit_Object>(new Kit_FdtDataSet()); }},
        {"Kit_PlaneSurface", [=] { return Kit_PlaneSurface::Create(origin, z, x, y); }},
        {"Kit_NurbsSurface", bilinear},
        {"Kit_CylindricalSurface",
         [=] { return Kit_CylindricalSurface::Create(origin, z, x, 2, y); }},
        {"Kit_ConicalSurface", [=] { return Kit_ConicalSurface::Create(origin, z, x, 2, 0.3, y); }},
        {"Kit_SphericalSurface", [=] { return Kit_SphericalSurface::Create(origin, z, x, 2, y); }},
        {"Kit_ToroidalSurface", [=] { return Kit_ToroidalSurface::Create(origin, z, x, 5, 1, y); }},
        {"Kit_RevolutionSurface",
         [=] { return Kit_RevolutionSurface::Create(profile, origin, z, x, y); }},
        {"Kit_StandardRevolutionSurface",
         [=] { return Kit_StandardRevolutionSurface::Create(profile, origin, z, x, y); }},
        {"Kit_LinearExtrusionSurface",
         [=] { return Kit_LinearExtrusionSurface::Create(profile, x); }},
        {"Kit_RuledSurface", [=] { return Kit_RuledSurface::Create(profile, other); }},
        {"Kit_Body", [] { return Kit_Body::Create(); }},
        {"Kit_Lump", [=] { return Kit_Lump::Create(body); }},
        {"Kit_Volume", [=] { return Kit_Volume::Create(body); }},
        {"Kit_Shell", [=] { return Kit_Shell::Create(body); }},
        {"Kit_Face", [=] { return Kit_Face::Create(body); }},
        {"Kit_Loop", [=] { return Kit_Loop::Create(body); }},
        {"Kit_Coedge", [=] { return Kit_Coedge::Create(body); }},
        {"Kit_Edge", [=] { return Kit_Edge::Create(body); }},
        {"Kit_Vertex", [=] { return Kit_Vertex::Create(body); }},
        {"Kit_mesh", [] { return Kit_mesh::Create(0, 0); }},
        {"Kit_mesh_face", [=] { return Kit_SmartPtr<Kit_Object>(new Kit_mesh_face(mesh.get())); }},
        {"Kit_material", [] { return Kit_material::Create(); }},
        {"Kit_MaterialLibrary", [] { return Kit_MaterialLibrary::Create(); }},
        {"Kit_Kinematic", [] { return Kit_Kinematic::Create(); }},
        {"Kit_KinNamedValue", [] { return Kit_KinNamedValue::Create(); }},
        {"Kit_KinConstraint", [] { return Kit_KinConstraint::Create(); }},
        {"Kit_KinMechanism", [] { return Kit_KinMechanism::Create(); }},
        {"Kit_KinParameter", [] { return Kit_KinParameter::Create(); }},
        {"Kit_KinCommand", [] { return Kit_KinCommand::Create(); }},
        {"Kit_KinJoint", [] { return Kit_KinJoint::Create(); }},
        {"Kit_KinLaw", [] { return Kit_KinLaw::Create(); }},
        {"Kit_KinSpeedAcceleration", [] { return Kit_KinSpeedAcceleration::Create(); }},
        {"Kit_KinFixPart", [] { return Kit_KinFixPart::Create(); }},
        {"Kit_KinCurve", [] { return Kit_KinCurve::Create(); }},
        {"Kit_KinProduct", [] { return Kit_KinProduct::Create(); }},
        {"Kit_KinFormula", [] { return Kit_KinFormula::Create(); }},
        {"Kit_Measure", [] { return Kit_Measure::Create(); }},
        {"Kit_Leader", [] { return Kit_Leader::CreateSimple(); }},
        {"Kit_Symbol", [] { return Kit_Symbol::Create(); }},
        {"Kit_Fdt", [] { return Kit_Fdt::Create(); }},
        {"Kit_FdtAnnotationSet", [] { return Kit_FdtAnnotationSet::Create("s"); }},
        {"Kit_FdtView", [] { return Kit_FdtView::Create(Kit_transfo()); }},
        {"Kit_View", [] { return Kit_View::Create(); }},
        {"Kit_Drawing", [] { return Kit_Drawing::Create(); }},
        {"Kit_Camera",
         [=] { return Kit_Camera::Create(origin, origin, z, 0, 0, 1, 0); }},
        {"Kit_FdtCapture",
         [] {
             // Both arguments are null pointers: the type test needs neither a camera nor a second
             // object.
             return Kit_FdtCapture::Create(Kit_SmartPtr<Kit_Camera>(),
                                           Kit_SmartPtr<Kit_Object>());
         }},
        {"Kit_Connector", [] { return Kit_Connector::Create(); }},
        {"Kit_ConnectorPart", [] { return Kit_ConnectorPart::Create(); }},
        {"Kit_FdtSetPackage::Kit_FdtSet", [] { return Kit_FdtSetPackage::Kit_FdtSet::Create(); }},
        {"Kit_FdtSetPackage::View",
         [] { return Kit_FdtSetPackage::Kit_FdtSet::Create()->CreateView("v", Kit_transfo()); }},
        {"Kit_FdtSetPackage::Capture",
         [] {
             // Captures are made through a set, so a set is created just for this call. The two
             // entities passed are null.
             return Kit_FdtSetPackage::Kit_FdtSet::Create()->CreateCapture(
                 Kit_SmartPtr<Kit_Entity>(), Kit_SmartPtr<Kit_Entity>());
         }},
        {"Kit_FdtSetPackage::FdtInfos",
         [] {
             return Kit_FdtSetPackage::Kit_FdtSet::Create()->CreateFdtInfos(
                 Kit_SmartPtr<Kit_Entity>());
         }},
        {"Kit_Roughness", [] { return Kit_Roughness::Create(); }},
        {"Kit_Welding", [] { return Kit_Welding::Create(); }},
        {"Kit_DatumTarget", [] { return Kit_DatumTarget::Create(); }},
        {"Kit_Dimension", [] { return Kit_Dimension::Create(0, Kit_AnnotationTextList()); }},
        {"Kit_Table",
         [] {
             return Kit_Table::Create(1, 1, Kit_pnt(), 0.0, Kit_SmartPtr<Kit_Info>(),
                                      Kit_tab<Kit_SmartPtr<Kit_Leader>>(), 0.0, 0, 0);
         }},
        {"Kit_GeometricalTolerance", [] { return Kit_GeometricalTolerance::Create(); }},
        {"Kit_ToleranceSpecificationContainer",
         [] {
             return Kit_ToleranceSpecificationContainer::Create(0, Kit_OrientedBox(),
                                                                Kit_OrientedBox());
         }},
        {"Kit_ToleranceSpecification",
         [] {
             return Kit_ToleranceSpecification::Create(Kit_AnnotationText(),
                                                       Kit_SmartPtr<Kit_ReferenceFrame>());
         }},
        {"Kit_ReferenceFrame", [] { return Kit_ReferenceFrame::Create(); }},
        {"Kit_ReferenceBlock",
         [] { return Kit_ReferenceBlock::Create(Kit_OrientedBox(), Kit_OrientedBox()); }},
    };
}

// Classes of the kit that no object is made of: their type tests are
// reached through the chains of the classes above.
const std::set<std::string> kAbstractClasses = {
    "Kit_Entity",        "Kit_Curve",   "Kit_Conic",          "Kit_DataSet",
    "Kit_DataSetOf",     "Kit_Surface", "Kit_RevolutionBase", "Kit_TopologicalEntity",
    "Kit_TopologyClass", "Kit_2dEntity", "Kit_Annotation", "ViewTables",
};

// The type test of every kit class answers exactly what the table says: its
// own id, its ancestors' and 1000, nothing else.
TEST(KitClassIdTest, EveryKitClassAnswersAsTheTableSays)
{
    // Besides the table's ids, 0, -1 and the three ids that table entries refuse are asked, so a
    // type test that says yes too readily is caught.
    std::set<int> ids = {0, -1, kitClassUnansweredCurve, kitClassUnansweredSurface,
                         kitClassUnansweredAnnotation};
    for (const Kit_ClassIdEntry& entry : Kit_ClassIdTable()) ids.insert(entry.id);
    for (const KitClass& kitClass : KitClasses()) {
        SCOPED_TRACE(kitClass.name);
        // A hard stop, unlike the EXPECT checks, because the entry is dereferenced for GetType
        // further down.
        ASSERT_NE(Kit_FindClassIdEntry(kitClass.name), nullptr);
        Kit_SmartPtr<Kit_Object> object = kitClass.make();
        // An empty pointer must stop the test here, since the loop below calls through it.
        ASSERT_TRUE(object);
        for (int id : ids) {
            EXPECT_EQ(object->IsKindOf(id), Kit_ClassAnswers(kitClass.name, id)) << id;
        }
        // Entities give their own id as their type.
        if (Kit_Entity* entity = Kit_Entity::CheckedCast(object.get())) {
            // IsKindOf and GetType are separate overrides, so a class can answer its id correctly
            // and still return the type of its base; this catches that.
            EXPECT_EQ(entity->GetType(), Kit_FindClassIdEntry(kitClass.name)->id);
        }
    }
}

// "class Name [final] : public Base" declarations of a source text, as
// (name, base) pairs.
std::vector<std::pair<std::string, std::string>> ClassDeclarations(const std::string& text)
{
    std::vector<std::pair<std::string, std::string>> found;
    std::size_t at = 0;
    // The cast to unsigned char matters because std::isspace is undefined for negative values,
    // which plain char can hold for bytes above 0x7F, such as those of UTF-8 text in a header.
    const auto skipSpace = [&] {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    };
    // Reads an identifier at the current position and moves past it. If there is none, it returns
    // an empty string and does not move; the checks below rely on this.
    const auto word = [&] {
        const std::size_t start = at;
        while (at < text.size() &&
               (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_')) {
            ++at;
        }
        return text.substr(start, at - start);
    };
    while ((at = text.find("class ", at)) != std::string::npos) {
        // Rejects a match inside a longer word, such as the end of "subclass ".
        const bool wordStart =
            at == 0 ||
            !(std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_');
        // Steps over the six characters of "class " before any of the early exits; otherwise the
        // next search would find the same place again and the loop would not end.
        at += 6;
        if (!wordStart) continue;
        skipSpace();
        const std::string name = word();
        skipSpace();
        // The word final is optional. If something else follows the name, the position is put back
        // so that the colon test sees it.
        const std::size_t beforeFinal = at;
        if (word() != "final") at = beforeFinal;
        skipSpace();
        if (name.empty() || at >= text.size() || text[at] != ':') continue;
        ++at;
        skipSpace();
        // Also drops scoped enumerations: in "enum class Kind : int" the word after the colon is
        // int, not public.
        if (word() != "public") continue;
        skipSpace();
        // The base name ends at the first character that cannot be part of an identifier, so a
        // template base such as "Base<Item>" is recorded as Base.
        found.emplace_back(name, word());
    }
    return found;
}

// Every class of the kit's headers that derives from Kit_Object, directly or
// not, is checked above or named abstract: a new class cannot skip the check.
TEST(KitClassIdTest, EveryKitClassIsChecked)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> parents;
    // The headers are read from the source tree at run time, so the tests need that tree and not
    // just the built program.
    const fs::path kit = fs::path(rivu_source_dir()) / "kit";
    // Stops with a clear message if the folder is missing; the directory iterator below would
    // otherwise throw.
    ASSERT_TRUE(fs::is_directory(kit)) << kit;
    for (const auto& file : fs::recursive_directory_iterator(kit)) {
        if (file.path().extension() != ".h") continue;
        std::ifstream in(file.path());
        std::stringstream text;
        text << in.rdbuf();
        for (const auto& [name, parent] : ClassDeclarations(text.str())) parents[name] = parent;
    }
    // Starts from the abstract classes, which have no factory, and then adds the name of each
    // class that has one.
    std::set<std::string> checked = kAbstractClasses;
    for (const KitClass& kitClass : KitClasses()) {
        // Headers declare a class of a package scope by its short name.
        const std::string name = kitClass.name;
        // "Kit_FdtSetPackage::View" becomes "View": the last colon is found and the text after it
        // kept. A name without a colon is kept whole. This matches the scan, which records the
        // bare name after the word class.
        checked.insert(name.substr(name.rfind(':') == std::string::npos ? 0 : name.rfind(':') + 1));
    }
    int objectClasses = 0;
    for (const auto& [name, parent] : parents) {
        std::string base = parent;
        // Climbs from base to base until it reaches Kit_Object or a name that the headers do not
        // declare. The limit of 16 steps ends the climb even if the recorded names form a circle.
        // The count test also ensures that the lookup in the body finds an existing entry and adds
        // none to the map being iterated.
        for (int depth = 0; depth < 16 && base != "Kit_Object" && parents.count(base) == 1;
             ++depth) {
            base = parents[base];
        }
        // Classes whose chain ends elsewhere have no kit type test to check.
        if (base != "Kit_Object") continue;
        ++objectClasses;
        EXPECT_EQ(checked.count(name), 1u) << name << " derives from Kit_Object";
    }
    // A floor against an empty success: if the scan stopped recognising declarations, the loop
    // above would check nothing and still pass.
    EXPECT_GE(objectClasses, 30);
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
