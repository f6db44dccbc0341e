# B-rep locations resolved over the naming data of a Corresp stream, and the
# colour search of old documents' main streams.
rivu_fuzz_target(brep_location)
rivu_fuzz_target(stream_colour)
