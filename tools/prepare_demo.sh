#!/usr/bin/env bash
# Prepares an installation folder: Config.INI, data/brevant.INI and the password-protected database.
#   prepare_demo.sh <folder> <make_jet_db binary> [kaoshi] [pro]
# The values a maker ships come from the environment, with the demo's values as defaults:
#   ZARNIK_KAOSHI ZARNIK_KSBH ZARNIK_HZSID ZARNIK_PRO ZARNIK_WZ (Config.INI; `pro` by default the version the
#   source builds)
#   ZARNIK_JXS ZARNIK_LXFS ZARNIK_DEALER_WZ ZARNIK_XXJS (data/brevant.INI)
set -euo pipefail
dir=$1
make_jet_db=$2
kaoshi=${3-${ZARNIK_KAOSHI-民法}}
pro=${4-$(python3 "$(dirname "$0")/source_version.py")}
mkdir -p "$dir/data"
# The program reads its INI files in the ANSI code page (GBK).
printf '[OLEDB5]\r\nkaoshi=%s\r\nksbh=%s\r\nHZSID=%s\r\npro=%s\r\nwz=%s\r\n' "$kaoshi" "${ZARNIK_KSBH-7}" \
  "${ZARNIK_HZSID-3}" "$pro" "${ZARNIK_WZ-http://www.zarnik.example/}" |
  iconv -f UTF-8 -t GBK > "$dir/Config.INI"
printf '[OLEDB5]\r\njxs=%s\r\nlxfs=%s\r\nwz=%s\r\nxxjs=%s\r\n' "${ZARNIK_JXS-演示授权商（虚构）}" \
  "${ZARNIK_LXFS-010-5555-0123}" "${ZARNIK_DEALER_WZ-http://dealer.zarnik.example/}" \
  "${ZARNIK_XXJS-http://dealer.zarnik.example/about}" |
  iconv -f UTF-8 -t GBK > "$dir/data/brevant.INI"
"$make_jet_db" "$dir/data/\$2800100\$.mdb" moqire
