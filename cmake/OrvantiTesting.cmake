# The two kinds of test program, each registered with ctest. Both link the
# test support library and run on Qt's offscreen platform (the real-window
# tests start their own X server). PROGRAM passes the path of the built
# orvanti program as ORVANTI_BINARY.
include(GoogleTest)

# Every program that a test of this tree runs, and what those programs need:
# the sanitizer trees build this target alone, not the whole tree.
if(NOT TARGET orvanti_tests)
  add_custom_target(orvanti_tests)
endif()

# QtTest as the test programs link it, without the two folders that Qt6::Test
# defines for QFINDTESTDATA (QT_TESTCASE_BUILDDIR and QT_TESTCASE_SOURCEDIR),
# which no test here uses: they name the clone on the command line of every
# file of a program that links QtTest, so that ccache could serve none of
# them to another clone.
if(NOT TARGET orvanti_qttest)
  add_library(orvanti_qttest INTERFACE)
  target_link_libraries(orvanti_qttest INTERFACE $<LINK_ONLY:Qt6::Test> Qt6::Core)
  target_include_directories(orvanti_qttest SYSTEM INTERFACE
    $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(orvanti_qttest INTERFACE QT_TESTLIB_LIB)
endif()

# The test programs carry line tables only (-g1) in a RelWithDebInfo tree:
# a crash or a sanitizer's report still names every function and line,
# while full debug information of GoogleTest's and Qt's templates would
# take a third of each test's compile. The libraries under test keep theirs.
# ORVANTI_TEST_FULL_DEBUG_INFO=ON gives the tests full information again,
# for stepping through one in a debugger.
#
# With g++ the test programs' own files also compile at -Og, which takes a
# third off each of their compiles: what they run is GoogleTest's and
# QtTest's bookkeeping and calls into the libraries, and the libraries, the
# test support library (the sound path and its signals) and the helper
# programs keep -O2, so the tests run what the program runs. clang's -O1 and
# -Og save next to nothing; in the sanitizer trees (clang) the test programs'
# own files compile at -O0, which halves their compiles: the sanitizers check
# unoptimised code as well, and the code under test keeps -O2.
option(ORVANTI_TEST_FULL_DEBUG_INFO "Full debug information in the test programs" OFF)
function(orvanti_test_compile_flags target)
  if(NOT ORVANTI_TEST_FULL_DEBUG_INFO)
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-g1>)
  endif()
  target_compile_options(${target} PRIVATE $<$<AND:$<CONFIG:RelWithDebInfo>,$<CXX_COMPILER_ID:GNU>>:-Og>)
  target_compile_options(${target} PRIVATE $<$<AND:$<CONFIG:RelWithDebInfo>,$<CXX_COMPILER_ID:Clang>>:-O0>)
endfunction()

# orvanti_gtest(<name> SOURCES <files> [LIBS <targets>] [MAIN gtest|window]
#               [PROGRAM] [FILTER <gtest filter>] [SHARDS <n> [ALONE <filter>...]]
#               [PROPERTIES <test properties>])
# A GoogleTest program, each of its tests a ctest test. MAIN gtest links
# GoogleTest's own main; MAIN window the one that makes a QApplication and a
# shared sound server (tests/support/window_test_main.cpp); without MAIN the
# sources bring their own. PROPERTIES add to or override TIMEOUT 300.
#
# SHARDS n: instead, n ctest tests <name>.shard<i>, each running every n-th
# test of the program in one process (GoogleTest's sharding). The tests of a
# shard share what the process sets up once, the sound server above all,
# which takes seconds to start and synchronise; the shards run side by
# side. Only for programs whose tests leave that shared state as they found
# it. A failure names the test, as it does when each runs alone. ALONE
# names the tests that leave the process changed (a sound library's state
# that outlives the test): each filter runs in a process of its own, as
# <name>.alone<i>, counted from 0.
# A ctest entry that runs GoogleTest's cases in one process (a shard, an
# ALONE filter): it fails when it ran none, since GoogleTest exits 0 then
# and ctest would count it passed. A GTEST_SKIP inside it does not make the
# entry skipped (the other cases ran); ./test counts the cases from the logs.
#
# orvanti_gtest_entry(<entry> COMMAND <program> <args...>
#                     [ENVIRONMENT <VAR=value>...] [PROPERTIES <test properties>])
# Every test program runs through tests/support/private_shm.sh (as its
# "emulator", which ctest puts before its command and before the listing of
# its cases): a /dev/shm of its own, where a lock left by a killed process
# cannot stop its sound.
function(orvanti_private_shm target)
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING)
    set_target_properties(${target} PROPERTIES
      CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/tests/support/private_shm.sh")
  endif()
endfunction()

set(ORVANTI_NO_CASE_RAN "\\[==========\\] 0 tests from ")
function(orvanti_gtest_entry entry)
  cmake_parse_arguments(arg "" "" "COMMAND;ENVIRONMENT;PROPERTIES" ${ARGN})
  add_test(NAME ${entry} COMMAND ${arg_COMMAND})
  set_tests_properties(${entry} PROPERTIES TIMEOUT 300
    FAIL_REGULAR_EXPRESSION "${ORVANTI_NO_CASE_RAN}" ENVIRONMENT "${arg_ENVIRONMENT}" ${arg_PROPERTIES})
endfunction()

function(orvanti_gtest name)
  cmake_parse_arguments(arg "PROGRAM" "MAIN;FILTER;SHARDS" "ALONE;SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${arg_SOURCES})
  add_dependencies(orvanti_tests ${name})
  set(gtest GTest::gtest)
  if(arg_MAIN STREQUAL "gtest")
    set(gtest GTest::gtest_main)
  elseif(arg_MAIN STREQUAL "window")
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/window_test_main.cpp)
  elseif(arg_MAIN)
    message(FATAL_ERROR "orvanti_gtest(${name}): MAIN is gtest or window, not ${arg_MAIN}")
  endif()
  target_link_libraries(${name} PRIVATE ${arg_LIBS} orvanti_test_support ${gtest})
  if(arg_PROGRAM)
    target_compile_definitions(${name} PRIVATE ORVANTI_BINARY="$<TARGET_FILE:orvanti>")
    add_dependencies(${name} orvanti)
  endif()
  orvanti_warnings(${name})
  orvanti_test_compile_flags(${name})
  orvanti_private_shm(${name})
  if(arg_SHARDS)
    set(filter)
    if(arg_FILTER OR arg_ALONE)
      set(positive "*")
      if(arg_FILTER)
        set(positive ${arg_FILTER})
      endif()
      set(negative)
      if(arg_ALONE)
        list(JOIN arg_ALONE ":" alone)
        set(negative -${alone})
      endif()
      set(filter --gtest_filter=${positive}${negative})
    endif()
    set(index 0)
    foreach(alone IN LISTS arg_ALONE)
      orvanti_gtest_entry(${name}.alone${index} COMMAND ${name} --gtest_filter=${alone}
        ENVIRONMENT QT_QPA_PLATFORM=offscreen PROPERTIES ${arg_PROPERTIES})
      math(EXPR index "${index} + 1")
    endforeach()
    math(EXPR last "${arg_SHARDS} - 1")
    foreach(i RANGE ${last})
      # A shard runs for tens of seconds: a high COST starts it early in a
      # run without timings of its own yet (a fresh clone), so that it does
      # not come last; later runs go by the times ctest measured.
      orvanti_gtest_entry(${name}.shard${i} COMMAND ${name} ${filter}
        ENVIRONMENT QT_QPA_PLATFORM=offscreen GTEST_TOTAL_SHARDS=${arg_SHARDS} GTEST_SHARD_INDEX=${i}
        PROPERTIES COST 100 ${arg_PROPERTIES})
    endforeach()
    return()
  endif()
  set(filter)
  if(arg_FILTER)
    set(filter TEST_FILTER ${arg_FILTER})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 ${filter}
    PROPERTIES TIMEOUT 300 ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${arg_PROPERTIES})
endfunction()

# orvanti_qt_test(<name> SOURCES <files> [LIBS <targets>] [PROGRAM])
# A QtTest program, one ctest test.
function(orvanti_qt_test name)
  cmake_parse_arguments(arg "PROGRAM" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${arg_SOURCES})
  add_dependencies(orvanti_tests ${name})
  target_link_libraries(${name} PRIVATE ${arg_LIBS} orvanti_test_support orvanti_qttest)
  if(arg_PROGRAM)
    target_compile_definitions(${name} PRIVATE ORVANTI_BINARY="$<TARGET_FILE:orvanti>")
    add_dependencies(${name} orvanti)
  endif()
  orvanti_warnings(${name})
  orvanti_test_compile_flags(${name})
  orvanti_private_shm(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()
