# The host document: the whole SQLite file through the loader, and one
# entity record through its decoder (which mutations of the file seldom
# reach intact).
find_package(SQLite3 REQUIRED)
target_compile_options(rivu_platform PRIVATE ${RIVU_FUZZ_COVERAGE})

foreach(name host_document host_record)
  rivu_fuzz_target(${name})
  target_link_libraries(fuzz_${name} PRIVATE rivu_platform_host)
  target_link_libraries(seeds_fuzz_${name} PRIVATE rivu_test_support_host)
endforeach()
target_link_libraries(seeds_fuzz_host_document PRIVATE SQLite::SQLite3)
