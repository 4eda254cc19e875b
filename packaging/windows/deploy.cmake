# Run at install time (install(SCRIPT)): copies the DLLs that orvanti.exe
# and the Qt plugins next to it load, found by reading their import tables
# with mingw's objdump, from ORVANTI_DLL_DIRS into <prefix>/bin. The DLLs of
# Windows itself (kernel32, user32, the api-ms-win sets, ...) are found in
# none of those folders and stay out. Expects ORVANTI_OBJDUMP and
# ORVANTI_DLL_DIRS, set by the install(CODE) that includes this file.
set(bin "${CMAKE_INSTALL_PREFIX}/bin")
if(DEFINED ENV{DESTDIR})
  set(bin "$ENV{DESTDIR}${bin}")
endif()

set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM "windows+pe")
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL "objdump")
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "${ORVANTI_OBJDUMP}")

file(GLOB_RECURSE plugins "${bin}/*/*.dll")
file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES "${bin}/orvanti.exe"
  MODULES ${plugins}
  DIRECTORIES ${ORVANTI_DLL_DIRS}
  PRE_EXCLUDE_REGEXES "^[Aa][Pp][Ii]-[Mm][Ss]-" "^[Ee][Xx][Tt]-[Mm][Ss]-"
  RESOLVED_DEPENDENCIES_VAR resolved
  UNRESOLVED_DEPENDENCIES_VAR system)
list(SORT resolved)
list(SORT system)
message(STATUS "DLLs deployed: ${resolved}")
message(STATUS "DLLs left to Windows: ${system}")
file(INSTALL ${resolved} DESTINATION "${CMAKE_INSTALL_PREFIX}/bin" FOLLOW_SYMLINK_CHAIN)
