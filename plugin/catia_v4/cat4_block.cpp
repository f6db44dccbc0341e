/*
 * Fetches an entity's block in two plug-in calls, the length first and then the data, and reads
 * fields from it with bounds checks.
 */
#include "plugin/catia_v4/cat4_block.h"

#include <cstring>

#include "plugin/catia_v4/cat4_plugin.h"

int cat4_ReadBlock(int entity, std::vector<double>& block, Cat4BlockSize size)
{
    block.clear();
    // A table bound from a plug-in that lacks the block readers refuses.
    if (cat4_fn().rdmatlen == nullptr || cat4_fn().rdmatblk == nullptr) return -1;
    int n = 0;
    const int length = cat4_fn().rdmatlen(entity, &n);
    if (length < 0) return length;
    // Checked before the buffer is allocated, so an absurd length costs no memory.
    if (n > 0 && static_cast<std::size_t>(n) > kCat4MaxBlock) return -1;
    std::size_t doubles = n > 0 ? static_cast<std::size_t>(n) : 0;
    switch (size) {
        case Cat4BlockSize::kExact:
            break;
        case Cat4BlockSize::kAtLeast500:
            // With n = 1 the block gets 500 doubles, and with n = 120 it keeps 120; kPlus50 would
            // make that 170.
            if (n <= 1) doubles = kCat4SmallBlock;
            break;
        case Cat4BlockSize::kPlus50:
            doubles = n <= 1 ? kCat4SmallBlock : doubles + 50;
            break;
    }
    // The plug-in writes n doubles; an empty block still gets one to write to.
    block.assign(doubles == 0 ? 1 : doubles, 0.0);
    const int read = cat4_fn().rdmatblk(entity, block.data());
    if (read < 0) {
        block.clear();
        return read;
    }
    // The one double was only a place to write to, so the caller still sees an empty block.
    if (doubles == 0) block.clear();
    return 0;
}

bool Cat4BlockView::Short(std::size_t byte, int* out) const
{
    // Comparing by subtraction cannot wrap around, as byte + 2 could for a huge offset. The first
    // test keeps the subtraction from going below zero.
    if (byte > bytes() || bytes() - byte < sizeof(std::int16_t)) return false;
    std::int16_t value = 0;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(data_) + byte, sizeof value);
    *out = value;
    return true;
}

bool Cat4BlockView::Double(std::size_t index, double* out) const
{
    if (index >= doubles_) return false;
    *out = data_[index];
    return true;
}

bool Cat4BlockView::Doubles(std::size_t index, std::size_t count, double* out) const
{
    if (index > doubles_ || doubles_ - index < count) return false;
    if (count > 0) std::memcpy(out, data_ + index, count * sizeof(double));
    return true;
}
