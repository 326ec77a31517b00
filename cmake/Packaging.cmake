# How Tavelin is installed (cmake --install build --prefix P) and packaged for Debian
# (cpack in the build folder makes tavelin_<version>_amd64.deb).
#
#   P/bin/tavelin                   the program (Tavelin in the build tree)
#   P/lib/tavelin/                  the web-engine plugin
#   P/share/tavelin/                the shipped files each user's program folder is
#                                   filled from, and the marker that says "installed"
#   P/share/applications, P/share/metainfo, P/share/icons/hicolor: the desktop's entry
#
# The program finds lib/tavelin and share/tavelin relative to its own folder
# (src/platform/ProgramFolder.cpp), so these three names are fixed here and there.
set(TAVELIN_INSTALL_BINDIR bin)
set(TAVELIN_INSTALL_PLUGINDIR lib/tavelin)
set(TAVELIN_INSTALL_DATADIR share/tavelin)

# Qt outside the system's library folders (a Qt of one's own under /opt) is found
# through the RUNPATH; for the system's Qt nothing is added.
set(CMAKE_INSTALL_RPATH_USE_LINK_PATH ON)
