# Run by CPack on the package's tree before it is packed: the program moves from usr/bin to
# usr/games, and the manual page and the changelog are compressed as Debian expects (gzip -9n:
# no name or time in the header, so the package is the same from build to build).
set(root "${CPACK_TEMPORARY_DIRECTORY}/usr")
if(NOT EXISTS "${root}/bin/tessilo")
  message(FATAL_ERROR "no usr/bin/tessilo in ${CPACK_TEMPORARY_DIRECTORY}")
endif()
file(MAKE_DIRECTORY "${root}/games")
file(RENAME "${root}/bin/tessilo" "${root}/games/tessilo")
file(REMOVE "${root}/bin")
foreach(file "${root}/share/man/man6/tessilo.6" "${root}/share/doc/tessilo/changelog")
  execute_process(COMMAND gzip -9n "${file}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${file} failed")
  endif()
endforeach()
