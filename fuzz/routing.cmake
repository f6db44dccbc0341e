# A spec stream read as the routable runs of a component, each run built as
# body and feature.
rivu_fuzz_target(routing)
