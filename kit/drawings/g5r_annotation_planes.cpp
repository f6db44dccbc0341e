#include "kit/drawings/g5r_annotation_planes.h"

#include "kit/features/g5r_feature_tree_document.h"
#include "kit/features/g5r_relations.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_reader.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"

namespace {

// The container stream that holds the spec of a part's 3D annotations.
constexpr std::int32_t kAnnotationStream = 86;

// Puts back the reader that was current, whatever selecting another did (a
// failed open may leave none current).
class CurrentReaderScope {
public:
    CurrentReaderScope() : m_previous(g5r_spec_state().current) {}
    CurrentReaderScope(const CurrentReaderScope&) = delete;
    CurrentReaderScope& operator=(const CurrentReaderScope&) = delete;
    ~CurrentReaderScope() { g5r_spec_state().current = m_previous; }

private:
    G5r_SpecReader* m_previous;
};

// The linked plane's id when it belongs to the document; -1 otherwise.
std::int32_t PlaneOf(const g5r_SpecObject* plane, std::int32_t document)
{
    g5r_SpecAttribute* link = nullptr;
    if (!g5r_spec_find_attribute(plane, "TCAMTAPFV5Plane", link) || link->ValueCount() != 1)
        return -1;
    const g5r_SpecValue& value = link->values.front();
    if (value.kind != g5r_kValueReference || value.reference == nullptr) return -1;
    const auto& documentOf = g5r_relation_services().documentOf;
    if (!documentOf || documentOf(*value.reference) != document) return -1;
    return value.reference->objectNumber;
}

}  // namespace

int g5r_annotation_planes_read(std::vector<std::int32_t>& planes)
{
    const std::int32_t document = g5r_spec_get_current_document();
    const g5r_ContainerStream* stream =
        g5r_container_find_stream(g5r_container_get_current(), kAnnotationStream);
    if (stream == nullptr) return -1001;
    CurrentReaderScope scope;
    if (g5r_spec_select_reader(stream->id, 0) != 0) return -1001;
    std::int32_t index = 0;
    g5r_SpecObject* plane = nullptr;
    // Each search starts after the plane found last, so the walk ends.
    while (g5r_spec_find_object_by_name(plane, "TCAMTAPlane", index) == 1 && plane != nullptr) {
        const std::int32_t id = PlaneOf(plane, document);
        if (id != -1) planes.push_back(id);
        ++index;
    }
    return 0;
}

void g5r_annotation_planes_register_hooks()
{
    g5r_visibility_services().annotationPlanes = [] {
        std::vector<std::int32_t> planes;
        g5r_annotation_planes_read(planes);
        return planes;
    };
}
