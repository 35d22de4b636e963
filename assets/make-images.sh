#!/bin/sh
# Draws the default pictures of the program folder (assets/program/) with ImageMagick.
# The produced files are kept in the tree; run this again only to change their look.
set -eu
cd "$(dirname "$0")/program"
mkdir -p images titles patterns logos mchars skins
FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
strip() { convert "$1" -strip "$1"; }

# Title bar: a soft horizontal gradient, 800 by 45.
title_bar() {  # file colour-from colour-to
  convert -size 45x800 gradient:"$2"-"$3" -rotate -90 \
    -fill 'rgba(255,255,255,0.18)' -draw 'rectangle 0,0 800,6' -quality 82 "$1"
  strip "$1"
}
title_bar title1_.jpg '#1d4e89' '#7fb3d5'
cp title1_.jpg images/title1.jpg
title_bar titles/ocean.jpg '#1d4e89' '#7fb3d5'
title_bar titles/forest.jpg '#1e5631' '#a4de02'
title_bar titles/sunset.jpg '#8e2d0b' '#f6b042'

# Logo: an open book on a round badge, 64 by 64.
logo() {  # file badge-colour
  convert -size 64x64 xc:none -fill "$2" -draw 'circle 32,32 32,2' \
    -fill white -draw 'polygon 14,22 31,26 31,46 14,42' -draw 'polygon 50,22 33,26 33,46 50,42' \
    -stroke "$2" -strokewidth 1 -draw 'line 17,29 28,31' -draw 'line 17,34 28,36' \
    -draw 'line 36,31 47,29' -draw 'line 36,36 47,34' "$1"
  strip "$1"
}
logo logo_.gif '#1d4e89'
logo logos/blue.gif '#1d4e89'
logo logos/green.gif '#1e5631'
logo logos/red.gif '#8e2d0b'

# Background pattern: a quiet 16 by 16 tile.
pattern() {  # file ground dot
  convert -size 16x16 xc:"$2" -fill "$3" -draw 'point 3,3' -draw 'point 11,11' \
    -draw 'point 4,3' -draw 'point 12,11' "$1"
  strip "$1"
}
pattern dpat_.gif '#f4f7fb' '#d5e1ee'
pattern patterns/paper.gif '#f4f7fb' '#d5e1ee'
pattern patterns/leaf.gif '#f3f8ef' '#d3e6c4'
pattern patterns/sand.gif '#fbf6ec' '#eadbb8'

# Menu character: a small arrow in a circle, 16 by 16.
mchar() {  # file colour
  convert -size 16x16 xc:none -fill "$2" -draw 'circle 8,8 8,1' \
    -fill white -draw 'polygon 6,4 12,8 6,12' "$1"
  strip "$1"
}
mchar menuchar_.gif '#1d4e89'
mchar mchars/blue.gif '#1d4e89'
mchar mchars/green.gif '#1e5631'
mchar mchars/red.gif '#8e2d0b'

# Pop-up choice box: a window frame behind the check box, 38 by 38.
convert -size 38x38 xc:none -fill '#eef3f9' -stroke '#1d4e89' -strokewidth 2 \
  -draw 'roundrectangle 3,3 34,34 4,4' -fill '#1d4e89' -draw 'rectangle 3,3 34,9' images/popup.gif
strip images/popup.gif

# Reader download badge, 88 by 31.
convert -size 88x31 xc:'#b30b00' -fill white -font "$FONT" -pointsize 10 \
  -gravity center -annotate +0-5 'Get PDF' -annotate +0+7 'Reader' images/get_adobe_reader.gif
strip images/get_adobe_reader.gif

# File-type icons: a page with a folded corner and a coloured band, 16 by 16.
icon() {  # type colour
  convert -size 16x16 xc:none -fill white -stroke '#5b6573' -strokewidth 1 \
    -draw 'polygon 2,0 10,0 14,4 14,15 2,15' -draw 'polyline 10,0 10,4 14,4' \
    -stroke none -fill "$2" -draw 'rectangle 3,9 13,14' "images/icn_$1.gif"
  strip "images/icn_$1.gif"
}
icon asf '#6a3d9a'; icon avi '#6a3d9a'; icon wav '#b15928'; icon mid '#b15928'
icon bmp '#33a02c'; icon gif '#33a02c'; icon jpg '#33a02c'; icon png '#33a02c'
icon doc '#1f78b4'; icon txt '#7f7f7f'; icon pdf '#e31a1c'; icon ppt '#ff7f00'
icon xls '#218c3a'; icon xml '#a6761d'; icon htm '#1b9e77'; icon exe '#404040'
icon swf '#d01c8b'; icon zip '#8c6d31'; icon fil '#a0a0a0'
