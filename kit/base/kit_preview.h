#pragma once
// Kit_Preview: the preview image of a document.

#include <cstdint>
#include <vector>

#include "kit/base/kit_object.h"
#include "kit/base/kit_smartptr.h"

class Kit_Preview : public Kit_Object {
public:
    static constexpr int kClassId = 4014;

    ~Kit_Preview() override;

    // A preview holding a copy of count bytes (none for a null buffer or a
    // count below 1). The reader sets the image kind afterwards.
    static Kit_SmartPtr<Kit_Preview> create(const void* bytes, int count);
    static Kit_Preview* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;

    const std::uint8_t* GetBytes() const { return m_bytes.data(); }
    int GetCount() const { return static_cast<int>(m_bytes.size()); }
    // 1 for a document's preview; for a picture record, that record's kind.
    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }

private:
    Kit_Preview() = default;

    std::vector<std::uint8_t> m_bytes;
    int m_kind = 0;
};
