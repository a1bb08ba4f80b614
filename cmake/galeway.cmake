# Helpers that keep every module's CMakeLists.txt a few lines long.

set(GALEWAY_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)

add_library(galeway_options INTERFACE)
target_compile_options(galeway_options INTERFACE -Wall -Wextra -Werror -Wno-unused-parameter -ffp-contract=off)
target_include_directories(galeway_options INTERFACE ${GALEWAY_ROOT}/src)
# Our libraries register their types when they load; a linker that drops libraries nothing refers to
# by symbol would lose them.
target_link_options(galeway_options INTERFACE -Wl,--no-as-needed)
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

# galeway_library(<name> [ALSO folders under src...] [DEPS our modules...] [LIBS third-party targets...])
# Compiles every .cpp below the current folder, and below the ALSO folders (for folders whose code
# refers to each other both ways, which separate libraries could not link). Modules are shared
# libraries: types register themselves from static initializers, which a static archive would drop
# when nothing refers to them.
function(galeway_library name)
  cmake_parse_arguments(ARG "" "" "ALSO;DEPS;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(folder IN LISTS ARG_ALSO)
    file(GLOB_RECURSE more CONFIGURE_DEPENDS ${GALEWAY_ROOT}/src/${folder}/*.cpp)
    list(APPEND sources ${more})
  endforeach()
  if(NOT sources)
    # Header-only module: an empty translation unit keeps it linkable like any other.
    set(sources ${GALEWAY_ROOT}/cmake/empty.cpp)
  endif()
  add_library(${name} SHARED ${sources})
  target_link_libraries(${name} PUBLIC galeway_options ${ARG_DEPS})
  if(ARG_LIBS)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  endif()
endfunction()

# galeway_tests(<name> DEPS modules...): one GoogleTest executable from the *_test.cpp files here.
function(galeway_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE galeway_options GTest::gtest GTest::gmock GTest::gtest_main ${ARG_LIBS}
                                        ${ARG_DEPS})
  target_compile_definitions(${name} PRIVATE GALEWAY_SOURCE_DIR="${GALEWAY_ROOT}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "GALEWAY_SOURCE_DIR=${GALEWAY_ROOT}")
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
