#!/bin/bash
# Builds the 95 navigator pictures from the Tango icon theme (public domain).
set -e
T=/usr/share/icons/Tango/16x16
out=${1:-out}; mkdir -p $out
F=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
pic() { convert "$T/$2.png" -background none -resize 16x16 PNG32:$out/$(printf %02d $1).png; }
# base with a smaller second picture at the bottom right
ov() { convert "$T/$2.png" -resize 16x16 \( "$T/$3.png" -resize 10x10 \) -gravity southeast -composite PNG32:$out/$(printf %02d $1).png; }
# base with a coloured letter badge at the bottom right
badge() { convert "$T/$2.png" -resize 16x16 \( -size 9x9 xc:none -fill "$4" -draw "roundrectangle 0,0 8,8 2,2" -fill white -font $F -pointsize 8 -gravity center -annotate +0+0 "$3" \) -gravity southeast -composite PNG32:$out/$(printf %02d $1).png; }
check() { convert -size 16x16 xc:none -stroke '#3a8a12' -strokewidth 3 -fill none -draw "polyline 2,8 6,12 14,3" PNG32:$1; }
chk=$(mktemp --suffix=.png)
trap 'rm -f $chk' EXIT
check $chk
pic 0 apps/system-users
pic 1 devices/media-floppy
pic 2 actions/edit-clear
ov 3 mimetypes/x-office-document actions/edit-clear
pic 4 actions/edit-find-replace
convert $chk PNG32:$out/05.png
convert $chk \( "$T/actions/system-log-out.png" -resize 9x9 \) -gravity southeast -composite PNG32:$out/06.png
pic 7 actions/system-search
pic 8 actions/edit-find
pic 9 mimetypes/package-x-generic
pic 10 apps/system-file-manager
pic 11 actions/window-new
pic 12 actions/go-home
pic 13 actions/go-up
pic 14 actions/view-refresh
pic 15 actions/process-stop
pic 16 actions/go-next
pic 17 actions/go-previous
pic 18 actions/media-seek-backward
pic 19 actions/media-seek-forward
pic 20 actions/document-print-preview
pic 21 actions/document-open
ov 22 actions/document-save actions/system-log-out
pic 23 actions/address-book-new
convert -size 16x16 xc:none -font $F -pointsize 7 -fill '#204a87' -annotate +0+7 'A' -annotate +0+15 'Z' -stroke '#2e3436' -strokewidth 1 -draw "line 11,2 11,13" -fill '#2e3436' -draw "polygon 8,10 14,10 11,14" PNG32:$out/24.png
convert -size 16x16 xc:none -font $F -pointsize 7 -fill '#204a87' -annotate +0+7 'Z' -annotate +0+15 'A' -stroke '#2e3436' -strokewidth 1 -draw "line 11,2 11,13" -fill '#2e3436' -draw "polygon 8,10 14,10 11,14" PNG32:$out/25.png
badge 26 apps/accessories-calculator '$' '#4e9a06'
pic 27 places/network-workgroup
pic 28 mimetypes/x-office-address-book
pic 29 apps/internet-web-browser
ov 30 places/folder apps/system-users
pic 31 mimetypes/vcard
badge 32 apps/system-users V '#ce5c00'
badge 33 apps/system-users C '#204a87'
pic 34 actions/edit-delete
pic 35 actions/go-jump
ov 36 places/folder mimetypes/x-office-document
pic 37 actions/format-justify-fill
pic 38 apps/help-browser
convert -size 16x16 xc:none -fill '#3465a4' -draw "rectangle 1,1 6,6" -draw "rectangle 9,1 14,6" -draw "rectangle 1,9 6,14" -draw "rectangle 9,9 14,14" PNG32:$out/39.png
convert -size 16x16 xc:none -fill '#3465a4' -draw "rectangle 1,1 3,3" -draw "rectangle 6,1 8,3" -draw "rectangle 11,1 13,3" -draw "rectangle 1,6 3,8" -draw "rectangle 6,6 8,8" -draw "rectangle 11,6 13,8" -draw "rectangle 1,11 3,13" -draw "rectangle 6,11 8,13" -draw "rectangle 11,11 13,13" PNG32:$out/40.png
convert -size 16x16 xc:none -fill '#3465a4' -draw "rectangle 1,2 3,4" -draw "rectangle 1,7 3,9" -draw "rectangle 1,12 3,14" -fill '#555753' -draw "rectangle 5,3 14,3" -draw "rectangle 5,8 14,8" -draw "rectangle 5,13 14,13" PNG32:$out/41.png
pic 42 actions/document-print
pic 43 mimetypes/x-office-presentation
badge 44 mimetypes/text-x-generic '%' '#75507b'
ov 45 actions/format-justify-fill actions/system-search
pic 46 actions/mail-send-receive
pic 47 emblems/emblem-unreadable
pic 48 apps/preferences-desktop-locale
convert -size 16x16 xc:none -font $F -pointsize 14 -fill '#75507b' -gravity center -annotate +0+0 '%' PNG32:$out/49.png
pic 50 mimetypes/x-office-calendar
pic 51 actions/format-indent-more
ov 52 actions/format-justify-fill apps/system-users
ov 53 actions/format-justify-fill apps/config-users
ov 54 actions/format-justify-fill apps/kuser
badge 55 actions/format-justify-fill V '#ce5c00'
ov 56 actions/document-save actions/document-new
badge 57 mimetypes/x-office-document S '#204a87'
badge 58 mimetypes/x-office-document R '#ce5c00'
badge 59 mimetypes/x-office-document I '#4e9a06'
badge 60 mimetypes/x-office-document P '#ce5c00'
ov 61 places/folder mimetypes/x-office-spreadsheet
pic 62 places/folder
pic 63 mimetypes/x-office-address-book
pic 64 mimetypes/text-html
ov 65 actions/format-justify-fill places/network-workgroup
badge 66 mimetypes/x-office-calendar C '#204a87'
badge 67 mimetypes/x-office-calendar V '#ce5c00'
ov 68 actions/format-justify-fill mimetypes/package-x-generic
ov 69 mimetypes/x-office-spreadsheet mimetypes/package-x-generic
pic 70 apps/utilities-system-monitor
pic 71 mimetypes/text-x-generic-template
pic 72 mimetypes/x-office-spreadsheet
ov 73 mimetypes/x-office-spreadsheet actions/format-indent-more
convert -size 16x16 xc:none -fill '#edd400' -stroke '#8f5902' -draw "rectangle 0,4 15,11" -stroke '#8f5902' -draw "line 3,4 3,7" -draw "line 6,4 6,8" -draw "line 9,4 9,7" -draw "line 12,4 12,8" PNG32:$out/74.png
badge 75 mimetypes/package-x-generic '±' '#75507b'
badge 76 mimetypes/x-office-spreadsheet '$' '#4e9a06'
convert "$T/apps/accessories-calculator.png" -resize 16x16 \( $chk -resize 10x10 \) -gravity southeast -composite PNG32:$out/77.png
badge 78 actions/document-print '$' '#4e9a06'
badge 79 actions/go-down '$' '#4e9a06'
ov 80 places/folder mimetypes/x-office-presentation
pic 81 status/dialog-information
badge 82 mimetypes/x-office-document J '#75507b'
pic 83 status/dialog-warning
badge 84 mimetypes/x-office-document P '#cc0000'
badge 85 mimetypes/x-office-document R '#cc0000'
badge 86 mimetypes/x-office-document S '#cc0000'
badge 87 mimetypes/x-office-document C '#cc0000'
badge 88 mimetypes/x-office-document '$' '#4e9a06'
convert $out/59.png \( $chk -resize 9x9 \) -gravity northeast -composite PNG32:$out/89.png
pic 90 actions/go-first
convert "$T/actions/media-playback-start.png" -flop PNG32:$out/91.png
pic 92 actions/media-playback-start
pic 93 actions/go-last
badge 94 mimetypes/x-office-document B '#ce5c00'
