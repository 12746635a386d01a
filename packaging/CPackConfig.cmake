# The Debian package: `cpack -G DEB` in the build directory. Its library dependencies come from
# dpkg-shlibdeps; the Japanese font and Qt's translations are loaded at run time, so they are named here.
set(NUVELA_MAINTAINER "Nuvela developers <nuvela@users.noreply.github.com>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nuvela)
set(CPACK_PACKAGE_VENDOR "The Nuvela developers")
set(CPACK_PACKAGE_CONTACT "${NUVELA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "form-input helper with a Japanese interface")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Nuvela! keeps up to five personal-data profiles (name and its reading,
postal code, address, telephone, e-mail, homepage and the same data of the
workplace) and puts any field, a whole name or address, or a block of
lines on the clipboard with one click, to paste into the forms of other
programs and web pages. Its small window stays at hand in a corner of the
screen or as an icon in the tray. A setup wizard collects a first profile.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, qt6-translations-l10n")
# A Wayland desktop without XWayland needs Qt's Wayland platform.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

# A Debian package carries its copyright, and its changelog and manual pages compressed.
set(nuvela_package_dir ${PROJECT_BINARY_DIR}/packaging)
set(nuvela_compressed)
foreach(file changelog nuvela.1 nuvela-wizard.1)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/${file}.in ${nuvela_package_dir}/${file} @ONLY)
    add_custom_command(OUTPUT ${nuvela_package_dir}/${file}.gz
                       COMMAND gzip -9nkf ${nuvela_package_dir}/${file}
                       DEPENDS ${nuvela_package_dir}/${file}
                       VERBATIM)
    list(APPEND nuvela_compressed ${nuvela_package_dir}/${file}.gz)
endforeach()
add_custom_target(nuvela_package_docs ALL DEPENDS ${nuvela_compressed})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${nuvela_package_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/nuvela)
install(FILES ${nuvela_package_dir}/nuvela.1.gz ${nuvela_package_dir}/nuvela-wizard.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

include(CPack)
