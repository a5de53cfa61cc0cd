# Fails when an object file of QV's own code carries a dynamic initialiser:
# a namespace-scope object built by code while the program starts. The order
# of those across files is the linker's, so a constant built from another
# file's constant may see it still zero in one program and not in another.
#
#   cmake -DNM=<nm> -P check_static_init.cmake -- <library or object>...
#
# GCC and Clang name the code that runs a file's initialisers
# _GLOBAL__sub_I_<file>. Qt's generated code is checked too: moc emits its
# meta-objects constant-initialised, so it has none. The one exception is
# rcc's resource files (qrc_*.cpp), whose initialiser registers the
# resources by design and touches no other file's constants.
set(files)
set(seen_separator FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(seen_separator)
    list(APPEND files "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(seen_separator TRUE)
  endif()
endforeach()
if(NOT files)
  message(FATAL_ERROR "no files to check")
endif()

set(found)
foreach(file ${files})
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "${file} does not exist: build it first")
  endif()
  execute_process(COMMAND "${NM}" -A --defined-only "${file}"
    OUTPUT_VARIABLE symbols ERROR_VARIABLE errors RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${file}: ${errors}")
  endif()
  string(REPLACE "\n" ";" lines "${symbols}")
  foreach(line ${lines})
    if(line MATCHES "_GLOBAL__sub_I_" AND NOT line MATCHES "[:/]qrc_[^:/]*:")
      list(APPEND found "${line}")
    endif()
  endforeach()
endforeach()

if(found)
  list(JOIN found "\n  " text)
  message(FATAL_ERROR "dynamic initialisers at namespace scope (make the object constexpr, "
    "constinit or a function-local static):\n  ${text}")
endif()
list(LENGTH files count)
message(STATUS "no dynamic initialiser in ${count} files")
