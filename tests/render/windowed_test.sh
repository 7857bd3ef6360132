#!/usr/bin/env bash
# The game in a real window under Xvfb: the demo scene runs and its screenshot is a picture, not
# one flat colour. Exit 77 (skipped) when Xvfb or ImageMagick's identify is missing.
set -u
emberwalk=$1
for tool in xvfb-run identify; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed; the windowed test needs it"
        exit 77
    fi
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1
xvfb-run -a -s "-screen 0 1080x1920x24" "$emberwalk" --scene Demo --screenshot 30:"$out/demo.png" >"$out/log" 2>&1
status=$?
if [ $status -ne 0 ]; then
    echo "FAILED: emberwalk exited with $status"
    cat "$out/log"
    exit 1
fi
if grep -q "running headless" "$out/log"; then
    echo "FAILED: no window under Xvfb"
    cat "$out/log"
    exit 1
fi
if [ ! -s "$out/demo.png" ]; then
    echo "FAILED: no screenshot written"
    exit 1
fi
size=$(identify -format "%wx%h" "$out/demo.png")
colours=$(identify -format "%k" "$out/demo.png")
echo "screenshot $size with $colours colours"
if [ "$size" != "540x960" ]; then
    echo "FAILED: expected the default 540x960 window"
    exit 1
fi
if [ "$colours" -lt 100 ]; then
    echo "FAILED: the screenshot is (nearly) one flat colour"
    exit 1
fi
exit 0
