# Strict warnings for the project's own targets only; third-party code keeps its flags.
#
# ORVANTI_SANITIZE builds the project's own targets with AddressSanitizer and
# UndefinedBehaviorSanitizer (LeakSanitizer comes with AddressSanitizer). Any
# finding ends the process with a failure: nothing is merely printed.
# ORVANTI_FUZZ (clang only) also instruments them for libFuzzer's coverage and
# builds the fuzz targets in fuzz/.
option(ORVANTI_SANITIZE "Build the project's own targets with ASan and UBSan" OFF)
option(ORVANTI_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
# ORVANTI_TSAN builds them with ThreadSanitizer instead, for the tree that
# runs the audio thread's tests (see tests/CMakeLists.txt).
option(ORVANTI_TSAN "Build the project's own targets with ThreadSanitizer" OFF)
if(ORVANTI_TSAN AND (ORVANTI_SANITIZE OR ORVANTI_FUZZ))
  message(FATAL_ERROR "ORVANTI_TSAN cannot be combined with ORVANTI_SANITIZE or ORVANTI_FUZZ")
endif()
if(ORVANTI_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "ORVANTI_FUZZ needs clang (e.g. -DCMAKE_CXX_COMPILER=clang++-14)")
endif()

function(orvanti_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wconversion -pedantic)
  if(ORVANTI_SANITIZE)
    set(sanitize -fsanitize=address,undefined -fno-sanitize-recover=all)
    target_compile_options(${target} PRIVATE ${sanitize} -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE ${sanitize})
  endif()
  if(ORVANTI_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  if(ORVANTI_TSAN)
    target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=thread)
  endif()
endfunction()
