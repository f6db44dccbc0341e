# Surfaces read back from the kit's entity stream, evaluated, cut and
# handed to the kernel bridge.
rivu_fuzz_target(surface_stream)
