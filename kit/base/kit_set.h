/*
 * Wraps std::set so that callers walk it through handles instead of raw iterators. begin(), end()
 * and find() each pass a position to Make(), which builds the iterator behind the handle. A key
 * that find() misses gives the same position as end().
 */
#pragma once
// Kit_set<K, Cmp>: an ordered set of unique keys, walked through heap
// iterators (kit_iterator.h) whose value slot is only a placeholder.

#include <cstddef>
#include <set>

#include "kit/base/kit_iterator.h"
#include "kit/base/kit_less.h"
#include "kit/base/kit_ordered_iterator.h"

template <class K, class Cmp>
class Kit_set_iterator
    : public Kit_ordered_iterator<Kit_set_iterator<K, Cmp>, const std::set<K, Cmp>,
                                  typename std::set<K, Cmp>::const_iterator, K, Cmp, Cmp> {
public:
    using Kit_ordered_iterator<Kit_set_iterator, const std::set<K, Cmp>,
                               typename std::set<K, Cmp>::const_iterator, K, Cmp,
                               Cmp>::Kit_ordered_iterator;

    K& key() override
    {
        this->CheckNotAtEnd();
        // Set elements are const, so the key is copied: writing through the returned reference
        // changes only m_key, and the next key() call overwrites it.
        m_key = *this->m_node;
        return m_key;
    }

private:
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
        // The iterator receives the address of m_keys, so a handle must not be used after its set
        // is gone.
        return Handle(new Kit_set_iterator<K, Cmp>(&m_keys, node));
    }

    Storage m_keys;
};
