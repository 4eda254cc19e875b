# Sourced by ./test and ./fuzz: how the sanitizer build's programs report.
# Any finding ends the program with a failure (the build already makes UBSan
# stop at the first report); LeakSanitizer is on, with the suppressions listed
# and explained in lsan.supp.
orvanti_sanitizer_env() {
  local here
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
  export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:strict_string_checks=1"
  export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
}

# The ThreadSanitizer tree (build-tsan): the first report ends the program
# with a failure. Qt, PortAudio, ALSA and PulseAudio are not instrumented;
# tsan.supp lists and explains what is suppressed of them.
orvanti_tsan_env() {
  local here
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$here/tsan.supp"
}
