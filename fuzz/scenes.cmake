# The scene streams of a product, read and applied.
rivu_fuzz_target(scene_stream)
