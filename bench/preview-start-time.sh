#!/usr/bin/env bash
# `horavane --preview PACKAGE`: the time from the process's start to its window shown, measured as
# bench/startup-time.sh measures the main window (beside the same minimal Qt window), on a package with a 500-pixel
# JPEG picture and a summary. Then one more start under the dynamic loader's trace: neither FFmpeg nor libvips may
# be loaded. Goal: under 200 ms.
#
# Environment: BUILD_DIR (default <repo>/build), RUNS (default 20).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${BUILD_DIR:-$repo/build}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
package=$work/state.vaneing
mkdir -p "$package"
vips black "$work/black.v" 500 375 --bands 3
vips linear "$work/black.v" "$package/savedPreviewImage.jpg" 1 90
mv "$package/savedPreviewImage.jpg" "$package/savedPreviewImage"
cat >"$package/savedTrayPreviewData" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>activeFolderName</key><string>Holiday</string>
<key>folderCount</key><integer>2</integer>
<key>images</key><integer>1234</integer>
<key>movies</key><integer>3</integer>
<key>keepers</key><integer>2</integer>
<key>fromDate</key><date>2023-07-14T16:05:09Z</date>
<key>toDate</key><date>2023-07-20T09:00:00Z</date>
<key>unsavedChanges</key><integer>5</integer>
</dict></plist>
PLIST

APP_ARGS="--preview $package" BUILD_DIR=$build "$repo/bench/startup-time.sh" | sed 's/goal: under 300 ms/goal for the preview: under 200 ms/'

home=$(mktemp -d)
trap 'rm -rf "$work" "$home"' EXIT
loaded=$(XDG_CONFIG_HOME=$home XDG_DATA_HOME=$home QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} LD_DEBUG=files \
    "$build/shell/horavane" --preview "$package" --quit-after-launch 2>&1 | grep -oE 'file=[^ ]+' | sort -u || true)
heavy=$(grep -E 'libvips|libavcodec|libavformat|libavutil|libswscale|libheif' <<<"$loaded" || true)
echo "libraries loaded by the preview: $(wc -l <<<"$loaded")"
if [[ -n $heavy ]]; then
    echo "loaded what the preview must not: $heavy"
    exit 1
fi
echo "neither FFmpeg nor libvips (nor libheif) loaded"
