# Curves read back from the kit's entity stream, evaluated and converted.
rivu_fuzz_target(curve_stream)
