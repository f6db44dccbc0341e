/*
 * Answers the spec layer's questions about geometry objects from the CGM reader's object list.
 * Index and key are two separate ways to name an object: GetObjectKey and FindObject translate
 * between them, and the other calls name their object by key. Names and reference kinds are
 * written into the reader's own objects, while marks and graphic properties stay in maps of this
 * table and end with it.
 */
#include "kit/v5_reader/g5r_cgm_reader_table.h"

#include "kit/cgm/g5r_cgm_object.h"
#include "kit/cgm/g5r_cgm_reader.h"

// The table holds the null record at index 0 before the objects in key
// order, as the spec layer counts it.

std::int32_t g5r_CgmReaderTable::GetObjectCount() const
{
    return static_cast<std::int32_t>(reader_.objects.size()) + 1;
}

std::int32_t g5r_CgmReaderTable::GetObjectKey(std::int32_t index) const
{
    // With objects of keys 5, 8 and 12 the count is 4, index 2 gives key 8 and index 4 gives -1.
    if (index == 0) return 0;
    if (index < 0 || static_cast<std::size_t>(index) > reader_.objects.size()) return -1;
    return reader_.objects[static_cast<std::size_t>(index) - 1]->key;
}

std::int32_t g5r_CgmReaderTable::FindObject(std::int32_t key) const
{
    const g5r_CgmObject* object = reader_.FindObject(key);
    if (object == nullptr) return key == 0 ? 0 : -1;
    // The objects are sorted by key: a binary search gives the index.
    std::size_t low = 0, high = reader_.objects.size();
    // For keys 5, 8, 12 and a search for 8, high drops to 1, low rises to 1, and the loop ends at
    // position 1, returned as index 2. An unsorted list could give a wrong index.
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (reader_.objects[middle]->key < key)
            low = middle + 1;
        else
            high = middle;
    }
    return static_cast<std::int32_t>(low) + 1;
}

std::int32_t g5r_CgmReaderTable::GetObjectType(std::int32_t key) const
{
    return reader_.GetObjectType(key);
}

std::int32_t g5r_CgmReaderTable::GetChildCount(std::int32_t key) const
{
    return reader_.GetChildCount(key);
}

std::int32_t g5r_CgmReaderTable::GetChild(std::int32_t key, std::int32_t index) const
{
    return reader_.GetChild(key, index);
}

int g5r_CgmReaderTable::SetObjectHidden(std::int32_t key, std::uint8_t state)
{
    return reader_.SetObjectHidden(key, state);
}

std::int32_t g5r_CgmReaderTable::GetModelerVersion() const { return reader_.versionNumber; }

std::u16string g5r_CgmReaderTable::GetName(std::int32_t key) const
{
    const g5r_CgmObject* object = reader_.FindObject(key);
    return object != nullptr ? object->name : std::u16string();
}

void g5r_CgmReaderTable::SetName(std::int32_t key, const std::u16string& name)
{
    if (g5r_CgmObject* object = reader_.FindObject(key)) object->name = name;
}

void g5r_CgmReaderTable::SetReferenceKind(std::int32_t key, std::int32_t kind)
{
    if (g5r_CgmObject* object = reader_.FindObject(key)) object->specRole = kind;
}

std::int32_t g5r_CgmReaderTable::GetReferenceKind(std::int32_t key) const
{
    const g5r_CgmObject* object = reader_.FindObject(key);
    return object != nullptr ? object->specRole : -1;
}

void g5r_CgmReaderTable::SetMark(std::int32_t key, std::int8_t mark)
{
    if (reader_.FindObject(key) != nullptr) marks_[key] = mark;
}

void g5r_CgmReaderTable::ApplyGraphicProps(std::int32_t key, const g5r_GraphicProps& props)
{
    if (reader_.FindObject(key) != nullptr) props_[key] = props;
}

std::int8_t g5r_CgmReaderTable::GetMark(std::int32_t key) const
{
    const auto found = marks_.find(key);
    return found != marks_.end() ? found->second : 0;
}

const g5r_GraphicProps* g5r_CgmReaderTable::GetGraphicProps(std::int32_t key) const
{
    const auto found = props_.find(key);
    // The pointer leads to the map's own entry: it survives later insertions, and a new
    // ApplyGraphicProps for this key changes what it shows.
    return found != props_.end() ? &found->second : nullptr;
}
