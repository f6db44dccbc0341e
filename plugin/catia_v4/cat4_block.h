// Blocks of doubles the outside V4 plug-in gives for an entity (rdmatlen,
// rdmatblk) and the checked reading of their fields: 16-bit counts sit in
// the leading bytes of doubles, so a field is named by its byte offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Largest block taken from the plug-in, in doubles (128 MB).
constexpr std::size_t kCat4MaxBlock = std::size_t{1} << 24;
// Size of a block whose length the plug-in gives as 1 or less.
constexpr std::size_t kCat4SmallBlock = 500;

// How a block is sized from the length n the plug-in gives.
enum class Cat4BlockSize {
    kExact,       // n doubles, no minimum
    kAtLeast500,  // n doubles, 500 when n is 1 or less
    kPlus50,      // n + 50 doubles, 500 when n is 1 or less
};

// Reads the block of an entity into a zeroed buffer: 0, or the negative
// result of rdmatlen or rdmatblk (-1 as well for a length above
// kCat4MaxBlock).
int cat4_ReadBlock(int entity, std::vector<double>& block, Cat4BlockSize size);

// Checked access to a block's fields; every read past its end fails.
class Cat4BlockView {
public:
    explicit Cat4BlockView(const std::vector<double>& block)
        : data_(block.data()), doubles_(block.size())
    {
    }
    Cat4BlockView(const double* data, std::size_t doubles) : data_(data), doubles_(doubles) {}

    std::size_t doubles() const { return doubles_; }
    std::size_t bytes() const { return doubles_ * sizeof(double); }
    // The 16-bit integer at a byte offset.
    bool Short(std::size_t byte, int* out) const;
    // The double at an index (counted in doubles).
    bool Double(std::size_t index, double* out) const;
    // count doubles from an index.
    bool Doubles(std::size_t index, std::size_t count, double* out) const;

private:
    const double* data_;
    std::size_t doubles_;
};
