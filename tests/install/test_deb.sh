#!/bin/sh
# The Debian package: CPack builds it into a scratch folder; it holds the installed tree under
# /usr and declares the libraries the programs need. Run as  test_deb.sh BUILD_DIR
set -eu
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
    cat "$out/cpack.log"
    exit 1
}
set -- "$out"/tarvo_*.deb
[ -f "$1" ] || { echo "FAIL: no tarvo_*.deb made"; cat "$out/cpack.log"; exit 1; }
deb=$1
dpkg-deb --contents "$deb" | awk '{print $NF}' >"$out/contents"
failed=0
for file in ./usr/bin/tarvo ./usr/bin/tarvo-cli ./usr/bin/tarvo-unit \
    ./usr/share/tarvo/TARVOHELP.HLP ./usr/share/man/man1/tarvo.1.gz \
    ./usr/share/man/man1/tarvo-cli.1.gz ./usr/share/man/man1/tarvo-unit.1.gz \
    ./usr/share/bash-completion/completions/tarvo-cli; do
    grep -qxF "$file" "$out/contents" || { echo "FAIL: $file not in the package"; failed=1; }
done
depends=$(dpkg-deb --field "$deb" Depends)
# The screen program needs FINAL CUT's runtime library, all three the C library.
for library in libfinal libc6; do
    case ", $depends" in
    *", $library"*) ;;
    *) echo "FAIL: Depends ($depends) lacks $library"; failed=1 ;;
    esac
done
[ "$(dpkg-deb --field "$deb" Package)" = tarvo ] || { echo "FAIL: package name"; failed=1; }
[ "$failed" -eq 0 ] && echo "package: $(basename "$deb"), Depends: $depends"
exit "$failed"
