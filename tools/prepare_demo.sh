#!/usr/bin/env bash
# Prepares a demo installation folder: Config.INI, data/brevant.INI and a password-protected database.
#   prepare_demo.sh <folder> <make_jet_db binary> [kaoshi] [pro]
set -euo pipefail
dir=$1
make_jet_db=$2
kaoshi=${3-民法}
pro=${4-1.0.0}
mkdir -p "$dir/data"
# The program reads its INI files in the ANSI code page (GBK).
printf '[OLEDB5]\r\nkaoshi=%s\r\nksbh=7\r\nHZSID=3\r\npro=%s\r\nwz=http://www.zarnik.example/\r\n' "$kaoshi" "$pro" |
  iconv -f UTF-8 -t GBK > "$dir/Config.INI"
printf '[OLEDB5]\r\njxs=演示授权商（虚构）\r\nlxfs=010-5555-0123\r\nwz=http://dealer.zarnik.example/\r\nxxjs=http://dealer.zarnik.example/about\r\n' |
  iconv -f UTF-8 -t GBK > "$dir/data/brevant.INI"
"$make_jet_db" "$dir/data/\$2800100\$.mdb" moqire
