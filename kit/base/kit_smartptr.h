#pragma once
// Kit_SmartPtr<T>: shared ownership of a Kit_Object through the count that
// lives inside the object, so a raw pointer can be wrapped again at any time.
// One word, no allocation, not thread-safe.

#include <cstddef>
#include <type_traits>
#include <utility>

#include "kit/base/kit_exception.h"
#include "kit/base/kit_object.h"

template <class T>
class Kit_SmartPtr {
public:
    Kit_SmartPtr() noexcept = default;
    Kit_SmartPtr(std::nullptr_t) noexcept {}
    Kit_SmartPtr(T* object) noexcept : m_object(object) { Retain(m_object); }
    Kit_SmartPtr(const Kit_SmartPtr& other) noexcept : m_object(other.m_object)
    {
        Retain(m_object);
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Kit_SmartPtr(const Kit_SmartPtr<U>& other)
    noexcept : m_object(other.get()) { Retain(m_object); }
    Kit_SmartPtr(Kit_SmartPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr))
    {
    }
    ~Kit_SmartPtr() { Release(); }

    Kit_SmartPtr& operator=(const Kit_SmartPtr& other)
    {
        Assign(other.m_object);
        return *this;
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Kit_SmartPtr& operator=(const Kit_SmartPtr<U>& other)
    {
        Assign(other.get());
        return *this;
    }
    Kit_SmartPtr& operator=(Kit_SmartPtr&& other)
    {
        if (this != &other) {
            T* taken = std::exchange(other.m_object, nullptr);
            Release();
            m_object = taken;
        }
        return *this;
    }
    Kit_SmartPtr& operator=(T* object)
    {
        Assign(object);
        return *this;
    }

    void Clear()
    {
        Release();
        m_object = nullptr;
    }

    // Throw "NULL Pointer" when nothing is held.
    T* operator->() const
    {
        if (m_object == nullptr) Kit_ThrowNullPointer();
        return m_object;
    }
    T& operator*() const
    {
        if (m_object == nullptr) Kit_ThrowNullPointer();
        return *m_object;
    }

    T* get() const noexcept { return m_object; }
    bool IsNull() const noexcept { return m_object == nullptr; }
    explicit operator bool() const noexcept { return m_object != nullptr; }

    friend bool operator==(const Kit_SmartPtr& a, const Kit_SmartPtr& b) noexcept
    {
        return a.m_object == b.m_object;
    }

    // The source's object typed as T when its type test accepts T's class id;
    // null otherwise and for a null source.
    template <class U>
    static Kit_SmartPtr CheckedCast(const Kit_SmartPtr<U>& source)
    {
        if (source.get() == nullptr) return Kit_SmartPtr();
        return Kit_SmartPtr(T::CheckedCast(source.get()));
    }

    // Replaces what target holds by a copy of this pointer's object (its Clone
    // passed through U's cast). Nothing happens when this pointer is null.
    template <class U>
    void CloneFrom(Kit_SmartPtr<U>& target) const
    {
        if (m_object == nullptr) return;
        // Held here first so that a copy refused by the cast is freed.
        Kit_SmartPtr<Kit_Object> copy(m_object->Clone());
        target =
            copy.get() == nullptr ? Kit_SmartPtr<U>() : Kit_SmartPtr<U>(U::CheckedCast(copy.get()));
    }

private:
    static void Retain(T* object) noexcept
    {
        if (object != nullptr) ++static_cast<Kit_Object*>(object)->m_refCount;
    }

    void Release()
    {
        if (m_object == nullptr) return;
        Kit_Object* object = m_object;
        if (--object->m_refCount == 0) {
            m_object = nullptr;
            delete object;
        }
    }

    void Assign(T* object)
    {
        Retain(object);
        Release();
        m_object = object;
    }

    T* m_object = nullptr;
};
