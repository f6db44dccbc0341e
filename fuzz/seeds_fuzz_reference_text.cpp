// Seeds of the reference-text target: face, edge, vertex and bare-name
// texts over a Corresp stream whose feature (spec id 10) names three faces
// of a corner, and a table of those faces, their loops, edges, vertices
// and points. The table's types are indices into the target's type list
// (0 vertex, 1 edge, 2 face, 3 loop, 4 point, 6 shell). Connector pointing
// paths in the geometry and document-root forms carry letter-encoded
// tails.
#include <string>

#include "fuzz/fuzz_seeds.h"
#include "tests/support/corresp_stream_writer.h"

namespace {

void Length(std::vector<std::uint8_t>& out, std::size_t length)
{
    out.push_back(static_cast<std::uint8_t>(length));
    out.push_back(static_cast<std::uint8_t>(length >> 8));
}

rivu_test::CorrespBytes Corresp(int release, bool little)
{
    using namespace rivu_test;
    CorrespStreamWriter w(release, little);
    w.part1 = {Part1(1, 10, {20, 21, 22})};
    w.part2 = {Part2(20, 1, {}, {100}), Part2(21, 1, {}, {101}), Part2(22, 1, {}, {102})};
    w.part2[0].text1 = w.Chars("Top");
    w.part2[1].text1 = w.Chars("Side");
    w.part2[2].text1 = w.Chars("Back");
    return w.Build();
}

// Key, type index, child count and children: faces 100-102 share edges
// 120-122 through loops 110-112; each edge has two vertices 130-133 on
// points 140-143; shell 150 holds the faces.
// Every byte as two letters, 'A' + high nibble then 'A' + low nibble.
std::string Letters(const std::string& bytes)
{
    std::string letters;
    for (const unsigned char byte : bytes) {
        letters += static_cast<char>('A' + (byte >> 4));
        letters += static_cast<char>('A' + (byte & 15));
    }
    return letters;
}

const std::string kGeometryLead = "CtorToProd:Product!ProdToRep:Shape 1!RepToShape:Shape!Geometry:";
const std::string kDocRootLead =
    "CtorToProd:Product!ProdToRep:Shape 1!RepToShape:Shape!default:DocRoot!";

const std::vector<std::uint8_t> kTable = {
    150, 6, 3, 100, 101, 102,                                                    //
    100, 2, 1, 110, 101, 2,   1,   111, 102, 2,   1,   112,                      //
    110, 3, 2, 120, 121, 111, 3,   2,   120, 122, 112, 3,   2,   121, 122,       //
    120, 1, 2, 130, 131, 121, 1,   2,   130, 132, 122, 1,   2,   130, 133,       //
    130, 0, 1, 140, 131, 0,   1,   141, 132, 0,   1,   142, 133, 0,   1,   143,  //
    140, 4, 0, 141, 4,   0,   142, 4,   0,   143, 4,   0,                        //
};
}  // namespace

int main(int argc, char** argv)
{
    const std::string top = "a.b.c.d.(E,A,Top).";
    const std::string side = "a.b.c.d.(E,A,Side).";
    const std::string texts[] = {
        "10 Face1.S.0.(E,A,Top).",
        "10 RSurA12.W.0.(E,A,Side).",
        "10 X3.S.0.(E,A,Back).(E,A,Top)",
        "10 V.V." + top + side + "0.",
        "10 E.I." + top + side + "0.",
        "10 Face1.S.0.EFGCHCFAEFAAAAAAAAKAAAAAAHAAAAAAAAAAFEGPHA.",
        "XXKAAAAAAA",
        // Document 10, then "Face1.S.0.(E,A,Top).".
        kGeometryLead + Letters(std::string("\x0a\0\0\0", 4) + "Face1.S.0.(E,A,Top).") + "!",
        kDocRootLead + Letters(std::string("\x05\0\0\0\0", 5) + "CATSolFsu") + "BAAAAAAA!",
        kDocRootLead + Letters(std::string("\x05\0\0\0\0", 5) + "Edge:$") +
            Letters(Letters(std::string("\x01\0\0\0\x02\0\0\0\x04\0\0\0", 12))) + "!",
    };
    std::vector<std::vector<std::uint8_t>> seeds;
    int n = 0;
    for (const std::string& text : texts) {
        std::vector<std::uint8_t> seed;
        Length(seed, text.size());
        seed.insert(seed.end(), text.begin(), text.end());
        const rivu_test::CorrespBytes corresp = Corresp(n % 2 ? 13 : 16, n % 3 != 2);
        Length(seed, corresp.size());
        seed.insert(seed.end(), corresp.begin(), corresp.end());
        seed.insert(seed.end(), kTable.begin(), kTable.end());
        seeds.push_back(seed);
        ++n;
    }
    return WriteSeeds(argc, argv, seeds);
}
