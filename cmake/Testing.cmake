# GoogleTest: the system package natively, built from Debian's sources when cross-compiling.
if(CMAKE_CROSSCOMPILING)
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # googletest's own CMake already defines the GTest:: aliases.
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# add_gtest(name SOURCES ... LIBS ... [TEST_FILTER f]): one GoogleTest executable registered
# with CTest, its tests those the gtest filter f selects (all without it).
# Under a cross build the tests run through CMAKE_CROSSCOMPILING_EMULATOR (Wine).
function(add_gtest name)
  cmake_parse_arguments(T "" "TEST_FILTER" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h>)
  # A test that skips itself (no pty, no namespace) shows as skipped, not as passed.
  set(props PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  set(filter)
  if(T_TEST_FILTER)
    set(filter TEST_FILTER "${T_TEST_FILTER}")
  endif()
  gtest_discover_tests(${name} ${filter} DISCOVERY_TIMEOUT 120 DISCOVERY_MODE PRE_TEST ${props})
endfunction()
