# The CGM geometry stream: the object table of a whole stream, one object's
# data read with its type's layout, and objects decoded into Kit bodies.
rivu_fuzz_target(cgm_inventory)
rivu_fuzz_target(cgm_object)
rivu_fuzz_target(cgm_body)
