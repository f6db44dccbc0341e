# The CGM geometry stream: the object table of a whole stream, one object's
# data read with its type's layout, objects decoded into Kit bodies, and
# tessellated objects read into meshes.
rivu_fuzz_target(cgm_inventory)
rivu_fuzz_target(cgm_object)
rivu_fuzz_target(cgm_body)
rivu_fuzz_target(cgm_mesh)
