#!/usr/bin/env bash
# Draws the program's pictures (JPEG) and icons with ImageMagick and librsvg; the results are committed in
# resources/. Needs: imagemagick, fonts-wqy-zenhei, librsvg2-bin.
set -euo pipefail
out="$(cd "$(dirname "$0")/../resources" && pwd)/pictures"
mkdir -p "$out"
font=$(fc-match -f '%{file}' 'WenQuanYi Zen Hei')

# The pictures at scale $1 (1, and 2 for screens scaled to 200 %: Qt picks "name@2x" where the scale asks);
# $2 is the file-name suffix.
pictures() {
  local s=$1 suffix=$2
  # Main window background: a calm blue gradient with a faint scale of justice drawn from circles and lines.
  convert -size $((1024 * s))x$((560 * s)) gradient:'#eaf2fb'-'#b9d3ee' \
    -stroke '#9dbbe0' -strokewidth $((3 * s)) -fill none \
    -draw "line $((512 * s)),$((120 * s)) $((512 * s)),$((420 * s))" \
    -draw "line $((380 * s)),$((170 * s)) $((644 * s)),$((170 * s))" \
    -draw "arc $((330 * s)),$((170 * s)) $((430 * s)),$((260 * s)) 0,180" \
    -draw "arc $((594 * s)),$((170 * s)) $((694 * s)),$((260 * s)) 0,180" \
    -draw "line $((440 * s)),$((420 * s)) $((584 * s)),$((420 * s))" \
    -font "$font" -pointsize $((28 * s)) -fill '#7f9fc6' -stroke none -gravity south \
    -annotate +0+$((40 * s)) '司法考试专用训练题库' \
    -quality 88 "$out/background$suffix.jpg"
  # Login banner, 325 x 57 (the double one is 650 x 114).
  convert -size $((325 * s))x$((57 * s)) gradient:'#2f5f98'-'#4f86c6' \
    -font "$font" -pointsize $((22 * s)) -fill white -gravity west -annotate +$((16 * s))+0 '考生登录' \
    -pointsize $((s == 1 ? 12 : 24)) -fill '#dbe8f7' -gravity east -annotate +$((12 * s))+0 '泽尼克司法考试训练题库' \
    -quality 90 "$out/login-banner$suffix.jpg"
  # The two pictures of the About and partner windows: 153 x 289 and 336 x 289.
  convert -size $((153 * s))x$((289 * s)) gradient:'#2f5f98'-'#8fb5e0' \
    -font "$font" -pointsize $((26 * s)) -fill white -gravity center -annotate +0-$((40 * s)) '泽尼克' \
    -pointsize $((14 * s)) -annotate +0+0 '教育软件' -pointsize $((s == 1 ? 11 : 22)) -fill '#e8f0fa' \
    -annotate +0+$((s == 1 ? 110 : 220)) 'zarnik.example' \
    -quality 90 "$out/side-left$suffix.jpg"
  convert -size $((336 * s))x$((289 * s)) xc:'#fffbf0' -fill '#f3ead4' \
    -draw "rectangle 0,$((250 * s)) $((336 * s)),$((289 * s))" \
    -quality 90 "$out/side-right$suffix.jpg"
}
pictures 1 ""
pictures 2 "@2x"

# The program's icon, a balance drawn as zarnik.svg, at the sizes of the window icon and the desktop's icon theme.
for size in 16 32 48 64 128 256; do
  rsvg-convert -w $size -h $size "$out/../icons/zarnik.svg" -o "$out/../icons/zarnik-$size.png"
done

# PNG files without their time of writing, so that drawing them again gives the same bytes.
png() { convert -define png:exclude-chunks=date,time "$@"; }

# Message-box and dialog-button icons, drawn at every size Qt asks for (16 to 128 pixels), so that they stay
# sharp at any display scale.
icons="$out/../icons/ui"
mkdir -p "$icons"
for size in 16 24 32 48 64 96 128; do
  s=$size
  w=$(( s > 24 ? s / 12 : 2 ))
  r=$(( s / 2 - 1 ))
  c=$(( s / 2 ))
  png -size ${s}x${s} xc:none -fill '#c62828' -draw "circle $c,$c $c,1" \
    -stroke white -strokewidth $(( w + 1 )) -draw "line $(( s * 3 / 10 )),$(( s * 3 / 10 )) $(( s * 7 / 10 )),$(( s * 7 / 10 ))" \
    -draw "line $(( s * 7 / 10 )),$(( s * 3 / 10 )) $(( s * 3 / 10 )),$(( s * 7 / 10 ))" "$icons/critical-$s.png"
  png -size ${s}x${s} xc:none -fill '#f2b705' -stroke '#a87c00' -strokewidth 1 \
    -draw "polygon $c,1 $(( s - 1 )),$(( s - 2 )) 1,$(( s - 2 ))" -stroke none -fill '#3b2c00' \
    -draw "rectangle $(( c - w / 2 - 1 )),$(( s * 4 / 10 )) $(( c + w / 2 )),$(( s * 7 / 10 ))" \
    -draw "rectangle $(( c - w / 2 - 1 )),$(( s * 78 / 100 )) $(( c + w / 2 )),$(( s * 86 / 100 ))" "$icons/warning-$s.png"
  png -size ${s}x${s} xc:none -fill '#2f6db3' -draw "circle $c,$c $c,1" -fill white \
    -draw "rectangle $(( c - w / 2 - 1 )),$(( s * 42 / 100 )) $(( c + w / 2 )),$(( s * 76 / 100 ))" \
    -draw "rectangle $(( c - w / 2 - 1 )),$(( s * 24 / 100 )) $(( c + w / 2 )),$(( s * 32 / 100 ))" "$icons/information-$s.png"
  png -size ${s}x${s} xc:none -fill '#2f6db3' -draw "circle $c,$c $c,1" \
    -font "$font" -pointsize $(( s * 7 / 10 )) -fill white -gravity center -annotate +0+0 '?' "$icons/question-$s.png"
  png -size ${s}x${s} xc:none -fill none -stroke '#2e7d32' -strokewidth $(( w + 1 )) \
    -draw "polyline $(( s * 2 / 10 )),$(( s * 55 / 100 )) $(( s * 42 / 100 )),$(( s * 76 / 100 )) $(( s * 82 / 100 )),$(( s * 26 / 100 ))" \
    "$icons/ok-$s.png"
  png -size ${s}x${s} xc:none -stroke '#c62828' -strokewidth $(( w + 1 )) \
    -draw "line $(( s * 25 / 100 )),$(( s * 25 / 100 )) $(( s * 75 / 100 )),$(( s * 75 / 100 ))" \
    -draw "line $(( s * 75 / 100 )),$(( s * 25 / 100 )) $(( s * 25 / 100 )),$(( s * 75 / 100 ))" "$icons/cancel-$s.png"
done
