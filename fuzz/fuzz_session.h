// The reading session of the targets that open whole V5 documents: started
// once per process in the scratch folder, with the V5 reader registered.
#pragma once

#include "fuzz/fuzz_scratch.h"
#include "kit/model/kit_api.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"

inline Kit_API& FuzzDocumentSession()
{
    static Kit_API* api = [] {
        g5r_catia_v5_reader_create();
        Kit_ErrorStatus status = kitNoError;
        return Kit_API::StartAPI(Kit_string((FuzzScratch().Path() + "/").c_str()), status);
    }();
    if (api == nullptr) __builtin_trap();
    return *api;
}
