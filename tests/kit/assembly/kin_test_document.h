#pragma once
// A product document for the kinematics readers' tests: a container whose
// streams have the given types, each with a spec object store, links
// between their objects resolved by container (as the readers follow them
// in a real document), and the reading states of the kinematics, the
// product kinds and the diagnostics cleared before and after.

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/base/kit_uuid.h"
#include "kit/v5/g5r_v4_services.h"
#include "tests/support/spec_objects_builder.h"

namespace rivu_test {

// Late types of the product kinds the readers look for.
struct KinCatalogueType {
    const char* catalogue;
    std::int32_t type;
};
inline constexpr KinCatalogueType kKinMechanism{"CATSiMuStUpDocument.feat", 25};
inline constexpr KinCatalogueType kKinSensor{"CATSiKiMechanism.feat", 8};
inline constexpr KinCatalogueType kKinProduct{"ProductModel.feat", 2};
inline constexpr KinCatalogueType kKinConnector{"ProductModel.feat", 14};
inline constexpr KinCatalogueType kKinParameter{"Literals.feat", 3};
inline constexpr KinCatalogueType kKinConstraint{"MechMod.feat", 28};

class KinDocument {
public:
    // Streams of these types (12 the mechanisms container, 2 the product
    // container, 5 the constraints container), numbered from 2 in order.
    explicit KinDocument(std::vector<std::int32_t> streamTypes = {12, 2}, int capacity = 64);
    ~KinDocument();
    KinDocument(const KinDocument&) = delete;
    KinDocument& operator=(const KinDocument&) = delete;

    // The store and the stream number of the first stream of the type.
    SpecObjectStore& Store(std::int32_t streamType);
    std::int32_t Stream(std::int32_t streamType) const;
    // A new object of the stream's document with the late type.
    g5r_SpecObject& Add(std::int32_t streamType, KinCatalogueType type);
    g5r_SpecObject& Add(std::int32_t streamType);
    // Makes the stream's spec reader current.
    void Select(std::int32_t streamType) const;

    // The identifier that names the stream's container in links.
    static Kit_UUID ContainerId(std::int32_t stream);
    // Appends to the object's links one to object `id` of the stream's
    // document (which need not exist).
    static void Link(g5r_SpecObject& from, std::int32_t stream, std::int32_t id);
    // A reference value to object `id` of the stream's document.
    static g5r_SpecValue Reference(std::int32_t stream, std::int32_t id);

private:
    std::unique_ptr<SpecObjectStore> m_base;
    std::vector<std::pair<std::int32_t, std::unique_ptr<SpecObjectStore>>> m_stores;
    g5r_V4Services m_saved;
};

}  // namespace rivu_test
