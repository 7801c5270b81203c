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

# One precompiled GoogleTest header serves every test executable of a build: each making its own
# cost as much as compiling two of its test files. The donor target compiles an empty file.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/gtest_pch/gtest_pch.cpp CONTENT "")
add_library(vz_gtest_pch OBJECT ${CMAKE_BINARY_DIR}/gtest_pch/gtest_pch.cpp)
target_link_libraries(vz_gtest_pch PRIVATE GTest::gtest)
target_precompile_headers(vz_gtest_pch PRIVATE <gtest/gtest.h>)

# add_gtest(name SOURCES ... LIBS ... [TEST_FILTER f] [OWN_PCH] [PCH_HEADERS h ...]): one GoogleTest
# executable registered with CTest, its tests those the gtest filter f selects (all without it).
# Under a cross build the tests run through CMAKE_CROSSCOMPILING_EMULATOR (Wine).
# It takes the shared precompiled header unless its definitions differ from the donor's
# (OWN_PCH: GCC would ignore the shared one) or its files all parse further heavy headers
# (PCH_HEADERS, precompiled with GoogleTest's for this executable alone).
function(add_gtest name)
  cmake_parse_arguments(T "OWN_PCH" "TEST_FILTER" "SOURCES;LIBS;LABELS;PCH_HEADERS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  if(T_OWN_PCH OR T_PCH_HEADERS)
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> ${T_PCH_HEADERS})
  else()
    target_precompile_headers(${name} REUSE_FROM vz_gtest_pch)
  endif()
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
