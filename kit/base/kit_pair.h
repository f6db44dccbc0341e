#pragma once
// Kit_pair<A, B>: the entry of maps and of small keyed tables.

template <class A, class B>
struct Kit_pair {
    A first{};
    B second{};

    Kit_pair() = default;
    Kit_pair(const A& a, const B& b) : first(a), second(b) {}
};
