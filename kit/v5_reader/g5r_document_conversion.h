// The conversion of an open document file by its kind: the container is
// opened and its stream sets built, the geometry stream's reader made and
// its inventory taken, and the feature data loaded. Each route gives 0 or
// one of the codes below and writes one line to the trace when it fails.
#pragma once

#include <string>

#include "kit/v5/g5r_conversion_codes.h"

// Chooses the route by the document's file type; -5 for a kind without
// one, or when an exception leaves the route. With setPath, the document
// context's path is first set from the current file name or the input path.
int g5r_convert_document(bool setPath);
int g5r_convert_part();
int g5r_convert_product();
int g5r_convert_material();
// A stand-alone tessellated document: prepared, then its scene read in index
// mode. 0 (damage is reported, the nodes read before it stay), -2, or -27
// for a release the CGR reader does not read.
int g5r_convert_tessellated_document();
// The scene of the stand-alone tessellated document whose release is in the
// document context: 0 (also when the scene stops at damage, which is
// reported with reportDamage), or -27 with the status report in the trace
// and the reason in the reading diagnostics.
int g5r_read_tessellated_scene(bool reportDamage);

// The path the conversion reads for a document: the path itself, or with
// correct the path with the extension of the kind its content reports.
std::string g5r_make_document_file_name(const std::string& path, bool correct);
