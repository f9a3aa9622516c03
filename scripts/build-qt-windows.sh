#!/usr/bin/env bash
# Builds the smallest Qt for Windows the window needs (Core, Gui, Widgets,
# Test, the windows, offscreen and minimal platform plugins and the Windows
# styles; shared DLLs; every feature the window, its message boxes and its
# tests do not use turned off) with Debian's MinGW-w64 from Debian's own qt6-base
# source package, the version of the Linux Qt installed here, and installs it
# into a cache folder outside the clone:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/brenvola/qt-windows-VERSION-KEY
# KEY is made from this script, the MinGW toolchain file and the plugin's
# precompiled header file, so a change to any builds a new Qt; an existing
# folder is reused as it is.
#
#   scripts/build-qt-windows.sh          builds (or reuses) and prints the folder
#                                        on its last line of standard output
#   scripts/build-qt-windows.sh --print  only prints the folder
#
# The source comes through apt-get with a sources list and state folders of
# its own under the cache folder (the system's apt configuration is neither
# read nor changed): apt checks the archive's signature with Debian's keyring
# and each file's checksum, as `apt-get source` always does. The build runs in
# the folder's ".partial" sibling and the finished Qt is renamed into place,
# so an interrupted or failed build leaves no half Qt behind; the next run
# goes on from where the last one stopped. BRENVOLA_QT_JOBS sets the parallel
# jobs (default: one more than the processors, so that a long link or code
# generation step leaves no processor idle); the build runs at nice 10.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
toolchain="$here/../cmake/mingw-w64-x86_64.cmake"
plugin_pch="$here/../cmake/qt_windows_plugin_pch.cmake"
jobs="${BRENVOLA_QT_JOBS:-$(($(nproc) + 1))}"

cache="${XDG_CACHE_HOME:-$HOME/.cache}/brenvola"
key="$(cat "${BASH_SOURCE[0]}" "$toolchain" "$plugin_pch" | sha256sum | cut -c1-12)"

fail() {
    echo "build-qt-windows: $*" >&2
    exit 1
}

# The Debian version of the Linux Qt (e.g. 6.4.2+dfsg-10), so that both builds
# of the window use the same Qt.
debian_version="$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null)" ||
    fail "qt6-base-dev is not installed; run scripts/install-deps.sh first"
qt_version="${debian_version%%[+-]*}"
qt_version="${qt_version#*:}"
prefix="$cache/qt-windows-$qt_version-$key"

if [[ "${1:-}" == "--print" ]]; then
    echo "$prefix"
    exit 0
fi
if [[ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ]]; then
    echo "Reusing Qt $qt_version for Windows in $prefix" >&2
    echo "$prefix"
    exit 0
fi

start=$SECONDS
elapsed() {
    local s=$((SECONDS - start))
    printf '%dm%02ds' $((s / 60)) $((s % 60))
}
step() { echo "[build-qt-windows $(elapsed)] $*" >&2; }

command -v x86_64-w64-mingw32-g++-posix >/dev/null ||
    fail "the MinGW-w64 compiler is missing (g++-mingw-w64-x86-64-posix)"
command -v dpkg-source >/dev/null || fail "dpkg-source is missing (dpkg-dev)"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
[[ -r "$keyring" ]] || fail "Debian's archive keyring is missing (debian-archive-keyring)"

# Everything but the finished Qt: the source, the build and its logs. Kept
# when the build fails or is interrupted, so that the next run goes on.
work="$prefix.partial"
mkdir -p "$work"

# --- Fetch the source through a private apt configuration ---------------------
apt_root="$cache/apt"
mkdir -p "$apt_root/lists/partial" "$apt_root/archives/partial" "$apt_root/sources.list.d" \
    "$apt_root/preferences.d"
suite="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
mirror="${BRENVOLA_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
cat >"$apt_root/sources.list" <<EOF
deb-src [signed-by=$keyring] $mirror $suite main
deb-src [signed-by=$keyring] $mirror $suite-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security $suite-security main
EOF
apt_options=(
    -o "Dir::Etc::SourceList=$apt_root/sources.list"
    -o "Dir::Etc::SourceParts=$apt_root/sources.list.d"
    -o "Dir::Etc::Preferences=$apt_root/preferences"
    -o "Dir::Etc::PreferencesParts=$apt_root/preferences.d"
    -o "Dir::State=$apt_root"
    -o "Dir::State::Lists=$apt_root/lists"
    -o "Dir::Cache=$apt_root"
    -o "Dir::Cache::Archives=$apt_root/archives"
    -o "Debug::NoLocking=1"
    -o "APT::Sandbox::User=$(id -un)"
)
if [[ ! -f "$work/source.done" ]]; then
    rm -rf "$work"/qt6-base* "$work/build"
    step "fetching the source of qt6-base $debian_version from $mirror ($suite)"
    apt-get "${apt_options[@]}" -q update >"$work/apt-update.log" 2>&1 ||
        { cat "$work/apt-update.log" >&2; fail "could not read Debian's source index from $mirror"; }
    (cd "$work" && apt-get "${apt_options[@]}" -q source "qt6-base=$debian_version") \
        >"$work/apt-source.log" 2>&1 ||
        { cat "$work/apt-source.log" >&2; fail "could not fetch or check the source package qt6-base $debian_version"; }
    rm -f "$work"/*.tar.* "$work"/*.dsc
    touch "$work/source.done"
fi
source_dir="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)"
[[ -n "$source_dir" && -f "$source_dir/CMakeLists.txt" ]] ||
    fail "the source package qt6-base $debian_version did not unpack"
step "source checked and unpacked in $source_dir"

# --- Configure ---------------------------------------------------------------------
# Debian's moc, rcc and uic are the host tools. Everything the window does not
# use is off, to keep the build short; tablet events need the wintab headers
# Debian's source leaves out, and dynamic OpenGL is used unguarded without
# OpenGL. Without Direct2D, Gui leaves out the DirectWrite 3 font database
# that the windows plugin still calls, so that goes too (the plugin keeps
# the GDI font database, its default). The C and C++ runtimes go into each
# DLL, as into the programs. Optimised for size (-Os): a form of twenty
# fields draws nothing where speed shows, and Core, Gui and Widgets are 4 MB
# smaller (it compiles no quicker). The windows platform plugin gets a precompiled
# header (cmake/qt_windows_plugin_pch.cmake).
staging="$work/install"
features_off=(
    network sql printsupport opengl dynamicgl dbus concurrent xml vulkan
    tabletevent direct2d directwrite3 jpeg gif sql_sqlite openssl
    # Gui: text shaping beyond Qt's own, which Latin text needs, rich-text
    # formats, PDF, animations, pictures, the tray, sessions, undo, and the
    # image formats nothing here reads; XPM stays, as drag and drop needs it.
    harfbuzz textmarkdownreader textmarkdownwriter textodfwriter pdf movie
    picture systemtrayicon sessionmanager undocommand undostack undogroup
    imageformat_ppm imageformat_xbm filesystemmodel
    # Widgets the window and its message boxes do not use. The main window,
    # tool bar and menu bar stay, as the Widgets library does not build
    # without them, and so do the views, dock, input dialog and command
    # link button the Vista style draws.
    graphicsview graphicseffect mdiarea calendarwidget datetimeedit
    textbrowser splashscreen lcdnumber dial syntaxhighlighter keysequenceedit
    colordialog fontdialog filedialog progressdialog errormessage wizard
    datawidgetmapper columnview treewidget tablewidget listwidget undoview
    toolbox fontcombobox fscompleter statusbar
    # Core: calendars other than the Gregorian one, shared memory and system
    # semaphores, the command-line parser, two proxy models.
    jalalicalendar islamiccivilcalendar hijricalendar sharedmemory
    systemsemaphore commandlineparser transposeproxymodel
    concatenatetablesproxymodel
)
cmake_features=()
for f in "${features_off[@]}"; do
    cmake_features+=("-DFEATURE_$f=OFF")
done
if [[ -f "$work/build/build.ninja" ]]; then
    step "going on with the build in $work/build"
else
step "configuring (MinGW-w64, shared, release optimised for size; modules Core Gui Widgets Test)"
nice -n 10 cmake -S "$source_dir" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$staging" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF \
    -DCMAKE_SHARED_LINKER_FLAGS=-static -DCMAKE_MODULE_LINKER_FLAGS=-static \
    -DINPUT_opengl=no \
    -DFEATURE_optimize_size=ON \
    -DCMAKE_PROJECT_INCLUDE="$plugin_pch" \
    "${cmake_features[@]}" \
    >"$work/configure.log" 2>&1 ||
    { tail -n 60 "$work/configure.log" >&2; rm -rf "$work/build"; fail "configuring Qt failed (log above)"; }
fi

# --- Build and install -------------------------------------------------------------
step "building with $jobs jobs at nice 10 (the first time only: docs/DEVELOPING.md gives how long)"
nice -n 10 cmake --build "$work/build" -j "$jobs" >>"$work/build.log" 2>&1 &
build_pid=$!
while kill -0 "$build_pid" 2>/dev/null; do
    sleep 60
    progress="$(grep -o '^\[[0-9]*/[0-9]*\]' "$work/build.log" | tail -n1 || true)"
    step "building ${progress:-...}"
done
wait "$build_pid" || {
    grep -A 12 '^FAILED:' "$work/build.log" | grep -v 'warning:\|^ \|^In file included\|^  *from ' \
        | head -n 40 >&2
    fail "building Qt failed; the whole log is $work/build.log, and the next run goes on from there"
}
step "installing"
rm -rf "$staging"
cmake --install "$work/build" >"$work/install.log" 2>&1 ||
    { tail -n 30 "$work/install.log" >&2; fail "installing Qt failed"; }
# Qt's licence texts go with every copy of its DLLs.
mkdir -p "$staging/licenses"
cp "$source_dir"/LICENSES/*.txt "$staging/licenses/" 2>/dev/null || true
cp "$source_dir/debian/copyright" "$staging/licenses/debian-copyright.txt"

[[ -e "$prefix" ]] && rm -rf "$prefix"
mv "$staging" "$prefix"
rm -rf "$work"
step "done: Qt $qt_version for Windows in $prefix ($(du -sh "$prefix" | cut -f1)) after $(elapsed)"
echo "$prefix"
