#pragma once
// The heap iterators of the kit's maps, sets and lists, and the handle that
// owns one. A walk reads:
//
//   auto it = map.begin();
//   auto end = map.end();
//   while (it->not_equal(*end)) { use(it->key(), it->value()); it->next(); }
//
// Asking key or value at the end, or stepping past either end, throws
// "Out Of Range".

#include <memory>
#include <utility>

template <class K, class V, class Cmp>
class Kit_iterator_base {
public:
    virtual ~Kit_iterator_base() = default;

    virtual void next() = 0;
    virtual void previous() = 0;
    // A reference to the iterator's own copy of the current key, valid until
    // the next call of key on this iterator.
    virtual K& key() = 0;
    // True when the two iterators stand at different positions (iterators of
    // different containers always differ).
    virtual bool not_equal(const Kit_iterator_base& other) const = 0;
    // A new iterator at the same position, owned by the caller.
    virtual Kit_iterator_base* clone() const = 0;
    virtual const void* position() const = 0;
    // The current value; iterators without values hand out one shared
    // default-constructed object.
    virtual V& value() { return s_sharedDefault; }

private:
    inline static V s_sharedDefault{};
};

// The one-word owner of a heap iterator returned by begin, end and find.
template <class K, class V, class Cmp>
class Kit_iterator_handle {
public:
    using Iterator = Kit_iterator_base<K, V, Cmp>;

    explicit Kit_iterator_handle(Iterator* iterator) : m_iterator(iterator) {}

    Iterator* operator->() const { return m_iterator.get(); }
    Iterator& operator*() const { return *m_iterator; }
    Iterator* get() const { return m_iterator.get(); }

private:
    std::unique_ptr<Iterator> m_iterator;
};
