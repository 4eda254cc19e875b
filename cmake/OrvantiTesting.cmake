# The two kinds of test program, each registered with ctest. Both link the
# test support library and run on Qt's offscreen platform (the real-window
# tests start their own X server). PROGRAM passes the path of the built
# orvanti program as ORVANTI_BINARY.
include(GoogleTest)

# orvanti_gtest(<name> SOURCES <files> [LIBS <targets>] [MAIN gtest|window]
#               [PROGRAM] [FILTER <gtest filter>] [PROPERTIES <test properties>])
# A GoogleTest program, each of its tests a ctest test. MAIN gtest links
# GoogleTest's own main; MAIN window the one that makes a QApplication and a
# shared sound server (tests/support/window_test_main.cpp); without MAIN the
# sources bring their own. PROPERTIES add to or override TIMEOUT 300.
function(orvanti_gtest name)
  cmake_parse_arguments(arg "PROGRAM" "MAIN;FILTER" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${arg_SOURCES})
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
  target_link_libraries(${name} PRIVATE ${arg_LIBS} orvanti_test_support Qt6::Test)
  if(arg_PROGRAM)
    target_compile_definitions(${name} PRIVATE ORVANTI_BINARY="$<TARGET_FILE:orvanti>")
    add_dependencies(${name} orvanti)
  endif()
  orvanti_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()
