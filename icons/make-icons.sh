#!/usr/bin/env bash
# Renders the QIVO mark (mark.svg) into the window and package icons and the
# interface's favicon. The results are committed; the build never runs this.
# Needs rsvg-convert (librsvg2-bin), ImageMagick's convert and python3.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
favicon="$here/../Frontend/public/favicon.ico"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

render() { rsvg-convert -w "$1" -h "$1" "$here/mark.svg" -o "$work/$1.png"; }
for size in 16 24 32 48 64 128 256 512 1024; do render "$size"; done

cp "$work/32.png" "$here/32x32.png"
cp "$work/128.png" "$here/128x128.png"
cp "$work/256.png" "$here/128x128@2x.png"

# Windows icons: classic 32-bit entries for the small sizes, PNG for 256.
convert "$work/16.png" "$work/24.png" "$work/32.png" "$work/48.png" "$work/64.png" "$work/256.png" "$here/icon.ico"
mkdir -p "$(dirname "$favicon")"
convert "$work/16.png" "$work/32.png" "$work/48.png" "$favicon"

# macOS icon container: PNG payloads under their type codes.
python3 - "$work" "$here/icon.icns" <<'PY'
import struct, sys
work, out = sys.argv[1], sys.argv[2]
kinds = [("icp4", 16), ("icp5", 32), ("icp6", 64), ("ic07", 128), ("ic08", 256), ("ic09", 512), ("ic10", 1024)]
body = b""
for code, size in kinds:
    data = open(f"{work}/{size}.png", "rb").read()
    body += code.encode() + struct.pack(">I", len(data) + 8) + data
open(out, "wb").write(b"icns" + struct.pack(">I", len(body) + 8) + body)
PY
echo "icons written to $here and $favicon"
