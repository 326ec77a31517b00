# The install rules of the program and its plugins, and the Debian package; the folder
# names are set in cmake/Packaging.cmake.

install(TARGETS Tavelin RUNTIME DESTINATION ${TAVELIN_INSTALL_BINDIR})
# Installed commands are lower case; the build tree keeps the name "Tavelin" that its
# scripts and tests know. Renamed after install(TARGETS) so that CMake's own handling
# of the installed executable (its RUNPATH) is kept.
install(CODE "
    set(tavelin_bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TAVELIN_INSTALL_BINDIR}\")
    file(RENAME \"\${tavelin_bin}/Tavelin\" \"\${tavelin_bin}/tavelin\")
    message(STATUS \"Renamed: \${tavelin_bin}/tavelin\")")
# The plugins: sound, printing, archives, speech and, where it was built, the web engine.
install(TARGETS tavelin_music_plugin tavelin_print_plugin tavelin_archive_plugin
    tavelin_speech_plugin
    LIBRARY DESTINATION ${TAVELIN_INSTALL_PLUGINDIR})
if(TARGET tavelin_webengine)
    install(TARGETS tavelin_webengine LIBRARY DESTINATION ${TAVELIN_INSTALL_PLUGINDIR})
endif()

add_subdirectory(packaging)

# The Debian package. dpkg-shlibdeps names the libraries the program and the plugin
# link; the rest is what they load at run time by name and what no library links:
# the run-time part of TAVELIN_BUILD_PACKAGES in packages.sh (tests/setup checks that
# each one named here is there), with the Qt Svg plugins for the pictures and the
# icon, and Qt's Wayland platform, so that the window runs natively on a Wayland desktop.
set(TAVELIN_RUNTIME_PACKAGES
    libqt6svg6
    qt6-wayland
    gstreamer1.0-plugins-base
    gstreamer1.0-plugins-good
    fonts-liberation
    fonts-dejavu-core
    libqt6webenginecore6-bin
    libqt6webengine6-data)
string(REPLACE ";" ", " tavelin_runtime_depends "${TAVELIN_RUNTIME_PACKAGES}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavelin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tavelin")
set(CPACK_PACKAGE_CONTACT "Tavelin <tavelin@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Begrüßt mit einem zufällig gelosten Vers")
set(CPACK_PACKAGE_DESCRIPTION "Tavelin zeigt bei jedem Start einen zufällig gelosten \
Vers, Spruch oder Tipp aus einer Versdatei (Text, RTF oder HTML) und blättert auf \
Wunsch weiter.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${tavelin_runtime_depends}")
# The German sayings in fortune's format, which the program reads as collections; the
# speech server with its German voice, without which "Vorlesen" is disabled.
set(TAVELIN_RECOMMENDED_PACKAGES fortunes-de
    qt6-speech-speechd-plugin speech-dispatcher speech-dispatcher-espeak-ng espeak-ng)
string(REPLACE ";" ", " tavelin_recommends "${TAVELIN_RECOMMENDED_PACKAGES}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "${tavelin_recommends}")
include(CPack)
