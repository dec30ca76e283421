# What `cmake --install` lays out, and with it the Debian package:
#   bin/zorvik-pelrin, bin/zorvik-pelrin-cli
#   share/zorvik-pelrin/      the read-only files, as the build's program folder
#                             holds them: Data/*.lng, Data/Velmora.xml (the
#                             starter project), Images/, Samples/
#   share/applications/, share/metainfo/, share/icons/hicolor/  desktop integration
#   share/man/man1/           the manual pages, when doc/ has them
#   share/doc/zorvik-pelrin/  copyright and changelog.Debian.gz
# An installed program finds share/zorvik-pelrin/ beside its bin/ folder and
# keeps the user's data elsewhere (src/base/DataLocations.h).
include(GNUInstallDirs)
set(ZP_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/zorvik-pelrin)
set(ZP_APP_ID io.github.zorvikpelrin.ZorvikPelrin)
# The date of the release named by the project's version (metainfo, changelog).
set(ZP_RELEASE_DATE 2026-12-16)
# The Debian revision of the package: 1 for each new version of the program.
set(ZP_DEBIAN_REVISION 1)
set(ZP_INSTALL_STAGING ${CMAKE_BINARY_DIR}/install-staging)

install(TARGETS zorvik-pelrin-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET zorvik-pelrin)
  install(TARGETS zorvik-pelrin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(DIRECTORY assets/Data/ DESTINATION ${ZP_SHARE_DIR}/Data FILES_MATCHING PATTERN "*.lng")
install(DIRECTORY assets/Images/ DESTINATION ${ZP_SHARE_DIR}/Images)
install(FILES assets/starter/welcome-feed.xml DESTINATION ${ZP_SHARE_DIR}/Samples)
# Made as scripts/install-starter.cmake makes it for the build's program folder.
configure_file(assets/starter/Velmora.xml.in ${ZP_INSTALL_STAGING}/Velmora.xml @ONLY
  NEWLINE_STYLE CRLF)
install(FILES ${ZP_INSTALL_STAGING}/Velmora.xml DESTINATION ${ZP_SHARE_DIR}/Data)

configure_file(assets/desktop/${ZP_APP_ID}.metainfo.xml.in
  ${ZP_INSTALL_STAGING}/${ZP_APP_ID}.metainfo.xml @ONLY)
# A build without the window has nothing for the desktop to start.
if(TARGET zorvik-pelrin)
  install(FILES assets/desktop/zorvik-pelrin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${ZP_INSTALL_STAGING}/${ZP_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  # The sizes scripts/render-icons.sh renders, one folder each.
  file(GLOB ZP_ICON_SIZES RELATIVE ${CMAKE_SOURCE_DIR}/assets/icons CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/assets/icons/*x*)
  foreach(size ${ZP_ICON_SIZES})
    install(FILES assets/icons/${size}/zorvik-pelrin.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
  endforeach()
  install(FILES assets/icons/scalable/zorvik-pelrin.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

# Debian wants manual pages and changelogs compressed, without a time stamp
# so that two builds give the same file.
find_program(ZP_GZIP gzip REQUIRED)
function(zp_install_gzipped source destination)
  get_filename_component(name ${source} NAME)
  set(compressed ${ZP_INSTALL_STAGING}/${name}.gz)
  execute_process(COMMAND ${ZP_GZIP} -9n -c ${source} OUTPUT_FILE ${compressed}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "Could not compress ${source}")
  endif()
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  install(FILES ${compressed} DESTINATION ${destination})
endfunction()

set(ZP_MAN_PAGES zorvik-pelrin-cli.1)
if(TARGET zorvik-pelrin)
  list(APPEND ZP_MAN_PAGES zorvik-pelrin.1)
endif()
foreach(page ${ZP_MAN_PAGES})
  if(EXISTS ${CMAKE_SOURCE_DIR}/doc/${page})
    zp_install_gzipped(${CMAKE_SOURCE_DIR}/doc/${page} ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()

set(ZP_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/zorvik-pelrin)
install(FILES packaging/debian/copyright DESTINATION ${ZP_DOC_DIR})
configure_file(packaging/debian/changelog.in ${ZP_INSTALL_STAGING}/changelog.Debian @ONLY)
zp_install_gzipped(${ZP_INSTALL_STAGING}/changelog.Debian ${ZP_DOC_DIR})
