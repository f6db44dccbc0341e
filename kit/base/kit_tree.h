#pragma once
// Kit_tree<T>: an owning tree of values. Each node keeps its children in a
// Kit_tab (a slot may be null) and knows its parent. Destroying a node
// destroys its subtree, never what pointer values point to.
//
// Trees are built from file data, so no operation recurses: walks, copies
// and destruction use explicit stacks and work at any depth.

#include <cstdint>
#include <utility>
#include <vector>

#include "kit/base/kit_tab.h"

template <class T>
class Kit_tree {
public:
    T value{};

    Kit_tree() = default;
    // The capacity hint is ignored: the child table starts with one slot.
    explicit Kit_tree(const T& v, int capacityHint = 1) : value(v)
    {
        static_cast<void>(capacityHint);
    }
    // Deep copy; null child slots stay null. The copy has no parent.
    Kit_tree(const Kit_tree& source) : value(source.value)
    {
        std::vector<std::pair<const Kit_tree*, Kit_tree*>> pending{{&source, this}};
        while (!pending.empty()) {
            auto [from, to] = pending.back();
            pending.pop_back();
            to->m_children.resize(from->m_children.size(), nullptr);
            for (std::uint32_t i = 0; i < from->m_children.size(); ++i) {
                const Kit_tree* child = from->m_children[i];
                if (child == nullptr) continue;
                auto* copy = new Kit_tree(child->value);
                copy->m_parent = to;
                to->m_children[i] = copy;
                pending.emplace_back(child, copy);
            }
        }
    }
    Kit_tree& operator=(const Kit_tree&) = delete;
    virtual ~Kit_tree()
    {
        std::vector<Kit_tree*> pending;
        TakeChildren(pending);
        while (!pending.empty()) {
            Kit_tree* node = pending.back();
            pending.pop_back();
            node->TakeChildren(pending);
            delete node;
        }
    }

    // Appends the child; a non-null child gets this node as parent.
    void push(Kit_tree* child)
    {
        m_children.push_back(child);
        if (child != nullptr) child->m_parent = this;
    }
    // Stores the child at the index, growing the table with null slots. A
    // previous occupant is neither destroyed nor detached.
    void set_child(std::uint32_t index, Kit_tree* child)
    {
        if (index >= m_children.size()) m_children.resize(index + 1, nullptr);
        m_children[index] = child;
        if (child != nullptr) child->m_parent = this;
    }
    // Children beyond n are dropped without being destroyed; new slots are null.
    void SetNumChildren(std::uint32_t n) { m_children.resize(n, nullptr); }
    int GetNumChildren() const { return static_cast<int>(m_children.size()); }
    // The child in slot i, or null when i is not a slot.
    Kit_tree* GetChild(int i) const { return get_child(i); }
    Kit_tree* get_child(int i) const
    {
        return static_cast<std::uint32_t>(i) < m_children.size() ? m_children[i] : nullptr;
    }
    int IndexOfChild(const Kit_tree* node) const
    {
        for (std::uint32_t i = 0; i < m_children.size(); ++i) {
            if (m_children[i] == node) return static_cast<int>(i);
        }
        return -1;
    }
    Kit_tree* GetParent() const { return m_parent; }
    Kit_tree* GetRoot()
    {
        Kit_tree* node = this;
        while (node->m_parent != nullptr) node = node->m_parent;
        return node;
    }

    // Calls callback(&value) for this node and every descendant, pre-order.
    template <class F>
    void visit(F callback)
    {
        PreOrder(this, [&](Kit_tree* node) {
            callback(&node->value);
            return false;
        });
    }
    // The first node, pre-order from this node (or from its root), for which
    // callback(&value, userData) returns 0; null when there is none.
    template <class F>
    Kit_tree* Visit(F callback, void* userData, bool fromRoot)
    {
        Kit_tree* start = fromRoot ? GetRoot() : this;
        return PreOrder(start,
                        [&](Kit_tree* node) { return callback(&node->value, userData) == 0; });
    }
    // Calls callback(&value, userData) for this node and every descendant.
    template <class F>
    void VisitAll(F callback, void* userData)
    {
        PreOrder(this, [&](Kit_tree* node) {
            callback(&node->value, userData);
            return false;
        });
    }
    // Calls callback(node, userData) for this node and every descendant.
    template <class F>
    void VisitNodes(F callback, void* userData)
    {
        PreOrder(this, [&](Kit_tree* node) {
            callback(node, userData);
            return false;
        });
    }

private:
    // Calls stop(node) in pre-order (children in slot order, null slots
    // skipped) and returns the first node for which it answers true.
    template <class F>
    static Kit_tree* PreOrder(Kit_tree* start, F stop)
    {
        std::vector<Kit_tree*> pending{start};
        while (!pending.empty()) {
            Kit_tree* node = pending.back();
            pending.pop_back();
            if (stop(node)) return node;
            for (std::uint32_t i = node->m_children.size(); i-- > 0;) {
                if (node->m_children[i] != nullptr) pending.push_back(node->m_children[i]);
            }
        }
        return nullptr;
    }

    void TakeChildren(std::vector<Kit_tree*>& out)
    {
        for (Kit_tree* child : m_children) {
            if (child != nullptr) out.push_back(child);
        }
        m_children.clear();
    }

    Kit_tab<Kit_tree*> m_children;
    Kit_tree* m_parent = nullptr;
};
