#!/usr/bin/env bash
# Builds the Debian package, checks that apt can resolve every dependency it names,
# unpacks it into a folder of its own and starts the unpacked program as a user with
# fresh folders would: its window must show something, its per-user program folder
# must be filled from the shipped files, and nothing may be written beside it.
set -euo pipefail
build=$1 grab=$2 work=$3
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

echo "== cpack"
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/out/tavelin_*_amd64.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single tavelin_<version>_amd64.deb"
deb=${debs[0]}
echo "$(basename "$deb")"
dpkg-deb -f "$deb" Depends

echo "== dependencies"
if [ "$(id -u)" -eq 0 ]; then
    apt-get install -s "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get cannot resolve the dependencies"; }
    grep -q '^Inst tavelin ' "$work/apt.log" || { cat "$work/apt.log"; fail "apt-get would not install tavelin"; }
    echo "apt-get resolves every dependency"
else
    echo "SKIPPED: the dependency check simulates apt-get install, which needs root"
fi

echo "== unpacked"
root=$work/root
dpkg-deb -x "$deb" "$root"
for f in usr/bin/tavelin usr/lib/tavelin/libtavelin_webengine.so \
    usr/share/tavelin/TIPP_DES_TAGES.TXT usr/share/tavelin/tavelin-installed \
    usr/share/applications/de.tavelin.Tavelin.desktop \
    usr/share/metainfo/de.tavelin.Tavelin.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/de.tavelin.Tavelin.svg \
    usr/share/icons/hicolor/48x48/apps/de.tavelin.Tavelin.png; do
    [ -e "$root/$f" ] || fail "the package lacks $f"
done
before=$(cd "$root" && find . | sort)

home=$work/home
mkdir -p "$home"
# start NAME: starts the unpacked program as the user of $home until its window shows
# and has drawn; leaves it running as $pid.
start() {
    HOME=$home XDG_DATA_HOME=$home/.local/share XDG_CONFIG_HOME=$home/.config \
        XDG_CACHE_HOME=$home/.cache QT_QPA_PLATFORM=xcb QTWEBENGINE_DISABLE_SANDBOX=1 \
        TAVELIN_BROWSER_PLUGIN= "$root/usr/bin/tavelin" >"$work/$1.log" 2>&1 &
    pid=$!
    trap 'kill $pid 2>/dev/null || true' EXIT
    for _ in $(seq 1 60); do
        kill -0 $pid 2>/dev/null || { cat "$work/$1.log"; fail "tavelin ended at start"; }
        if xwininfo -root -tree 2>/dev/null | grep -qi 'tavelin'; then
            sleep 2 # let it draw its first verse
            return 0
        fi
        sleep 0.5
    done
    cat "$work/$1.log"
    fail "no Tavelin window within 30 s"
}
stop() {
    kill $pid && wait $pid 2>/dev/null || true
    trap - EXIT
}

echo "== started"
start first
"$grab" "$work/screen.png" || fail "the screen is blank (picture: $work/screen.png)"
stop

folder=$home/.local/share/Tavelin
for f in "$root"/usr/share/tavelin/*; do
    name=$(basename "$f")
    [ "$name" = tavelin-installed ] && continue
    cmp -s "$f" "$folder/$name" || fail "the program folder lacks $name"
done
[ ! -e "$folder/tavelin-installed" ] || fail "the marker was copied"
after=$(cd "$root" && find . | sort)
[ "$before" = "$after" ] || { diff <(echo "$before") <(echo "$after") || true; fail "written beside the installed program"; }

echo "== the HTML window"
# The last file an HTML one: the window shows it through the web-engine plugin, which
# must come from the package's lib folder.
mkdir -p "$home/.config/Tavelin"
printf '[Optionen]\nletzte Datei=%s\n' "$folder/TIPP_DES_TAGES.HTM" >"$home/.config/Tavelin/Tavelin.conf"
start html
plugin=""
for _ in $(seq 1 20); do
    plugin=$(grep -o '/[^ ]*libtavelin_webengine\.so' /proc/$pid/maps | head -1 || true)
    [ -n "$plugin" ] && break
    sleep 0.5
done
"$grab" "$work/screen-html.png" || fail "the screen is blank (picture: $work/screen-html.png)"
stop
[ "$plugin" = "$root/usr/lib/tavelin/libtavelin_webengine.so" ] ||
    { cat "$work/html.log"; fail "web-engine plugin loaded from '${plugin}', not from the package"; }
[ -f "$folder/Tavelin.htm" ] || fail "the verse page was not written into the program folder"
after=$(cd "$root" && find . | sort)
[ "$before" = "$after" ] || { diff <(echo "$before") <(echo "$after") || true; fail "written beside the installed program"; }

echo "the package installs, starts, shows its window and fills $folder"
