#!/usr/bin/env bash
# Draws the About box picture, the home-page link's mouse pointer and the help
# window's icon with ImageMagick. The outputs are committed; run this again
# only to change them.
set -euo pipefail
cd "$(dirname "$0")"

# 128 x 128: a rounded tile in a blue-to-teal gradient with a white "Z" and a
# row of code bytes, the program's two halves (text and codes).
convert -size 128x128 xc:none \
    \( -size 120x120 gradient:'#1e4fd8-#10a6a0' \) -geometry +4+4 -composite \
    \( -size 128x128 xc:black -fill white -draw 'roundrectangle 4,4 123,123 22,22' \) \
    -alpha off -compose copy_opacity -composite -compose over \
    -fill none -stroke '#0c2f80' -strokewidth 2 -draw 'roundrectangle 4,4 123,123 22,22' \
    -stroke none -fill white \
    -draw 'polygon 30,26 98,26 98,40 54,86 98,86 98,100 30,100 30,86 74,40 30,40' \
    -fill '#ffd23f' \
    -draw 'rectangle 30,108 40,114' -draw 'rectangle 46,108 56,114' \
    -draw 'rectangle 62,108 72,114' -draw 'rectangle 78,108 88,114' \
    -fill '#ff8a3d' -draw 'circle 104,22 104,29' \
    -strip PNG32:about.png

# 32 x 32: a pointing hand, fingertip at (11, 1), white with a black outline.
convert -size 32x32 xc:none \
    -fill white -stroke black -strokewidth 1 \
    -draw 'roundrectangle 8,0 14,18 3,3' \
    -draw 'roundrectangle 14,9 19,18 2,2' \
    -draw 'roundrectangle 19,10 24,19 2,2' \
    -draw 'roundrectangle 24,12 28,21 2,2' \
    -draw 'roundrectangle 2,14 9,21 3,3' \
    -draw 'roundrectangle 6,15 28,30 6,6' \
    -stroke none -draw 'rectangle 9,14 27,22' \
    -stroke black -draw 'line 14,15 14,19' -draw 'line 19,16 19,20' -draw 'line 24,17 24,21' \
    -strip PNG32:link.png

# 32 x 32: a blue disc with a white question mark in DejaVu Sans Bold (Debian
# package fonts-dejavu-core).
convert -size 32x32 xc:none \
    -fill '#2467d8' -stroke '#0c2f80' -strokewidth 1 -draw 'circle 16,16 16,1' \
    -stroke none -fill white -font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf -pointsize 24 \
    -gravity center -annotate +0+1 '?' \
    -strip PNG32:help.png
