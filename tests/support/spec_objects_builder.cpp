/*
 * Puts hand-made spec objects behind the global spec state, so code that looks objects up there
 * finds them without a stream. A store registers a memory reader, which the registry owns while
 * the store keeps a plain pointer to it. Objects are added through the store and then filled by
 * the free functions. A first store resets the whole state at both ends, so a joined store has to
 * be made after it.
 */
#include "tests/support/spec_objects_builder.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

#include "kit/spec/g5r_spec_registry.h"

namespace rivu_test {

namespace {

// A spec reader whose object table is made in memory instead of read.
class MemorySpecReader : public G5r_SpecReader {
public:
    explicit MemorySpecReader(int capacity) : G5r_SpecReader(std::make_unique<SpecBaseReader>())
    {
        // Ids index the table directly, so the highest id needs a count one above it: capacity 64
        // gives 65. The count is set before the tables are prepared.
        objectCount_ = capacity + 1;
        PrepareObjectTables();
    }

    void SetVersion(std::int32_t version) { version_ = version; }

    void Erase(std::int32_t id)
    {
        // Id 0, negative ids and ids past the table are ignored.
        if (id > 0 && id < static_cast<std::int32_t>(objects_.size())) {
            objects_[static_cast<std::size_t>(id)].reset();
        }
    }
};

constexpr std::int32_t kStreamId = 1;

}  // namespace

g5r_SpecValue SpecInt(std::int32_t value) { return g5r_SpecValue::Integer(value); }
g5r_SpecValue SpecReal(double value) { return g5r_SpecValue::Real(value); }
g5r_SpecValue SpecChar(std::uint8_t value) { return g5r_SpecValue::Character(value); }
g5r_SpecValue SpecBool(std::int8_t value) { return g5r_SpecValue::Boolean(value); }
g5r_SpecValue SpecText(const std::string& text)
{
    return g5r_SpecValue::String(g5r_spec_string_new(text, -1));
}

std::vector<g5r_SpecValue> SpecReals(const std::vector<double>& values)
{
    std::vector<g5r_SpecValue> out;
    for (const double v : values) out.push_back(SpecReal(v));
    return out;
}
g5r_SpecValue SpecMagnitude(const std::string& magnitude, double value)
{
    return g5r_SpecValue::NamedReal(g5r_spec_string_new(magnitude, -1), value);
}
g5r_SpecValue SpecLink(g5r_SpecObject& target) { return g5r_SpecValue::Link(&target); }
g5r_SpecValue SpecObjectNumber(std::int32_t id) { return g5r_SpecValue::ObjectNumber(id); }

SpecObjectStore::SpecObjectStore(int capacity)
{
    g5r_SpecState& state = g5r_spec_state();
    // Whatever an earlier store or test left in the state goes first, so catalogue numbers can
    // start at 1 again.
    state.reset();
    auto reader = std::make_unique<MemorySpecReader>(std::max(capacity, 1));
    reader->SetDocument(kStreamId);
    // The plain pointer is taken before the registry receives ownership.
    m_reader = reader.get();
    state.registry[kStreamId] = std::move(reader);
    state.current = m_reader;
}

// The current reader is left as it is; AddWithId switches to this one for the moment it needs it.
SpecObjectStore::SpecObjectStore(int capacity, std::int32_t streamId) : m_joinedStream(streamId)
{
    g5r_SpecState& state = g5r_spec_state();
    auto reader = std::make_unique<MemorySpecReader>(std::max(capacity, 1));
    reader->SetDocument(streamId);
    m_reader = reader.get();
    state.registry[streamId] = std::move(reader);
}

SpecObjectStore::~SpecObjectStore()
{
    g5r_SpecState& state = g5r_spec_state();
    // A first store has no joined stream id and clears everything, including the readers of joined
    // stores that still exist.
    if (m_joinedStream < 0) {
        state.reset();
        return;
    }
    const auto found = state.registry.find(m_joinedStream);
    // The first store may have reset the state already, or another reader may hold the id by now.
    // The pointer is compared without being followed, because its reader may be gone.
    if (found == state.registry.end() || found->second.get() != m_reader) return;
    // Erasing the entry destroys the reader, so current must let go of it first.
    if (state.current == m_reader) state.current = nullptr;
    state.registry.erase(found);
}

std::int32_t SpecObjectStore::CatalogueNumber(const std::string& catalogue)
{
    if (m_joinedStream >= 0) {
        // The numbers are the state's: the first store's, then new ones.
        const std::int32_t known = g5r_docref_find_id_by_name(catalogue);
        if (known > 0) return known;
        std::int32_t next = 1;
        // The new number is one above the highest in use: with 1, 2 and 5 taken it is 6, and gaps
        // are not filled.
        for (const std::int32_t id : g5r_docref_collect_ids()) next = std::max(next, id + 1);
        g5r_docref_set(next, catalogue, Kit_UUID());
        return next;
    }
    const auto found = std::find(m_catalogues.begin(), m_catalogues.end(), catalogue);
    if (found != m_catalogues.end()) {
        // A catalogue's number is its position in the list plus one, so the first name gets 1 and
        // the second 2.
        return static_cast<std::int32_t>(found - m_catalogues.begin()) + 1;
    }
    m_catalogues.push_back(catalogue);
    const auto number = static_cast<std::int32_t>(m_catalogues.size());
    g5r_docref_set(number, catalogue, Kit_UUID());
    return number;
}

g5r_SpecObject& SpecObjectStore::Add(const std::string& catalogue, std::int32_t type)
{
    return AddWithId(m_nextId++, catalogue, type);
}

g5r_SpecObject& SpecObjectStore::AddWithId(std::int32_t id, const std::string& catalogue,
                                           std::int32_t type)
{
    auto object = std::make_unique<g5r_SpecObject>();
    object->objectId = id;
    // An empty catalogue name leaves the object without a late type, and the type argument is then
    // ignored.
    if (!catalogue.empty()) {
        object->lateType = std::make_shared<g5r_LateTypeRef>();
        object->lateType->catalogue = CatalogueNumber(catalogue);
        object->lateType->type = type;
    }
    g5r_SpecObject* raw = object.get();
    m_reader->SetObject(std::move(object));
    g5r_SpecObject* stored = nullptr;
    G5r_SpecReader* const current = g5r_spec_state().current;
    // The lookup goes through the current reader, so this store's reader takes that place until
    // the object has been looked up.
    g5r_spec_state().current = m_reader;
    g5r_spec_get_object(stored, id);
    // Current is put back before the check, so that the exception leaves the state as it was.
    g5r_spec_state().current = current;
    // An id outside the table keeps nothing: fail loudly in the test.
    if (stored != raw) throw std::out_of_range("spec object id outside the store");
    // Add continues above the highest id used: after id 10 it gives 11, while a chosen id below
    // m_nextId changes nothing.
    m_nextId = std::max(m_nextId, id + 1);
    return *raw;
}

void SpecObjectStore::SetVersion(std::int32_t version)
{
    static_cast<MemorySpecReader*>(m_reader)->SetVersion(version);
}

void SpecObjectStore::Remove(std::int32_t id)
{
    static_cast<MemorySpecReader*>(m_reader)->Erase(id);
}

void SetName(g5r_SpecObject& object, const std::string& name, std::int32_t number)
{
    object.lateTypeName = g5r_spec_string_new(name, -1);
    object.instanceNumber = number;
}

g5r_SpecValue SpecCopy(const g5r_SpecValue& value)
{
    g5r_SpecValue copy;
    // These five fields are what a copy carries; anything else in the value stays at its default.
    copy.kind = value.kind;
    copy.integer = value.integer;
    copy.real = value.real;
    copy.string = value.string;
    copy.object = value.object;
    return copy;
}

g5r_SpecAttribute& AddAttributeValues(g5r_SpecObject& object, const std::string& name,
                                      std::vector<g5r_SpecValue> values)
{
    auto attribute = std::make_unique<g5r_SpecAttribute>();
    attribute->name = g5r_spec_string_new(name, -1);
    attribute->values = std::move(values);
    // The reference is to the heap object, so it stays good when the unique_ptr is moved away on
    // the next line.
    g5r_SpecAttribute& result = *attribute;
    g5r_spec_object_add_attribute(object, std::move(attribute));
    return result;
}

g5r_SpecAttribute& SetLiteralValues(g5r_SpecObject& parameter, std::uint8_t typeCode,
                                    std::vector<g5r_SpecValue> values)
{
    parameter.kind = 2;
    // The literal has to be the last attribute, so add a parameter's other attributes before this
    // call.
    g5r_SpecAttribute& last = AddAttributeValues(parameter, "value", std::move(values));
    last.header[1] = typeCode;
    return last;
}

void SetOwners(g5r_SpecObject& object, std::vector<std::int32_t> ownerIds)
{
    object.ownerIds = std::move(ownerIds);
}

}  // namespace rivu_test
