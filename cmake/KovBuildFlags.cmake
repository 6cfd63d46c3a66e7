# Release and package builds compile and link with the flags Debian's own packages get:
# dpkg-buildflags with every hardening feature (format checks, _FORTIFY_SOURCE=2,
# -fstack-protector-strong, relro and bindnow; PIE is the compiler's default on Debian), and the
# source folder mapped to "." in the debugging data. DEB_BUILD_MAINT_OPTIONS and DEB_*_APPEND in
# the environment change them as they change a Debian package's build.
option(KOV_DEBIAN_BUILDFLAGS "Compile and link with the flags of dpkg-buildflags, hardening=+all" OFF)
if(NOT KOV_DEBIAN_BUILDFLAGS)
  return()
endif()
find_program(KOV_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
if(DEFINED ENV{DEB_BUILD_MAINT_OPTIONS})
  set(kov_maint_options "$ENV{DEB_BUILD_MAINT_OPTIONS}")
else()
  set(kov_maint_options "hardening=+all")
endif()
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=${kov_maint_options}
            ${KOV_DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE kov_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endforeach()
string(APPEND CMAKE_CXX_FLAGS " ${kov_CPPFLAGS} ${kov_CXXFLAGS}")
foreach(kind EXE SHARED MODULE)
  string(APPEND CMAKE_${kind}_LINKER_FLAGS " ${kov_LDFLAGS}")
endforeach()
message(STATUS "dpkg-buildflags: ${kov_CPPFLAGS} ${kov_CXXFLAGS} | ${kov_LDFLAGS}")
# cpack strips what it packs (CPACK_STRIP_FILES) with CMAKE_STRIP, given the file alone.
set(CMAKE_STRIP ${PROJECT_SOURCE_DIR}/cmake/strip-like-dh_strip.sh)
