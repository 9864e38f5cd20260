# Fuzz entries: readers of outside input fed arbitrary bytes.
#
#   vl_fuzz(lib LABEL area SOURCES ... [DEPS ...] ENTRIES name...)
#
# `lib` is a library whose sources define fuzz_entries() (tests/support/fuzz.h):
# each entry feeds its bytes through a real reader with the real capacities
# and carries its corpus (valid seeds, and every input that once broke the
# reader). In every build `lib`_test runs each entry over its corpus and
# thousands of random and mutated inputs under the build's sanitizers
# (listed as `lib`.Fuzz.*). With
# FUZZ on (clang), each name of ENTRIES also becomes a libFuzzer program
# fuzz_<name>, started from the entry's corpus and run for a few seconds in
# the tests labelled fuzz; the target fuzz_targets builds them all.
#
# With FUZZ on, every library is built with coverage instrumentation, so the
# fuzzer sees its way through the readers wherever they live.

set(VL_FUZZ_SECONDS 2 CACHE STRING "Seconds each libFuzzer program runs in the tests labelled fuzz")
# A fixed seed keeps the short runs of the test suite repeatable (a red run
# is red again on the next try); 0 takes a new seed each run, for longer
# hunts with a larger VL_FUZZ_SECONDS.
set(VL_FUZZ_SEED 1 CACHE STRING "libFuzzer's seed in the tests labelled fuzz (0: a new one each run)")

set(VL_FUZZ_ON OFF)
if(FUZZ)
  add_custom_target(fuzz_targets)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(WARNING "FUZZ needs clang (CMAKE_CXX_COMPILER=clang++): the libFuzzer programs are left out")
  else()
    set(VL_FUZZ_ON ON)
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
endif()

function(vl_fuzz lib)
  cmake_parse_arguments(A "" "LABEL" "SOURCES;DEPS;ENTRIES" ${ARGN})
  vl_library(${lib} SOURCES ${A_SOURCES} DEPS ${A_DEPS})
  # The corpus test, named after the library in the test list.
  set(test ${lib}_test)
  add_executable(${test} ${VL_ROOT}/tests/support/fuzz_corpus_test.cpp)
  _vl_common(${test})
  _vl_sanitized(${test})
  target_link_libraries(${test} PRIVATE ${lib} GTest::gtest GTest::gtest_main)
  include(GoogleTest)
  gtest_discover_tests(${test} TEST_PREFIX "${lib}." PROPERTIES LABELS "${A_LABEL}" DISCOVERY_TIMEOUT 60)
  if(NOT VL_FUZZ_ON)
    return()
  endif()
  foreach(entry IN LISTS A_ENTRIES)
    set(exe fuzz_${entry})
    add_executable(${exe} ${VL_ROOT}/tests/support/fuzz_main.cpp)
    _vl_common(${exe})
    target_compile_definitions(${exe} PRIVATE FUZZ_ENTRY_NAME="${entry}")
    target_compile_options(${exe} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${exe} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${exe} PRIVATE ${lib})
    add_dependencies(fuzz_targets ${exe})
    # The readers' own lines about refused inputs are silenced (the
    # sanitizers' and libFuzzer's reports still print).
    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/fuzz_corpus/${entry})
    add_test(NAME ${exe}
      COMMAND ${exe} -max_total_time=${VL_FUZZ_SECONDS} -seed=${VL_FUZZ_SEED} -rss_limit_mb=2048 -close_fd_mask=3
              ${corpus})
    set_tests_properties(${exe} PROPERTIES LABELS fuzz)
  endforeach()
endfunction()
