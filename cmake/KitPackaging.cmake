# The Debian package, made with `cpack -G DEB` in the build tree. It installs under /usr and
# its dependencies are computed from the binaries (dpkg-shlibdeps).
set(CPACK_PACKAGE_NAME kitsuite)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tools for make files and build scripts, and the KITLIB library")
set(CPACK_PACKAGE_DESCRIPTION
  "texweave (search/replace preprocessor), twyn (output tee that keeps the return code), "
  "digestor (password hashes and template lines), quotidia (day suffixes), and KITLIB, the "
  "shared library of line parsing, string replacement, checksums and text hiding.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_CONTACT "kitsuite maintainers <maintainers@kitsuite.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/lib)
include(CPack)
