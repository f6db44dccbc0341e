/*
 * Walks the live entities of the host database and hands each to a writer of the outside plug-in,
 * which gathers them in a V4 model in memory. cat4_WriteModelFile clears the shared export state,
 * has cat4_BuildV4Model fill the model, then gives the plug-in the file name. The build must open
 * the model before any entity is written, and it converts solids to surfaces before the walk
 * starts. For each entity WriteEntity picks the writer by kind, then puts colour, layer and line
 * style on the id it got back. The counts stay in the state, where the cat_GetLast functions read
 * them later.
 */
#include "plugin/catia_v4/cat4_export.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "platform/host/host_app.h"
#include "platform/host/host_db.h"
#include "platform/host/host_solids.h"
#include "platform/host/host_state.h"
#include "platform/host/host_vectors.h"
#include "platform/host/host_views.h"
#include "plugin/catia_v4/cat4_export_curves.h"
#include "plugin/catia_v4/cat4_export_trimmed.h"
#include "plugin/catia_v4/cat4_exports.h"
#include "plugin/catia_v4/cat4_plugin_write.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/settings.h"
#include "plugin/ui/small_dialogs.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Degrees in one radian: host arcs hold radians, the conic record holds degrees.
constexpr double kDegrees = 57.29577951308232;
// Angles closer than this (degrees) make a full circle.
constexpr double kFullCircle = 0.0001;
// Already a V4 style, so it does not pass through cat4_MapLineStyle.
constexpr int kPointLineStyle = 4;
// The host level that goes to V4 layer 0; other levels keep their number.
constexpr int kLayerZeroLevel = 255;

// V4 colour of each host colour.
constexpr std::uint8_t kColorTable[256] = {
    6, 58, 43, 106, 28, 88, 71, 16, 13, 4,  3,  110, 2,  95, 5,  1,   // 0
    6, 57, 42, 106, 27, 87, 70, 16, 12, 4,  3,  110, 2,  95, 5,  1,   // 16
    6, 57, 42, 105, 27, 87, 70, 15, 12, 64, 49, 109, 34, 94, 79, 19,  // 32
    6, 56, 41, 105, 26, 86, 26, 15, 11, 64, 49, 109, 34, 94, 79, 19,  // 48
    6, 56, 41, 104, 26, 86, 69, 14, 11, 63, 48, 108, 33, 93, 78, 18,  // 64
    6, 55, 40, 104, 25, 85, 25, 14, 10, 63, 48, 108, 33, 93, 78, 18,  // 80
    6, 55, 40, 103, 25, 85, 25, 13, 10, 62, 47, 107, 32, 92, 77, 17,  // 96
    6, 54, 39, 103, 24, 84, 24, 13, 9,  62, 47, 107, 32, 92, 77, 17,  // 112
    6, 54, 39, 103, 24, 84, 24, 13, 9,  61, 46, 106, 31, 91, 76, 16,  // 128
    6, 53, 38, 102, 23, 83, 3,  12, 8,  61, 46, 106, 31, 91, 76, 16,  // 144
    6, 53, 38, 102, 23, 83, 49, 12, 8,  60, 45, 105, 30, 90, 75, 15,  // 160
    6, 52, 37, 101, 22, 82, 49, 11, 7,  60, 45, 105, 30, 90, 75, 15,  // 176
    6, 52, 37, 101, 22, 82, 48, 11, 7,  59, 44, 104, 29, 89, 74, 14,  // 192
    6, 51, 36, 100, 21, 81, 48, 10, 67, 59, 44, 104, 29, 89, 74, 14,  // 208
    6, 51, 36, 100, 21, 81, 47, 10, 6,  58, 43, 103, 28, 88, 73, 13,  // 224
    6, 51, 36, 98,  21, 21, 47, 9,  66, 58, 43, 103, 28, 88, 72, 13,  // 240
};

// The host's undo transaction around the walk: whatever happens, it is
// aborted, and the surfaces made from solids leave the document.
class UndoScope {
public:
    UndoScope() { mc_UndoTransStart(); }
    ~UndoScope() { mc_UndoTransTerminate(); }
    // A copy would end the same transaction a second time.
    UndoScope(const UndoScope&) = delete;
    UndoScope& operator=(const UndoScope&) = delete;
};

// Counts with the same selection and kind mask as the walk in cat4_BuildV4Model, so the two must
// be changed together. It runs before the solids are converted, so the surfaces made from them are
// not in the number.
int CountEntities()
{
    db_list_ent_type* pos = host_state().db_start;
    db_list_ent_type* found = nullptr;
    ent e;
    zero_ent(e);
    int count = 0;
    while (get_ent(&pos, &e, &found, SEL_ALIVE, kCat4ExportKinds)) ++count;
    return count;
}

// Tests the same flag as cat4_ConvertSolidsToSurfaces. If the two differed, a solid could be
// missing from the model without being counted as skipped.
bool SolidWrittenAsFaces(const ent& e)
{
    return e.kind == ENT_SOLID && (e.sld.flags & SOLID_FLAG_NO_FACES) == 0;
}

// The style is the low 16 bits, read as signed: 0x00020003 gives 3, and 0xFFFF gives -1, which
// cat4_MapLineStyle turns into 1.
int LineStyleOf(const ent& e) { return static_cast<std::int16_t>(e.attrib.style & 0xFFFF); }

// The V4 entity written for a host entity, or a negative value; *exported
// tells whether its kind is exported at all.
int WriteByKind(const ent& e, bool* exported)
{
    *exported = true;
    switch (e.kind) {
        case ENT_POINT:
            return cat4_WritePoint(e);
        case ENT_LINE:
            return cat4_WriteLine(e);
        case ENT_ARC:
            return cat4_WriteArc(e);
        case ENT_SPLINE:
            return cat4_WriteSpline(e);
        case ENT_NURBS:
            // Control points of fewer than three coordinates are no 3D curve.
            if (e.nb.dim >= 3) return cat4_WriteNurbsCurve(e);
            // Leaves the switch for the common exit below, so the curve counts as a kind that is
            // not exported rather than as a refusal.
            break;
        case ENT_SURFACE:
            switch (e.surf.type) {
                case 0:
                    return cat4_WriteNurbsSurface(e);
                case 1:
                    return cat4_WritePatchSurface(e);
                case 2:
                case 4:
                case 6:
                case 7:
                case 9:
                    return cat4_WriteConvertedSurface(e);
                case 8:
                    return cat4_WriteOffsetSurface(e);
                case 10:
                    return cat4_WriteTrimmedEntity(e);
                // Types without a case, such as 3 and 5, also end as not exported.
                default:
                    break;
            }
            break;
        default:
            break;
    }
    *exported = false;
    // This value is 0 and not negative, so a caller has to look at *exported to tell it from an
    // id.
    return kCat4NotExported;
}

// cat4_WriteEntity, telling whether a V4 entity was written and whether its
// kind is exported at all.
int WriteEntity(const ent& e, bool* written, bool* kind_exported = nullptr)
{
    bool exported = false;
    const int id = WriteByKind(e, &exported);
    if (kind_exported != nullptr) *kind_exported = exported;
    *written = exported && id >= 0;
    // Without an entity there is no id to put attributes on; the result goes back as it is.
    if (!*written) return id;
    const Cat4WriteFunctions& fn = cat4_fn_write();
    // *written stays true here: the entity is already in the model, only its attributes cannot be
    // set.
    if (fn.wrentcol == nullptr || fn.wrentlay == nullptr || fn.wrentlty == nullptr) return -1;
    int result = fn.wrentcol(id, cat4_MapColor(e.color));
    result = fn.wrentlay(id, e.level == kLayerZeroLevel ? 0 : e.level);
    const int style = e.kind == ENT_POINT ? kPointLineStyle : cat4_MapLineStyle(LineStyleOf(e));
    result = fn.wrentlty(id, style);
    return result;
}

}  // namespace

Cat4ExportState& cat4_export_state()
{
    static Cat4ExportState state;
    return state;
}

// Either pointer may be null. The counts can be above zero although the result is 0, since the
// file is written only after the walk.
extern "C" int cat_GetLastExportCounts(int* written, int* skipped)
{
    const Cat4ExportState& state = cat4_export_state();
    if (written != nullptr) *written = state.entities_written;
    if (skipped != nullptr) *skipped = state.entities_skipped;
    return state.model_written ? 1 : 0;
}

// The result is the full length even when the text is cut, so a caller can pass null or size 0
// first and then provide length + 1 bytes. With size 5, "1 note (not written" arrives as "1 no"
// and the terminator.
extern "C" int cat_GetLastExportShortfall(char* text, int size)
{
    const std::string why = cat4_ExportShortfallText(cat4_export_state());
    if (text != nullptr && size > 0) {
        const std::size_t n = std::min(why.size(), static_cast<std::size_t>(size - 1));
        why.copy(text, n);
        text[n] = '\0';
    }
    return static_cast<int>(why.size());
}

// Lists the named kinds in the order of their kind numbers, then the unnamed ones as one sum, then
// the refusals. With 3 skipped entities of which 1 is a note, the text is "1 note (not written to
// V4 models), 2 refused by the plug-in or not converted".
std::string cat4_ExportShortfallText(const Cat4ExportState& state)
{
    struct KindWords {
        int kind;
        const char* one;
        const char* many;
    };
    static constexpr KindWords kWords[] = {
        {ENT_NOTE, "note", "notes"},    {ENT_MESH, "mesh", "meshes"},
        {ENT_SOLID, "solid", "solids"}, {ENT_SURFACE, "surface", "surfaces"},
        {ENT_NURBS, "curve", "curves"}, {ENT_POINT, "point", "points"},
    };
    std::string text;
    const auto add = [&text](int n, const std::string& what) {
        // Parts with nothing to tell are dropped here, so the calls below need no test of their
        // own.
        if (n <= 0) return;
        if (!text.empty()) text += ", ";
        text += std::to_string(n) + " " + what;
    };
    int kinds_left_out = 0;
    int others = 0;
    for (const auto& [kind, n] : state.not_exported_kinds) {
        kinds_left_out += n;
        const KindWords* words = nullptr;
        for (const KindWords& w : kWords) {
            if (w.kind == kind) words = &w;
        }
        // Kinds without words in the table are summed, so that they make one part of the text.
        if (words == nullptr) {
            others += n;
            continue;
        }
        add(n, std::string(n == 1 ? words->one : words->many) + " (not written to V4 models)");
    }
    add(others, std::string(others == 1 ? "entity" : "entities") +
                    " of other kinds (not written to V4 models)");
    // Refusals have no counter of their own; they are what remains of the skipped entities. This
    // holds as long as each entity in not_exported_kinds is also counted in entities_skipped.
    add(state.entities_skipped - kinds_left_out, "refused by the plug-in or not converted");
    return text;
}

// An 8-bit index cannot leave the 256 entries, so no range check is needed. Colour 0 gives 6,
// colour 255 gives 13.
int cat4_MapColor(std::uint8_t colour) { return kColorTable[colour]; }

// Styles 3 and 4 share one V4 style, so the mapping cannot be reversed. Any style not listed,
// negative ones included, becomes 1.
int cat4_MapLineStyle(int style)
{
    switch (style) {
        case 1:
            return 1;
        case 2:
            return 2;
        case 3:
        case 4:
            return 4;
        case 5:
            return 3;
        default:
            return 1;
    }
}

std::string cat4_ModelFileName(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t name_start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    // A dot in a folder name is no extension: "out.v1/part" stays whole, while "out.v1/part.MODEL"
    // becomes "out.v1/part".
    if (dot == std::string::npos || dot < name_start) return path;
    std::string extension = path.substr(dot);
    for (char& c : extension) {
        // Only A to Z are lowered, which keeps the comparison independent of the locale.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    // The plug-in adds ".model"; any other extension stays in the name.
    return extension == ".model" ? path.substr(0, dot) : path;
}

int cat4_WriteModelFile(const char* path)
{
    // Cleared before anything can fail, so that an export that stops early does not report the
    // numbers of the one before.
    cat4_export_state().reset();
    const Cat4WriteFunctions& fn = cat4_fn_write();
    // Whatever the build did, the plug-in's model is freed.
    struct FreeModel {
        const Cat4WriteFunctions& fn;
        ~FreeModel()
        {
            // The test is needed because the build also fails when this very function is missing,
            // and the destructor runs then too.
            if (fn.wrfremod != nullptr) fn.wrfremod();
        }
    } free_model{fn};
    if (!cat4_BuildV4Model()) return 0;
    const std::string name = cat4_ModelFileName(path != nullptr ? path : "");
    cat4_export_state().last_name = name;
    const WriteV4Settings* settings = cat4_WriteSettings();
    const int codepage = settings != nullptr ? settings->codepage : WriteV4Settings().codepage;
    // wrV4mdl needs no null test: the build returns true only after it has found it.
    cat4_export_state().model_result = fn.wrV4mdl(name.c_str(), codepage);
    cat4_export_state().model_written = cat4_export_state().model_result >= 0;
    return cat4_export_state().model_written ? 1 : 0;
}

bool cat4_BuildV4Model()
{
    const Cat4WriteFunctions& fn = cat4_fn_write();
    // Checked before the database or the plug-in is touched. wrfremod is not called in this
    // function, but without it the caller could not free the model.
    if (fn.wrinimd2 == nullptr || fn.wrset == nullptr || fn.wrV4mdl == nullptr ||
        fn.wrfremod == nullptr) {
        return false;
    }
    const int count = CountEntities();
    CDlgProgressBar progress;
    progress.SetRange(count);
    progress.SetPos(0);

    // Millimetres per drawing unit: 1 for metric drawings, 25.4 for inches.
    const double unit = IsMetric() ? 1.0 : 25.4;
    // Without a model the writers would refuse every entity.
    if (fn.wrinimd2(4, "CatWrite", unit, 0.0) < 0) return false;
    std::int16_t set = 0;
    fn.wrset(&set);
    {
        // The braces set how long the surfaces made from solids exist: they must be there for the
        // whole walk and are gone before the comment is written.
        UndoScope undo;
        // Has to run inside the undo scope and before the walk takes its start position.
        cat4_ConvertSolidsToSurfaces();
        db_list_ent_type* pos = host_state().db_start;
        db_list_ent_type* found = nullptr;
        ent e;
        zero_ent(e);
        int done = 0;
        Cat4ExportState& state = cat4_export_state();
        while (get_ent(&pos, &e, &found, SEL_ALIVE, kCat4ExportKinds)) {
            bool written = false;
            // Starts as true because WriteEntity sets it only after the writer returns. An entity
            // whose writer throws is thus counted as a failed conversion, not as a kind that is
            // not exported.
            bool kind_exported = true;
            // One entity that fails in its conversion does not end the export.
            try {
                WriteEntity(e, &written, &kind_exported);
            } catch (const std::exception&) {
                written = false;
            }
            if (written) {
                ++state.entities_written;
            } else if (e.kind != ENT_DATA && !SolidWrittenAsFaces(e)) {
                // Data entities carry byte streams (the CATIA tree), not
                // geometry a model could hold; a solid is in the model as
                // its faces.
                ++state.entities_skipped;
                if (!kind_exported) ++state.not_exported_kinds[e.kind];
            }
            progress.SetPos(++done);
        }
    }
    const Cat4WriteCallbacks& callbacks = cat4_WriteCallbacks();
    // The comment is optional: without a reader, a writer or any text the model still counts as
    // built.
    if (callbacks.ReadComment != nullptr && fn.wrmodcom != nullptr) {
        std::string comment;
        callbacks.ReadComment(comment);
        if (!comment.empty()) fn.wrmodcom(comment.c_str());
    }
    return true;
}

// Call this only within an undo transaction: the surfaces are added to the host document and leave
// it when that transaction is aborted.
void cat4_ConvertSolidsToSurfaces()
{
    db_list_ent_type* pos = host_state().db_start;
    db_list_ent_type* found = nullptr;
    ent e;
    zero_ent(e);
    while (get_ent(&pos, &e, &found, SEL_ALIVE, ENT_SOLID)) {
        if (e.kind != ENT_SOLID || (e.sld.flags & SOLID_FLAG_NO_FACES) != 0) continue;
        std::int32_t tag = 0;
        if (sld_get_tag_from_solid(found, &tag) != 0) continue;
        sld_convert_tags_to_mc_ents(1, &tag, 0.0, 0, 1, 0);
    }
}

int cat4_WriteEntity(const ent& e)
{
    bool written = false;
    return WriteEntity(e, &written);
}

int cat4_WritePoint(const ent& e)
{
    const Cat4WriteFunctions& fn = cat4_fn_write();
    // A missing writer gives -1, so the entity counts as refused, not as an unexported kind. The
    // line and arc writers do the same.
    if (fn.wrpt3D == nullptr) return -1;
    const double point[3] = {e.pt.x[0], e.pt.x[1], e.pt.x[2]};
    return fn.wrpt3D(0, point);
}

// A line from (1, 2, 0) to (4, 6, 0) has length 5 and gives 0, 5, then 0.6, 0.8, 0, then 1, 2, 0.
Cat4LineRecord cat4_LineRecord(const line_type& line)
{
    const double d[3] = {line.p2[0] - line.p1[0], line.p2[1] - line.p1[1], line.p2[2] - line.p1[2]};
    const double length = std::hypot(d[0], d[1], d[2]);
    Cat4LineRecord record{};
    record[0] = 0.0;
    record[1] = length;
    for (int i = 0; i < 3; ++i) {
        // The test avoids 0 / 0, which would put NaN in the record.
        record[2 + i] = length > 0 ? d[i] / length : 0.0;
        record[5 + i] = line.p1[i];
    }
    return record;
}

int cat4_WriteLine(const ent& e)
{
    const Cat4WriteFunctions& fn = cat4_fn_write();
    if (fn.wrln3D == nullptr) return -1;
    const Cat4LineRecord record = cat4_LineRecord(e.ln);
    return fn.wrln3D(0, record.data());
}

// The first nine values are three rows, each with one coordinate of the centre, the x axis and the
// y axis. The centre follows again, then the radius and the two angles in degrees. On failure the
// record is left untouched.
bool cat4_ArcRecord(const arc_type& arc, Cat4ConicRecord* record)
{
    double centre[3], x_axis[3], y_axis[3];
    const double x[3] = {1, 0, 0};
    const double y[3] = {0, 1, 0};
    // An arc of a view the host does not know has no plane to be written in.
    if (!view_to_world(arc.c, arc.view, centre) || !view_to_world(x, arc.view, x_axis) ||
        !view_to_world(y, arc.view, y_axis)) {
        return false;
    }
    double a0 = arc.sa;
    double a1 = arc.sa + arc.sweep;
    restrict_angle(0, kTwoPi, &a0);
    restrict_angle(0, kTwoPi, &a1);
    a0 *= kDegrees;
    a1 *= kDegrees;
    double start = 0, end = 360;
    // A full circle runs from 0 to 360 whichever way it turns; taking its
    // ends in the clockwise order would make it an arc of no length.
    if (std::fabs(a0 - a1) >= kFullCircle) {
        start = arc.sweep > 0 ? a0 : a1;
        end = arc.sweep > 0 ? a1 : a0;
        // The record runs from start up to end, so an arc across 0 ends above 360. Start 270 with
        // sweep +180 wraps to 270 and 90 and becomes 270 to 450; start 90 with sweep -180 has its
        // ends swapped and gives the same.
        if (end < start) end += 360;
    }

    Cat4ConicRecord& m = *record;
    for (int row = 0; row < 3; ++row) {
        m[row * 3 + 0] = centre[row];
        m[row * 3 + 1] = x_axis[row];
        m[row * 3 + 2] = y_axis[row];
        m[9 + row] = centre[row];
    }
    m[12] = arc.r;
    m[13] = start;
    m[14] = end;
    return true;
}

int cat4_WriteArc(const ent& e)
{
    const Cat4WriteFunctions& fn = cat4_fn_write();
    if (fn.wrcon3D == nullptr) return -1;
    Cat4ConicRecord record{};
    if (!cat4_ArcRecord(e.arc, &record)) return -1;
    return fn.wrcon3D(0, V4P_TYPE_CIRCLE, record.data());
}
