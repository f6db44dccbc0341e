#pragma once
// The layer table of a document (Kit_LayerInfosSet) with its layer filters
// (Kit_LayerFilterInfos). Filters are shared between a set and its clones.

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/base/kit_object.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"

class Kit_LayerFilterInfos : public Kit_Object {
public:
    static constexpr int kClassId = 4013;

    // A filter over layerCount layers, showing all of them when
    // initialSelection is non-zero and none otherwise.
    Kit_LayerFilterInfos(int layerCount, const Kit_string& name, const Kit_string& secondText,
                         int initialSelection);
    ~Kit_LayerFilterInfos() override;

    static Kit_LayerFilterInfos* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;

    // Shows the layer; kitErrorOutOfRange (nothing changed) unless the index
    // is below the layer count.
    Kit_ErrorStatus SelectLayer(int index);
    // Replaces the table's contents by the shown layers in increasing order.
    void GetSelectedLayers(Kit_tab<int>& layers) const;

    int GetLayerCount() const { return static_cast<int>(m_selection.size()); }
    const Kit_string& GetName() const { return m_name; }
    const Kit_string& GetSecondText() const { return m_secondText; }

private:
    std::vector<std::uint8_t> m_selection;
    Kit_string m_name;
    Kit_string m_secondText;
};

class Kit_LayerInfosSet : public Kit_Object {
public:
    static constexpr int kClassId = 4012;

    ~Kit_LayerInfosSet() override;

    // A set of count unnamed layers (a negative count gives none), no
    // filters, no default layer or filter.
    static Kit_SmartPtr<Kit_LayerInfosSet> create(int count);
    static Kit_LayerInfosSet* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;
    // Same count, copied names, the same filter objects; no defaults.
    virtual Kit_LayerInfosSet* Clone() const;

    // kitErrorOutOfRange unless the index is below the count. An empty or
    // null name leaves the layer unnamed.
    Kit_ErrorStatus SetLayerName(int index, const Kit_string& name);
    // The output is cleared to null first; kitErrorOutOfRange for a bad index,
    // kitErrorNullPointer for an unnamed layer.
    Kit_ErrorStatus GetLayerName(int index, Kit_string& name) const;
    // A valid index becomes the default layer; any other clears the default
    // (-1) and returns kitErrorOutOfRange.
    Kit_ErrorStatus SetDefaultLayer(int index);
    // Appends a new filter over this set's layers; when isDefault it becomes
    // the default filter.
    Kit_SmartPtr<Kit_LayerFilterInfos> AddLayerFilter(const Kit_string& name,
                                                      const Kit_string& secondText,
                                                      int initialSelection, bool isDefault);

    int GetLayerCount() const { return static_cast<int>(m_names.size()); }
    int GetDefaultLayer() const { return m_defaultLayer; }
    int GetDefaultFilter() const { return m_defaultFilter; }
    const Kit_tab<Kit_SmartPtr<Kit_LayerFilterInfos>>& GetLayerFilters() const { return m_filters; }

private:
    explicit Kit_LayerInfosSet(int count);

    std::vector<Kit_string> m_names;
    Kit_tab<Kit_SmartPtr<Kit_LayerFilterInfos>> m_filters;
    int m_defaultLayer = -1;
    int m_defaultFilter = -1;
};
