#!/usr/bin/env bash
# Installs the Debian packages Busy Road builds and tests with, when any is missing.
# Quiet and quick when everything is already there.
#   tools/install-deps.sh         what the game and its tests need
#   tools/install-deps.sh audio   that, and what only the sound generator needs (the speech
#                                 synthesisers, the pitch shifter, the recogniser that scores them)
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libvorbis-dev
  libbox2d-dev nlohmann-json3-dev libcurl4-openssl-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # the mail tests' local SMTP server and their test certificates
  python3-aiosmtpd openssl
  # the fuzz targets (tools/fuzz.sh): clang with libFuzzer
  clang libclang-rt-dev
  xvfb xdotool x11-utils
  # the desktop window test's window manager; the package's checks (tools/package.sh)
  openbox lintian appstream dpkg-dev fakeroot
  fonts-dejavu-core fonts-comfortaa
  # soundgen (built and tested with the game) writes OGG
  libogg-dev
)
if [ "${1:-}" = audio ]; then
  # tools/generate-audio.sh and tools/voice-intelligibility.sh: the spoken lines' synthesisers
  # (Festival's HTS voice, flite), rubberband for the characters' pitch, sox, pocketsphinx and its
  # pitch tracker
  packages+=(
    festival festvox-us-slt-hts festlex-cmu festlex-poslex flite rubberband-cli sox
    pocketsphinx pocketsphinx-en-us sphinxbase-utils
  )
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "install-deps: done"
