# The drafting standard of a document and the readers of its parameter tree.
rivu_fuzz_target(drafting_standard)
# The measures of a part from its measure container's spec stream.
rivu_fuzz_target(measure_stream)
# The material, selection-set and publication readers over a spec stream.
rivu_fuzz_target(material_specs)
# The piping and tubing extension map read from a spec stream.
rivu_fuzz_target(extension_map)
# The electrical property map read from a document's stream 85.
rivu_fuzz_target(electrical_properties)
