#!/bin/sh
# Installs, builds and starts the agent; arguments go to orvex (e.g. --host HOST).
set -e
cd "$(dirname "$0")"
./setup.sh
exec build/orvex "$@"
