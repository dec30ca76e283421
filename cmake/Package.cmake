# The Debian package (scripts/package.sh runs `cpack -G DEB` in a Release
# build). It holds what cmake/Install.cmake installs, below /usr.
set(CPACK_PACKAGE_NAME zorvik-pelrin)
set(CPACK_PACKAGE_VENDOR "Zorvik Pelrin developers")
set(CPACK_PACKAGE_CONTACT "Zorvik Pelrin maintainers <maintainers@zorvik-pelrin.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "news-feed reader for the desktop")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ZP_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The extended description; CPack puts the summary above it as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Zorvik Pelrin keeps a tree of folders, feeds and web pages for one user. It
fetches RSS, Atom and JSON feeds over HTTP(S) or from files, keeps each
news item with its read state, refreshes every feed in the background when
it is due and announces the news it brings. News show in a list and in an
embedded web view; smart folders gather unread, starred and today's news.
.
The package also holds zorvik-pelrin-cli, which lists, refreshes, imports
and exports the same project from the command line.")
# The libraries the executables link, found by dpkg-shlibdeps; beside them
# what is loaded at run time only: Qt's platform plugins, which the window
# cannot start without, and the certificates of https feeds.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ca-certificates")
# Control files as dpkg-deb would make them (0644), which lintian checks.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
