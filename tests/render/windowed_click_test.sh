#!/usr/bin/env bash
# A real click in a real window under Xvfb: the demo scene's button, pressed with xdotool at the
# centre of the window, turns the big status image from grey to green. The status image is centred
# 280 window pixels above the button (560 canvas units at the 540x960 window's scale of 0.5).
# Exit 77 (skipped) when xvfb-run, xdotool or ImageMagick is missing.
set -u
emberwalk=$(realpath "$1")
button_x=270 button_y=480
image_x=270 image_y=200

if [ "${2:-}" != --inside ]; then
    for tool in xvfb-run xdotool import convert; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIPPED: $tool is not installed; the windowed click test needs it"
            exit 77
        fi
    done
    timeout -k 5 100 xvfb-run -a -s "-screen 0 1080x1920x24" bash "$0" "$emberwalk" --inside
    exit $?
fi

out=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; fi
    rm -rf "$out"
}
trap cleanup EXIT
fail() {
    echo "FAILED: $1"
    cat "$out/log"
    exit 1
}
# "R,G,B" of one pixel.
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }
green() {
    local r g b
    IFS=, read -r r g b <<<"$1"
    [ "$g" -gt 160 ] && [ "$r" -lt 100 ] && [ "$b" -lt 100 ]
}

export LIBGL_ALWAYS_SOFTWARE=1
# The last screenshot frame only keeps the run going long enough; the test ends it itself.
(cd "$out" && exec "$emberwalk" --scene Demo --screenshot 20:"$out/before.png" --screenshot 100000:"$out/never.png") \
    >"$out/log" 2>&1 &
pid=$!

wid=$(timeout 30 xdotool search --sync --name Emberwalk | head -n 1)
[ -n "$wid" ] || fail "no Emberwalk window within 30 s"
for _ in $(seq 300); do
    [ -s "$out/before.png" ] && break
    kill -0 "$pid" 2>/dev/null || fail "emberwalk ended early"
    sleep 0.1
done
[ -s "$out/before.png" ] || fail "no early screenshot within 30 s"
grep -q "running headless" "$out/log" && fail "no window under Xvfb"

before=$(pixel "$out/before.png" $image_x $image_y)
echo "status image before the click: $before"
green "$before" && fail "the status image is green before any click"

xdotool mousemove --window "$wid" $button_x $button_y
sleep 0.3
xdotool click 1
after=
for _ in $(seq 50); do
    sleep 0.2
    import -window "$wid" "$out/after.png" 2>/dev/null || continue
    after=$(pixel "$out/after.png" $image_x $image_y)
    green "$after" && break
done
echo "status image after the click: $after"
size=$(identify -format "%wx%h" "$out/after.png" 2>/dev/null)
[ "$size" = "540x960" ] || fail "expected a 540x960 window, the capture is '$size'"
green "$after" || fail "the status image did not turn green after the click"
exit 0
