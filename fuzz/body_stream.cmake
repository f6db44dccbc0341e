# Bodies read back from the kit's entity stream and walked.
rivu_fuzz_target(body_stream)
target_sources(seeds_fuzz_body_stream PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/body_samples.cpp)
