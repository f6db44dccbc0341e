# Spec streams opened through the registry's reader factory and body read.
rivu_fuzz_target(spec_stream)
