#!/usr/bin/env bash
# The Debian package as a player gets it: its dependencies and files, the desktop entry, metainfo
# and manual page through their validators (no warning passes), and the installed game started
# headless for a second from a temporary root, reading its own installed assets.
#
#   tests/package/check-installed-package.sh build/release        (the folder of torello_*.deb)
#
# Exit 77 (skipped) when there is no package yet, except on CI.
set -euo pipefail

pkgdir=${1:?usage: check-installed-package.sh PACKAGE_DIR}
shopt -s nullglob
debs=("$pkgdir"/torello_*.deb)
if [ ${#debs[@]} -eq 0 ]; then
  echo "no torello_*.deb in $pkgdir: \`make package\` builds it"
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi
deb=$(ls -t "${debs[@]}" | head -n 1)
echo "package: $deb"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

work=$(mktemp -d "${TMPDIR:-/tmp}/torello-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

# --- The control file: the libraries from shlibdeps and the fonts, nothing of the build's --------
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
for need in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsqlite3-0 \
            libssl3 libcurl4 libgif7 libfmt9 libstdc++6 fonts-dejavu-core fonts-noto-core fonts-noto-cjk; do
  grep -qxF "$need" <<<"$names" || fail "Depends lacks $need"
done
if grep -Eq -- '-dev( |,|$)|libasan|libubsan|libgtest|libbenchmark' <<<"$depends"; then
  fail "Depends names a package of the build: $depends"
fi
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the section is not games"

# --- The files, where a desktop looks for them -------------------------------------------------
root="$work/root"
dpkg-deb -x "$deb" "$root"
app=com.quillon.torello
for f in usr/games/torello \
         usr/share/games/torello/assets/tables/LevelTbl.tsv \
         usr/share/games/torello/assets/Localization/Korean.json \
         usr/share/games/torello/screenshots/main-menu.png \
         usr/share/games/torello/screenshots/items.png \
         usr/share/games/torello/screenshots/stage.png \
         "usr/share/applications/$app.desktop" \
         "usr/share/metainfo/$app.metainfo.xml" \
         usr/share/man/man6/torello.6.gz \
         usr/share/doc/torello/copyright; do
  [ -s "$root/$f" ] || fail "missing /$f"
done
[ -x "$root/usr/games/torello" ] || fail "/usr/games/torello is not executable"

# Every hicolor size, a PNG of that many pixels a side.
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/torello.png"
  got=$(python3 - "$icon" <<'EOF' 2>&1 || true
import struct, sys
with open(sys.argv[1], "rb") as f:
    head = f.read(24)
if head[:8] != b"\x89PNG\r\n\x1a\n":
    sys.exit("not a PNG")
print("%dx%d" % struct.unpack(">II", head[16:24]))
EOF
  )
  [ "$got" = "${size}x${size}" ] || fail "icon ${size}x${size}: $got"
done

# --- The validators: silent means no error, no warning, no hint ----------------------------------
out=$(desktop-file-validate "$root/usr/share/applications/$app.desktop" 2>&1) || fail "desktop-file-validate failed"
[ -z "$out" ] || fail "desktop-file-validate: $out"
for lang in ko ja zh_CN zh_TW es pt fr de ru it; do
  for key in GenericName Comment Keywords; do
    grep -q "^$key\[$lang\]=" "$root/usr/share/applications/$app.desktop" || fail "the entry has no $key[$lang]"
  done
done
grep -qx 'Categories=Game;LogicGame;' "$root/usr/share/applications/$app.desktop" || fail "the entry's categories"

out=$(appstreamcli validate --no-net --pedantic --no-color "$root/usr/share/metainfo/$app.metainfo.xml" 2>&1) ||
  fail "appstreamcli validate failed"
if grep -Eq '^[EWIP]:' <<<"$out"; then fail "appstreamcli validate: $out"; fi

out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man6/torello.6.gz" 2>&1 >/dev/null) ||
  fail "man failed"
[ -z "$out" ] || fail "man --warnings: $out"
man_text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$root/usr/share/man/man6/torello.6.gz" 2>/dev/null)
version=$(dpkg-deb -f "$deb" Version)
grep -qF "Torello $version" <<<"$man_text" || fail "the manual page is not of version $version"
# Every option of the usage text and every script verb is in the page.
usage=$("$root/usr/games/torello" --help)
for option in $(grep -oE -- '--[a-z][a-z-]*' <<<"$usage" | sort -u); do
  grep -qF -- "$option" <<<"$man_text" || fail "the manual page lacks $option"
done
for verb in wait call tap press drag release key screenshot dump quit; do
  grep -qE "^ +$verb( |$)|, $verb " <<<"$man_text" || fail "the manual page lacks the script verb $verb"
done

# --- The installed game, headless for a second, from its own folder -----------------------------
printf 'wait 0.5\ndump state.json\nquit\n' >"$work/run.txt"
play() {
  (cd "$work" && env -u TORELLO_ASSETS -u TORELLO_FONT_DIR -u DISPLAY -u WAYLAND_DISPLAY \
     timeout 60 "$root/usr/games/torello" --headless --data-dir "$work/data" --fixed-dt 0.0166667 \
     --seconds 1 --script "$work/run.txt" "$@")
}
if ! play >"$work/first.log" 2>&1; then
  fail "the installed game failed: $(tail -n 20 "$work/first.log")"
fi
grep -q '"scene": "Tutorial"' "$work/state.json" 2>/dev/null || fail "the installed game did not reach the tutorial: $(cat "$work/state.json" 2>/dev/null)"
grep -q 'file:LevelTbl, lines:[1-9]' "$work/first.log" || fail "the installed game did not read its level table"
# The tables it read are the installed ones: without the installed level table there is none.
rm "$root/usr/share/games/torello/assets/tables/LevelTbl.tsv"
rm -f "$work/state.json"
play >"$work/second.log" 2>&1 || true
if grep -q 'file:LevelTbl, lines:[1-9]' "$work/second.log"; then
  fail "the installed game read a level table from outside its installed assets"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "the installed package is sound"
