#!/usr/bin/env bash
# Installs every Debian 12 package that horaVane needs to build, run and test.
# Idempotent: packages already present are left alone; apt-get runs only when one is missing.
set -euo pipefail

packages=(
    # toolchain
    build-essential cmake ninja-build pkg-config git
    clang libclang-rt-14-dev
    # Qt 6
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libgl-dev libxkbcommon-dev
    # dates, XML, checksums
    libicu-dev libexpat1-dev zlib1g-dev
    # images (libvips-tools: vipsthumbnail, the reference of the image benchmark)
    libvips-dev libheif-dev libjpeg-dev libwebp-dev libpng-dev libtiff-dev libvips-tools
    # movies
    libavformat-dev libavcodec-dev libavutil-dev libswscale-dev
    # distances
    libgeographiclib-dev
    # the ExifTool program driven by the save, and exiv2 and gpscorrelate as benchmark references
    libimage-exiftool-perl exiv2 gpscorrelate
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
