# B-rep locations resolved over the naming data of a Corresp stream, and the
# colour search of old documents' main streams.
rivu_fuzz_target(brep_location)
rivu_fuzz_target(stream_colour)
# Reference texts over the naming data and a table of topology.
rivu_fuzz_target(reference_text)
