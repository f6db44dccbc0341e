// The geometry kernel module's entry table: the solid functions, and the
// body store's operations as plain data for the rest of the host.

#include <BRepBuilderAPI_Transform.hxx>
#include <BinTools.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "platform/host/host_internals.h"
#include "platform/host/host_kernel.h"
#include "platform/host/host_state.h"
#include "platform/host/solid_store.h"

using rivu::host::SolidStore;

namespace {

// The bodies outlive any one host state: a reset only empties them.
SolidStore& Store()
{
    static SolidStore store;
    return store;
}

char* CopyOut(const std::string& s)
{
    auto* out = static_cast<char*>(std::malloc(s.size() + 1));
    if (out != nullptr) std::memcpy(out, s.c_str(), s.size() + 1);
    return out;
}

// A body read from the document's byte form; a null shape when the bytes
// hold none, `why` then the kernel's words (empty when it had none).
TopoDS_Shape ReadBody(const char* bytes, size_t size, std::string* why)
{
    TopoDS_Shape shape;
    try {
        std::istringstream in(std::string(bytes, size));
        BinTools::Read(shape, in);
    } catch (const Standard_Failure& f) {
        *why = f.GetMessageString();
        return TopoDS_Shape();
    }
    return shape;
}

void Attach()
{
    host_state().in().solids = &Store();
}

void Clear()
{
    Store().Clear();
}

int Describe(const db_list_ent_type* solid, rivu::host::SolidSummary* out)
{
    return rivu::host::DescribeSolid(solid, out) ? 1 : 0;
}

int BodyBytes(int32_t tag, char** bytes, size_t* size)
{
    const TopoDS_Shape* shape = Store().Find(tag);
    if (shape == nullptr) return 0;
    std::ostringstream out;
    BinTools::Write(*shape, out);
    const std::string s = out.str();
    *bytes = static_cast<char*>(std::malloc(s.size() == 0 ? 1 : s.size()));
    if (*bytes == nullptr) return 0;
    std::memcpy(*bytes, s.data(), s.size());
    *size = s.size();
    return 1;
}

int BodyFaces(const char* bytes, size_t size, char** why)
{
    std::string reason;
    const TopoDS_Shape shape = ReadBody(bytes, size, &reason);
    if (shape.IsNull()) {
        *why = CopyOut(reason);
        return -1;
    }
    int faces = 0;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) ++faces;
    return faces;
}

int PutBody(int32_t tag, const char* bytes, size_t size)
{
    std::string why;
    const TopoDS_Shape shape = ReadBody(bytes, size, &why);
    if (shape.IsNull()) return 0;
    Store().Put(tag, shape);
    return 1;
}

int FaceColours(int32_t tag, const int16_t** colours)
{
    const std::vector<int16_t>& c = Store().FaceColours(tag);
    *colours = c.data();
    return static_cast<int>(c.size());
}

void SetFaceColours(int32_t tag, const int16_t* colours, int count)
{
    Store().SetFaceColours(tag, std::vector<int16_t>(colours, colours + (count > 0 ? count : 0)));
}

int TransformBody(int32_t tag, const double m[16], int32_t* new_tag)
{
    const TopoDS_Shape* body = Store().Find(tag);
    if (body == nullptr) return 0;
    try {
        gp_Trsf t;
        t.SetValues(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11]);
        BRepBuilderAPI_Transform moved(*body, t, true);
        *new_tag = Store().Add(moved.Shape());
        // A copy keeps the faces in order, so their colours too.
        Store().SetFaceColours(*new_tag, Store().FaceColours(tag));
    } catch (const Standard_Failure&) {
        return 0;
    }
    return 1;
}

const RivuHostKernelTable kTable = {
    kRivuHostKernelVersion,
    &Attach,
    &Clear,
    &sld_import_solid,
    &sld_import_error_index,
    &sld_import_error_messages,
    &stitchSurfaces,
    &sld_convert_tags_to_mc_ents,
    &Describe,
    &BodyBytes,
    &BodyFaces,
    &PutBody,
    &FaceColours,
    &SetFaceColours,
    &TransformBody,
};

}  // namespace

extern "C" const RivuHostKernelTable* rivu_host_kernel_table(void)
{
    return &kTable;
}
