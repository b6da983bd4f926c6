# Installation and the Debian package.
#
#   cmake --install build [--prefix DIR]    the programs, the manual page, the README
#   (cd build && cpack -G DEB)               tolm_<version>_<arch>.deb
include(GNUInstallDirs)

install(TARGETS tolm tolm286 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The manual page, compressed as Debian keeps them when gzip is at hand;
# tolm286(1) is a one-line page that sends the reader to tolm(1).
set(TOLM_MAN_SOURCE ${CMAKE_SOURCE_DIR}/docs/tolm.1)
set(TOLM_MAN_DIR ${CMAKE_BINARY_DIR}/man)
file(MAKE_DIRECTORY ${TOLM_MAN_DIR})
find_program(TOLM_GZIP gzip)
if(TOLM_GZIP)
  set(TOLM_MAN_PAGE ${TOLM_MAN_DIR}/tolm.1.gz)
  add_custom_command(
    OUTPUT ${TOLM_MAN_PAGE}
    COMMAND ${TOLM_GZIP} -9 -n -c ${TOLM_MAN_SOURCE} > ${TOLM_MAN_PAGE}
    DEPENDS ${TOLM_MAN_SOURCE}
    COMMENT "Compressing the manual page"
    VERBATIM)
  set(TOLM_MAN_ALIAS ${TOLM_MAN_DIR}/tolm286.1.gz)
  file(WRITE ${TOLM_MAN_DIR}/tolm286.1 ".so man1/tolm.1\n")
  add_custom_command(
    OUTPUT ${TOLM_MAN_ALIAS}
    COMMAND ${TOLM_GZIP} -9 -n -c ${TOLM_MAN_DIR}/tolm286.1 > ${TOLM_MAN_ALIAS}
    DEPENDS ${TOLM_MAN_DIR}/tolm286.1
    VERBATIM)
else()
  set(TOLM_MAN_PAGE ${TOLM_MAN_SOURCE})
  set(TOLM_MAN_ALIAS ${TOLM_MAN_DIR}/tolm286.1)
  file(WRITE ${TOLM_MAN_ALIAS} ".so man1/tolm.1\n")
endif()
add_custom_target(man_page ALL DEPENDS ${TOLM_MAN_PAGE} ${TOLM_MAN_ALIAS})
install(FILES ${TOLM_MAN_PAGE} ${TOLM_MAN_ALIAS} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The documentation test installs the build into a scratch directory.
if(TARGET docs_test)
  target_compile_definitions(docs_test PRIVATE TOLM_CMAKE_COMMAND="${CMAKE_COMMAND}")
  add_dependencies(docs_test man_page example_adf adfwriter_tool)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolm)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "area list and netmail attach utility for the D'Bridge mailer")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "TOLM reads the area definition file DBRIDGE.ADF and the parameter file\n"
    "DBRIDGE.PRM of a FidoNet system that runs the D'Bridge mailer and writes a\n"
    "plain-text list of its message areas (Areas.Bbs, tag, group, detailed,\n"
    "filtered or XCS form). With /N it also drops an FTS-0001 stored netmail\n"
    "message into the mailer's netmail directory that attaches the list or\n"
    "carries it in its text.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "TOLM developers <tolm@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
find_program(TOLM_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(TOLM_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
endif()
include(CPack)
