#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing.
#   scripts/deps.sh           the build and its tests
#   scripts/deps.sh browser   also headless Chromium and its driver, for the
#                             browser test of the HTML report
#   scripts/deps.sh arm64     also the aarch64 cross compiler and qemu-user,
#                             for the arm64 step of scripts/test.sh
#   scripts/deps.sh pgo       also llvm-profdata, for Clang's profile-guided
#                             builds (scripts/pgo.sh)
set -euo pipefail
# clang builds the suite a second time (the phone clients' compiler); python3
# runs the checks of the guides' snippets and of the cluster job (PyYAML);
# dpkg-dev gives CPack the dependencies of the Debian packages.
packages=(cmake g++ clang make libsimdjson-dev libcli11-dev libfmt-dev libgtest-dev libgmock-dev
          libbenchmark-dev libxxhash-dev python3 python3-yaml dpkg-dev)
case "${1:-}" in
  browser) packages+=(chromium chromium-driver python3) ;;
  arm64) packages+=(g++-aarch64-linux-gnu qemu-user) ;;
  pgo) packages+=(llvm) ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
