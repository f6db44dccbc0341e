# The kit's entity stream: entities, attribute maps and values read back.
rivu_fuzz_target(entity_stream)
