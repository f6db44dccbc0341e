#pragma once
// Process-wide state of the kit's base types, kept in one place so that tests
// and the end of a session can clear it.

#include <cstdint>

struct Kit_BaseState {
    // Serial number source of entities: each new entity takes the next value,
    // so the first entity of the process receives 2.
    std::int32_t entitySerialCounter = 1;

    void reset();
};

Kit_BaseState& Kit_GetBaseState();
