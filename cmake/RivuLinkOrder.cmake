# Lays out a program's or library's functions in the order of a list of
# their names (one mangled name a line, cmake/link_order.txt), the listed
# ones first in its text. Each process maps the program and its libraries
# afresh and each page of code it runs costs a page fault's worth of time on
# first use, so the functions most runs use are put side by side.
#
# The GNU linker takes no order list: the linker script it uses by default
# for that kind of target is asked for once, at configure time, and the list goes
# at the head of its .text rule (the functions stay in .text, where
# profilers and debuggers look for them). Names that are not there, and
# functions that are not listed, only keep their usual place. Left out where
# the toolchain does not print its script, and of the sanitizer build.
function(rivu_order_functions target)
  set(order_file ${PROJECT_SOURCE_DIR}/cmake/link_order.txt)
  if(RIVU_SANITIZE OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR NOT EXISTS ${order_file}
     OR NOT RIVU_HAVE_ffunction_sections)
    return()
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${order_file})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(kind -pie -fPIE)
  else()
    set(kind -shared -fPIC)
  endif()
  set(probe_dir ${PROJECT_BINARY_DIR}/link_order_probe)
  file(MAKE_DIRECTORY ${probe_dir})
  file(WRITE ${probe_dir}/probe.cpp "int main() { return 0; }\n")
  set(probe_flags "")
  if(RIVU_HAVE_PACKED_RELOCS)
    set(probe_flags "-Wl,-z,pack-relative-relocs")
  endif()
  execute_process(
    COMMAND ${CMAKE_CXX_COMPILER} ${kind} ${probe_flags} -Wl,--verbose
            -o ${probe_dir}/probe ${probe_dir}/probe.cpp
    OUTPUT_VARIABLE verbose ERROR_QUIET RESULT_VARIABLE failed)
  # The script is printed between two lines of '='.
  string(FIND "${verbose}" "==================================================" first)
  if(failed OR first EQUAL -1)
    message(STATUS "${target}: the linker prints no script; functions keep their usual order")
    return()
  endif()
  string(SUBSTRING "${verbose}" ${first} -1 rest)
  string(FIND "${rest}" "\n" eol)
  math(EXPR start "${eol} + 1")
  string(SUBSTRING "${rest}" ${start} -1 rest)
  string(FIND "${rest}" "\n==================================================" last)
  string(REGEX MATCH "\n  \\.text[ ]+:[ \n]+{\n" text_rule "${rest}")
  if(last EQUAL -1 OR NOT text_rule)
    message(STATUS "${target}: no .text rule in the linker's script; functions keep their usual order")
    return()
  endif()
  string(SUBSTRING "${rest}" 0 ${last} script)

  # A constructor's or destructor's complete-object symbol (C1, D1) is an
  # alias of the base-object one (C2, D2), whose name the section bears.
  file(STRINGS ${order_file} names)
  set(rules "")
  foreach(name IN LISTS names)
    if(name STREQUAL "" OR name MATCHES "[ \t()*]")
      continue()
    endif()
    string(REGEX REPLACE "([CD])1E" "\\12E" base "${name}")
    set(patterns ".text.${name} .text.hot.${name} .text.startup.${name}")
    if(NOT base STREQUAL name)
      string(APPEND patterns " .text.${base} .text.hot.${base} .text.startup.${base}")
    endif()
    string(APPEND rules "    *(${patterns})\n")
  endforeach()
  string(REPLACE "${text_rule}" "${text_rule}${rules}" script "${script}")

  get_target_property(name ${target} NAME)
  set(script_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_order.ld)
  file(CONFIGURE OUTPUT ${script_file} CONTENT "${script}" @ONLY)
  target_link_options(${target} PRIVATE "LINKER:-T,${script_file}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script_file})
endfunction()
