#!/usr/bin/env bash
# Tries the Debian package as a user would get it, on a fresh Debian 12 (run by hand:
# ../shared/tools/fresh-debian ./packaging/try-package.sh). Builds the package, takes
# away everything the build installed, installs the package with apt-get (which must
# bring back all the program needs from the package's own dependencies) and starts
# `tavelin` under Xvfb: it must still be running after some seconds and have filled
# its program folder.
set -euo pipefail
cd "$(dirname "$0")/.."
source ./packages.sh
export DEBIAN_FRONTEND=noninteractive

echo "== build"
tavelin_install "${TAVELIN_BUILD_PACKAGES[@]}" dpkg-dev file
rm -rf build-package
cmake -S . -B build-package "${TAVELIN_PROGRAM_CMAKE_ARGS[@]}"
cmake --build build-package -j"$(nproc)"
(cd build-package && cpack)
deb=$(ls "$PWD"/build-package/tavelin_*_amd64.deb)
dpkg-deb -I "$deb"

echo "== the build's packages taken away"
apt-get purge -y --autoremove "${TAVELIN_BUILD_PACKAGES[@]}" dpkg-dev file >/dev/null
tavelin_install xvfb xauth x11-utils

echo "== installed"
apt-get install -y "$deb"
command -v tavelin

echo "== started"
export HOME=/root XDG_DATA_HOME=/root/.local/share QT_QPA_PLATFORM=xcb
rm -rf "$XDG_DATA_HOME/Tavelin"
set +e
xvfb-run -a -s "-screen 0 1280x1024x24" timeout 15 tavelin
rc=$?
set -e
[ $rc -eq 124 ] || { echo "tavelin ended with $rc before 15 s"; exit 1; }
ls -l "$XDG_DATA_HOME/Tavelin"
[ -f "$XDG_DATA_HOME/Tavelin/TIPP_DES_TAGES.TXT" ] || { echo "the program folder was not filled"; exit 1; }
for file in TIPP_DES_TAGES.TXT TIPP_DES_TAGES.RTF TIPP_DES_TAGES.HTM; do
    verse=$(tavelin --vers "$XDG_DATA_HOME/Tavelin/$file")
    [ -n "$verse" ] || { echo "tavelin --vers printed no verse of $file"; exit 1; }
    echo "$file: $verse"
done
echo "try-package: tavelin installed from the package ran 15 s, filled its program folder and draws verses"
