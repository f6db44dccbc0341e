#pragma once
// The walking part shared by the iterators of Kit_map and Kit_set: a position
// in a standard ordered container. Stepping past either end throws
// "Out Of Range"; iterators of different containers always differ.

#include "kit/base/kit_exception.h"
#include "kit/base/kit_iterator.h"

template <class Derived, class Container, class Node, class K, class V, class Cmp>
class Kit_ordered_iterator : public Kit_iterator_base<K, V, Cmp> {
public:
    using Base = Kit_iterator_base<K, V, Cmp>;

    Kit_ordered_iterator(Container* container, Node node) : m_container(container), m_node(node) {}

    void next() override
    {
        CheckNotAtEnd();
        ++m_node;
    }
    void previous() override
    {
        if (m_node == m_container->begin()) Kit_ThrowOutOfRange();
        --m_node;
    }
    bool not_equal(const Base& other) const override
    {
        const auto* o = dynamic_cast<const Kit_ordered_iterator*>(&other);
        return o == nullptr || o->m_container != m_container || o->m_node != m_node;
    }
    Base* clone() const override { return new Derived(m_container, m_node); }
    const void* position() const override { return &m_node; }

protected:
    void CheckNotAtEnd() const
    {
        if (m_node == m_container->end()) Kit_ThrowOutOfRange();
    }

    Container* m_container;
    Node m_node;
};
