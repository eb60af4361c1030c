#!/bin/sh
# Installs what is missing (Debian packages) and builds into build/.
set -e
cd "$(dirname "$0")"
PKGS="cmake g++ make pkg-config libboost-dev libode-dev ruby-dev libgtest-dev libbenchmark-dev"
MISSING=""
for p in $PKGS; do
  dpkg -s "$p" >/dev/null 2>&1 || MISSING="$MISSING $p"
done
if [ -n "$MISSING" ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $MISSING
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
