# The Corresp stream's fuzz target and its seed writer (the Corresp test
# writer is not part of the shared writer library).
rivu_fuzz_target(corresp_stream)

add_executable(seeds_fuzz_corresp_stream ${PROJECT_SOURCE_DIR}/fuzz/corresp_seeds.cpp
               ${PROJECT_SOURCE_DIR}/fuzz/fuzz_seeds.cpp
               ${PROJECT_SOURCE_DIR}/tests/support/corresp_stream_writer.cpp)
target_link_libraries(seeds_fuzz_corresp_stream PRIVATE rivu_fuzz_writers rivu_warnings)
set_target_properties(seeds_fuzz_corresp_stream PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${RIVU_FUZZ_OUTPUT})
add_dependencies(fuzz_all seeds_fuzz_corresp_stream)
