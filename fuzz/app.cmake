# The host program's reader of the plug-in's module record (app/module_record.h),
# which reads a library's file: built alone, without the kit.
add_executable(fuzz_module_record ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_module_record.cpp
                                  ${PROJECT_SOURCE_DIR}/app/module_record.cpp)
target_include_directories(fuzz_module_record PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_options(fuzz_module_record PRIVATE -fsanitize=fuzzer)
target_link_options(fuzz_module_record PRIVATE -fsanitize=fuzzer)
target_link_libraries(fuzz_module_record PRIVATE rivu_warnings)
set_target_properties(fuzz_module_record PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${RIVU_FUZZ_OUTPUT})
add_dependencies(fuzz_all fuzz_module_record)
