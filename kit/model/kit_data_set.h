#pragma once
// The data sets a component carries beside its node tree: selection sets,
// 3D annotation entities and publications, grouped by one global data set.

#include <cstdint>
#include <memory>

#include "kit/base/kit_object.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_tab.h"

// What the three kinds of data set share: a table of objects.
class Kit_DataSet : public Kit_Object {
public:
    Kit_DataSet();
    ~Kit_DataSet() override;
    Kit_DataSet& operator=(const Kit_DataSet&) = delete;

    // A data set of the same kind with a copy of the element table.
    virtual Kit_DataSet* Clone() const = 0;

    int GetNumElements() const;
    // Null when i is not below the count.
    Kit_SmartPtr<Kit_Object> GetElement(unsigned i) const;
    // The caller keeps i below the count.
    Kit_SmartPtr<Kit_Object> GetElementUnchecked(int i) const;
    // 0 for null (nothing added); the index of the same object when held,
    // else the index under which it was appended.
    int FindOrAddElement(const Kit_SmartPtr<Kit_Object>& element);

protected:
    Kit_DataSet(const Kit_DataSet& other);

private:
    Kit_tab<Kit_SmartPtr<Kit_Object>> m_elements;
};

// One data-set kind with its class id.
template <class Self, int ClassId>
class Kit_DataSetOf : public Kit_DataSet {
public:
    static constexpr int kClassId = ClassId;

    static Kit_SmartPtr<Self> Create() { return Kit_SmartPtr<Self>(new Self); }
    static Self* CheckedCast(Kit_Object* object) { return Kit_CheckedCastTo<Self>(object); }
    bool IsKindOf(const int& classId) const override
    {
        return classId == kClassId || classId == Kit_Object::kClassId;
    }
    Kit_DataSet* Clone() const override { return new Self(static_cast<const Self&>(*this)); }
};

class Kit_SelectionDataSet final : public Kit_DataSetOf<Kit_SelectionDataSet, 951> {};
class Kit_PublicationDataSet final : public Kit_DataSetOf<Kit_PublicationDataSet, 952> {};
class Kit_FdtDataSet final : public Kit_DataSetOf<Kit_FdtDataSet, 953> {};

class Kit_GlobalDataSet : public Kit_Object {
public:
    static constexpr int kClassId = 950;

    Kit_GlobalDataSet();
    ~Kit_GlobalDataSet() override;
    Kit_GlobalDataSet(const Kit_GlobalDataSet&) = delete;
    Kit_GlobalDataSet& operator=(const Kit_GlobalDataSet&) = delete;

    static Kit_SmartPtr<Kit_GlobalDataSet> Create();
    static Kit_GlobalDataSet* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;
    // A new, empty global data set: the data sets are not carried over.
    virtual Kit_GlobalDataSet* Clone() const;

    Kit_SmartPtr<Kit_SelectionDataSet> GetSelectionDataSet() const;
    Kit_SmartPtr<Kit_FdtDataSet> GetFdtDataSet() const;
    Kit_SmartPtr<Kit_PublicationDataSet> GetPublicationDataSet() const;
    void SetSelectionDataSet(const Kit_SmartPtr<Kit_SelectionDataSet>& dataSet);
    void SetFdtDataSet(const Kit_SmartPtr<Kit_FdtDataSet>& dataSet);
    void SetPublicationDataSet(const Kit_SmartPtr<Kit_PublicationDataSet>& dataSet);

private:
    struct Record;
    std::unique_ptr<Record> m_record;
};
