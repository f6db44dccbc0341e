// The process-wide state of the V5 container and reader frame, kept in one
// place so that the end of a session (and every test) can clear it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/v5/g5r_base_reader.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_v4_services.h"

struct g5r_V5State {
    // The shared cursor of the plain-function decoders.
    Pcatiav5r::Binary::BaseReader reader;
    // Every directory opened and not yet freed; one of them is current.
    std::vector<std::unique_ptr<g5r_Container>> directories;
    g5r_Container* current = nullptr;
    // What the last failed container open found wrong.
    std::string lastError;
    // The file of the document being read (not owned by the container code).
    std::FILE* docFile = nullptr;
    // The record of the document being read.
    std::unique_ptr<g5r_DocContext> docContext;
    // The stream sets of the document, once built, and the directory they
    // were built from.
    std::optional<std::vector<g5r_StreamSet>> streamSets;
    const g5r_Container* streamSetsDirectory = nullptr;

    // Registered by kit/v4data and kit/cgm when they are linked in; kept by
    // reset().
    g5r_V4Services v4Services;
    g5r_DocCgmServices docCgmServices;
    // The catalogue slot of a name, registered by kit/catalog; kept by
    // reset().
    std::function<std::int32_t(const std::string& name)> catalogIndexLookup;

    // Frees every directory and the document context and closes the file.
    void reset();
};

g5r_V5State& g5r_v5_state();

// Opens the file of the document to be read ("rb") as the document's file,
// closing the one kept before: 0, or the system's error number (errno) when
// it cannot be opened.
int g5r_doc_file_open(const std::string& path);
// The document's file, null when none is open.
std::FILE* g5r_doc_file();
void g5r_doc_file_close();
