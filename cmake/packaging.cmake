# The Debian package of the tool: `cpack -G DEB` in a release build tree, or
# `cmake --workflow --preset package`. It holds what `cmake --install` puts
# under the prefix: bin/tfo and share/man/man1/tfo.1.

set(TFO_PACKAGE_MAINTAINER "tfo maintainers <tfo-maintainers@example.org>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME tfo)
set(CPACK_PACKAGE_VENDOR "tfo developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "decides Tandem Free Operation for two speech codec configurations")
set(CPACK_PACKAGE_DESCRIPTION
    "For one call between a local and a distant side, each with a speech codec
configuration (GSM, narrow-band AMR or wideband AMR-WB types, given by a
preferred configuration number or by explicit active and supported codec
sets, maximum number of modes and optimisation mode), tfo decides whether
Tandem Free Operation can be established and on which codec configuration:
at once, after one or both sides modify their configuration, or not at all.
It reads one case per line on standard input and prints a verdict and a
table of the codec modes in every set involved.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TFO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends: computed by dpkg-shlibdeps from the libraries the binary links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# tfo_<version>_<arch>.deb
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

include(CPack)
