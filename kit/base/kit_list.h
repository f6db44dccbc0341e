/*
 * Stores elements in separately allocated nodes linked in a ring, where the head node closes the
 * ring and serves as the end position. An empty list is a head linked to itself, so begin and end
 * then stand on the same node. Iterators hold bare node pointers and must not be used after the
 * list is destroyed.
 */
#pragma once
// Kit_list<K>: a circular doubly linked list behind a head node that holds no
// element, walked through the heap iterators of kit_iterator.h.

#include <cstdint>

#include "kit/base/kit_exception.h"
#include "kit/base/kit_iterator.h"
#include "kit/base/kit_less.h"

template <class K, class Cmp>
struct Kit_list_node {
    // The head also carries an element, so K must be default constructible.
    K element{};
    Kit_list_node* next = nullptr;
    Kit_list_node* previous = nullptr;
};

template <class K, class Cmp>
class Kit_list_iterator : public Kit_iterator_base<K, Cmp, Cmp> {
public:
    using Node = Kit_list_node<K, Cmp>;
    using Base = Kit_iterator_base<K, Cmp, Cmp>;

    Kit_list_iterator(const Node* head, Node* current) : m_head(head), m_current(current) {}

    void next() override
    {
        if (m_current == m_head) Kit_ThrowOutOfRange();
        m_current = m_current->next;
    }
    void previous() override
    {
        // One test covers both limits: it throws on the first element and at the end of an empty
        // list, while the end of a filled list steps back to the last element.
        if (m_current->previous == m_head) Kit_ThrowOutOfRange();
        m_current = m_current->previous;
    }
    K& key() override
    {
        if (m_current == m_head) Kit_ThrowOutOfRange();
        // This is the stored element itself, so writing through the reference changes the list.
        return m_current->element;
    }
    bool not_equal(const Base& other) const override
    {
        // An iterator of another type casts to null and counts as different; ends of two lists
        // differ because each list has its own head.
        const auto* o = dynamic_cast<const Kit_list_iterator*>(&other);
        return o == nullptr || o->m_current != m_current;
    }
    Base* clone() const override { return new Kit_list_iterator(m_head, m_current); }
    const void* position() const override { return m_current; }

private:
    const Node* m_head;
    Node* m_current;
};

template <class K, class Cmp = Kit_less<K>>
class Kit_list {
public:
    using Node = Kit_list_node<K, Cmp>;
    using Handle = Kit_iterator_handle<K, Cmp, Cmp>;

    Kit_list() : m_head(new Node())
    {
        m_head->next = m_head;
        m_head->previous = m_head;
    }
    Kit_list(const Kit_list&) = delete;
    Kit_list& operator=(const Kit_list&) = delete;
    ~Kit_list()
    {
        Node* node = m_head->next;
        for (std::uint32_t i = 0; i < m_count; ++i) {
            // The link must be read before its node is deleted.
            Node* following = node->next;
            delete node;
            node = following;
        }
        delete m_head;
    }

    // Appends the value as the last element.
    void push_back(const K& value)
    {
        Node* node = new Node{value, m_head, m_head->previous};
        // The old last node must be linked before the head's previous pointer moves. In an empty
        // list that node is the head itself, so this also sets the first element.
        m_head->previous->next = node;
        m_head->previous = node;
        ++m_count;
    }

    Handle begin() const { return Handle(new Kit_list_iterator<K, Cmp>(m_head, m_head->next)); }
    Handle end() const { return Handle(new Kit_list_iterator<K, Cmp>(m_head, m_head)); }
    std::uint32_t size() const { return m_count; }

private:
    Node* m_head;
    std::uint32_t m_count = 0;
};
