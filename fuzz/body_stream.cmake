# Bodies read back from the kit's entity stream and walked.
rivu_fuzz_target(body_stream)
