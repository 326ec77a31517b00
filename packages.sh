# The Debian packages Tavelin needs to build, test and run; sourced by run.sh and test.sh.
TAVELIN_BUILD_PACKAGES=(cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-svg-dev libqt6svg6 qt6-multimedia-dev qt6-image-formats-plugins
    libgl-dev libarchive-dev fonts-liberation fonts-dejavu-core)
TAVELIN_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
    xvfb xauth unrtf)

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
