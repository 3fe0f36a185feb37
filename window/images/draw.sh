#!/usr/bin/env bash
# Draws the window's icon (32 × 32, 16 colours) and banner (582 × 82) with ImageMagick and
# the WenQuanYi Zen Hei font. The PNGs are committed; run this only to change them.
set -euo pipefail
cd "$(dirname "$0")"
font=$(fc-match -f '%{file}' 'WenQuanYi Zen Hei')

# The icon: the character 字 in red on a pink tile with a yellow corner, as the view and the
# Find button look.
convert -size 32x32 xc:none \
  -fill '#FFC0FF' -stroke '#C00000' -strokewidth 1 -draw 'roundrectangle 1,1 30,30 5,5' \
  -fill '#FFFF00' -stroke none -draw 'polygon 19,2 29,2 29,12' \
  -font "$font" -pointsize 24 -fill '#D00000' -stroke '#D00000' -strokewidth 1 -gravity center -annotate +0+1 '字' \
  -colors 16 PNG8:icon.png

# The banner: the name and what the dictionary does, on a pink-to-yellow band.
convert -size 582x82 gradient:'#FFD8FF'-'#FFFFC0' -rotate 0 \
  -fill none -stroke '#C00000' -strokewidth 2 -draw 'rectangle 1,1 580,80' \
  -stroke none -fill '#0000FF' -font "$font" -pointsize 40 -annotate +18+56 'Zelora' \
  -fill '#D00000' -pointsize 26 -annotate +180+40 '汉语构词词典' \
  -fill '#804000' -pointsize 15 -annotate +182+66 '组词 · 韵词 · 词条 · 自定义词典' \
  -fill '#FFC0FF' -stroke '#C00000' -strokewidth 1 -draw 'roundrectangle 500,14 566,68 8,8' \
  -stroke none -fill '#D00000' -pointsize 40 -annotate +513+58 '字' \
  -depth 8 banner.png
