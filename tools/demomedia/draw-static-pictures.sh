#!/usr/bin/env bash
# Draws the hand-made demo pictures that tools/devserver/data/static/files/images serves (the
# seed names them: avatars, badges, app and word-category icons, class photos, a blackboard, a
# textbook cover...), each at twice the size in points at which the app shows it. The pictures
# are kept in git; run this again (ImageMagick and the Noto CJK fonts) only to redraw them.
set -euo pipefail
cd "$(dirname "$0")/../devserver/data/static/files/images"
sans=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
bold=/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
# A face on a coloured disc (avatars, 120 x 120 for 48-60 points): background, hair, shirt,
# long hair or short, glasses or none.
face() {
  local file=$1 bg=$2 hair=$3 shirt=$4 long=$5 glasses=$6
  local back=(-draw 'circle 60,52 60,22')
  [ "$long" = 1 ] && back=(-draw 'roundrectangle 30,30 90,98 26,26')
  local specs=()
  [ "$glasses" = 1 ] && specs=(-fill none -stroke '#333333' -strokewidth 2.5 -draw 'circle 51,59 51,66' -draw 'circle 69,59 69,66' -draw 'line 58,59 62,59' -stroke none)
  convert -size 120x120 "xc:$bg" \
    -fill "$shirt" -draw 'ellipse 60,122 40,30 180,360' \
    -fill '#f3c9a5' -draw 'rectangle 53,80 67,96' \
    -fill "$hair" "${back[@]}" \
    -fill '#f6d3b3' -draw 'ellipse 60,60 22,25 0,360' \
    -fill "$hair" -draw 'ellipse 60,42 23,11 180,360' \
    -fill '#3b2a20' -draw 'circle 51,59 51,62' -draw 'circle 69,59 69,62' \
    -fill none -stroke '#c0604a' -strokewidth 2.5 -draw 'arc 52,66 68,76 20,160' -stroke none \
    "${specs[@]}" \
    \( -size 120x120 xc:black -fill white -draw 'circle 60,60 60,0' \) -alpha off -compose CopyOpacity -composite \
    -strip "$file"
}
face avatar_student.png '#bfe3ff' '#2b2b2b' '#2f7fd8' 0 0
face avatar_teacher.png '#ffe2c6' '#3a2a20' '#4a6b8a' 0 1
face elite_teacher.png '#e4dcff' '#4a2e22' '#c2476b' 1 0
face elite_teacher2.png '#d6efe0' '#222222' '#2e6b4f' 0 1
# Whoever has chosen no avatar of their own: a grey figure on a pale disc.
convert -size 120x120 xc:'#e6e9ee' \
  -fill '#b4bcc8' -draw 'circle 60,50 60,27' -draw 'ellipse 60,122 40,36 180,360' \
  \( -size 120x120 xc:black -fill white -draw 'circle 60,60 60,0' \) -alpha off -compose CopyOpacity -composite \
  -strip avatar_default.png

# Rounded square icons (120 x 120 for 56-60 points).
icon() {
  local file=$1 from=$2 to=$3
  shift 3
  convert -size 120x120 "gradient:$from-$to" "$@" \
    \( -size 120x120 xc:black -fill white -draw 'roundrectangle 0,0 119,119 26,26' \) -alpha off -compose CopyOpacity -composite \
    -strip "$file"
}
# The elite classes: a mortarboard.
icon app_elite.png '#7a5cff' '#4a33c9' \
  -fill white -draw 'polygon 60,30 100,48 60,66 20,48' \
  -draw 'polygon 38,58 82,58 82,80 60,88 38,80' \
  -stroke white -strokewidth 3 -draw 'line 96,50 96,76' -stroke none -draw 'circle 96,79 96,84'
# English: a speech bubble with ABC.
icon app_english.png '#2fc1a4' '#128a73' \
  -fill white -draw 'roundrectangle 18,24 102,80 16,16' -draw 'polygon 34,78 30,98 54,79' \
  -fill '#128a73' -font "$bold" -pointsize 30 -gravity center -annotate +0-8 'ABC'
# Score improvement: a rising bar chart with an arrow.
icon app_improve.png '#ff9a3d' '#f2601e' \
  -fill white -draw 'roundrectangle 22,70 38,96 3,3' -draw 'roundrectangle 48,56 64,96 3,3' -draw 'roundrectangle 74,40 90,96 3,3' \
  -stroke white -strokewidth 5 -fill none -draw 'polyline 20,54 46,36 62,44 92,20' -stroke none -fill white -draw 'polygon 98,14 80,18 94,32'

# Spoken-English categories (120 x 120 for 60 points).
icon english_words.png '#5aa9ff' '#2b6fd6' \
  -fill white -draw 'roundrectangle 20,28 62,92 8,8' -fill '#eaf3ff' -draw 'roundrectangle 58,22 100,86 8,8' \
  -fill '#2b6fd6' -font "$bold" -pointsize 30 -annotate +28+72 'A' -annotate +68+66 'b'
icon english_talk.png '#ff8fa3' '#e5486a' \
  -fill white -draw 'roundrectangle 14,20 78,62 14,14' -draw 'polygon 26,60 22,78 42,61' \
  -fill '#ffe3ea' -draw 'roundrectangle 44,58 106,98 14,14' -draw 'polygon 92,96 98,110 80,97' \
  -fill '#e5486a' -font "$bold" -pointsize 22 -annotate +28+49 'Hi!' -annotate +58+86 'Hey!'
icon english_animals.png '#ffcf5c' '#f0a021' \
  -fill '#8a5a2b' -draw 'polygon 30,30 46,52 26,56' -draw 'polygon 90,30 94,56 74,52' \
  -fill '#b07840' -draw 'ellipse 60,66 34,30 0,360' \
  -fill '#f4dfc4' -draw 'ellipse 60,78 16,11 0,360' \
  -fill '#2b1a0d' -draw 'circle 48,60 48,65' -draw 'circle 72,60 72,65' -draw 'ellipse 60,72 5,4 0,360'
icon english_fruits.png '#9be15d' '#3fae3a' \
  -fill '#e53935' -draw 'circle 52,68 52,40' -draw 'circle 70,68 70,40' \
  -fill '#5d3a1a' -draw 'roundrectangle 58,24 63,44 2,2' \
  -fill '#2e7d32' -draw 'ellipse 74,30 12,6 0,360' \
  -fill '#ffffff80' -draw 'ellipse 46,56 6,10 0,360'
icon english_colours.png '#f5f5f5' '#dcdcdc' \
  -fill '#e53935' -draw 'circle 42,44 42,26' -fill '#fdd835' -draw 'circle 78,44 78,26' \
  -fill '#43a047' -draw 'circle 42,80 42,62' -fill '#1e88e5' -draw 'circle 78,80 78,62'

# The school badge (120 x 120 for 60 points): a ring with a book and the school's name.
convert -size 120x120 xc:none \
  -fill '#1d4e89' -draw 'circle 60,60 60,2' -fill '#f7c948' -draw 'circle 60,60 60,10' \
  -fill '#1d4e89' -draw 'circle 60,60 60,14' -fill white -draw 'circle 60,56 60,24' \
  -fill '#1d4e89' -draw 'polygon 40,56 58,52 58,76 40,80' -draw 'polygon 62,52 80,56 80,80 62,76' \
  -fill '#f7c948' -draw 'polygon 60,28 63,36 71,36 65,41 67,49 60,44 53,49 55,41 49,36 57,36' \
  -fill white -font "$bold" -pointsize 13 -gravity south -annotate +0+17 '名校' \
  -strip elite_school.png

# A class photo (480 x 360; tiles of about 110 points, full screen in the browser): the
# blackboard at the front, the teacher, and the heads of the pupils in the rows.
classroom() {
  local file=$1 wall=$2 board_text=$3 board_sub=$4
  convert -size 480x360 "gradient:$wall-#d9cdb8" \
    -fill '#8b6a45' -draw 'rectangle 0,250 480,360' \
    -fill '#6b4f31' -draw 'rectangle 90,40 390,190' -fill '#2f5d46' -draw 'rectangle 98,48 382,182' \
    -fill white -font "$bold" -pointsize 34 -gravity north -annotate +0+70 "$board_text" \
    -fill '#f0f0f0' -font "$sans" -pointsize 20 -annotate +0+122 "$board_sub" \
    -gravity northwest \
    -fill '#c2476b' -draw 'roundrectangle 396,150 430,250 10,10' -fill '#f6d3b3' -draw 'circle 413,132 413,116' \
    -fill '#4a2e22' -draw 'ellipse 413,122 17,9 180,360' \
    -fill '#a9794b' -draw 'rectangle 20,290 220,312' -draw 'rectangle 260,290 460,312' \
    -fill '#3a2a20' -draw 'circle 60,272 60,254' -draw 'circle 130,276 130,258' -draw 'circle 190,270 190,252' \
    -draw 'circle 290,274 290,256' -draw 'circle 360,270 360,252' -draw 'circle 430,276 430,258' \
    -fill '#2f7fd8' -draw 'ellipse 60,300 26,16 180,360' -draw 'ellipse 190,298 26,16 180,360' -draw 'ellipse 360,298 26,16 180,360' \
    -fill '#e5486a' -draw 'ellipse 130,304 26,16 180,360' -draw 'ellipse 290,302 26,16 180,360' -draw 'ellipse 430,304 26,16 180,360' \
    -strip "$file"
}
classroom elite_class1.png '#f3ead8' 'Brown Bear' 'red  yellow  blue  green'
classroom elite_class2.png '#e6eef5' '3 + 4 = 7' '数学思维：从生活中找问题'

# The lessons' board notes (480 x 360, the size of a picture tile's full view). Every lesson of
# every subject offers this one picture, so it names none of them: the plan of a lesson's board.
convert -size 480x360 xc:'#6b4f31' -fill '#2f5d46' -draw 'rectangle 14,14 466,330' \
  -fill '#8b6a45' -draw 'rectangle 0,330 480,360' -fill white -draw 'roundrectangle 380,334 420,344 3,3' \
  -fill white -font "$bold" -pointsize 30 -gravity north -annotate +0+34 '课堂板书' \
  -font "$sans" -pointsize 20 -gravity northwest \
  -annotate +60+100 '一、学习目标' -annotate +60+140 '二、重点难点' \
  -annotate +60+180 '三、课堂练习' -annotate +60+220 '四、课堂小结' \
  -fill '#f7e27a' -annotate +60+268 '作业：完成课后练习' \
  -strip board.png

# The exam timetable a notification carries (480 x 360): the days its text names.
convert -size 480x360 xc:'#fffdf6' \
  -fill '#f2601e' -draw 'rectangle 0,0 480,64' \
  -fill white -font "$bold" -pointsize 28 -gravity north -annotate +0+14 '期末考试安排' \
  -gravity northwest -fill '#fde3d3' -draw 'rectangle 30,84 450,124' \
  -stroke '#e0d6c8' -strokewidth 1 -draw 'line 30,164 450,164' -draw 'line 30,204 450,204' -draw 'line 30,244 450,244' -draw 'line 30,284 450,284' \
  -draw 'line 170,84 170,284' -draw 'line 330,84 330,284' -stroke none \
  -fill '#7a3a14' -font "$bold" -pointsize 18 -annotate +70+94 '科目' -annotate +220+94 '日期' -annotate +360+94 '时间' \
  -fill '#333333' -font "$sans" -pointsize 18 \
  -annotate +70+134 '语文' -annotate +200+134 '1月15日' -annotate +345+134 '8:30-10:00' \
  -annotate +70+174 '数学' -annotate +200+174 '1月15日' -annotate +345+174 '14:00-15:30' \
  -annotate +70+214 '英语' -annotate +200+214 '1月16日' -annotate +345+214 '8:30-9:30' \
  -annotate +70+254 '科学' -annotate +200+254 '1月17日' -annotate +345+254 '10:00-11:00' \
  -fill '#999999' -pointsize 15 -annotate +30+306 '请带好文具，提前十分钟进入考场。' \
  -strip exam_schedule.png

# A courseware slide (320 x 240 for a resource tile).
convert -size 320x240 xc:white \
  -fill '#d35230' -draw 'rectangle 0,0 320,56' \
  -fill white -font "$bold" -pointsize 24 -gravity north -annotate +0+12 '秋天的雨 课件' \
  -gravity northwest -fill '#d35230' -draw 'circle 36,92 36,97' -draw 'circle 36,132 36,137' -draw 'circle 36,172 36,177' \
  -fill '#444444' -font "$sans" -pointsize 17 -annotate +52+80 '读课文，圈生字' -annotate +52+120 '说说秋天的颜色' -annotate +52+160 '写一写你喜欢的段落' \
  -fill '#f7c948' -draw 'ellipse 270,170 30,30 0,360' -fill '#e5486a' -draw 'ellipse 250,190 22,22 0,360' \
  -fill '#cccccc' -draw 'rectangle 0,228 320,240' \
  -strip res_ppt.png

# A micro-lesson's cover (480 x 270, 16:9 as the video): an autumn scene and a play mark.
convert -size 480x270 gradient:'#ffd9a0'-'#ff9f5a' \
  -fill '#fff3c4' -draw 'circle 380,70 380,40' \
  -fill '#c25b2a' -draw 'polygon 0,270 0,180 90,130 180,190 270,140 380,200 480,160 480,270' \
  -fill '#8a3b1a' -draw 'rectangle 96,150 106,230' -fill '#e0701f' -draw 'circle 101,140 101,106' \
  -fill '#8a3b1a' -draw 'rectangle 396,170 404,240' -fill '#f2a51f' -draw 'circle 400,160 400,132' \
  -fill '#00000066' -draw 'circle 240,135 240,95' -fill white -draw 'polygon 226,113 226,157 262,135' \
  -fill white -font "$bold" -pointsize 22 -annotate +20+250 '微课：秋天的雨' \
  -strip video_cover.png

# A screen of the elite-class app as the app centre's detail shows it (390 x 696, a portrait
# tile of 195 x 348 points): its title bar, the class header and the first cards.
convert -size 390x696 xc:'#f6f6f6' \
  -fill '#fc6c26' -draw 'rectangle 0,0 390,88' \
  -fill white -font "$bold" -pointsize 30 -gravity north -annotate +0+32 '英语精品班' -gravity northwest \
  -fill '#8cc8f2' -draw 'rectangle 0,88 390,300' -fill '#7cc576' -draw 'rectangle 0,250 390,300' \
  -fill '#f4ede2' -draw 'rectangle 200,170 370,260' -fill '#c0583a' -draw 'polygon 250,150 285,120 320,150' \
  -fill '#efe4d4' -draw 'rectangle 255,150 315,260' -fill '#7fb2d9' -draw 'rectangle 215,185 240,210' -draw 'rectangle 330,185 355,210' \
  -fill '#1d4e89' -draw 'circle 70,240 70,200' -fill '#f7c948' -draw 'circle 70,240 70,206' -fill '#1d4e89' -draw 'circle 70,240 70,210' \
  -fill white -font "$bold" -pointsize 22 -annotate +126+212 '班主任: 林晓' -font "$sans" -pointsize 18 -annotate +126+246 '北城外国语小学' \
  -fill white -draw 'rectangle 0,310 390,360' -fill '#666666' -font "$sans" -pointsize 20 -annotate +24+322 '科目筛选' -annotate +320+322 '全部' \
  -fill white -draw 'rectangle 0,376 390,540' -draw 'rectangle 0,556 390,696' \
  -fill '#b07840' -draw 'circle 50,416 50,392' -draw 'circle 50,596 50,572' \
  -fill '#3d6193' -font "$sans" -pointsize 20 -annotate +88+394 '林晓' -annotate +88+574 '林晓' \
  -fill '#222222' -pointsize 19 -annotate +24+446 'Unit 2 Colours 同步课堂' -annotate +24+626 '绘本《Brown Bear》课件' \
  -fill '#fc6c26' -draw 'roundrectangle 24,486 74,530 8,8' -fill '#2fc1a4' -draw 'roundrectangle 84,486 134,530 8,8' \
  -strip app_elite_screen.png

# Eight bits a channel are plenty for drawings, and half the bytes.
for f in *.png; do convert "$f" -depth 8 -strip "$f"; done
