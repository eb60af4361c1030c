#!/bin/sh
# Installs, builds and runs the whole test suite.
set -e
cd "$(dirname "$0")"
./setup.sh
cd build && ctest --output-on-failure -j"$(nproc)" --timeout 300
