# Installation and the Debian package.
#   bin/                                 norv, norv-cli
#   share/norv/data/                     the shipped defaults that a first start copies into the
#                                        program folder (found relative to bin/, never the sources)
#   share/applications/norv.desktop      the menu entry, opening drawings with "norv FILE"
#   share/icons/hicolor/scalable/apps/   the icon
#   share/mime/packages/norv.xml         the ".fdr" drawing type
# The build tree gets the same layout for share/, so the programs in build/bin behave as installed.
include(GNUInstallDirs)

set(NORV_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/share/norv")
file(CREATE_LINK "${CMAKE_SOURCE_DIR}/data" "${CMAKE_BINARY_DIR}/share/norv/data" SYMBOLIC)
configure_file("${NORV_PACKAGING_DIR}/norv.svg" "${CMAKE_BINARY_DIR}/share/icons/hicolor/scalable/apps/norv.svg"
               COPYONLY)

foreach(program norv norv-cli)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/norv/data)
if(TARGET norv)
  install(FILES ${NORV_PACKAGING_DIR}/norv.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${NORV_PACKAGING_DIR}/norv.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${NORV_PACKAGING_DIR}/norv-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
          RENAME norv.xml)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

# CPack: a .deb whose library dependencies come from the linked shared libraries. Fonts, Qt's
# Japanese translations and the image plugins (TIFF underlays) are loaded at run time, so they are
# named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME norv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "NORV Digitizer: quantity takeoff from building drawings")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "NORV デジタイジング入力システム. An estimator loads an underlay (scanned image, PDF page, "
  "DXF / Jw_cad / SXF drawing), calibrates the scale and traces rooms, lengths and counted spots; "
  "every item keeps its value and the formula that produced it.")
set(CPACK_PACKAGE_CONTACT "NORV Digitizer developers <norv@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, qt6-translations-l10n, qt6-image-formats-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, hicolor-icon-theme")
# The .xls type of the Excel output converts through LibreOffice when it is installed.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libreoffice-calc-nogui | libreoffice-calc")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
