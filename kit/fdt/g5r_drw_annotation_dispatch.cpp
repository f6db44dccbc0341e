/*
 * A fixed table of rows maps late type names to builders, and a second array with the same indices
 * holds the builder registered for each row. Building an annotation finds the first row that
 * matches the object's late type name, calls its builder and lets the row's own rule judge the
 * answer. The builder array is shared by the whole process, so builders have to be registered
 * before the first object of their kind is read.
 */
#include "kit/fdt/g5r_drw_annotation_dispatch.h"

#include <cstring>
#include <string>
#include <string_view>

#include "kit/base/kit_exception.h"
#include "kit/fdt/g5r_fdt_engine.h"
#include "kit/fdt/g5r_fdt_trace.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/spec/g5r_spec_object.h"

namespace {

// Builders disagree on what their answer means, so each row names its rule: an answer of 5
// succeeds under NotMinusOne and NonZero but fails under Zero.
enum class Success { NotMinusOne, Zero, NonZero };

// The first name is also the key for registering; the second is an alternative that matches
// objects but is not accepted as a row name.
struct Row {
    const char* names[2];
    // Only the dimension row compares a prefix.
    bool prefix;
    Success success;
};

// In the order they are tried.
constexpr Row kRows[] = {
    {{"DrwDimension", nullptr}, true, Success::NotMinusOne},
    {{"DrwText", nullptr}, false, Success::NotMinusOne},
    {{"DftBalloon", nullptr}, false, Success::Zero},
    {{"DrwDatumTarget", nullptr}, false, Success::NotMinusOne},
    {{"DrwTable", nullptr}, false, Success::NotMinusOne},
    {{"DrwCoordDimension", nullptr}, false, Success::Zero},
    {{"DrwDatumFeature", nullptr}, false, Success::NotMinusOne},
    {{"DrwGDT", "DftGDT"}, false, Success::NotMinusOne},
    {{"DrwRough", "DftRough"}, false, Success::NotMinusOne},
    {{"DrwWelding", "DftWelding"}, false, Success::NotMinusOne},
    {{"DrwAreaFill", nullptr}, false, Success::NotMinusOne},
    {{"DrwCenterLine", nullptr}, false, Success::NonZero},
    {{"DrwArrow", "DftArrow"}, false, Success::NotMinusOne},
};
constexpr std::size_t kRowCount = sizeof(kRows) / sizeof(kRows[0]);

// Runs parallel to kRows: rows[i] is the builder of kRows[i], so a new table row gets its empty
// slot by itself.
struct Builders {
    g5r_DrwAnnotationBuilder rows[kRowCount] = {};
};

Builders& builders()
{
    // A local static is constructed on first use, so a registration made during static
    // initialisation elsewhere still finds it ready.
    static Builders state;
    return state;
}

int RowOfName(const char* rowName)
{
    if (rowName == nullptr) return -1;
    for (std::size_t i = 0; i < kRowCount; ++i)
        if (std::strcmp(kRows[i].names[0], rowName) == 0) return static_cast<int>(i);
    return -1;
}

bool Matches(const Row& row, std::string_view name)
{
    // "DrwDimension" has exactly 12 characters, so any longer name that starts with it matches,
    // while a shorter one does not.
    if (row.prefix) return name.substr(0, 12) == std::string_view(row.names[0]).substr(0, 12);
    for (const char* candidate : row.names)
        if (candidate != nullptr && name == candidate) return true;
    return false;
}

bool Succeeded(const Row& row, int answer)
{
    switch (row.success) {
        case Success::Zero:
            return answer == 0;
        case Success::NonZero:
            return answer != 0;
        case Success::NotMinusOne:
            break;
    }
    return answer != -1;
}

}  // namespace

int g5r_drw_register_annotation_builder(const char* rowName, g5r_DrwAnnotationBuilder builder)
{
    const int row = RowOfName(rowName);
    if (row < 0) return -1;
    builders().rows[row] = builder;
    return 0;
}

g5r_DrwAnnotationBuilder g5r_drw_annotation_builder(const char* rowName)
{
    const int row = RowOfName(rowName);
    return row < 0 ? nullptr : builders().rows[row];
}

void g5r_drw_reset_annotation_builders() { builders() = Builders{}; }

bool g5r_drw_builder_succeeded(const char* rowName, int answer)
{
    const int row = RowOfName(rowName);
    if (row < 0) return false;
    return Succeeded(kRows[row], answer);
}

Kit_StatusValue g5r_drw_build_annotation(const g5r_SpecObject* object,
                                         Kit_SmartPtr<Kit_2dEntity>& out,
                                         const g5r_SpecObject* textSource)
{
    // Cleared first, so that each failing return below leaves the caller with an empty entity.
    out.Clear();
    const char* late = nullptr;
    if (g5r_spec_object_get_late_type_name(object, late) != 1 || late == nullptr) return -1;
    const std::string_view name(late);
    for (std::size_t i = 0; i < kRowCount; ++i) {
        if (!Matches(kRows[i], name)) continue;
        const g5r_DrwAnnotationBuilder builder = builders().rows[i];
        if (builder == nullptr) {
            Kit_string display;
            g5r_FdtEngine::read_alias_attributes(object, display);
            g5r_fdt_trace_not_processed(display, late);
            return -1;
        }
        // The builder fills a local pointer, so whatever it made before failing does not reach the
        // caller.
        Kit_SmartPtr<Kit_2dEntity> local;
        // Index 1 is the "DrwText" row; moving that row in kRows means changing this number too.
        const int answer = builder(object, local, i == 1 ? textSource : nullptr);
        if (Succeeded(kRows[i], answer) && local) {
            out = local;
            return 0;
        }
        // The first matching row settles the matter: when its builder fails, later rows are not
        // tried.
        return -1;
    }
    return -1;
}

Kit_StatusValue g5r_drw_build_annotation_guarded(const g5r_SpecObject* object,
                                                 Kit_SmartPtr<Kit_2dEntity>& out,
                                                 const g5r_SpecObject* textSource)
{
    try {
        return g5r_drw_build_annotation(object, out, textSource);
    } catch (const Kit_Exception& error) {
        out.Clear();
        kit_reading_diagnostics().Report(
            Kit_Severity::Error, "drawing annotation", 0, object != nullptr ? object->objectId : 0,
            std::string(error.what()) + " building the annotation; it is left out");
        return -1;
    }
}
