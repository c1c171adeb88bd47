#!/usr/bin/env bash
# Makes another version of a built package from the same binary: the package's version and the installed
# version it carries (opt/zarnik/Version.INI, and `pro` of the Config.INI it ships), and optionally the address
# of the maker's repository.
#   derive_package.sh <package.deb> <new.deb> <version> [repository address]
set -euo pipefail
in=$1
out=$2
version=$3
address=${4-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -R "$in" "$work/root"
sed -i "s/^Version: .*/Version: $version/" "$work/root/DEBIAN/control"
printf '[OLEDB5]\r\npro=%s\r\n' "$version" >"$work/root/opt/zarnik/Version.INI"
LC_ALL=C sed -i "s/^pro=[^\r]*/pro=$version/" "$work/root/etc/opt/zarnik/Config.INI"
if [ -n "$address" ]; then
  sed -i "s|^URIs: .*|URIs: $address|" "$work/root/etc/apt/sources.list.d/zarnik.sources"
fi
(cd "$work/root" && find . -type f ! -path './DEBIAN/*' -printf '%P\0' | sort -z | xargs -0 md5sum >DEBIAN/md5sums)
dpkg-deb --root-owner-group -Zxz -b "$work/root" "$out" >/dev/null
