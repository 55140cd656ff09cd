#!/usr/bin/env bash
# The hicolor icons made by the build: every size there, each the 16 or 32
# pixel image of icon group 128 scaled by whole pixels without smoothing, so
# that ImageMagick's nearest-neighbour -sample from that image gives exactly
# the same pixels.
#   icons.sh ICON_FOLDER (the hicolor folder)
set -euo pipefail

icons=${1:?usage: $0 HICOLOR_FOLDER}
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-icons.XXXXXX")
trap 'rm -rf -- "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# size|the image it is drawn from
while IFS='|' read -r size source; do
  file=$icons/${size}x${size}/apps/quorvel.png
  [[ -f "$file" ]] || fail "no $file"
  [[ $(identify -format '%m %w %h' "$file") == "PNG $size $size" ]] || fail "$file is not a $size px PNG"
  [[ $(identify -format '%[channels]' "$file") == srgba* ]] || fail "$file has no alpha channel"
  convert "$icons/${source}x${source}/apps/quorvel.png" -sample "${size}x${size}" "PNG32:$work/expected.png"
  differing=$(compare -metric AE "$file" "$work/expected.png" null: 2>&1) || true
  [[ "$differing" == 0 ]] || fail "$size px: $differing pixels differ from the $source px image scaled by whole pixels"
done <<'SIZES'
16|16
32|32
48|16
64|32
128|32
256|32
SIZES
# The corners are transparent, the screen's blue is opaque.
[[ $(convert "$icons/256x256/apps/quorvel.png" -format '%[pixel:p{0,0}]' info:) == "srgba(0,0,0,0)" ]] || fail "the corner is not transparent"
[[ $(convert "$icons/256x256/apps/quorvel.png" -format '%[pixel:p{100,120}]' info:) == "srgba(0,0,255,1)" ]] || fail "the screen is not opaque blue"
echo "icons: ok"
