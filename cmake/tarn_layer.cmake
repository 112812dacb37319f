# One static library per layer. Sources are every .cpp under the layer's folder; files ending in
# _test.cpp sit beside the code they test and go into the layer's test executable instead.
#
# With TARN_THREADED_TESTS_ONLY (the ThreadSanitizer preset) a layer's test executable holds only the
# test files with thread hand-off suites (named ...Threaded...), and a library is built only when such
# an executable needs it.

# Headers nearly every file of a layer reads, compiled once per target.
set(TARN_PCH_HEADERS <algorithm> <functional> <map> <memory> <optional> <string> <string_view> <vector>
    <nlohmann/json.hpp>)
set(TARN_TEST_PCH_HEADERS ${TARN_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)

function(tarn_precompile target)
  if(TARN_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

function(tarn_layer name)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  set(lib_sources "")
  set(test_sources "")
  foreach(src IN LISTS all_sources)
    if(src MATCHES "_test\\.cpp$")
      if(TARN_THREADED_TESTS_ONLY)
        # Read again when the file changes, so a new Threaded suite is picked up.
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${src}")
        file(STRINGS "${src}" threaded REGEX "Threaded")
        if(NOT threaded)
          continue()
        endif()
      endif()
      list(APPEND test_sources "${src}")
    else()
      list(APPEND lib_sources "${src}")
    endif()
  endforeach()
  if(TARN_THREADED_TESTS_ONLY)
    add_library(${name} STATIC EXCLUDE_FROM_ALL ${lib_sources})
  else()
    add_library(${name} STATIC ${lib_sources})
  endif()
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_compile_definitions(${name} PUBLIC TARN_ASSET_DIR="${TARN_ASSET_DIR}")
  tarn_precompile(${name} ${TARN_PCH_HEADERS})
  if(TARN_BUILD_TESTS AND test_sources)
    add_executable(${name}_tests ${test_sources})
    target_link_libraries(${name}_tests PRIVATE ${name} testsupport ${ARG_TEST_DEPS} GTest::gtest GTest::gmock)
    tarn_precompile(${name}_tests ${TARN_TEST_PCH_HEADERS})
    # Test names without the parameter's printed value: short, and the same in every build.
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 120)
  endif()
endfunction()
