#!/usr/bin/env bash
# Lays out what the package holds besides the program and the desktop files, under <root>:
#   etc/opt/zarnik/Config.INI, etc/opt/zarnik/brevant.INI   the maker's and dealer's settings (conffiles)
#   opt/zarnik/Config.INI, opt/zarnik/data/brevant.INI        links to them, where the program reads them
#   opt/zarnik/data/$2800100$.mdb                             the password-protected local database
#   opt/zarnik/Version.INI                                     the installed version (`pro`), the package's own
# The links are relative, so the folder works the same unpacked anywhere (a throwaway root, a test).
#   stage.sh <root> <make_jet_db binary> <prepare_demo.sh>   (values from the ZARNIK_* environment)
set -euo pipefail
root=$1
make_jet_db=$2
prepare=$3
rm -rf "$root"
work="$root/.work"
bash "$prepare" "$work" "$make_jet_db"
mkdir -p "$root/etc/opt/zarnik" "$root/opt/zarnik/data"
mv "$work/Config.INI" "$root/etc/opt/zarnik/Config.INI"
mv "$work/data/brevant.INI" "$root/etc/opt/zarnik/brevant.INI"
mv "$work/data/\$2800100\$.mdb" "$root/opt/zarnik/data/"
rm -rf "$work"
printf '[OLEDB5]\r\npro=%s\r\n' "${ZARNIK_PRO:?the build gives the version}" > "$root/opt/zarnik/Version.INI"
chmod 0644 "$root/etc/opt/zarnik/"*.INI "$root/opt/zarnik/Version.INI" "$root/opt/zarnik/data/"*
ln -s ../../etc/opt/zarnik/Config.INI "$root/opt/zarnik/Config.INI"
ln -s ../../../etc/opt/zarnik/brevant.INI "$root/opt/zarnik/data/brevant.INI"
