# The drafting standard of a document and the readers of its parameter tree.
rivu_fuzz_target(drafting_standard)
