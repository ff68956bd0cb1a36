#!/bin/sh
# Renders the application icon's PNG sizes from resources/icons/quillcast.svg
# into packaging/icons/. Run it after changing the SVG and commit the result,
# so that building and packaging need no SVG renderer.
# Needs rsvg-convert (Debian package librsvg2-bin). Also records the SVG's
# SHA-256 in rendered-from.sha256, which a test compares with the SVG so that
# PNGs left behind by an edit of the SVG are noticed.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
svg="$here/../resources/icons/quillcast.svg"
out="${1:-$here/icons}"
command -v rsvg-convert >/dev/null 2>&1 || {
    echo "render-icons.sh: rsvg-convert not found (apt-get install librsvg2-bin)" >&2
    exit 1
}
mkdir -p "$out"
for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" --keep-aspect-ratio \
        --format png --output "$out/quillcast-$size.png" "$svg"
done
sha256sum "$svg" | cut -d' ' -f1 > "$out/rendered-from.sha256"
