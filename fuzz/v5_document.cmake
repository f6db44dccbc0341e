# A whole V5 document through the kit's session and the V5 reader.
rivu_fuzz_target(v5_document)
