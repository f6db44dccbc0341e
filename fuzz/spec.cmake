# Spec streams opened through the registry's reader factory and body read.
rivu_fuzz_target(spec_stream)
target_sources(seeds_fuzz_spec_stream PRIVATE
               ${PROJECT_SOURCE_DIR}/tests/support/spec_stream_writer.cpp)
