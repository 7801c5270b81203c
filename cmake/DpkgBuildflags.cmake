# Appends what dpkg-buildflags gives a package build with every hardening feature on
# (hardening=+all: BIND_NOW besides the default RELRO, stack protector and _FORTIFY_SOURCE) to
# the compiler and linker flags of every target. CPPFLAGS go to both compilers: CMake reads
# no CPPFLAGS of its own.
find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

function(dpkg_buildflag name out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          ${DPKG_BUILDFLAGS} --get ${name}
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${name} failed")
  endif()
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()

dpkg_buildflag(CPPFLAGS dpkg_cppflags)
dpkg_buildflag(CFLAGS dpkg_cflags)
dpkg_buildflag(CXXFLAGS dpkg_cxxflags)
dpkg_buildflag(LDFLAGS dpkg_ldflags)
string(APPEND CMAKE_C_FLAGS " ${dpkg_cppflags} ${dpkg_cflags}")
string(APPEND CMAKE_CXX_FLAGS " ${dpkg_cppflags} ${dpkg_cxxflags}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${dpkg_ldflags}")
string(APPEND CMAKE_SHARED_LINKER_FLAGS " ${dpkg_ldflags}")
