// The kernel's B-rep headers compile and work: building, meshing and
// reading back the triangulation of a box.

#include <gtest/gtest.h>

#include <Message_ProgressRange.hxx>
// ShapeFix_Solid.hxx uses Message_ProgressRange without including it.
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <ShapeFix_Solid.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

TEST(KernelHeaders, MeshedBoxHasTwelveTriangles)
{
    TopoDS_Shape box = BRepPrimAPI_MakeBox(1.0, 2.0, 3.0).Shape();
    // The constructor does the meshing and stores the triangulation in the box's faces, so mesh is
    // not used again; without it Triangulation below would return null handles.
    BRepMesh_IncrementalMesh mesh(box, 0.1);
    int triangles = 0;
    for (TopExp_Explorer it(box, TopAbs_FACE); it.More(); it.Next()) {
        TopLoc_Location location;
        const Handle(Poly_Triangulation) t =
            BRep_Tool::Triangulation(TopoDS::Face(it.Current()), location);
        ASSERT_FALSE(t.IsNull());
        triangles += t->NbTriangles();
    }
    // Six flat rectangular faces of two triangles each: no face needs more, whatever the
    // deflection.
    EXPECT_EQ(triangles, 12);

    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    builder.Add(compound, box);
    int solids = 0;
    // The explorer descends through the compound to the solid inside it, which shows that the
    // builder's Add took effect.
    for (TopExp_Explorer it(compound, TopAbs_SOLID); it.More(); it.Next()) ++solids;
    EXPECT_EQ(solids, 1);
    ShapeFix_Solid fix;
    EXPECT_NO_THROW(fix.Init(TopoDS::Solid(TopExp_Explorer(box, TopAbs_SOLID).Current())));
}
