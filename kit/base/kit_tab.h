#pragma once
// Kit_tab<T>: the kit's growable array with value semantics.
//
// Every slot of the array, in use or not, is a live T; slots beyond size()
// keep what they last held until the array is freed. A new table owns one
// slot; push_back doubles the capacity when full; resize, append, copying and
// assignment allocate exactly what they need.
//
// operator[] does not test its index. at() does, and throws "Out Of Range":
// use it for indexes that come from files.

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "kit/base/kit_exception.h"

template <class T>
class Kit_tab {
public:
    Kit_tab() : m_data(Allocate(1)), m_size(0), m_capacity(1) {}
    // A capacity of 0 is taken as 1 so that doubling works.
    explicit Kit_tab(std::uint32_t capacity)
        : m_data(Allocate(capacity == 0 ? 1 : capacity)),
          m_size(0),
          m_capacity(capacity == 0 ? 1 : capacity)
    {
    }
    Kit_tab(const Kit_tab& other) : Kit_tab(other.m_size == 0 ? 1u : other.m_size)
    {
        for (std::uint32_t i = 0; i < other.m_size; ++i) m_data[i] = other.m_data[i];
        m_size = other.m_size;
    }
    Kit_tab(Kit_tab&& other) : Kit_tab() { Exchange(other); }
    ~Kit_tab() { delete[] m_data; }

    Kit_tab& operator=(const Kit_tab& other)
    {
        if (this != &other) {
            Kit_tab copy(other);
            Exchange(copy);
        }
        return *this;
    }
    Kit_tab& operator=(Kit_tab&& other)
    {
        if (this != &other) {
            Kit_tab taken(std::move(other));
            Exchange(taken);
        }
        return *this;
    }

    std::uint32_t size() const noexcept { return m_size; }
    std::uint32_t capacity() const noexcept { return m_capacity; }
    T* data() noexcept { return m_data; }
    const T* data() const noexcept { return m_data; }
    T* begin() noexcept { return m_data; }
    T* end() noexcept { return m_data + m_size; }
    const T* begin() const noexcept { return m_data; }
    const T* end() const noexcept { return m_data + m_size; }

    T& operator[](std::size_t i) { return m_data[i]; }
    const T& operator[](std::size_t i) const { return m_data[i]; }
    T& at(std::size_t i)
    {
        if (i >= m_size) Kit_ThrowOutOfRange();
        return m_data[i];
    }
    const T& at(std::size_t i) const
    {
        if (i >= m_size) Kit_ThrowOutOfRange();
        return m_data[i];
    }

    // The value may be an element of this table: it is copied before the old
    // array is freed.
    void push_back(const T& value)
    {
        if (m_size != m_capacity) {
            m_data[m_size++] = value;
            return;
        }
        if (m_capacity > UINT32_MAX / 2) throw std::bad_alloc();
        T* old = Regrow(m_capacity * 2);
        m_capacity *= 2;
        m_data[m_size++] = value;
        delete[] old;
    }

    // Growing reallocates to exactly n slots and fills the new ones; shrinking
    // only lowers the size.
    void resize(std::uint32_t n, const T& fill = T())
    {
        if (n <= m_size) {
            m_size = n;
            return;
        }
        T* old = Regrow(n);
        m_capacity = n;
        for (std::uint32_t i = m_size; i < n; ++i) m_data[i] = fill;
        m_size = n;
        delete[] old;
    }

    // Makes room for n elements.
    void reserve(std::uint32_t n)
    {
        if (n <= m_capacity) return;
        delete[] Regrow(n);
        m_capacity = n;
    }

    // keepStorage: only the size drops to 0. Otherwise every slot is destroyed
    // and the table is left with one fresh slot.
    void clear(bool keepStorage = false)
    {
        if (keepStorage) {
            m_size = 0;
            return;
        }
        T* fresh = Allocate(1);
        delete[] m_data;
        m_data = fresh;
        m_size = 0;
        m_capacity = 1;
    }

    void append(const Kit_tab& other)
    {
        if (&other == this) {
            Kit_tab copy(other);
            append(copy);
            return;
        }
        std::uint64_t total = std::uint64_t(m_size) + other.m_size;
        if (total > UINT32_MAX) throw std::bad_alloc();
        std::uint32_t n = total == 0 ? 1u : static_cast<std::uint32_t>(total);
        delete[] Regrow(n);
        m_capacity = n;
        for (std::uint32_t i = 0; i < other.m_size; ++i) m_data[m_size + i] = other.m_data[i];
        m_size = static_cast<std::uint32_t>(total);
    }

    // Index of the first element equal to value, or -1.
    int find(const T& value) const
    {
        for (std::uint32_t i = 0; i < m_size; ++i) {
            if (m_data[i] == value) return static_cast<int>(i);
        }
        return -1;
    }

    // Less-than: a shorter table is less; tables of one size are compared
    // element by element.
    bool compare(const Kit_tab& other) const
    {
        if (m_size != other.m_size) return m_size < other.m_size;
        for (std::uint32_t i = 0; i < m_size; ++i) {
            if (m_data[i] < other.m_data[i]) return true;
            if (other.m_data[i] < m_data[i]) return false;
        }
        return false;
    }
    bool operator<(const Kit_tab& other) const { return compare(other); }
    bool operator==(const Kit_tab& other) const { return !compare(other) && !other.compare(*this); }

    // Sorts slots first..last (inclusive, clamped to the slots in use) so that
    // an element goes left of another when less(element, other) holds.
    template <class Less>
    void sort(int first, int last, Less less)
    {
        if (first < 0) first = 0;
        if (last >= static_cast<long long>(m_size)) last = static_cast<int>(m_size) - 1;
        while (first < last) {
            int p = Partition(first, last, less);
            // Recurse on the smaller part so the depth stays logarithmic.
            if (p - first < last - p) {
                sort(first, p, less);
                first = p + 1;
            } else {
                sort(p + 1, last, less);
                last = p;
            }
        }
    }

    static void swap_tabs(Kit_tab& a, Kit_tab& b)
    {
        Kit_tab copy(a);
        a = b;
        b = copy;
    }

    // For tables of owned raw pointers: deletes the pointee of every element in
    // use and leaves an empty table.
    void delete_all()
    {
        static_assert(std::is_pointer_v<T>, "delete_all needs a table of pointers");
        for (std::uint32_t i = 0; i < m_size; ++i) {
            delete m_data[i];
            m_data[i] = nullptr;
        }
        clear();
    }

    // Tables of pairs with an unsigned key serve as small maps.
    template <class K>
    requires requires(const T& t, const K& k) { t.first == k; }
    bool find(const K& key) const
    {
        for (std::uint32_t i = 0; i < m_size; ++i) {
            if (m_data[i].first == key) return true;
        }
        return false;
    }
    template <class K>
    requires requires(T& t, const K& k)
    {
        t.second;
        t.first = k;
    }
    auto& find_or_add(const K& key)
    {
        for (std::uint32_t i = 0; i < m_size; ++i) {
            if (m_data[i].first == key) return m_data[i].second;
        }
        resize(m_size + 1);
        m_data[m_size - 1].first = key;
        return m_data[m_size - 1].second;
    }

private:
    static T* Allocate(std::uint32_t n)
    {
        // A byte size beyond 32 bits is refused like an exhausted heap.
        if (n > UINT32_MAX / sizeof(T)) throw std::bad_alloc();
        return new T[n]();
    }

    // Moves the first size elements into a new array of n slots, makes it
    // current and returns the old array for the caller to free.
    T* Regrow(std::uint32_t n)
    {
        T* fresh = Allocate(n);
        for (std::uint32_t i = 0; i < m_size; ++i) fresh[i] = m_data[i];
        T* old = m_data;
        m_data = fresh;
        return old;
    }

    void Exchange(Kit_tab& other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
    }

    // Hoare's partition around a copy of the middle element.
    template <class Less>
    int Partition(int first, int last, Less& less)
    {
        T pivot = m_data[first + (last - first) / 2];
        int i = first - 1;
        int j = last + 1;
        for (;;) {
            do {
                --j;
            } while (less(pivot, m_data[j]));
            do {
                ++i;
            } while (less(m_data[i], pivot));
            if (i >= j) return j;
            T tmp = m_data[i];
            m_data[i] = m_data[j];
            m_data[j] = tmp;
        }
    }

    T* m_data;
    std::uint32_t m_size;
    std::uint32_t m_capacity;
};
