# The CGM geometry stream: the object table of a whole stream, and one
# object's data read with its type's layout.
rivu_fuzz_target(cgm_inventory)
rivu_fuzz_target(cgm_object)
