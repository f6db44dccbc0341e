# The annotation engine over a spec stream holding annotation sets.
rivu_fuzz_target(annotation_set)
