# zolvern_cups: how everything of the filter links libcups.
#
# A short receipt spends most of its time loading shared libraries: libcups needs about thirty
# (GnuTLS, Kerberos, Avahi, D-Bus, systemd and theirs), each mapped and relocated at every job.
# Linked statically, only the parts of libcups the filter uses come along (PPD reading and
# marking, options, raster streams); the network client's calls into GnuTLS, Avahi and GSS-API
# are answered by zolvern/filter/cups_unreachable_linux.cpp, and zlib (compressed PPD files)
# is linked statically too. The bytes the filter writes do not change: it is the same libcups.
#
# Where the static archives are missing or link differently (another libcups release naming
# other functions), the filter links the shared libcups as before.
option(ZOLVERN_STATIC_CUPS "Link libcups and zlib statically into zolvern's programs" ON)

add_library(zolvern_cups INTERFACE)

set(ZOLVERN_CUPS_IS_STATIC OFF)
if(ZOLVERN_STATIC_CUPS)
  find_library(ZOLVERN_CUPS_ARCHIVE NAMES libcups.a)
  find_library(ZOLVERN_Z_ARCHIVE NAMES libz.a)
  if(ZOLVERN_CUPS_ARCHIVE AND ZOLVERN_Z_ARCHIVE)
    set(unreachable ${PROJECT_SOURCE_DIR}/zolvern/filter/cups_unreachable_linux.cpp)
    try_compile(ZOLVERN_STATIC_CUPS_LINKS ${CMAKE_BINARY_DIR}/static_cups_probe
                SOURCES ${PROJECT_SOURCE_DIR}/cmake/static_cups_probe.cpp ${unreachable}
                LINK_LIBRARIES ${ZOLVERN_CUPS_ARCHIVE} ${ZOLVERN_Z_ARCHIVE} m
                CXX_STANDARD 20
                OUTPUT_VARIABLE probe_output)
    if(ZOLVERN_STATIC_CUPS_LINKS)
      add_library(zolvern_cups_unreachable STATIC ${unreachable})
      # libcups.a names the stand-ins, so they come after it on the link line. A program
      # that also links a shared library built on libcups (the printer application on
      # PAPPL) sets ZOLVERN_SHARED_CUPS: two copies of libcups in one process would each
      # keep their own state (string pool, PPD cache) for objects handed between them.
      set(static_cups "$<NOT:$<BOOL:$<TARGET_PROPERTY:ZOLVERN_SHARED_CUPS>>>")
      target_link_libraries(zolvern_cups INTERFACE
                            "$<${static_cups}:${ZOLVERN_CUPS_ARCHIVE}>"
                            "$<${static_cups}:zolvern_cups_unreachable>"
                            "$<${static_cups}:${ZOLVERN_Z_ARCHIVE}>"
                            "$<${static_cups}:m>"
                            "$<$<BOOL:$<TARGET_PROPERTY:ZOLVERN_SHARED_CUPS>>:cups>")
      set(ZOLVERN_CUPS_IS_STATIC ON)
    else()
      message(WARNING "libcups does not link statically here; zolvern uses the shared "
                      "libcups (slower start). Probe output:\n${probe_output}")
    endif()
  endif()
endif()
if(NOT ZOLVERN_CUPS_IS_STATIC)
  target_link_libraries(zolvern_cups INTERFACE cups)
endif()
