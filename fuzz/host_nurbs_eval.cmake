#The host 's NURBS evaluation, through the plug-in' s evaluator and the host,
#over the surface records the import makes.
rivu_fuzz_target(host_nurbs_eval)
    target_link_libraries(fuzz_host_nurbs_eval PRIVATE rivu_plugin_shell rivu_platform_host)
        target_link_libraries(seeds_fuzz_host_nurbs_eval PRIVATE rivu_kit)
