# The drafting standard of a document and the readers of its parameter tree.
rivu_fuzz_target(drafting_standard)
# The material, selection-set and publication readers over a spec stream.
rivu_fuzz_target(material_specs)
