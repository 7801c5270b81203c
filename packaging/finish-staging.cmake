# Run by CPack before each package is made, on its staging tree, to leave it as Debian ships
# packages: manual pages and the changelog gzipped (-n: no name or time stamp, so the package is
# the same at every build), and programs stripped of their symbols and of the .comment and .note
# sections, which only say what built them.
file(GLOB_RECURSE staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")

set(compressed ${staged})
list(FILTER compressed INCLUDE REGEX "(/share/man/man[1-9]/[^/]+\\.[1-9]|/share/doc/[^/]+/changelog)$")
foreach(file IN LISTS compressed)
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${file} failed")
  endif()
endforeach()

list(REMOVE_ITEM staged ${compressed})
find_program(strip_program strip REQUIRED)
foreach(file IN LISTS staged)
  if(IS_SYMLINK "${file}" OR IS_DIRECTORY "${file}")
    continue()
  endif()
  file(READ "${file}" magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(COMMAND ${strip_program} --remove-section=.comment --remove-section=.note
                            "${file}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "strip ${file} failed")
    endif()
  endif()
endforeach()
