# Run at install time (included by an install(CODE)): copies the DLLs that
# orvanti.exe and the Qt plugins next to it load, found by reading their
# import tables, from ORVANTI_DLL_DIRS into <prefix>/bin. The DLLs of
# Windows itself (kernel32, user32, the api-ms-win sets, ...) are in none of
# those folders and stay out. ORVANTI_OBJDUMP, when not empty, is the objdump
# that reads the tables on a Linux host (cross-building); ORVANTI_LINK_DIR is
# then a scratch folder of the build tree, and ORVANTI_STRIP mingw's strip.
set(bin "${CMAKE_INSTALL_PREFIX}/bin")
if(DEFINED ENV{DESTDIR})
  set(bin "$ENV{DESTDIR}${bin}")
endif()

if(ORVANTI_OBJDUMP)
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM "windows+pe")
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL "objdump")
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "${ORVANTI_OBJDUMP}")
endif()

set(dirs ${ORVANTI_DLL_DIRS})
if(ORVANTI_OBJDUMP)
  # CMake reads the names in the import tables in lower case ("qt6core.dll"),
  # while Linux's file names keep theirs (Qt6Core.dll): a folder of links in
  # lower case to every DLL of those folders lets it find them. The first
  # folder that has a name wins, as in the search itself; the copies keep
  # the original names.
  set(links "${ORVANTI_LINK_DIR}")
  file(REMOVE_RECURSE "${links}")
  file(MAKE_DIRECTORY "${links}")
  foreach(dir IN LISTS dirs)
    file(GLOB dlls "${dir}/*.dll")
    foreach(dll IN LISTS dlls)
      get_filename_component(name "${dll}" NAME)
      string(TOLOWER "${name}" lower)
      if(NOT EXISTS "${links}/${lower}")
        file(CREATE_LINK "${dll}" "${links}/${lower}" SYMBOLIC)
        set("original_${lower}" "${dll}")
      endif()
    endforeach()
  endforeach()
  set(dirs "${links}")
endif()

file(GLOB_RECURSE plugins "${bin}/*/*.dll")
file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES "${bin}/orvanti.exe"
  MODULES ${plugins}
  DIRECTORIES ${dirs}
  PRE_EXCLUDE_REGEXES "^[Aa][Pp][Ii]-[Mm][Ss]-" "^[Ee][Xx][Tt]-[Mm][Ss]-"
  POST_EXCLUDE_REGEXES "[Ss][Yy][Ss][Tt][Ee][Mm]32"
  RESOLVED_DEPENDENCIES_VAR resolved
  UNRESOLVED_DEPENDENCIES_VAR system)
set(files "")
foreach(dll IN LISTS resolved)
  get_filename_component(name "${dll}" NAME)
  if(DEFINED "original_${name}")
    list(APPEND files "${original_${name}}")
  else()
    list(APPEND files "${dll}")
  endif()
endforeach()
list(SORT files)
list(SORT system)
message(STATUS "DLLs deployed: ${files}")
message(STATUS "DLLs left to Windows: ${system}")
file(INSTALL ${files} DESTINATION "${CMAKE_INSTALL_PREFIX}/bin")
# Debian's mingw runtime carries its symbols (libstdc++-6.dll: 23 MB).
if(ORVANTI_STRIP)
  foreach(dll IN LISTS files)
    get_filename_component(name "${dll}" NAME)
    execute_process(COMMAND "${ORVANTI_STRIP}" --strip-unneeded "${bin}/${name}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "${ORVANTI_STRIP} failed on ${bin}/${name}")
    endif()
  endforeach()
endif()
