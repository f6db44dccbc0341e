# The kit's entity stream: entities, attribute maps and values read back.
rivu_fuzz_target(entity_stream)
target_sources(seeds_fuzz_entity_stream PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/kit_info_samples.cpp)
