#!/usr/bin/env bash
# Installs what is missing, builds the app and runs its default session. Arguments go to the app.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target tarn_app -j "$(nproc)"
exec ./build/release/app/tarn_app "$@"
