# Run at install time (included by an install(CODE)): copies the DLLs that
# orvanti.exe and the Qt plugins next to it load, found by reading their
# import tables, from ORVANTI_DLL_DIRS into <prefix>/bin. The DLLs of
# Windows itself (kernel32, user32, the api-ms-win sets, ...) are in none of
# those folders and stay out. ORVANTI_OBJDUMP, when not empty, is the objdump
# that reads the tables on a Linux host (cross-building).
set(bin "${CMAKE_INSTALL_PREFIX}/bin")
if(DEFINED ENV{DESTDIR})
  set(bin "$ENV{DESTDIR}${bin}")
endif()

if(ORVANTI_OBJDUMP)
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM "windows+pe")
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL "objdump")
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "${ORVANTI_OBJDUMP}")
endif()

file(GLOB_RECURSE plugins "${bin}/*/*.dll")
file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES "${bin}/orvanti.exe"
  MODULES ${plugins}
  DIRECTORIES ${ORVANTI_DLL_DIRS}
  PRE_EXCLUDE_REGEXES "^[Aa][Pp][Ii]-[Mm][Ss]-" "^[Ee][Xx][Tt]-[Mm][Ss]-"
  POST_EXCLUDE_REGEXES "[Ss][Yy][Ss][Tt][Ee][Mm]32"
  RESOLVED_DEPENDENCIES_VAR resolved
  UNRESOLVED_DEPENDENCIES_VAR system)
list(SORT resolved)
list(SORT system)
message(STATUS "DLLs deployed: ${resolved}")
message(STATUS "DLLs left to Windows: ${system}")
file(INSTALL ${resolved} DESTINATION "${CMAKE_INSTALL_PREFIX}/bin" FOLLOW_SYMLINK_CHAIN)
