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
