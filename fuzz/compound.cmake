# The compound-document probe's fuzz target and seed writer. Lines to add to
# fuzz/CMakeLists.txt (after fuzz_all and RIVU_FUZZ_OUTPUT are defined).
add_executable(fuzz_compound_probe ${PROJECT_SOURCE_DIR}/fuzz/compound_probe_fuzz.cpp)
target_compile_options(fuzz_compound_probe PRIVATE -fsanitize=fuzzer)
target_link_options(fuzz_compound_probe PRIVATE -fsanitize=fuzzer)
target_link_libraries(fuzz_compound_probe PRIVATE rivu_kit rivu_warnings)
set_target_properties(fuzz_compound_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
add_dependencies(fuzz_all fuzz_compound_probe)

add_executable(seeds_fuzz_compound_probe ${PROJECT_SOURCE_DIR}/fuzz/compound_probe_seeds.cpp
                                         ${PROJECT_SOURCE_DIR}/tests/support/cfb_writer.cpp)
target_include_directories(seeds_fuzz_compound_probe PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(seeds_fuzz_compound_probe PRIVATE rivu_warnings)
set_target_properties(seeds_fuzz_compound_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
add_dependencies(fuzz_all seeds_fuzz_compound_probe)
