// Captures of the set: name, camera, the annotations and construction
// geometry they show, and the view they name.
#include <algorithm>

#include "kit/fdt/g5r_fdt_engine.h"
#include "kit/fdt/g5r_fdt_spec_access.h"
#include "kit/spec/g5r_spec_follow.h"
#include "kit/spec/g5r_spec_registry.h"

Kit_StatusValue g5r_FdtEngine::read_capture_at(int index, g5r_FdtCaptureRecord& record)
{
    if (index < 0 || static_cast<std::uint32_t>(index) >= captures.size()) return -1;
    const g5r_FdtDocumentScope scope;
    if (static_cast<std::uint32_t>(index) < captureDocuments.size() &&
        captureDocuments[static_cast<std::size_t>(index)] >= 0)
        g5r_spec_select_reader(captureDocuments[static_cast<std::size_t>(index)], 0);
    return read_capture(captures[static_cast<std::size_t>(index)], record);
}

Kit_StatusValue g5r_FdtEngine::read_capture(const g5r_SpecObject* object,
                                            g5r_FdtCaptureRecord& record)
{
    if (object == nullptr) return -1;
    const g5r_FdtDocumentScope scope;
    record.specId = object->objectId;
    read_alias_attributes(object, record.name);
    record.shown = g5r_fdt_object_hidden(object) ? 0 : 1;

    for (const auto& attribute : object->linkAttributes) {
        if (!attribute) continue;
        for (const g5r_SpecValue& value : attribute->values) {
            if (value.kind != g5r_kValueObjectLink || value.object == nullptr) continue;
            int entry = -1;
            if (find_entry(value.object, entry) == 0) {
                record.annotations.push_back(entry);
            } else if (constructed_geometry_type(value.object) != 0) {
                const auto found = constructionNumberMap.find(value.object->objectId);
                record.constructionNumbers.push_back(
                    found != constructionNumberMap.end() ? found->second : 0);
            }
        }
    }

    g5r_CameraRecord camera;
    record.cameraRead = 0;
    for (std::size_t i = 0; i < object->references.size(); ++i) {
        int status = -1;
        const g5r_SpecObject* target =
            g5r_spec_get_linked_object_at(object, static_cast<int>(i), false, status);
        if (target == nullptr) continue;
        int read = -1;
        g5r_spec_read_camera(read, target, camera);
        if (read == 0) record.cameraRead = 1;
    }
    scope.Restore();

    const g5r_SpecAttribute* cache = g5r_fdt_nested(object, "CacheCam");
    const g5r_SpecValue* cacheValue = g5r_fdt_entry(cache, 0, g5r_kValueInteger);
    const std::int32_t cached = cacheValue != nullptr ? cacheValue->integer : -1;
    const g5r_SpecValue* stored = g5r_fdt_value(object, "CacheCam", 1, g5r_kValueNested);
    if (cached == 1 && record.cameraRead == 0 && stored != nullptr &&
        stored->nested->ValueCount() == 14) {
        double v[14] = {};
        for (int i = 0; i < 14; ++i) {
            const g5r_SpecValue* real = g5r_fdt_entry(stored->nested.get(), i, g5r_kValueReal);
            v[i] = real != nullptr ? real->real : 0.0;
        }
        camera.origin = Kit_pnt(v[0], v[1], v[2]);
        camera.zenith = Kit_vec(v[6], v[7], v[8]);
        camera.target = Kit_vec(v[9], v[10], v[11]);
        camera.viewAngle = v[12];
        camera.zoom = v[13];
    }
    record.camera = camera;
    record.camera.secondId = cached;
    record.viewMode = object->graphicProps ? (object->graphicProps->visuFlags & 0x01) : 0;
    // The feature-tree nodes of a part's capture and the documents of a
    // product's capture are not read yet.

    const g5r_SpecAttribute* viewBlock = g5r_fdt_nested(object, "CaptureViewBloc");
    record.viewIndex = -1;
    if (viewBlock != nullptr) {
        const g5r_SpecValue* has = g5r_fdt_entry(viewBlock, 2, g5r_kValueInteger);
        record.hasView = has != nullptr && has->integer != 0 ? 1 : 0;
    }
    if (record.hasView == 1) {
        for (const auto& attribute : object->linkAttributes) {
            const g5r_SpecValue* first =
                attribute ? g5r_fdt_entry(attribute.get(), 0, g5r_kValueObjectLink) : nullptr;
            if (first == nullptr || first->object->references.empty()) continue;
            const std::int32_t wanted = first->object->references.front().objectNumber;
            for (std::size_t v = 0; v < views.size(); ++v) {
                if (views[v] != nullptr && views[v]->object != nullptr &&
                    views[v]->object->objectId == wanted) {
                    record.viewIndex = static_cast<std::int32_t>(v);
                    break;
                }
            }
            if (record.viewIndex >= 0) break;
        }
    }
    captureRecords.push_back(record);
    return 0;
}
