#!/usr/bin/env bash
# Starts the game in a window. Without a display the game itself says so and plays a headless demo.
set -euo pipefail
cd "$(dirname "$0")/.."
exec ./build/release/torello "$@"
