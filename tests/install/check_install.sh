#!/usr/bin/env bash
# The game as a user gets it, from the default build (nothing is rebuilt):
#   check_install.sh tree BUILD SOURCE OUT    `cmake --install` to a prefix, the prefix moved
#                                             elsewhere, no path of the build or the source in the
#                                             binary, and the moved game plays first_game.play
#                                             headlessly from another directory; its .desktop file
#                                             and AppStream metadata validate
#   check_install.sh deb BUILD SOURCE OUT     the Debian package (CPack) built and installed with
#                                             dpkg into a private root, whose game does the same;
#                                             lintian finds no error or warning in it (where lintian
#                                             is installed), its manual page renders with man -l,
#                                             its documents are the player's, its game stripped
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
    # On a dense screen the pictures come from the 4x set installed beside the assets.
    (cd "$out/work" && env -u POCKET_CLINIC_ASSETS -u POCKET_CLINIC_PICTURE_SET HOME="$out/home" XDG_DATA_HOME= \
        SDL_AUDIODRIVER=dummy "$game" --headless --size 1080x1920 --script first_game.play --shots dense --strict-assets) \
        >"$out/dense.log" 2>&1 || { cat "$out/dense.log"; fail "the game at $game did not play at 1080x1920"; }
    grep -qF "pictures: the 4x set $assets-4x/" "$out/dense.log" || fail "no 4x pictures from $assets-4x at 1080x1920"
    "$game" --version | grep -qx "pocket-clinic [0-9][0-9.]*" || fail "--version: $("$game" --version)"
}

# What a Debian package must carry beyond the game: the player's documents (not the developers'
# README), the licences in Debian's format, a changelog, a manual page that renders; a stripped game.
package_parts() {
    local root=$1 doc=$1/usr/share/doc/pocket-clinic
    for file in README copyright changelog.gz; do [ -s "$doc/$file" ] || fail "no $file in $doc"; done
    [ "$(wc -c <"$doc/README")" -lt 4000 ] || fail "$doc/README is not the short one for players"
    grep -q "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" "$doc/copyright" ||
        fail "copyright is not in Debian's format"
    for licence in Expat CC-BY-4.0; do grep -q "^License: $licence$" "$doc/copyright" || fail "copyright names no $licence"; done
    local page=$root/usr/share/man/man6/pocket-clinic.6.gz
    [ -s "$page" ] || fail "no manual page"
    LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" >"$out/man.txt" 2>"$out/man.err" || fail "man -l: $(cat "$out/man.err")"
    [ ! -s "$out/man.err" ] || fail "man -l warns: $(cat "$out/man.err")"
    for section in NAME SYNOPSIS OPTIONS KEYS FILES; do grep -q "^$section" "$out/man.txt" || fail "no $section in the manual page"; done
    for option in --fullscreen --kiosk --size --data; do grep -q -- "$option" "$out/man.txt" || fail "the manual page lacks $option"; done
    if readelf -S "$root/usr/games/pocket-clinic" | grep -qE '\.symtab|\.debug_'; then fail "the packaged game is not stripped"; fi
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
    no_build_paths "$prefix/games/pocket-clinic"
    play "$prefix/games/pocket-clinic" "$prefix/share/pocket-clinic"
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
    grep -q "./usr/games/pocket-clinic$" "$out/contents.txt" || fail "no game in /usr/games in the package"
    if command -v lintian >/dev/null; then
        # Lintian's default level: errors and warnings (it notes it runs as root in CI; not a tag).
        status=0
        lintian --tag-display-limit 0 "$deb" >"$out/lintian.txt" 2>&1 || status=$?
        cat "$out/lintian.txt"
        [ "$status" -le 1 ] || fail "lintian could not check the package (exit code $status)"
        if grep -qE "^[EW]: " "$out/lintian.txt"; then fail "lintian: $(grep -cE "^[EW]: " "$out/lintian.txt") errors and warnings"; fi
    else
        echo "install check: lintian is not installed; its verdict is not checked (tools/setup.sh installs it)"
    fi
    grep -q "./usr/share/pocket-clinic/en.txt$" "$out/contents.txt" || fail "no assets in the package"
    grep -q "./usr/share/pocket-clinic-4x/pt_bg.png$" "$out/contents.txt" || fail "no 4x picture set in the package"
    if [ "$mode" = deb ]; then
        root=$out/root
        mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
        touch "$root/var/lib/dpkg/status"
        # A private root has none of the dependencies registered; the machine has them.
        dpkg --root="$root" --force-not-root --force-depends --log=/dev/null -i "$deb"
        dpkg --root="$root" -s pocket-clinic | grep -q "Status: install ok installed" || fail "not installed"
        no_build_paths "$root/usr/games/pocket-clinic"
        package_parts "$root"
        play "$root/usr/games/pocket-clinic" "$root/usr/share/pocket-clinic"
    else
        dpkg -i "$deb"
        trap 'dpkg -r pocket-clinic >/dev/null' EXIT
        play /usr/games/pocket-clinic /usr/share/pocket-clinic
        desktop-file-validate /usr/share/applications/org.pocketclinic.PocketClinic.desktop
    fi
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
echo "install check ($mode): passed"
