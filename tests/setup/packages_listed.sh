#!/usr/bin/env bash
# The Debian package's run-time dependencies (cmake/PackagingRules.cmake) are the
# run-time part of what run.sh installs, and the package tests' tools are in the test
# list: a package named in one place only is soon missing in the other.
set -euo pipefail
source=$1
shift
source "$source/packages.sh"
status=0
for p in "$@"; do
    [[ " ${TAVELIN_BUILD_PACKAGES[*]} " == *" $p "* ]] ||
        { echo "the package depends on $p, which packages.sh does not install" >&2; status=1; }
done
for p in appstream desktop-file-utils dpkg-dev file x11-utils; do
    [[ " ${TAVELIN_TEST_PACKAGES[*]} " == *" $p "* ]] ||
        { echo "the package tests need $p in TAVELIN_TEST_PACKAGES" >&2; status=1; }
done
exit $status
