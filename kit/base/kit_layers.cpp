/*
 * Keeps the names of a fixed number of layers and the filters that choose which of them are shown.
 * The set sizes each new filter to its own layer count, files it in its table and hands the same
 * object back, so the caller can go on selecting layers in it. Layers and filters are known by
 * zero-based index, with -1 for no default, and a bad index is reported as a status.
 */
#include "kit/base/kit_layers.h"

namespace {

// The cast turns a negative index into a huge unsigned value, so one comparison rejects both ends:
// with a 32-bit int, -1 becomes 4294967295.
bool ValidIndex(int index, std::size_t count) { return static_cast<unsigned>(index) < count; }

}  // namespace

// Any non-zero initialSelection is stored as 1, because GetSelectedLayers tests the flags for
// exactly 1.
Kit_LayerFilterInfos::Kit_LayerFilterInfos(int layerCount, const Kit_string& name,
                                           const Kit_string& secondText, int initialSelection)
    : m_selection(layerCount > 0 ? static_cast<std::size_t>(layerCount) : 0,
                  initialSelection != 0 ? 1 : 0),
      m_name(name),
      m_secondText(secondText)
{
}

Kit_LayerFilterInfos::~Kit_LayerFilterInfos() = default;

Kit_LayerFilterInfos* Kit_LayerFilterInfos::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_LayerFilterInfos>(object);
}

bool Kit_LayerFilterInfos::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Object::IsKindOf(classId);
}

Kit_ErrorStatus Kit_LayerFilterInfos::SelectLayer(int index)
{
    if (!ValidIndex(index, m_selection.size())) return kitErrorOutOfRange;
    m_selection[static_cast<std::size_t>(index)] = 1;
    return kitNoError;
}

void Kit_LayerFilterInfos::GetSelectedLayers(Kit_tab<int>& layers) const
{
    layers.clear();
    for (std::size_t i = 0; i < m_selection.size(); ++i) {
        // Flags 1, 0, 1 give the table 0 and 2.
        if (m_selection[i] == 1) layers.push_back(static_cast<int>(i));
    }
}

Kit_LayerInfosSet::Kit_LayerInfosSet(int count)
    : m_names(count > 0 ? static_cast<std::size_t>(count) : 0)
{
}

Kit_LayerInfosSet::~Kit_LayerInfosSet() = default;

Kit_SmartPtr<Kit_LayerInfosSet> Kit_LayerInfosSet::create(int count)
{
    return Kit_SmartPtr<Kit_LayerInfosSet>(new Kit_LayerInfosSet(count));
}

Kit_LayerInfosSet* Kit_LayerInfosSet::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_LayerInfosSet>(object);
}

bool Kit_LayerInfosSet::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Object::IsKindOf(classId);
}

Kit_LayerInfosSet* Kit_LayerInfosSet::Clone() const
{
    // The copy starts with a reference count of 0, so the caller must take ownership of it.
    auto* copy = new Kit_LayerInfosSet(GetLayerCount());
    copy->m_names = m_names;
    // The filters themselves are not duplicated: SelectLayer on one reached through the copy also
    // changes the original's selection.
    copy->m_filters = m_filters;
    return copy;
}

Kit_ErrorStatus Kit_LayerInfosSet::SetLayerName(int index, const Kit_string& name)
{
    if (!ValidIndex(index, m_names.size())) return kitErrorOutOfRange;
    Kit_string& slot = m_names[static_cast<std::size_t>(index)];
    // Clearing first leaves the slot null when the new name is empty, the state GetLayerName
    // reports as kitErrorNullPointer.
    slot.clear();
    if (name.len() > 0) slot = name;
    return kitNoError;
}

Kit_ErrorStatus Kit_LayerInfosSet::GetLayerName(int index, Kit_string& name) const
{
    name.clear();
    if (!ValidIndex(index, m_names.size())) return kitErrorOutOfRange;
    const Kit_string& slot = m_names[static_cast<std::size_t>(index)];
    if (slot.IsNull()) return kitErrorNullPointer;
    name = slot;
    return kitNoError;
}

Kit_ErrorStatus Kit_LayerInfosSet::SetDefaultLayer(int index)
{
    if (!ValidIndex(index, m_names.size())) {
        m_defaultLayer = -1;
        return kitErrorOutOfRange;
    }
    m_defaultLayer = index;
    return kitNoError;
}

Kit_SmartPtr<Kit_LayerFilterInfos> Kit_LayerInfosSet::AddLayerFilter(const Kit_string& name,
                                                                     const Kit_string& secondText,
                                                                     int initialSelection,
                                                                     bool isDefault)
{
    Kit_SmartPtr<Kit_LayerFilterInfos> filter(
        new Kit_LayerFilterInfos(GetLayerCount(), name, secondText, initialSelection));
    m_filters.push_back(filter);
    // Taken after the append, so the first filter gets 1 - 1 = 0; without isDefault the earlier
    // default stays.
    if (isDefault) m_defaultFilter = static_cast<int>(m_filters.size()) - 1;
    return filter;
}
