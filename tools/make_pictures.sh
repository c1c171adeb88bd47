#!/usr/bin/env bash
# Draws the program's pictures (JPEG) and icon with ImageMagick; the results are committed in resources/.
# Needs: imagemagick, fonts-wqy-zenhei.
set -euo pipefail
out="$(cd "$(dirname "$0")/../resources" && pwd)/pictures"
mkdir -p "$out"
font=$(fc-match -f '%{file}' 'WenQuanYi Zen Hei')

# Main window background: a calm blue gradient with a faint scale of justice drawn from circles and lines.
convert -size 1024x560 gradient:'#eaf2fb'-'#b9d3ee' \
  -stroke '#9dbbe0' -strokewidth 3 -fill none \
  -draw 'line 512,120 512,420' -draw 'line 380,170 644,170' \
  -draw 'arc 330,170 430,260 0,180' -draw 'arc 594,170 694,260 0,180' \
  -draw 'line 440,420 584,420' \
  -font "$font" -pointsize 28 -fill '#7f9fc6' -stroke none -gravity south -annotate +0+40 '司法考试专用训练题库' \
  -quality 88 "$out/background.jpg"

# Login banner, 325 x 57.
convert -size 325x57 gradient:'#2f5f98'-'#4f86c6' \
  -font "$font" -pointsize 22 -fill white -gravity west -annotate +16+0 '考生登录' \
  -pointsize 12 -fill '#dbe8f7' -gravity east -annotate +12+0 '泽尼克司法考试训练题库' \
  -quality 90 "$out/login-banner.jpg"

# The two pictures of the About and partner windows: 153 x 289 and 336 x 289.
convert -size 153x289 gradient:'#2f5f98'-'#8fb5e0' \
  -font "$font" -pointsize 26 -fill white -gravity center -annotate +0-40 '泽尼克' \
  -pointsize 14 -annotate +0+0 '教育软件' -pointsize 11 -fill '#e8f0fa' -annotate +0+110 'zarnik.example' \
  -quality 90 "$out/side-left.jpg"
convert -size 336x289 xc:'#fffbf0' -fill '#f3ead4' -draw 'rectangle 0,250 336,289' \
  -quality 90 "$out/side-right.jpg"

# Icon, 64 x 64.
convert -size 64x64 xc:none -fill '#2f5f98' -draw 'roundrectangle 2,2 61,61 10,10' \
  -font "$font" -pointsize 34 -fill white -gravity center -annotate +0+0 '法' \
  "$out/../zarnik.png"

# The same pictures at twice the size, for screens scaled to 200 %: Qt picks "name@2x" where the scale asks.
convert -size 2048x1120 gradient:'#eaf2fb'-'#b9d3ee' \
  -stroke '#9dbbe0' -strokewidth 6 -fill none \
  -draw 'line 1024,240 1024,840' -draw 'line 760,340 1288,340' \
  -draw 'arc 660,340 860,520 0,180' -draw 'arc 1188,340 1388,520 0,180' \
  -draw 'line 880,840 1168,840' \
  -font "$font" -pointsize 56 -fill '#7f9fc6' -stroke none -gravity south -annotate +0+80 '司法考试专用训练题库' \
  -quality 88 "$out/background@2x.jpg"
convert -size 650x114 gradient:'#2f5f98'-'#4f86c6' \
  -font "$font" -pointsize 44 -fill white -gravity west -annotate +32+0 '考生登录' \
  -pointsize 24 -fill '#dbe8f7' -gravity east -annotate +24+0 '泽尼克司法考试训练题库' \
  -quality 90 "$out/login-banner@2x.jpg"
convert -size 306x578 gradient:'#2f5f98'-'#8fb5e0' \
  -font "$font" -pointsize 52 -fill white -gravity center -annotate +0-80 '泽尼克' \
  -pointsize 28 -annotate +0+0 '教育软件' -pointsize 22 -fill '#e8f0fa' -annotate +0+220 'zarnik.example' \
  -quality 90 "$out/side-left@2x.jpg"
convert -size 672x578 xc:'#fffbf0' -fill '#f3ead4' -draw 'rectangle 0,500 672,578' \
  -quality 90 "$out/side-right@2x.jpg"

# Message-box and dialog-button icons, drawn at every size Qt asks for (16 to 128 pixels), so that they stay
# sharp at any display scale.
icons="$out/../icons/ui"
mkdir -p "$icons"
for size in 16 24 32 48 64 96 128; do
  s=$size
  w=$(( s > 24 ? s / 12 : 2 ))
  r=$(( s / 2 - 1 ))
  c=$(( s / 2 ))
  convert -size ${s}x${s} xc:none -fill '#c62828' -draw "circle $c,$c $c,1" \
    -stroke white -strokewidth $(( w + 1 )) -draw "line $(( s * 3 / 10 )),$(( s * 3 / 10 )) $(( s * 7 / 10 )),$(( s * 7 / 10 ))" \
    -draw "line $(( s * 7 / 10 )),$(( s * 3 / 10 )) $(( s * 3 / 10 )),$(( s * 7 / 10 ))" "$icons/critical-$s.png"
  convert -size ${s}x${s} xc:none -fill '#f2b705' -stroke '#a87c00' -strokewidth 1 \
    -draw "polygon $c,1 $(( s - 1 )),$(( s - 2 )) 1,$(( s - 2 ))" -stroke none -fill '#3b2c00' \
    -draw "rectangle $(( c - w / 2 - 1 )),$(( s * 4 / 10 )) $(( c + w / 2 )),$(( s * 7 / 10 ))" \
    -draw "rectangle $(( c - w / 2 - 1 )),$(( s * 78 / 100 )) $(( c + w / 2 )),$(( s * 86 / 100 ))" "$icons/warning-$s.png"
  convert -size ${s}x${s} xc:none -fill '#2f6db3' -draw "circle $c,$c $c,1" -fill white \
    -draw "rectangle $(( c - w / 2 - 1 )),$(( s * 42 / 100 )) $(( c + w / 2 )),$(( s * 76 / 100 ))" \
    -draw "rectangle $(( c - w / 2 - 1 )),$(( s * 24 / 100 )) $(( c + w / 2 )),$(( s * 32 / 100 ))" "$icons/information-$s.png"
  convert -size ${s}x${s} xc:none -fill '#2f6db3' -draw "circle $c,$c $c,1" \
    -font "$font" -pointsize $(( s * 7 / 10 )) -fill white -gravity center -annotate +0+0 '?' "$icons/question-$s.png"
  convert -size ${s}x${s} xc:none -fill none -stroke '#2e7d32' -strokewidth $(( w + 1 )) \
    -draw "polyline $(( s * 2 / 10 )),$(( s * 55 / 100 )) $(( s * 42 / 100 )),$(( s * 76 / 100 )) $(( s * 82 / 100 )),$(( s * 26 / 100 ))" \
    "$icons/ok-$s.png"
  convert -size ${s}x${s} xc:none -stroke '#c62828' -strokewidth $(( w + 1 )) \
    -draw "line $(( s * 25 / 100 )),$(( s * 25 / 100 )) $(( s * 75 / 100 )),$(( s * 75 / 100 ))" \
    -draw "line $(( s * 75 / 100 )),$(( s * 25 / 100 )) $(( s * 25 / 100 )),$(( s * 75 / 100 ))" "$icons/cancel-$s.png"
done
