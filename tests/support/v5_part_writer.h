// Whole .CATPart documents for the reader's tests, the fuzz seeds and the
// bundled sample: a V5 container whose geometry container holds a CGM
// stream of the given objects, with the show stream that lists the shown
// ones and, when given, the spec and Corresp streams.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/cgm_stream_writer.h"

namespace rivu_test {

struct V5PartSpec {
    std::vector<CgmRecord> objects;      // written in the release-6 layout
    bool compressed = false;             // objects written as a 2017Fall stream holds them
    std::vector<std::int32_t> shown;     // keys the show stream lists
    std::vector<std::uint8_t> spec;      // the part's spec stream; none when empty
    std::vector<std::uint8_t> corresp;   // the Corresp stream; none when empty
    bool withShowStream = true;          // false: the visibility container is left out
    std::vector<std::uint8_t> cgr;       // the CGR container's bytes; none when empty
    std::string typeName = "CATPart";    // the document type the container stores
    std::vector<std::uint8_t> cgm;       // the CGM stream as it stands; the objects' when empty
    std::vector<std::uint8_t> standard;  // the drafting-standard stream; none when empty
    std::vector<std::uint8_t> measures;  // the measure container's spec stream; none when empty
    int release = 0;                     // the summary's release; the typical part's when 0
    // Further data containers under the compound one, by class name
    // ("CATElecBehaviourCont" ...); "CATProdCont" gives the product
    // container's bytes instead.
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> containers;
    // The identifier the document stores for itself (on its product
    // container); V5PartIdentity() unless set.
    std::optional<std::array<std::uint8_t, 16>> identity;
};

// The identifier a part stores for itself unless its spec names another.
std::array<std::uint8_t, 16> V5PartIdentity();

// The show stream: the shown keys in the first of its three lists.
std::vector<std::uint8_t> CgmShowStream(const std::vector<std::int32_t>& shown);

std::vector<std::uint8_t> WriteV5Part(const V5PartSpec& spec);

// A document-property stream (the link table) holding the links, each a
// number and its link text.
std::vector<std::uint8_t> WriteDocLinkStream(
    bool littleEndian, const std::vector<std::pair<std::int32_t, std::string>>& links);
// The link text of a document of that kind and name; with an identifier,
// led by the bytes 0x11 and 0x03 and its 16 bytes.
std::string DocLinkText(const std::string& kind, const std::string& name);
std::string DocLinkText(const std::string& kind, const std::string& name,
                        const std::array<std::uint8_t, 16>& uuid);
// A product whose link table names the documents (link 0 is the product).
std::vector<std::uint8_t> WriteV5Product(const std::vector<std::string>& linkedFiles);

// One instance of a product's structure: the linked document it stands for
// (an index into the product's linked files), its name and its position
// (X, Y and Z directions, then the origin).
struct V5ProductInstance {
    int linkedFile = 0;
    std::string name;
    std::array<double, 12> position{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
};
// The same product with a structure: a root product listing the instances,
// each placed through its representation bag. A linkedFile outside the list
// gives the instance a document reference the link table does not hold.
std::vector<std::uint8_t> WriteV5Product(const std::vector<std::string>& linkedFiles,
                                         const std::vector<V5ProductInstance>& instances);
// The same with further data containers under the compound one, by class
// name ("CATPipingExtCont" ...).
std::vector<std::uint8_t> WriteV5Product(
    const std::vector<std::string>& linkedFiles, const std::vector<V5ProductInstance>& instances,
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& containers);
// The identifier a product stores for its product container.
std::array<std::uint8_t, 16> V5ProductIdentity();
// A linked document: its stored path and, when given, its identifier.
struct V5ProductLink {
    std::string path;
    std::optional<std::array<std::uint8_t, 16>> uuid;
};
// A product whose own link (link 0) stores the path it was saved under,
// linking the documents, with the instances (none: no structure).
std::vector<std::uint8_t> WriteV5ProductLinks(const std::string& savedAs,
                                              const std::vector<V5ProductLink>& links,
                                              const std::vector<V5ProductInstance>& instances);
// A weld of a product: a connection of its root product whose one link
// names an instance (by its name) in the given role ("PrtR#Material.1" for
// the part the weld is made of).
struct V5ProductWeld {
    std::string name;
    std::string instance;
    std::string role;
};
// The product's spec stream alone; the welds, when given, are the
// connections of its root product.
std::vector<std::uint8_t> ProductSpecStream(const std::vector<V5ProductInstance>& instances,
                                            const std::vector<V5ProductWeld>& welds = {});
// A product with a structure and welds.
std::vector<std::uint8_t> WriteV5WeldedProduct(const std::vector<std::string>& linkedFiles,
                                               const std::vector<V5ProductInstance>& instances,
                                               const std::vector<V5ProductWeld>& welds);

// A part holding one shown solid body: the cube of CgmCubeRecords.
V5PartSpec CubePart(double size = 10.0);

// A part holding one shown sheet body in a compressed stream: the square
// face of CgmCompressedSheetRecords (box null: the plane's default box).
V5PartSpec CompressedSheetPart(const double* box, double height = 0);

// The bundled sample: one shown solid cylinder, its side and two planar
// discs (CgmCylinderRecords).
V5PartSpec SamplePart();

}  // namespace rivu_test
