#pragma once
// Kit_Object: the reference-counted root of every object that the kit shares
// through Kit_SmartPtr, with its class-id type test.

#include <cstdint>
#include <cstdio>

template <class T>
class Kit_SmartPtr;

class Kit_Object {
public:
    static constexpr int kClassId = 1000;

    Kit_Object() noexcept : m_refCount(0) {}
    // A copy is a new object: its count starts at 0.
    Kit_Object(const Kit_Object&) noexcept : m_refCount(0) {}
    // Assignment keeps the target's count.
    Kit_Object& operator=(const Kit_Object&) noexcept { return *this; }
    virtual ~Kit_Object();

    // Writes "<Object>", "<count>N</count>" and "</Object>", one per line.
    virtual void Dump(FILE* out) const;
    // True for the class's own id and the ids of every class on its chain up
    // to 1000. Every override asks its base's test when the id differs.
    virtual bool IsKindOf(const int& classId) const = 0;
    // Memory estimate in bytes.
    virtual int GetSize() const;

    int GetRefCount() const noexcept { return m_refCount; }

    // Returns the object (never null for a non-null argument).
    static Kit_Object* CheckedCast(Kit_Object* object);

private:
    template <class T>
    friend class Kit_SmartPtr;

    std::int32_t m_refCount;
};

// The per-class cast: the object typed as T when its type test accepts
// T::kClassId and it really is a T, else null. The object must not be null.
template <class T>
T* Kit_CheckedCastTo(Kit_Object* object)
{
    return object->IsKindOf(T::kClassId) ? dynamic_cast<T*>(object) : nullptr;
}
