# Helpers that turn a folder of sources into a target, so adding a file
# never needs an edit of the build files.

# The standard headers that most of the project's files include.
set(RIVU_COMMON_HEADERS <algorithm> <array> <cmath> <cstdint> <cstdio> <cstring> <functional>
    <map> <memory> <optional> <set> <span> <string> <string_view> <unordered_map> <utility>
    <vector>)

# rivu_precompile_common(<target>)
# With RIVU_PCH, the common headers are parsed once for the target, not once
# per file: under the sanitizers that is a quarter to a third of a kit
# file's compile time. Where RIVU_PCH_SHARED_FROM names a target made with
# the same options (the kit's lowest library, for every kit library), its
# header is used rather than one more made. Without a timestamp in the
# header, ccache can keep the files that use it.
function(rivu_precompile_common target)
  if(NOT RIVU_PCH)
    return()
  endif()
  if(RIVU_PCH_SHARED_FROM AND TARGET "${RIVU_PCH_SHARED_FROM}"
     AND NOT target STREQUAL RIVU_PCH_SHARED_FROM)
    target_precompile_headers(${target} REUSE_FROM ${RIVU_PCH_SHARED_FROM})
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${RIVU_COMMON_HEADERS})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Xclang -fno-pch-timestamp>)
  endif()
endfunction()

# rivu_folder_library(<target> <folder> [SHARED] [DEPS <libs>...])
# A static (or shared) library of every .cpp below <folder>; an interface
# library when the folder holds headers only (or does not exist yet).
function(rivu_folder_library target folder)
  cmake_parse_arguments(ARG "SHARED" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${folder}/*.cpp)
  set(kind STATIC)
  if(ARG_SHARED)
    set(kind SHARED)
  endif()
  if(srcs)
    add_library(${target} ${kind} ${srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE rivu_warnings)
    rivu_precompile_common(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# rivu_folder_tests(<folder> DEPS <libs>...)
# One GoogleTest executable per sub-folder of <folder> that holds .cpp files
# (tests/kit/base -> test_kit_base), each registered with CTest.
function(rivu_folder_tests folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${folder}/*.cpp)
  set(dirs "")
  foreach(f ${all})
    get_filename_component(d ${f} DIRECTORY)
    list(APPEND dirs ${d})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(d ${dirs})
    file(GLOB srcs CONFIGURE_DEPENDS ${d}/*.cpp)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${d})
    string(REPLACE "/" "_" name "test_${rel}")
    add_executable(${name} ${srcs})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock rivu_warnings
                          rivu_test_warnings)
    # A test's own code is assertions and fixtures: without optimisation it
    # compiles about three times faster under the sanitizers, while the code
    # it tests keeps the build's optimisation.
    target_compile_options(${name} PRIVATE $<$<CONFIG:Debug>:-O0>)
    # The test framework's headers, parsed once rather than once per file
    # (most of a test file's compile time otherwise): the first program
    # precompiles them, with the options every test program shares, and the
    # others use its header. Without a timestamp in the header, ccache can
    # keep the files that use it.
    get_property(pch_from GLOBAL PROPERTY RIVU_TEST_PCH_FROM)
    if(pch_from)
      target_precompile_headers(${name} REUSE_FROM ${pch_from})
    else()
      target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
      set_property(GLOBAL PROPERTY RIVU_TEST_PCH_FROM ${name})
    endif()
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      target_compile_options(${name} PRIVATE -Xclang -fno-pch-timestamp)
    endif()
    # One CTest entry per program: starting a sanitized process per test
    # case costs more than the cases themselves. A long program is split
    # into RIVU_TEST_SHARDS_<name> shards that CTest runs side by side.
    set(env "RIVU_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    # Cases too long for a shard are entries of their own: the list
    # RIVU_TEST_SPLITS_<name> holds triples of a label, a test filter and a
    # number of slices (tests/support/test_slice.h), each slice an entry
    # <name>_<label>[_<slice>]; the shards leave those cases out.
    if(DEFINED RIVU_TEST_SPLITS_${name})
      set(splits ${RIVU_TEST_SPLITS_${name}})
      set(taken "")
      list(LENGTH splits count)
      math(EXPR last "${count} - 1")
      foreach(i RANGE 0 ${last} 3)
        math(EXPR at_filter "${i} + 1")
        math(EXPR at_slices "${i} + 2")
        list(GET splits ${i} label)
        list(GET splits ${at_filter} filter)
        list(GET splits ${at_slices} slices)
        list(APPEND taken ${filter})
        math(EXPR last_slice "${slices} - 1")
        foreach(slice RANGE ${last_slice})
          set(entry ${name}_${label})
          if(slices GREATER 1)
            set(entry ${entry}_${slice})
          endif()
          add_test(NAME ${entry} COMMAND ${name} --gtest_brief=1 --gtest_filter=${filter})
          set_tests_properties(${entry} PROPERTIES ENVIRONMENT
            "${env};RIVU_TEST_SLICE=${slice}/${slices}")
        endforeach()
      endforeach()
      list(JOIN taken ":" taken)
      string(APPEND env ";GTEST_FILTER=-${taken}")
    endif()
    set(shards 1)
    if(DEFINED RIVU_TEST_SHARDS_${name})
      set(shards ${RIVU_TEST_SHARDS_${name}})
    endif()
    if(shards GREATER 1)
      math(EXPR last "${shards} - 1")
      foreach(shard RANGE ${last})
        add_test(NAME ${name}_${shard} COMMAND ${name} --gtest_brief=1)
        set_tests_properties(${name}_${shard} PROPERTIES ENVIRONMENT
          "${env};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}")
      endforeach()
    else()
      add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
      set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
    endif()
  endforeach()
endfunction()

# rivu_v5_writers_library(<target>)
# Another name for the test-support library (tests/support), under which the
# fuzz seeds and the benchmarks, built without the test framework, link it.
function(rivu_v5_writers_library target)
  add_library(${target} INTERFACE)
  target_link_libraries(${target} INTERFACE rivu_test_support)
endfunction()

# rivu_check_layers(<root> <prefix> <forbidden> <folder>...)
# Folders are listed lowest first. A source under <root>/<folder> may include
# "<prefix>/<other>/..." only when <other> comes no later in the list, and
# nothing under the top folders named by the <forbidden> pattern (such as
# "plugin|app"); any other include stops the configure step, naming the file
# and the include.
function(rivu_check_layers root prefix forbidden)
  set(layers ${ARGN})
  list(LENGTH layers count)
  set(index 0)
  foreach(folder ${layers})
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${root}/${folder}/*.h ${root}/${folder}/*.cpp)
    foreach(f ${files})
      file(STRINGS ${f} includes REGEX "^#include \"${prefix}/[a-z0-9_]+/")
      foreach(line ${includes})
        string(REGEX REPLACE "^#include \"${prefix}/([a-z0-9_]+)/.*" "\\1" used "${line}")
        list(FIND layers ${used} used_index)
        if(used_index GREATER index OR used_index EQUAL -1)
          file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${f})
          message(FATAL_ERROR "Layering: ${rel} (${prefix}/${folder}) includes ${prefix}/${used}, "
                              "which is not below it: ${line}")
        endif()
      endforeach()
      # Nothing in a lower room reaches into the rooms built on it.
      file(STRINGS ${f} outside REGEX "^#include \"(${forbidden})/")
      if(outside)
        file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${f})
        message(FATAL_ERROR "Layering: ${rel} includes from a room built on it: ${outside}")
      endif()
    endforeach()
    math(EXPR index "${index} + 1")
  endforeach()
endfunction()

# rivu_unity_groups(<target>)
# With RIVU_UNITY, the target's C++ sources are compiled in groups of up to
# RIVU_UNITY_BATCH files (UNITY_GROUP), so the headers they share are parsed
# once per group. A group never joins two files that define the same name at
# file scope (helpers, constants, types, aliases: the lines that start in the
# first column, where the formatting puts them), nor files whose file-scope
# using-directives differ, so no file's lookup can reach another file's
# helper; a file that leaves a macro defined, or has options of its own, is
# compiled alone.
function(rivu_unity_groups target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
    return()
  endif()
  get_target_property(srcs ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  list(FILTER srcs INCLUDE REGEX "\\.cpp$")
  list(LENGTH srcs count)
  if(count LESS 2)
    return()
  endif()
  set(group_count 0)
  foreach(src ${srcs})
    if(NOT src MATCHES "\\.cpp$")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${src}")
      set(src "${dir}/${src}")
    endif()
    get_source_file_property(opts ${src} TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
    get_source_file_property(defs ${src} TARGET_DIRECTORY ${target} COMPILE_DEFINITIONS)
    get_source_file_property(skip ${src} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    if(opts OR defs OR skip OR NOT EXISTS ${src})
      continue()
    endif()
    file(STRINGS ${src} lines REGEX "^[A-Za-z_#]")
    set(names "")
    set(defined "")
    set(undefined "")
    set(usings "")
    foreach(line IN LISTS lines)
      if(line MATCHES "^(static |inline )*(constexpr|const) [^(]* = .*,")
        # Several constants in one declaration.
        string(REGEX MATCHALL "[A-Za-z_][A-Za-z_0-9]* = " declared "${line}")
        string(REPLACE " = " "" declared "${declared}")
        list(APPEND names ${declared})
      endif()
      if(line MATCHES "^#define ([A-Za-z_0-9]+)")
        list(APPEND defined ${CMAKE_MATCH_1})
      elseif(line MATCHES "^#undef ([A-Za-z_0-9]+)")
        list(APPEND undefined ${CMAKE_MATCH_1})
      elseif(line MATCHES "^using namespace ([A-Za-z_0-9:]+)")
        list(APPEND usings ${CMAKE_MATCH_1})
      elseif(line MATCHES "^(#|namespace |template|extern \"C\"|return )")
      elseif(line MATCHES "^using ([A-Za-z_0-9]+) =")
        list(APPEND names ${CMAKE_MATCH_1})
      elseif(line MATCHES "^(struct|class|union|enum class|enum struct|enum) ([A-Za-z_0-9]+)")
        list(APPEND names ${CMAKE_MATCH_2})
      elseif(line MATCHES "^([^(={;[]*[A-Za-z_0-9:~]+)[ ]*[(={;[]")
        string(REGEX MATCH "[A-Za-z_0-9:~]+[ ]*$" name "${CMAKE_MATCH_1}")
        string(STRIP "${name}" name)
        # Members and qualified names are no helpers; all capitals is a
        # macro's call (TEST, TEST_F, ...).
        if(name AND NOT name MATCHES "::|^~" AND NOT name MATCHES "^[A-Z_0-9]+$")
          list(APPEND names ${name})
        endif()
      endif()
    endforeach()
    list(REMOVE_ITEM defined ${undefined})
    if(defined)
      continue()
    endif()
    list(REMOVE_DUPLICATES names)
    list(SORT usings)
    string(REPLACE ";" "," usings "u${usings}")
    string(MAKE_C_IDENTIFIER "${usings}" usings)
    # The first group of the same using-directives with room and none of
    # these names.
    set(chosen "")
    foreach(g RANGE ${group_count})
      if(g EQUAL group_count OR NOT "${group_${g}_usings}" STREQUAL "${usings}"
         OR group_${g}_size EQUAL RIVU_UNITY_BATCH)
        continue()
      endif()
      set(free TRUE)
      foreach(name ${names})
        if(DEFINED group_${g}_has_${name})
          set(free FALSE)
          break()
        endif()
      endforeach()
      if(free)
        set(chosen ${g})
        break()
      endif()
    endforeach()
    if(chosen STREQUAL "")
      set(chosen ${group_count})
      math(EXPR group_count "${group_count} + 1")
      set(group_${chosen}_usings "${usings}")
      set(group_${chosen}_size 0)
    endif()
    math(EXPR group_${chosen}_size "${group_${chosen}_size} + 1")
    foreach(name ${names})
      set(group_${chosen}_has_${name} TRUE)
    endforeach()
    set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP g${chosen})
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# rivu_unity_groups_below(<folder>): rivu_unity_groups for every target made
# in <folder> and the folders below it.
function(rivu_unity_groups_below folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    rivu_unity_groups(${target})
  endforeach()
  get_property(subdirs DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    rivu_unity_groups_below(${sub})
  endforeach()
endfunction()
