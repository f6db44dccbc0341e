// Opening a V5 document file for the reader: the document context and input
// path of the main document, and the file of one component when its nodes
// are read (the full conversion of its kind).
#pragma once

#include <cstdint>
#include <string>

#include "kit/base/kit_preview.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_uuid.h"

// Opens the document by the kind its name (or content) gives: 0, -28 for a
// missing file, -5 for a kind this reader does not open. kind and
// isProduct receive the document's kind and product flag.
int g5r_open_document_by_kind(const std::string& path, std::int32_t& kind, std::uint8_t& isProduct);

// Opens and converts a linked or component document. fileType is in-out:
// the kind to open when not 0, the kind opened on return. 0, -1, -28 (also
// for a document whose UUID is set and differs from the one expected), -5
// or the conversion's status.
int g5r_open_linked_document(const std::string& path, const Kit_UUID& uuid, bool productFlag,
                             std::int32_t& fileType, std::int32_t& release);

// Opens a product document for its product-level data: 0, -5 for a kind
// outside 1 to 9 and 12, -1 when the document context cannot be made, -28
// for a missing file or one whose stored identifier is set and differs from
// uuid (when uuid is set), -2 for a file (or folder) that cannot be read, 1
// for no V5 container. On 0 the context holds the document's path, file
// type and stream sets, release its release (the modeller version, else
// the product stream's) and preview its preview when it has one; the file
// is closed. On a failure the paths and per-document globals are freed.
int g5r_open_product_document(const std::string& path, const Kit_UUID& uuid, std::int32_t kind,
                              std::int32_t& release, Kit_SmartPtr<Kit_Preview>& preview);

// Makes the document context and input path for a path: -1 when the
// context cannot be made, -28 when the file is missing.
int g5r_begin_document(const std::string& path);
// Reads a material library document through its conversion, which loads
// the process-wide library: 0, -1 without a document context, the open's
// status, -27, or 1 for any other failure.
int g5r_convert_material_document(const std::string& path);
