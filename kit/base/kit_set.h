#pragma once
// Kit_set<K, Cmp>: an ordered set of unique keys, walked through heap
// iterators (kit_iterator.h) whose value slot is only a placeholder.

#include <cstddef>
#include <set>

#include "kit/base/kit_exception.h"
#include "kit/base/kit_iterator.h"
#include "kit/base/kit_less.h"

template <class K, class Cmp>
class Kit_set_iterator : public Kit_iterator_base<K, Cmp, Cmp> {
public:
    using Storage = std::set<K, Cmp>;
    using Base = Kit_iterator_base<K, Cmp, Cmp>;

    Kit_set_iterator(const Storage* container, typename Storage::const_iterator node)
        : m_container(container), m_node(node)
    {
    }

    void next() override
    {
        if (m_node == m_container->end()) Kit_ThrowOutOfRange();
        ++m_node;
    }
    void previous() override
    {
        if (m_node == m_container->begin()) Kit_ThrowOutOfRange();
        --m_node;
    }
    K& key() override
    {
        if (m_node == m_container->end()) Kit_ThrowOutOfRange();
        m_key = *m_node;
        return m_key;
    }
    bool not_equal(const Base& other) const override
    {
        const auto* o = dynamic_cast<const Kit_set_iterator*>(&other);
        return o == nullptr || o->m_container != m_container || o->m_node != m_node;
    }
    Base* clone() const override { return new Kit_set_iterator(m_container, m_node); }
    const void* position() const override { return &m_node; }

private:
    const Storage* m_container;
    typename Storage::const_iterator m_node;
    K m_key{};
};

template <class K, class Cmp = Kit_less<K>>
class Kit_set {
public:
    using Storage = std::set<K, Cmp>;
    using Handle = Kit_iterator_handle<K, Cmp, Cmp>;

    Handle begin() const { return Make(m_keys.begin()); }
    Handle end() const { return Make(m_keys.end()); }
    Handle find(const K& key) const { return Make(m_keys.find(key)); }

    // True when the key was new.
    bool insert(const K& key) { return m_keys.insert(key).second; }
    void erase(const K& key) { m_keys.erase(key); }
    void clear() { m_keys.clear(); }
    std::size_t size() const { return m_keys.size(); }
    bool empty() const { return m_keys.empty(); }

private:
    Handle Make(typename Storage::const_iterator node) const
    {
        return Handle(new Kit_set_iterator<K, Cmp>(&m_keys, node));
    }

    Storage m_keys;
};
