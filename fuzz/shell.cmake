# The plug-in shell's readers: the named byte streams of the host database,
# the message file, the settings file and the CATIA tree stream.
foreach(folder shell ui)
  target_compile_options(rivu_plugin_${folder} PRIVATE -fsanitize=fuzzer-no-link)
endforeach()

foreach(name named_streams message_file settings_file catia_tree)
  rivu_fuzz_target(${name})
  target_link_libraries(fuzz_${name} PRIVATE rivu_plugin_core)
  target_link_libraries(seeds_fuzz_${name} PRIVATE rivu_plugin_core)
endforeach()
target_compile_definitions(seeds_fuzz_message_file PRIVATE RIVU_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
