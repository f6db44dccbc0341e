#pragma once
// Kit_map<K, V, Cmp>: an ordered map with unique keys, walked through heap
// iterators (kit_iterator.h). Entries do not move while they exist. Maps keyed
// by zero-terminated strings store the pointers, not copies.

#include <cstddef>
#include <map>

#include "kit/base/kit_iterator.h"
#include "kit/base/kit_less.h"
#include "kit/base/kit_ordered_iterator.h"
#include "kit/base/kit_pair.h"

template <class K, class V, class Cmp>
class Kit_map_iterator
    : public Kit_ordered_iterator<Kit_map_iterator<K, V, Cmp>, std::map<K, V, Cmp>,
                                  typename std::map<K, V, Cmp>::iterator, K, V, Cmp> {
public:
    using Kit_ordered_iterator<Kit_map_iterator, std::map<K, V, Cmp>,
                               typename std::map<K, V, Cmp>::iterator, K, V,
                               Cmp>::Kit_ordered_iterator;

    K& key() override
    {
        this->CheckNotAtEnd();
        m_entry.first = this->m_node->first;
        return m_entry.first;
    }
    V& value() override
    {
        this->CheckNotAtEnd();
        return this->m_node->second;
    }

private:
    Kit_pair<K, V> m_entry;
};

template <class K, class V, class Cmp = Kit_less<K>>
class Kit_map {
public:
    using Storage = std::map<K, V, Cmp>;
    using Handle = Kit_iterator_handle<K, V, Cmp>;

    // The first entry (the end position when the map is empty).
    Handle begin() const { return Make(Data().begin()); }
    // One past the last entry.
    Handle end() const { return Make(Data().end()); }
    // The entry with an equivalent key, or the end position.
    Handle find(const K& key) const { return Make(Data().find(key)); }

    // The value stored under the key, created empty when the key is absent.
    V& operator[](const K& key) { return m_entries[key]; }
    // Stores under the key, replacing an existing value.
    void set(const K& key, const V& value) { m_entries[key] = value; }
    // Adds an entry only when the key is absent; true when it was new.
    bool insert(const K& key, const V& value) { return m_entries.emplace(key, value).second; }
    void erase(const K& key) { m_entries.erase(key); }
    void clear() { m_entries.clear(); }

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }

private:
    // Map iterators hand out writable values, also from a const map.
    Storage& Data() const { return const_cast<Storage&>(m_entries); }
    Handle Make(typename Storage::iterator node) const
    {
        return Handle(new Kit_map_iterator<K, V, Cmp>(&Data(), node));
    }

    Storage m_entries;
};
