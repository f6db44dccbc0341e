# A product's kinematics streams (mechanisms, product and constraints
# containers) read through the kinematics drivers.
rivu_fuzz_target(kinematics)
