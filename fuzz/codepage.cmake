# Code-page texts of drawings through the system's converters.
rivu_fuzz_target(codepage)
