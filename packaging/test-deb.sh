#!/bin/sh
# Installs a built Quillcast Debian package with apt-get, as a user would,
# and checks the installed program: it starts, reports the package's version
# and lists its options, and its desktop files are where desktops look.
#
# Usage (as root): packaging/test-deb.sh [--keep] [path/to/quillcast_VERSION_ARCH.deb]
# Without a path, takes the newest quillcast_*.deb in the current folder.
# The package is removed again afterwards unless it was installed before or
# --keep is given.
set -eu

keep=no
if [ "${1:-}" = "--keep" ]; then
    keep=yes
    shift
fi
deb="${1:-}"
if [ -z "$deb" ]; then
    deb=$(ls -t quillcast_*.deb 2>/dev/null | head -n 1 || true)
fi
if [ -z "$deb" ] || [ ! -f "$deb" ]; then
    echo "test-deb.sh: no package given and no quillcast_*.deb here" >&2
    exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "test-deb.sh: run as root: the package is installed with apt-get" >&2
    exit 2
fi
deb=$(realpath "$deb")

# The browser's sandbox cannot run as root, and there may be no display.
export QTWEBENGINE_DISABLE_SANDBOX=1
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"

passed=0
failed=0
pass() { passed=$((passed + 1)); echo "ok: $1"; }
fail() { failed=$((failed + 1)); echo "FAILED: $1"; }

version=$(dpkg-deb --field "$deb" Version)
package=$(dpkg-deb --field "$deb" Package)
[ "$package" = quillcast ] || { echo "test-deb.sh: $deb is package '$package', not quillcast" >&2; exit 2; }

was_installed=no
if dpkg-query -W -f '${Status}' quillcast 2>/dev/null | grep -q 'install ok installed'; then
    was_installed=yes
fi
remove_again() {
    if [ "$keep" = no ] && [ "$was_installed" = no ]; then
        DEBIAN_FRONTEND=noninteractive apt-get remove -y -q quillcast >/dev/null 2>&1 || true
    fi
}
trap remove_again EXIT

echo "Installing $deb (version $version)"
if DEBIAN_FRONTEND=noninteractive apt-get install -y -q --reinstall "$deb"; then
    pass "apt-get installs the package and its dependencies"
else
    fail "apt-get install $deb"
    echo "test-deb: $passed passed, $failed failed"
    exit 1
fi

installed_version=$(dpkg-query -W -f '${Version}' quillcast)
if [ "$installed_version" = "$version" ]; then
    pass "dpkg lists quillcast $installed_version as installed"
else
    fail "dpkg lists quillcast '$installed_version', expected '$version'"
fi

program=$(command -v quillcast || true)
if [ "$program" = /usr/bin/quillcast ]; then
    pass "quillcast is on the PATH as /usr/bin/quillcast"
else
    fail "quillcast on the PATH is '$program', expected /usr/bin/quillcast"
fi

# A hung start would otherwise hang the check; these options exit at once.
out=$(timeout 120 quillcast --version 2>/dev/null) && status=0 || status=$?
if [ "$status" -eq 0 ] && [ "$out" = "quillcast $version" ]; then
    pass "quillcast --version prints 'quillcast $version'"
else
    fail "quillcast --version exited $status and printed '$out', expected 'quillcast $version'"
fi

out=$(timeout 120 quillcast --help 2>/dev/null) && status=0 || status=$?
if [ "$status" -eq 0 ]; then
    pass "quillcast --help exits 0"
else
    fail "quillcast --help exited $status"
fi
for option in --help --version --maker-host --data-dir --home-page --search-page; do
    if printf '%s\n' "$out" | grep -q -- "$option"; then
        pass "quillcast --help lists $option"
    else
        fail "quillcast --help does not list $option"
    fi
done

out=$(timeout 120 quillcast --no-such-option 2>&1) && status=0 || status=$?
if [ "$status" -eq 2 ] && printf '%s\n' "$out" | grep -q -- "--help"; then
    pass "an unknown option exits 2 and points to --help"
else
    fail "quillcast --no-such-option exited $status and printed '$out'"
fi

# Started as the desktop entry starts it, the program opens its window and
# asks the maker's site for the site list; a listener on loopback stands in
# for the site.
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/io.github.quillcast.Quillcast.desktop | head -n 1)
data=$(mktemp -d)
port_file="$data/port"
python3 - "$port_file" "$data/request" <<'PY' &
import socket, sys
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(1)
open(sys.argv[1], "w").write(str(s.getsockname()[1]))
s.settimeout(90)
conn, _ = s.accept()
request = conn.recv(4096).decode("latin-1")
open(sys.argv[2], "w").write(request.split("\r\n")[0])
conn.sendall(b"HTTP/1.0 500 Unavailable\r\nContent-Length: 0\r\n\r\n")
conn.close()
PY
listener=$!
for _ in $(seq 50); do [ -s "$port_file" ] && break; sleep 0.1; done
HOME="$data" timeout 60 $exec_line --maker-host "http://127.0.0.1:$(cat "$port_file")" \
    --data-dir "$data/files" >/dev/null 2>&1 &
started=$!
for _ in $(seq 600); do [ -s "$data/request" ] && break; sleep 0.1; done
if [ -s "$data/request" ] && grep -q "GET /directory/rss.php?c=473 " "$data/request"; then
    pass "started from its desktop entry, it asks for the site list"
else
    fail "started from its desktop entry, no request for the site list arrived"
fi
if kill -0 "$started" 2>/dev/null; then
    pass "the program keeps running after its first request"
else
    fail "the program ended after its first request"
fi
kill "$started" "$listener" 2>/dev/null || true
wait "$started" "$listener" 2>/dev/null || true
rm -rf "$data"

# Where desktops and software centres look for the program's entry and icon.
for file in \
    /usr/share/applications/io.github.quillcast.Quillcast.desktop \
    /usr/share/metainfo/io.github.quillcast.Quillcast.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/quillcast.svg \
    /usr/share/icons/hicolor/16x16/apps/quillcast.png \
    /usr/share/icons/hicolor/22x22/apps/quillcast.png \
    /usr/share/icons/hicolor/24x24/apps/quillcast.png \
    /usr/share/icons/hicolor/32x32/apps/quillcast.png \
    /usr/share/icons/hicolor/48x48/apps/quillcast.png \
    /usr/share/icons/hicolor/64x64/apps/quillcast.png \
    /usr/share/icons/hicolor/128x128/apps/quillcast.png \
    /usr/share/icons/hicolor/256x256/apps/quillcast.png; do
    if [ -f "$file" ] && dpkg -S "$file" 2>/dev/null | grep -q '^quillcast:'; then
        pass "the package installs $file"
    else
        fail "$file is missing or not owned by the quillcast package"
    fi
done

echo "test-deb: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
