# The CGM geometry stream: the object table of a whole stream, and one
# object's data read with its type's layout. The seeds use the CGM stream
# writer of the tests beside the V5 writers.
rivu_fuzz_target(cgm_inventory)
rivu_fuzz_target(cgm_object)
# The direct road: objects into Kit bodies.
rivu_fuzz_target(cgm_body)
if(TARGET seeds_fuzz_cgm_body)
  target_sources(seeds_fuzz_cgm_body PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/cgm_stream_writer.cpp
                 ${PROJECT_SOURCE_DIR}/tests/support/cgm_body_writer.cpp)
endif()
foreach(name cgm_inventory cgm_object)
  if(TARGET seeds_fuzz_${name})
    target_sources(seeds_fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/cgm_stream_writer.cpp)
  endif()
endforeach()
