/*
 * Keeps both paths in one function-local static that the create, get and free functions share. A
 * reference or pointer handed out stays valid only until the matching free call or reset().
 */
#include "kit/v5/g5r_doc_paths.h"

namespace {

std::string& Create(std::optional<std::string>& path)
{
    // The test keeps the text of an existing path, since emplace() would replace it with an empty
    // one.
    if (!path) {
        path.emplace();
    }
    return *path;
}

std::string* Get(std::optional<std::string>& path) { return path ? &*path : nullptr; }

}  // namespace

void g5r_DocPathState::reset()
{
    inputPath.reset();
    assemblyPath.reset();
}

g5r_DocPathState& g5r_doc_path_state()
{
    static g5r_DocPathState state;
    return state;
}

std::string& g5r_input_path_create() { return Create(g5r_doc_path_state().inputPath); }

std::string* g5r_input_path_get() { return Get(g5r_doc_path_state().inputPath); }

void g5r_input_path_free() { g5r_doc_path_state().inputPath.reset(); }

std::string& g5r_asm_path_create() { return Create(g5r_doc_path_state().assemblyPath); }

std::string* g5r_asm_path_get() { return Get(g5r_doc_path_state().assemblyPath); }

void g5r_asm_path_free() { g5r_doc_path_state().assemblyPath.reset(); }
