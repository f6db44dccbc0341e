// The walk of a product structure: the opened document's products, then,
// level by level, the documents they link (sub-products, parts, shape and
// tessellated documents), each opened in turn, read into the product tree
// and freed before its own links are walked.
#pragma once

#include <cstdint>
#include <string>

#include "kit/product/g5r_v5_component.h"

// What the walk asks of the reader frame above it: opening a linked
// document (its spec stream and link table made current) and freeing it,
// and the read options that concern linked parts.
class g5r_DocumentFiles {
public:
    virtual ~g5r_DocumentFiles() = default;
    // Opens the document a link names; 0 with the path actually opened,
    // -27 for a release the reader does not take, another status when it
    // is not found or does not read.
    virtual int Read(const std::string& linkPath, const std::string& filePath,
                     std::string& opened) = 0;
    // Frees what Read made current.
    virtual void Close() = 0;
    // Makes the spec stream of the current document's structure current:
    // its product stream, else its part stream. 0, 1 when it holds
    // nothing to read, -27 when neither reads.
    virtual int OpenStructure();
    // Refused: a linked document that is one of the documents being read
    // (a product that links itself), or one past the walk's bounds.
    virtual void Refused(const std::string& linkPath, const std::string& why)
    {
        static_cast<void>(linkPath);
        static_cast<void>(why);
    }

    std::uint8_t skipLinkedParts = 0;
    std::uint8_t keepLinkedPartInstanceData = 1;
    // Set by Read: the document opened does not hold the identifier of the
    // link and was taken all the same (the read options adopt such
    // documents when none that holds it is found).
    bool adopted = false;
};

// Reads the structure of the document into tree (its root for the opened
// document, read depth 0, whose spec stream the caller made current), then
// the documents its products link. 0 after a walk, 1 when the document is
// not usable (not found, no structure, refused), -27 when its release is
// not supported.
int g5r_asm_read_document_tree(std::string documentPath, std::string foundPath,
                               g5r_ProductTree* tree, g5r_DocumentFiles* readContext,
                               std::string nodeKey);
// Walks the children of node nodeKey whose structure belongs to the
// document being read. 0.
int g5r_asm_read_subtree_links(std::string documentPath, std::string foundPath,
                               g5r_ProductTree* tree, std::string nodeKey,
                               g5r_DocumentFiles* readContext = nullptr);
// Reads a linked part or shape document under the read options. 0.
int g5r_asm_read_linked_part(std::string linkPath, std::string filePath, g5r_ProductTree* tree,
                             g5r_DocumentFiles* readContext, std::string nodeKey);
// Reads the documents of the node's representations and records the paths
// under which they were read. 0.
int g5r_asm_resolve_representations(g5r_ProductTree* node,
                                    g5r_DocumentFiles* readContext = nullptr);

// The id of the first object of the current spec reader, in id order from
// 1, that is flagged as a document root ("IsRoot"); id is left as it was
// when none is. 0, or 1 when no spec reader is current.
int g5r_find_first_flagged_entry(std::int32_t& id);
