// The state of one document read by the V5 reader, and the clean start and
// end of a read: every subsystem's process-wide state is reset, so that a
// second document reads as the first did and a failed read leaves nothing
// behind for the next one.
#pragma once

#include <cstdint>
#include <string>

#include "kit/base/kit_smartptr.h"

class G5r_SpecReader;
class Kit_material;

// Puts the current spec reader back when the scope ends.
class g5r_SpecReaderKept {
public:
    g5r_SpecReaderKept();
    ~g5r_SpecReaderKept();
    g5r_SpecReaderKept(const g5r_SpecReaderKept&) = delete;
    g5r_SpecReaderKept& operator=(const g5r_SpecReaderKept&) = delete;

private:
    G5r_SpecReader* saved_;
};

// Resets the state of every subsystem a document read touches (container,
// CGM, spec, Corresp, feature tree, V4 data), forgets the kinds and
// container parses kept for the files read, and registers again the
// services the layers below ask of the layers above.
void g5r_read_session_reset();

// Frees every per-document global of the reader at the end of a document:
// the CGR reader, the document context with its CGM reader, the feature
// tree, the spec and Corresp readers, the V4 part and the container
// directory. The kit is then
// ready for the next document.
void g5r_document_free_globals();

// The per-document data of the document just read: the two process-wide
// paths (input and assembly path), the per-document globals and the files
// the kit opened, without touching the reader's own tables.
void g5r_reader_free_paths();

// What a product read left behind, in this order: the root's paths go to
// the trace, the product tree (the current one made the product tree
// again, every component released), the folders and names of the read,
// the spec extensions, the material maps, the property map and the name
// cache. Nothing without a current tree, so a second call does nothing.
void g5r_free_read_session();

// The material of the named product-tree component, from the product's
// second material map; a material without a name takes the component's
// linked name. Empty for an unknown name or a component without material.
Kit_SmartPtr<Kit_material> g5r_asm_get_component_material_by_name(const std::string& name);

// The per-file header of the trace after a document's conversion, by the
// document's file type: a product logs its file name and release (the
// "< R7" line when its product stream does not open) and its properties; a
// part fills the body, wire, shell and free-vertex lists of its CGM reader
// (once per reader) and, when its file name is a .CATPart, logs its name,
// its modeller version and its properties; a .cgr logs nothing here. 0; a
// drawing, which the kit does not read, -1006.
int g5r_read_part_log_header();

// Release the part (first) or product (second) material map with what its
// materials own, and the material library; the second takes both maps.
void g5r_session_free_material_maps();
void g5r_session_free_material_map2();

// The end of a document: the read paths, the read session of a product
// (kind 1), the kit's process-wide tables of the read (entry list,
// kinematics, annotation data, measures, spec extensions) and its open
// files; kind becomes 0. 0.
int g5r_reader_end_document_cleanup(std::int32_t& kind);

// Ends the previous document before another is opened: the entity
// statistics of its geometry stream go to the trace, the colour table is
// destroyed and the per-document globals freed. 0.
int g5r_end_document();
