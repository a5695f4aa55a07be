#!/usr/bin/env bash
# build-windows.sh [DIR]: installs what is missing and cross-builds the Windows programs
# with MinGW-w64 into DIR (default build-windows). DIR/dist holds valmora.exe,
# corvane.exe, drovak.exe, posbench-devices.exe (a console program: check only), the six
# wave sounds and README.txt; DIR/posbench-windows-x64.zip is that folder, and
# DIR/posbench-VERSION-x64.msi installs it (packaging/posbench.wxs). The generators that
# run at build time are built for this machine in DIR/host first.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$(realpath -m "${1:-build-windows}")
jobs=${POSBENCH_JOBS:-$(nproc)}
cd "$top"
bash scripts/install-deps.sh

cmake -S "$top" -B "$dir/host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPOSBENCH_GUI=OFF >/dev/null
cmake --build "$dir/host" -j "$jobs" --target posbench_make_sounds \
  valmora_resource_script corvane_resource_script

cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS_RELEASE=-s \
  -DPOSBENCH_HOST_TOOLS="$dir/host" -DPOSBENCH_WERROR=ON "${@:2}" >/dev/null
cmake --build "$dir" -j "$jobs"

dist=$dir/dist
rm -rf "$dist" "$dir/posbench-windows-x64.zip"
mkdir -p "$dist"
cp "$dir/scale/valmora.exe" "$dir/printer/corvane.exe" "$dir/devices/drawer/drovak.exe" \
  "$dir/tools/posbench-devices/posbench-devices.exe" "$dist/"
for wave in welcom98 startsnd nocomm message ps DrawerClose; do
  cp "$dir/printer/$wave.wav" "$dist/"
done
cp "$top/scripts/windows-readme.txt" "$dist/README.txt"
cp "$top/LICENSE" "$dist/LICENSE.txt"
# Only the system's own DLLs may be needed.
for exe in "$dist"/*.exe; do
  if x86_64-w64-mingw32-objdump -p "$exe" | grep 'DLL Name' |
    grep -viE 'kernel32|user32|gdi32|winmm|shell32|msvcrt|advapi32|comctl32|ole32|ws2_32|api-ms-win' ; then
    echo "$exe needs a DLL that Windows does not have" >&2
    exit 1
  fi
done
(cd "$dist" && zip -q -X -r "$dir/posbench-windows-x64.zip" .)
echo "$dir/posbench-windows-x64.zip"

# The installer of the same files, with the project's version. wixl takes the files'
# paths relative to where it runs.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$dir/CMakeCache.txt")
rm -f "$dir"/posbench-*-x64.msi
(cd "$dir" && wixl -a x64 -D Version="$version" -D Dist=dist \
  -D ValmoraIcon=scale/valmora_resources/valmora_128.ico \
  -D CorvaneIcon=printer/corvane_resources/corvane_128.ico \
  -o "posbench-$version-x64.msi" "$top/packaging/posbench.wxs")
echo "$dir/posbench-$version-x64.msi"
