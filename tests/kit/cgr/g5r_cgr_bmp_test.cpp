// The BMP builder: the header, rows padded to four bytes, and the pixel
// forms told apart by their byte count.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kit/cgr/g5r_cgr_bmp.h"

namespace {

std::uint32_t U32At(const std::vector<std::uint8_t>& file, std::size_t at)
{
    return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | static_cast<std::uint32_t>(file[at + 3]) << 24;
}

TEST(CgrBmpTest, HeaderOfA2By2RgbPicture)
{
    const std::vector<std::uint8_t> pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    std::vector<std::uint8_t> file;
    ASSERT_EQ(g5r_make_bmp_image(2, 2, pixels, file), 1);
    ASSERT_EQ(file.size(), 70u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    const struct {
        std::size_t at;
        std::uint32_t value;
    } fields[] = {{2, 70}, {6, 0}, {10, 54}, {14, 40}, {18, 2}, {22, 2}, {30, 0},
                  {34, 16}, {38, 3584}, {42, 3584}, {46, 0}, {50, 0}};
    for (const auto& f : fields) EXPECT_EQ(U32At(file, f.at), f.value) << "offset " << f.at;
    EXPECT_EQ(file[26] | file[27] << 8, 1);   // planes
    EXPECT_EQ(file[28] | file[29] << 8, 24);  // bits a pixel
    // Rows in input order, blue green red, then two padding bytes.
    const std::vector<std::uint8_t> rows = {3, 2, 1, 6, 5, 4, 0, 0, 9, 8, 7, 12, 11, 10, 0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 54, file.end()), rows);
}

TEST(CgrBmpTest, RowsArePaddedToFourBytes)
{
    const struct {
        std::uint32_t width;
        std::size_t row;  // bytes a row, padding included
    } cases[] = {{1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}};
    for (const auto& c : cases) {
        const std::uint32_t height = 3;
        const std::vector<std::uint8_t> pixels(3 * c.width * height, 0x80);
        std::vector<std::uint8_t> file;
        ASSERT_EQ(g5r_make_bmp_image(c.width, height, pixels, file), 1);
        EXPECT_EQ(file.size(), 54 + height * c.row) << c.width;
        EXPECT_EQ(U32At(file, 34), height * c.row) << c.width;
        // Padding bytes are zero.
        for (std::size_t b = 3 * c.width; b < c.row; ++b) EXPECT_EQ(file[54 + b], 0) << c.width;
    }
}

TEST(CgrBmpTest, PixelFormsByByteCount)
{
    // One byte a pixel: grey, each byte three times.
    std::vector<std::uint8_t> file;
    ASSERT_EQ(g5r_make_bmp_image(2, 2, std::vector<std::uint8_t>{10, 20, 30, 40}, file), 1);
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 54, file.begin() + 62),
              (std::vector<std::uint8_t>{10, 10, 10, 20, 20, 20, 0, 0}));
    // Four bytes a pixel: RGBA, the alpha dropped (real textures are stored
    // so; read as grey they would lose their colours).
    const std::vector<std::uint8_t> rgba = {1, 2, 3, 99, 4, 5, 6, 99, 7, 8, 9, 99, 10, 11, 12, 99};
    ASSERT_EQ(g5r_make_bmp_image(2, 2, rgba, file), 1);
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 54, file.begin() + 62),
              (std::vector<std::uint8_t>{3, 2, 1, 6, 5, 4, 0, 0}));
}

TEST(CgrBmpTest, RefusesWhatCannotBeAPicture)
{
    const struct {
        const char* what;
        std::uint32_t width, height;
        std::size_t bytes;
    } cases[] = {
        {"no width", 0, 2, 12},
        {"no height", 2, 0, 12},
        {"no pixels", 2, 2, 0},
        {"fewer pixels than the picture", 4, 4, 15},
        // 3 x width x height wraps to 26 and the file size to 2 GB: the
        // builder would read far past the 26 bytes given.
        {"sizes that wrap", 3062868337u, 2007567422u, 26},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> file(5, 1);
        EXPECT_EQ(g5r_make_bmp_image(c.width, c.height, std::vector<std::uint8_t>(c.bytes, 7), file), 0)
            << c.what;
        EXPECT_TRUE(file.empty()) << c.what;
    }
}

}  // namespace
