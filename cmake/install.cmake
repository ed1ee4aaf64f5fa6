# What `make install` and `make deb` put where. Every rule belongs to one component, so that
# the tests can install a staged copy (install_manifest_tarvo.txt) without touching the
# manifest of a real `make install` (install_manifest.txt), which `make uninstall` reads.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME tarvo)
set(TARVO_DATA_DIR ${CMAKE_INSTALL_DATADIR}/tarvo)
file(STRINGS ${CMAKE_SOURCE_DIR}/src/data/version.h version_line REGEX "kTarvoVersion = \"")
string(REGEX REPLACE ".*\"(.*)\".*" "\\1" TARVO_VERSION "${version_line}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/data/version.h)

# The installed program finds its help file from its own folder, so the tree may be staged
# (DESTDIR) or moved without a rebuild.
file(RELATIVE_PATH data_from_bin /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${TARVO_DATA_DIR})
target_compile_definitions(tarvo_shell PRIVATE TARVO_DATA_FROM_BIN="${data_from_bin}")

install(TARGETS tarvo tarvo-cli tarvo-unit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/TARVOHELP.HLP DESTINATION ${TARVO_DATA_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/completion/tarvo-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# Manual pages get the version and go out compressed, as Debian keeps them.
set(man_archives)
foreach(page tarvo tarvo-cli tarvo-unit)
  set(versioned ${CMAKE_BINARY_DIR}/man/${page}.1)
  set(archive ${versioned}.gz)
  configure_file(${CMAKE_SOURCE_DIR}/man/${page}.1 ${versioned} @ONLY)
  add_custom_command(OUTPUT ${archive} COMMAND gzip -9nc ${versioned} > ${archive}
                     DEPENDS ${versioned} VERBATIM)
  list(APPEND man_archives ${archive})
endforeach()
add_custom_target(man ALL DEPENDS ${man_archives})
install(FILES ${man_archives} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Files under DESTDIR when that is set, as they were installed.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -P ${CMAKE_SOURCE_DIR}/cmake/uninstall.cmake)

# The Debian package: the same files under /usr, the libraries the programs need found by
# dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvo)
set(CPACK_PACKAGE_VERSION ${TARVO_VERSION})
set(CPACK_PACKAGE_CONTACT "Tarvo developers <tarvo@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "prepares and programs the configuration EPROMs of Midland Z-273 and AWA RT 85 radios")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "A full-screen text-mode program, a command-line program (tarvo-cli) for scripts and "
       "a simulator of the serial programmer unit (tarvo-unit) for the 2048-byte configuration "
       "EPROMs of the Midland Z-273 and AWA RT 85 mobile radios.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Printing goes to lp unless TARVO_PRN says otherwise.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client | lpr, bash-completion")
# Only the component, so that a package build leaves install_manifest.txt alone.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};tarvo;/")
include(CPack)
