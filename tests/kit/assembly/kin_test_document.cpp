/*
 * Builds an in-memory document for reader tests: a container directory with one stream for each
 * requested type, and an object store behind each stream. References between streams carry an
 * identifier made from the stream number, and a service registered by the constructor turns that
 * identifier back into the number. The directory, the services and the reader states are shared by
 * the whole process, so one document should be alive at a time. The destructor restores the saved
 * services and clears the rest.
 */
#include "tests/kit/assembly/kin_test_document.h"

#include <algorithm>
#include <stdexcept>

#include "kit/assembly/g5r_kin_access.h"
#include "kit/assembly/g5r_product_spec_kinds.h"
#include "kit/model/kit_kinematic.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_v5_state.h"

namespace rivu_test {

namespace {

// Containers are named by an identifier whose first part is the stream
// number.
constexpr std::int32_t kContainerMark = 0x4b494e;

// The streams of the document alive; links to any other container resolve
// to none.
std::vector<std::int32_t>& KnownStreams()
{
    // The service callback receives no document, so the live stream numbers are kept here; each
    // constructor replaces them and the destructor empties them.
    static std::vector<std::int32_t> streams;
    return streams;
}

int StreamOf(const Kit_UUID& uuid)
{
    // The whole identifier is rebuilt and compared, so a foreign one that merely starts with a
    // live stream's number is refused. ContainerId(3) gives 3 if stream 3 is alive, otherwise -1.
    const std::vector<std::int32_t>& known = KnownStreams();
    const bool ours = uuid == KinDocument::ContainerId(uuid[0]) &&
                      std::find(known.begin(), known.end(), uuid[0]) != known.end();
    return ours ? uuid[0] : -1;
}

// Runs both before building and after teardown, so results of one test do not reach the next.
void ClearStates()
{
    g5r_kin_state().reset();
    g5r_product_spec_state().reset();
    kit_reading_diagnostics().Clear();
    Kit_Kinematic::Release();
}

}  // namespace

KinDocument::KinDocument(std::vector<std::int32_t> streamTypes, int capacity)
{
    ClearStates();
    m_base = std::make_unique<SpecObjectStore>(capacity);
    auto directory = g5r_container_new(0);
    g5r_ContainerStream& root = directory->AddStream("root", {});
    root.InitForType(1, -1, *directory);
    std::vector<std::int32_t> ids;
    for (const std::int32_t type : streamTypes) {
        g5r_ContainerStream& stream = directory->AddStream("s", {});
        stream.InitForType(type, root.id, *directory);
        directory->At(0)->AddSubStream(stream.id);
        ids.push_back(stream.id);
    }
    g5r_container_set_current(std::move(directory));
    for (std::size_t i = 0; i < streamTypes.size(); ++i) {
        // Stores are numbered by their stream, and number 1 is taken by the base store, so a clash
        // stops the setup.
        if (ids[i] == 1) throw std::logic_error("stream 1 is the base store's");
        m_stores.emplace_back(streamTypes[i], std::make_unique<SpecObjectStore>(capacity, ids[i]));
    }
    KnownStreams() = ids;
    // The previous services are copied first; only entityOf is replaced, and the destructor puts
    // the whole set back.
    m_saved = g5r_v5_state().v4Services;
    g5r_V4Services services = m_saved;
    services.entityOf = StreamOf;
    g5r_register_v4_services(services);
}

KinDocument::~KinDocument()
{
    // The callback is withdrawn before the streams it answers for, and the stores go before the
    // container directory.
    g5r_register_v4_services(m_saved);
    KnownStreams().clear();
    m_stores.clear();
    m_base.reset();
    g5r_container_free_all();
    ClearStates();
}

SpecObjectStore& KinDocument::Store(std::int32_t streamType)
{
    // If a type was requested twice, the first stream of that type is the one found.
    for (auto& [type, store] : m_stores)
        if (type == streamType) return *store;
    throw std::out_of_range("no stream of that type");
}

std::int32_t KinDocument::Stream(std::int32_t streamType) const
{
    for (const auto& [type, store] : m_stores)
        if (type == streamType) return store->Reader().Document();
    throw std::out_of_range("no stream of that type");
}

g5r_SpecObject& KinDocument::Add(std::int32_t streamType, KinCatalogueType type)
{
    return Store(streamType).Add(type.catalogue, type.type);
}

g5r_SpecObject& KinDocument::Add(std::int32_t streamType) { return Store(streamType).Add(); }

void KinDocument::Select(std::int32_t streamType) const
{
    g5r_spec_select_reader(Stream(streamType), 0);
}

Kit_UUID KinDocument::ContainerId(std::int32_t stream)
{
    return Kit_UUID(stream, kContainerMark, 0, 0);
}

void KinDocument::Link(g5r_SpecObject& from, std::int32_t stream, std::int32_t id)
{
    g5r_SpecReference reference;
    reference.uuid = ContainerId(stream);
    reference.objectNumber = id;
    reference.documentReference = 0;
    from.references.push_back(reference);
}

g5r_SpecValue KinDocument::Reference(std::int32_t stream, std::int32_t id)
{
    // The target is not looked up, so a reference to an absent object or stream can be built as
    // well.
    g5r_SpecReference reference;
    reference.uuid = ContainerId(stream);
    reference.objectNumber = id;
    return g5r_SpecValue::Reference(reference);
}

}  // namespace rivu_test
