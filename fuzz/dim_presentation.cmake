# Dimensions presented from their V4 elements: decoding, value texts, layouts.
rivu_fuzz_target(dim_presentation)
