# The Debian packages: `cmake --workflow --preset package`, which builds the
# configure preset `deb` (the release build with the prefix /usr, so that the
# library goes to /usr/lib/<triplet>) and runs CPack's DEB generator on it.
# One package per install component:
#   tfo      (component tool) bin/tfo and bin/tfo-query, their manual pages,
#                             copyright, changelog
#   tfo-dev  (component dev)  the header, libtfo.a, the CMake package and
#                             tfo.pc (cmake/library_install.cmake)
# tests/package/check_package.sh checks both, with lintian.

set(TFO_PACKAGE_MAINTAINER "tfo maintainers <tfo-maintainers@example.org>"
    CACHE STRING "Maintainer field of the Debian packages")

# /usr/share/doc/PACKAGE of each package: the copyright file in the
# machine-readable format, and the Debian changelog of a native package,
# compressed with gzip -9n (reproducible: no name, no time stamp).
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in
               ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog @ONLY)
set(tfo_changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(
  OUTPUT ${tfo_changelog_gz}
  COMMAND ${TFO_GZIP} -9nkf ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog
  COMMENT "Compressing the Debian changelog"
  VERBATIM)
add_custom_target(tfo_changelog ALL DEPENDS ${tfo_changelog_gz})
foreach(component_package tool:tfo dev:tfo-dev)
  string(REPLACE ":" ";" pair ${component_package})
  list(GET pair 0 component)
  list(GET pair 1 package)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${tfo_changelog_gz}
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}
          COMPONENT ${component})
endforeach()

set(CPACK_PACKAGE_NAME tfo)
set(CPACK_PACKAGE_VENDOR "tfo developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Each package's Description below begins with its own synopsis. CPackDeb
# would put this summary in front of both, unless it is CPack's default one.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_NAME} built using CMake")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL tool dev)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TFO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# <package>_<version>_<arch>.deb
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

set(CPACK_DEBIAN_TOOL_PACKAGE_NAME tfo)
set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION utils)
# Depends: computed by dpkg-shlibdeps from the libraries the binary links.
set(CPACK_DEBIAN_TOOL_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_TOOL_DESCRIPTION
    "decides Tandem Free Operation for two speech codec configurations
For one call between a local and a distant side, each with a speech codec
configuration (GSM, narrow-band AMR or wideband AMR-WB types, given by a
preferred configuration number or by explicit active and supported codec
sets, maximum number of modes and optimisation mode), tfo decides whether
Tandem Free Operation can be established and on which codec configuration:
at once, after one or both sides modify their configuration, or not at all.
It reads one case per line on standard input and prints a verdict and a
table of the codec modes in every set involved.
.
The companion command tfo-query explains a case step by step, suggests
the nearest configurations that give a better outcome, writes the cases of
a file as JSON Lines and the map of every pair of preferred configurations
as CSV.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME tfo-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
# A static library and a header: nothing to run, so no Depends of its own.
set(CPACK_DEBIAN_DEV_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DEV_DESCRIPTION
    "TFO decision for speech codec configurations - C++ library
The decision of the tfo console tool as a C++ library: for one
configuration line, decide_case() returns the verdict with its meaning
(TFO at once, at once and then a change, only after a change, or not
possible), both sides' codec configurations and the derived codec sets,
and exactly the text the console prints for it; run_session() runs a whole
console dialogue in memory.
.
This package holds the header <tfo/tfo.h>, the static library libtfo.a,
the CMake package tfo (target tfo::core) and tfo.pc for pkg-config.")

include(CPack)
