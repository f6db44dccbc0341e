// What the entity stream target and its seeds share: the concrete entity
// read back and the meaning of the input's first byte.
#pragma once

#include <cstdint>

#include "kit/base/kit_entity.h"

// Bits 1-2 of the first byte; bit 0 asks for byte-reversed fields.
enum class FuzzEntityStreamContent : std::uint8_t { kEntities = 0, kAttributeMap = 1, kValue = 2 };

inline std::uint8_t FuzzEntityStreamMode(FuzzEntityStreamContent content, bool reversed)
{
    return static_cast<std::uint8_t>(static_cast<std::uint8_t>(content) << 1 | (reversed ? 1 : 0));
}

// The smallest entity: the base record and nothing of its own.
class FuzzEntity : public Kit_Entity {
public:
    int GetType() const override { return 2000; }
    Kit_ErrorStatus Transform(const Kit_transfo&) override { return kitNoError; }
    FuzzEntity* Clone() const override { return new FuzzEntity(*this); }
};
