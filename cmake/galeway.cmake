# Helpers that keep every module's CMakeLists.txt a few lines long.

set(GALEWAY_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)

add_library(galeway_options INTERFACE)
target_compile_options(galeway_options INTERFACE -Wall -Wextra -Werror -Wno-unused-parameter -ffp-contract=off)
# GCC 12 at -O2 reports out-of-bounds copies and overflows inside std::string's own operator+ (a false positive of
# that release, fixed in 13); it would fail optimized builds of correct code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(galeway_options INTERFACE $<$<NOT:$<CONFIG:Debug>>:-Wno-array-bounds -Wno-stringop-overflow>)
endif()
target_include_directories(galeway_options INTERFACE ${GALEWAY_ROOT}/src)
target_link_options(galeway_options INTERFACE -fuse-ld=lld)
# Each module compiles its sources in batches: the headers are parsed and their templates instantiated
# once per batch, not once per file. A batch is one translation unit, so GCC would warn about the
# anonymous-namespace types of every file but the first.
option(GALEWAY_UNITY_BUILD "Compile each module's sources in batches" ON)
set(GALEWAY_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per batch (0: one batch per target)")
if(GALEWAY_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(galeway_options INTERFACE -Wno-subobject-linkage)
endif()
if(GALEWAY_SANITIZE)
  target_compile_options(galeway_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=undefined)
  target_link_options(galeway_options INTERFACE -fsanitize=address,undefined)
endif()
if(GALEWAY_BUILD_FUZZ)
  # Every module carries the sanitizers; the fuzz targets add coverage counters to the modules they
  # read with (fuzz/*/CMakeLists.txt), and only the targets themselves link the fuzzer's driver.
  target_compile_options(galeway_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=undefined)
  target_link_options(galeway_options INTERFACE -fsanitize=address,undefined)
endif()

# Adds every direct or nested sub-folder of ROOT that holds a CMakeLists.txt, in sorted order.
function(galeway_add_module_dirs root)
  file(GLOB_RECURSE lists RELATIVE ${GALEWAY_ROOT} CONFIGURE_DEPENDS ${GALEWAY_ROOT}/${root}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(file IN LISTS lists)
    get_filename_component(dir ${file} DIRECTORY)
    add_subdirectory(${GALEWAY_ROOT}/${dir} ${CMAKE_BINARY_DIR}/${dir})
  endforeach()
endfunction()

function(galeway_batch target)
  if(GALEWAY_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${GALEWAY_UNITY_BATCH_SIZE})
  endif()
endfunction()

# galeway_separate(files...): files of this folder compiled on their own, outside the batches (their
# file-local names clash with another file's).
function(galeway_separate)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# galeway_library(<name> [DEPS our modules...] [LIBS third-party targets...]
#                 [REGISTRATION <header> <function>])
# One static library from every .cpp below the current folder. A module whose types are looked up by
# name names its registration function (which registers the modules it builds on first); test mains
# call the registration functions of the modules they link.
function(galeway_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS;REGISTRATION" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # Header-only module: an empty translation unit keeps it linkable like any other.
    set(sources ${GALEWAY_ROOT}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  galeway_batch(${name})
  target_link_libraries(${name} PUBLIC galeway_options ${ARG_DEPS})
  if(ARG_LIBS)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  endif()
  if(ARG_REGISTRATION)
    list(GET ARG_REGISTRATION 0 header)
    list(GET ARG_REGISTRATION 1 function)
    set_target_properties(${name} PROPERTIES GALEWAY_REGISTRATION_HEADER ${header}
                                             GALEWAY_REGISTRATION_FUNCTION ${function})
  endif()
endfunction()

# galeway_json_pch(<module>): the JSON library's header, compiled once for the modules that use it.
# The fuzz build instruments only some modules, which a shared header could not serve.
function(galeway_json_pch target)
  if(GALEWAY_BUILD_FUZZ)
    return()
  endif()
  if(NOT TARGET galeway_json_pch)
    add_library(galeway_json_pch OBJECT ${GALEWAY_ROOT}/cmake/empty.cpp)
    target_link_libraries(galeway_json_pch PRIVATE galeway_options nlohmann_json::nlohmann_json)
    target_precompile_headers(galeway_json_pch PRIVATE <nlohmann/json.hpp>)
  endif()
  target_precompile_headers(${target} REUSE_FROM galeway_json_pch)
endfunction()

# The GoogleTest headers, compiled once for every test executable.
function(galeway_test_pch)
  if(TARGET galeway_test_pch)
    return()
  endif()
  add_library(galeway_test_pch OBJECT ${GALEWAY_ROOT}/cmake/empty.cpp)
  target_link_libraries(galeway_test_pch PRIVATE galeway_options GTest::gtest GTest::gmock)
  target_compile_definitions(galeway_test_pch PRIVATE GALEWAY_SOURCE_DIR="${GALEWAY_ROOT}")
  target_precompile_headers(galeway_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
endfunction()

# galeway_tests(<name> DEPS modules... [LIBS ...] [REGISTER functions...]): one GoogleTest executable
# from the .cpp files here. Its main registers the types of the DEPS that have a registration, then
# calls each REGISTER function (global functions of the test sources, for test-only types).
function(galeway_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS;REGISTER" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(GALEWAY_TEST_INCLUDES "")
  set(GALEWAY_TEST_CALLS "")
  foreach(dep IN LISTS ARG_DEPS)
    if(TARGET ${dep})
      get_target_property(header ${dep} GALEWAY_REGISTRATION_HEADER)
      get_target_property(function ${dep} GALEWAY_REGISTRATION_FUNCTION)
      if(header AND function)
        string(APPEND GALEWAY_TEST_INCLUDES "#include \"${header}\"\n")
        string(APPEND GALEWAY_TEST_CALLS "  ${function}();\n")
      endif()
    endif()
  endforeach()
  foreach(function IN LISTS ARG_REGISTER)
    string(APPEND GALEWAY_TEST_INCLUDES "void ${function}();\n")
    string(APPEND GALEWAY_TEST_CALLS "  ${function}();\n")
  endforeach()
  set(main ${CMAKE_CURRENT_BINARY_DIR}/${name}_main.cpp)
  configure_file(${GALEWAY_ROOT}/cmake/test_main.cpp.in ${main} @ONLY)
  add_executable(${name} ${sources} ${main})
  galeway_batch(${name})
  target_link_libraries(${name} PRIVATE galeway_options GTest::gtest GTest::gmock ${ARG_LIBS} ${ARG_DEPS})
  target_compile_definitions(${name} PRIVATE GALEWAY_SOURCE_DIR="${GALEWAY_ROOT}")
  # Only where tests are built most (the sanitizer build): with the headers precompiled, GCC 12 at -O2
  # reports a false array-bounds fault in std::string concatenation.
  if(GALEWAY_SANITIZE)
    galeway_test_pch()
    target_precompile_headers(${name} REUSE_FROM galeway_test_pch)
  endif()
  # Listed when CTest runs, not while building: the build does not start every sanitizer binary.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "GALEWAY_SOURCE_DIR=${GALEWAY_ROOT}")
endfunction()

# galeway_benchmark(<name> DEPS modules...): one Google Benchmark executable from the .cpp files here.
function(galeway_benchmark name)
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  # Every benchmark counts heap allocations the same way: bench/support replaces operator new.
  add_executable(${name} ${sources} ${GALEWAY_ROOT}/bench/support/counting_allocator.cpp)
  target_include_directories(${name} PRIVATE ${GALEWAY_ROOT}/bench/support)
  target_link_libraries(${name} PRIVATE galeway_options benchmark::benchmark ${ARG_LIBS} ${ARG_DEPS})
  target_compile_definitions(${name} PRIVATE GALEWAY_SOURCE_DIR="${GALEWAY_ROOT}")
endfunction()
