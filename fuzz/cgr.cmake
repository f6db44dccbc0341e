# CGR records read without a container: drawing-view buffers and tube nodes.
rivu_fuzz_target(cgr_records)
