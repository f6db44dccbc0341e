# The Corresp stream, with numbering over an object table the stream itself
# describes.
rivu_fuzz_target(corresp_stream)
