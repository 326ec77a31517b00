# The Debian packages Tavelin needs, and how run.sh configures the program; sourced by
# run.sh, test.sh and the set-up test.
#
# To build and run the program: the compiler, CMake and Qt, and the fonts the verse
# view asks for ("arial" is served by Liberation Sans; DejaVu is the fallback).
# Qt 6.4's music player plays through GStreamer on Debian, and without its plugins
# (playbin from -base; wav, mp3, flac and the PulseAudio/PipeWire sink from -good)
# the player crashes instead of playing.
# The HTML window's browser view is Qt WebEngine (loaded from a plugin of the program
# only when a page is shown); at run time it needs its helper process and its
# resources, named here although qt6-webengine-dev pulls them in.
# HTML verse files are parsed by gumbo (libgumbo-dev, found through pkg-config).
# The desktop's colour preference comes over D-Bus (QtDBus, part of qt6-base-dev).
# On a Wayland desktop the window runs on Qt's Wayland platform (qt6-wayland); Qt
# falls back to X11 (XWayland) without it. A second start brings the window forward
# through the compositor's xdg-activation protocol, spoken on Qt's connection: its
# code is made from wayland-protocols by wayland-scanner (libwayland-dev), and Qt's
# platform interface that hands out the connection is in qt6-base-private-dev.
# Reading aloud is Qt TextToSpeech (qt6-speech-dev to build, loaded from a plugin of the
# program only when it is asked for); at run time its speech-dispatcher engine, the
# server with its espeak-ng module and the libao sound output, and espeak-ng's German
# voice; packages are installed without their recommendations, so each is named.
# Notifications go through the session bus with QtDBus, which qt6-base-dev brings.
TAVELIN_BUILD_PACKAGES=(cmake ninja-build g++ pkg-config libgumbo-dev
    qt6-base-dev qt6-svg-dev libqt6svg6 qt6-multimedia-dev libgl-dev libarchive-dev
    qt6-wayland libwayland-dev wayland-protocols qt6-base-private-dev
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    fonts-liberation fonts-dejavu-core
    qt6-webengine-dev libqt6webenginecore6-bin libqt6webengine6-data
    qt6-speech-dev libqt6texttospeech6 qt6-speech-speechd-plugin speech-dispatcher
    speech-dispatcher-espeak-ng speech-dispatcher-audio-plugins libao4 espeak-ng)
# To build and run the tests: GoogleTest, clang with its sanitizer and libFuzzer
# runtimes, an X server for the windows, unrtf as a second RTF reader,
# desktop-file-validate to check the shortcut files, zip and 7z to make the archives
# the unpacker is tried with, poppler-utils to read a printed PDF back; appstreamcli
# to check the AppStream description, dpkg-shlibdeps and file (CPack asks it which
# files are programs) for the Debian package's dependencies, and xwininfo to see the
# unpacked package's window appear; clang-format to check the code's formatting;
# fortunes-de and fortune-mod for the real fortune collections with strfile's indexes;
# dbus-daemon for a private session bus per test, with a Settings portal or a
# notification server of the tests (windows seen with xwininfo and xprop of x11-utils);
# weston, whose headless backend is the Wayland desktop the native window is tried on;
# libreoffice-writer-nogui, a word processor that must read the kept verses' RTF back.
TAVELIN_TEST_PACKAGES=(libgtest-dev clang clang-format libclang-rt-14-dev xvfb xauth unrtf
    desktop-file-utils zip p7zip-full poppler-utils
    appstream dpkg-dev file x11-utils fortunes-de fortune-mod dbus-daemon weston
    libreoffice-writer-nogui)
# To run the benchmarks by hand (bench/*/run.sh): input generators, timers, peers.
TAVELIN_BENCH_PACKAGES=(python3 hyperfine time unrtf xvfb xauth libxml2-utils)

# The program's build as run.sh configures it: no tests, no driver, no benchmarks.
TAVELIN_PROGRAM_CMAKE_ARGS=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    -DTAVELIN_TESTS=OFF -DTAVELIN_BENCH=OFF)
# CMake packages that only the tests and benchmarks look for; the set-up test hides
# them from the program's build to prove it needs none of them.
TAVELIN_TEST_ONLY_CMAKE_PACKAGES=(GTest benchmark Qt6Test)

# Installs whatever of the given packages is missing (as root, through apt-get).
tavelin_install() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}
