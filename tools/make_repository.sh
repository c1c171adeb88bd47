#!/usr/bin/env bash
# Makes a signed APT repository holding the given packages, laid out for a deb822 source with Suites stable
# and Components main (the package's defaults); serve <folder> at the address the package's source names.
#   make_repository.sh <folder> <armoured OpenPGP secret key> <package.deb>...
# A maker signs with the secret half of the key given to -DZARNIK_PACKAGE_REPOSITORY_KEY; the demo's pair is
# tools/demo-repository/signing-key.asc and packaging/demo-archive-key.asc.
set -euo pipefail
dir=$1
key=$2
shift 2
suite=${ZARNIK_REPOSITORY_SUITE:-stable}
component=${ZARNIK_REPOSITORY_COMPONENT:-main}
rm -rf "$dir"
mkdir -p "$dir/pool/$component" "$dir/dists/$suite/$component/binary-amd64"
cp "$@" "$dir/pool/$component/"
(cd "$dir" && apt-ftparchive packages pool >"dists/$suite/$component/binary-amd64/Packages")
gzip -9 -n -k "$dir/dists/$suite/$component/binary-amd64/Packages"
apt-ftparchive -o APT::FTPArchive::Release::Origin=Zarnik -o APT::FTPArchive::Release::Label=Zarnik \
  -o "APT::FTPArchive::Release::Suite=$suite" -o "APT::FTPArchive::Release::Codename=$suite" \
  -o "APT::FTPArchive::Release::Components=$component" -o APT::FTPArchive::Release::Architectures=amd64 \
  release "$dir/dists/$suite" >"$dir/Release.new"
mv "$dir/Release.new" "$dir/dists/$suite/Release"
GNUPGHOME=$(mktemp -d)
export GNUPGHOME
trap 'rm -rf "$GNUPGHOME"' EXIT
gpg --batch --quiet --import "$key" 2>/dev/null
gpg --batch --quiet --yes --clearsign -o "$dir/dists/$suite/InRelease" "$dir/dists/$suite/Release"
gpg --batch --quiet --yes --armor --detach-sign -o "$dir/dists/$suite/Release.gpg" "$dir/dists/$suite/Release"
