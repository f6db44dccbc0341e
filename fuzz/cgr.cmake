# The CGR tessellation reader: a stand-alone tessellated document opened
# from its container, the scene graph and face records put straight into a
# container, past the container's own checks, and the records read without
# a container (drawing-view buffers and tube nodes).
rivu_fuzz_target(cgr_container)
rivu_fuzz_target(cgr_streams)
target_link_libraries(fuzz_cgr_streams PRIVATE rivu_fuzz_writers)
rivu_fuzz_target(cgr_records)
