# Build options that spare the loader work each time the host starts: fewer
# relocations to apply and fewer symbols to look up. Each one is used only
# where this toolchain accepts it (and, for packed relocations, where the C
# library can load the result). Left out of the sanitizer build, whose
# library layout is kept as it is (platform/CMakeLists.txt).
include(CheckLinkerFlag)
include(CheckCXXSourceRuns)
include(CheckCXXCompilerFlag)

function(rivu_link_options)
  if(RIVU_SANITIZE OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
  endif()
  set(all "")
  set(libraries "")

  # Relative relocations packed into a bitmap: a fraction of the table to
  # read and walk. The loader of the C library must know the format, so
  # the check runs a program linked with it.
  if(NOT CMAKE_CROSSCOMPILING)
    set(CMAKE_REQUIRED_LINK_OPTIONS "LINKER:-z,pack-relative-relocs")
    set(CMAKE_REQUIRED_QUIET ON)
    check_cxx_source_runs([[
      static int value = 7;
      static int* pointers[] = {&value, &value, &value};
      int main() { return *pointers[2] == 7 ? 0 : 1; }
    ]] RIVU_HAVE_PACKED_RELOCS)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    if(RIVU_HAVE_PACKED_RELOCS)
      list(APPEND all "LINKER:-z,pack-relative-relocs")
    endif()
  endif()

  # Sections nothing refers to are dropped, so fewer pages to map and relocate.
  check_linker_flag(CXX "LINKER:--gc-sections" RIVU_HAVE_GC_SECTIONS)
  if(RIVU_HAVE_GC_SECTIONS)
    list(APPEND all "LINKER:--gc-sections")
  endif()

  # A library's calls to its own exported functions are bound when it is
  # linked, not looked up by the loader on first call. Data stays shared
  # with the program, which may hold copies of it.
  check_linker_flag(CXX "LINKER:-Bsymbolic-functions" RIVU_HAVE_BSYMBOLIC_FUNCTIONS)
  if(RIVU_HAVE_BSYMBOLIC_FUNCTIONS)
    list(APPEND libraries "LINKER:-Bsymbolic-functions")
  endif()
  check_linker_flag(CXX "LINKER:-O1" RIVU_HAVE_LINKER_O1)
  if(RIVU_HAVE_LINKER_O1)
    list(APPEND libraries "LINKER:-O1")
  endif()

  # Every function and datum in a section of its own, so the linker can
  # drop what nothing uses. No function of the plug-in (its export list) or
  # of a platform library (bound inside it, above) is replaced from outside,
  # so the compiler may inline them and call them directly.
  set(compile_flags "")
  foreach(flag -ffunction-sections -fdata-sections -fno-semantic-interposition)
    string(MAKE_C_IDENTIFIER "RIVU_HAVE${flag}" have)
    check_cxx_compiler_flag(${flag} ${have})
    if(${have})
      string(APPEND compile_flags " ${flag}")
    endif()
  endforeach()
  # In the language flags, ahead of the targets' own options, which win.
  set(CMAKE_CXX_FLAGS "${CMAKE_CXX_FLAGS}${compile_flags}" PARENT_SCOPE)
  set(CMAKE_C_FLAGS "${CMAKE_C_FLAGS}${compile_flags}" PARENT_SCOPE)

  set(kind "$<TARGET_PROPERTY:TYPE>")
  set(is_library "$<OR:$<STREQUAL:${kind},SHARED_LIBRARY>,$<STREQUAL:${kind},MODULE_LIBRARY>>")
  foreach(option ${all})
    add_link_options(${option})
  endforeach()
  foreach(option ${libraries})
    add_link_options("$<${is_library}:${option}>")
  endforeach()
endfunction()
