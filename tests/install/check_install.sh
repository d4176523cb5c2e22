#!/usr/bin/env bash
# The game as a user gets it, from the default build (nothing is rebuilt):
#   check_install.sh tree BUILD SOURCE OUT    `cmake --install` to a prefix, the prefix moved
#                                             elsewhere, no path of the build or the source in the
#                                             binary, and the moved game plays first_game.play
#                                             headlessly from another directory; its .desktop file
#                                             and AppStream metadata validate
#   check_install.sh deb BUILD SOURCE OUT     the Debian package (CPack) built and installed with
#                                             dpkg into a private root, whose game does the same
#   check_install.sh deb-system BUILD SOURCE OUT
#                                             the same package installed on this machine with
#                                             dpkg -i (root), played, and removed again (CI)
set -euo pipefail
mode=$1 build=$(realpath "$2") source=$(realpath "$3") out=$4
rm -rf "$out"
mkdir -p "$out/work" "$out/home"
out=$(realpath "$out")

fail() { echo "FAIL: $*"; exit 1; }

# Plays first_game.play with the game at $1 from a directory of its own, no override set, and
# checks that the assets came from $2.
play() {
    local game=$1 assets=$2 log=$out/play.log
    cp "$source/tests/play/first_game.play" "$out/work/"
    (cd "$out/work" && env -u POCKET_CLINIC_ASSETS HOME="$out/home" XDG_DATA_HOME= SDL_AUDIODRIVER=dummy \
        "$game" --headless --script first_game.play --shots shots --strict-assets) >"$log" 2>&1 \
        || { cat "$log"; fail "the game at $game did not play"; }
    cat "$log"
    grep -q "first_game.play: passed" "$log" || fail "no pass line"
    grep -qF "assets: $assets/" "$log" || fail "the assets did not come from $assets"
    [ -s "$out/work/shots/exam.png" ] || fail "no screenshot"
    "$game" --version | grep -qx "pocket-clinic [0-9][0-9.]*" || fail "--version: $("$game" --version)"
}

# Neither the build's nor the source's path may be compiled into the game.
no_build_paths() {
    local binary=$1
    for path in "$build" "$source"; do
        if grep -qF "$path" "$binary"; then fail "$binary holds $path"; fi
    done
}

case "$mode" in
tree)
    cmake --install "$build" --prefix "$out/stage" --strip >/dev/null
    mv "$out/stage" "$out/moved"
    prefix=$out/moved
    no_build_paths "$prefix/bin/pocket-clinic"
    play "$prefix/bin/pocket-clinic" "$prefix/share/pocket-clinic"
    desktop-file-validate "$prefix"/share/applications/*.desktop
    appstreamcli validate --no-net --pedantic "$prefix"/share/metainfo/*.metainfo.xml
    # The metadata, the launcher and the icons together, as a software centre reads them.
    appstreamcli validate-tree --no-net "$prefix"
    for size in 16 24 32 48 64 128 256 512; do
        [ -s "$prefix/share/icons/hicolor/${size}x${size}/apps/org.pocketclinic.PocketClinic.png" ] || fail "no ${size}px icon"
    done
    [ -s "$prefix/share/icons/hicolor/scalable/apps/org.pocketclinic.PocketClinic.svg" ] || fail "no scalable icon"
    ;;
deb | deb-system)
    cpack --config "$build/CPackConfig.cmake" -B "$out/deb" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; fail "cpack"; }
    deb=$(ls "$out"/deb/pocket-clinic_*.deb)
    dpkg-deb --info "$deb"
    dpkg-deb --contents "$deb" >"$out/contents.txt"
    grep -q "./usr/bin/pocket-clinic$" "$out/contents.txt" || fail "no game in the package"
    grep -q "./usr/share/pocket-clinic/en.txt$" "$out/contents.txt" || fail "no assets in the package"
    if [ "$mode" = deb ]; then
        root=$out/root
        mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
        touch "$root/var/lib/dpkg/status"
        # A private root has none of the dependencies registered; the machine has them.
        dpkg --root="$root" --force-not-root --force-depends --log=/dev/null -i "$deb"
        dpkg --root="$root" -s pocket-clinic | grep -q "Status: install ok installed" || fail "not installed"
        no_build_paths "$root/usr/bin/pocket-clinic"
        play "$root/usr/bin/pocket-clinic" "$root/usr/share/pocket-clinic"
    else
        dpkg -i "$deb"
        trap 'dpkg -r pocket-clinic >/dev/null' EXIT
        play /usr/bin/pocket-clinic /usr/share/pocket-clinic
        desktop-file-validate /usr/share/applications/org.pocketclinic.PocketClinic.desktop
    fi
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
echo "install check ($mode): passed"
