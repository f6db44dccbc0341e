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
# The script for one kind of target ("program" or "library"), made once a
# configure run: empty when the linker prints none.
function(rivu_link_order_script kind out)
  get_property(made GLOBAL PROPERTY RIVU_LINK_ORDER_SCRIPT_${kind} SET)
  if(made)
    get_property(script_file GLOBAL PROPERTY RIVU_LINK_ORDER_SCRIPT_${kind})
    set(${out} "${script_file}" PARENT_SCOPE)
    return()
  endif()
  set_property(GLOBAL PROPERTY RIVU_LINK_ORDER_SCRIPT_${kind} "")
  set(${out} "" PARENT_SCOPE)

  if(kind STREQUAL "program")
    set(flags -pie -fPIE)
  else()
    set(flags -shared -fPIC)
  endif()
  if(RIVU_HAVE_PACKED_RELOCS)
    list(APPEND flags "-Wl,-z,pack-relative-relocs")
  endif()
  set(probe_dir ${PROJECT_BINARY_DIR}/link_order_probe)
  file(MAKE_DIRECTORY ${probe_dir})
  file(CONFIGURE OUTPUT ${probe_dir}/probe.cpp CONTENT "int main() { return 0; }\n")
  execute_process(
    COMMAND ${CMAKE_CXX_COMPILER} ${flags} -Wl,--verbose -o ${probe_dir}/probe_${kind}
            ${probe_dir}/probe.cpp
    OUTPUT_VARIABLE verbose ERROR_QUIET RESULT_VARIABLE failed)
  # The script is printed between two lines of '='.
  string(FIND "${verbose}" "==================================================" first)
  if(failed OR first EQUAL -1)
    message(STATUS "The linker prints no script for a ${kind}: functions keep their usual order")
    return()
  endif()
  string(SUBSTRING "${verbose}" ${first} -1 rest)
  string(FIND "${rest}" "\n" eol)
  math(EXPR start "${eol} + 1")
  string(SUBSTRING "${rest}" ${start} -1 rest)
  string(FIND "${rest}" "\n==================================================" last)
  string(REGEX MATCH "\n  \\.text[ ]+:[ \n]+{\n" text_rule "${rest}")
  if(last EQUAL -1 OR NOT text_rule)
    message(STATUS "No .text rule in the linker's script for a ${kind}: functions keep their usual order")
    return()
  endif()
  string(SUBSTRING "${rest}" 0 ${last} script)

  # A constructor's or destructor's complete-object symbol (C1, D1) is an
  # alias of the base-object one (C2, D2), whose name the section bears.
  file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/link_order.txt names)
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

  set(script_file ${PROJECT_BINARY_DIR}/link_order_${kind}.ld)
  file(CONFIGURE OUTPUT ${script_file} CONTENT "${script}" @ONLY)
  set_property(GLOBAL PROPERTY RIVU_LINK_ORDER_SCRIPT_${kind} "${script_file}")
  set(${out} "${script_file}" PARENT_SCOPE)
endfunction()

function(rivu_order_functions target)
  set(order_file ${PROJECT_SOURCE_DIR}/cmake/link_order.txt)
  if(RIVU_SANITIZE OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR NOT EXISTS ${order_file}
     OR NOT RIVU_HAVE_ffunction_sections)
    return()
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${order_file})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    rivu_link_order_script(program script_file)
  else()
    rivu_link_order_script(library script_file)
  endif()
  if(script_file)
    target_link_options(${target} PRIVATE "LINKER:-T,${script_file}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script_file})
  endif()
endfunction()
