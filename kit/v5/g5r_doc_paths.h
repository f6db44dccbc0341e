// Two process-wide paths of the reader that outlive a document: the input
// path (the file whose kind decides the conversion) and the assembly path
// (a scratch path while the linked documents of a product are resolved).
// Each is made on first request and lives until its own free call.
#pragma once

#include <optional>
#include <string>

struct g5r_DocPathState {
    std::optional<std::string> inputPath;
    std::optional<std::string> assemblyPath;

    void reset();
};

g5r_DocPathState& g5r_doc_path_state();

// Create: makes the path (empty) when there is none and keeps an existing
// one as it is; returns it. Get: the path, null when there is none. Free:
// deletes it.
std::string& g5r_input_path_create();
std::string* g5r_input_path_get();
void g5r_input_path_free();
std::string& g5r_asm_path_create();
std::string* g5r_asm_path_get();
void g5r_asm_path_free();
