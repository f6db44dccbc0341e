# The rich-text parser of annotation strings.
rivu_fuzz_target(rich_text)
