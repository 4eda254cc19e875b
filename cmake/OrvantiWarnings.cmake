# Strict warnings for the project's own targets only; third-party code keeps its flags.
function(orvanti_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wconversion -pedantic)
endfunction()
