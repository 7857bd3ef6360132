#!/usr/bin/env bash
# The stage tool as an author runs it: outcomes, exit statuses, messages, the search and the proof,
# the proof on a copy of the assets with a stage added, a solution missing and one that fails, and
# the check of stages with faults.
set -u
tool=$1
assets=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAILED: $1"; fail=1; fi; }
solution() { # FILE, then FRAME:PATH pairs
  local file=$1 sep="" actions=""; shift
  local act
  for act in "$@"; do actions+="$sep{\"frame\": ${act%%:*}, \"tap\": \"${act#*:}\"}"; sep=", "; done
  printf '{"format": 1, "actions": [%s]}' "$actions" >"$file"
}

line=$("$tool" run 1); status=$?
check "the stored solution of stage 1 clears and exits 0" '[ $status -eq 0 ] && [[ $line =~ ^clear\ [0-9]+\.[0-9]{2}\ s$ ]]'
line=$("$tool" run 001 --no-taps --max-seconds 4); status=$?
check "no taps on stage 1 time out at the limit, as expected" '[ $status -eq 0 ] && [ "$line" = "time-out 4.00 s" ]'

solution "$out/ice.json" 30:IceFloor
line=$("$tool" run 3 --solution "$out/ice.json"); status=$?
check "burning stage 3's ice floor drops the walker on the spikes: exit 1" \
  '[ $status -eq 1 ] && [[ $line =~ ^death:\ Trap\ .Spikes.\ [0-9.]+\ s$ ]]'

# Stage 4: the floor must burn before the wall; the other order kills.
solution "$out/wall-first.json" 12:FireWall 150:FireFloor
line=$("$tool" run 4 --solution "$out/wall-first.json"); status=$?
check "stage 4's wall before its floor is a death" '[ $status -eq 1 ] && [[ $line == death:* ]]'
# Two taps asked for at one frame follow each other: the same run as frames 30 and 32.
solution "$out/same.json" 30:FireFloor0 30:FireFloor1 30:FireFloor2
solution "$out/spaced.json" 30:FireFloor0 32:FireFloor1 34:FireFloor2
check "taps at one frame are played two frames apart" \
  '[ "$("$tool" run 2 --solution "$out/same.json")" = "$("$tool" run 2 --solution "$out/spaced.json")" ]'

"$tool" run NoSuchStage 2>"$out/unknown.err"; status=$?
check "an unknown stage exits 2 naming it" '[ $status -eq 2 ] && grep -q "NoSuchStage" "$out/unknown.err"'
"$tool" run Burnables 2>"$out/nosol.err"; status=$?
check "a stage without a solution file needs --solution or --no-taps" \
  '[ $status -eq 2 ] && grep -q "no Classic stage: give --solution FILE or --no-taps" "$out/nosol.err"'
printf '{"format": 1, "actions": [{"frame": -1, "tap": "FireWall"}]}' >"$out/bad.json"
"$tool" run 1 --solution "$out/bad.json" 2>"$out/bad.err"; status=$?
check "a malformed solution exits 2 naming the field" '[ $status -eq 2 ] && grep -q "actions\[0\].frame" "$out/bad.err"'
"$tool" run 1 --no-such-option 2>/dev/null; status=$?
check "an unknown option exits 2" '[ $status -eq 2 ]'
solution "$out/ghost.json" 30:NoSuchBlock
line=$("$tool" run 1 --solution "$out/ghost.json"); status=$?
check "a tap on an object the stage lacks fails the run naming it" '[ $status -eq 1 ] && [[ $line == *NoSuchBlock* ]]'

"$tool" solve 3 --max-taps 1 --jobs 2 >"$out/solve3.txt"; status=$?
check "solve lists stage 3's tappable objects" 'grep -q "^2 tappable objects: IceFloor, FireFloor$" "$out/solve3.txt"'
check "the fire floor at each timing clears, the ice floor never" \
  '[ $status -eq 0 ] && [ $(grep -c ": FireFloor@" "$out/solve3.txt") -eq 3 ] && ! grep -q "IceFloor@" "$out/solve3.txt"'
# A run in a copy of the searching process plays what a fresh run plays.
solution "$out/fire60.json" 60:FireFloor
check "a searched run and a fresh run agree" \
  'grep -qx "$("$tool" run 3 --solution "$out/fire60.json"): FireFloor@60" "$out/solve3.txt"'
"$tool" solve 4 --max-taps 1 --timings 5,60 >"$out/solve4.txt"; status=$?
check "no single tap clears stage 4: exit 1" '[ $status -eq 1 ] && grep -q "no sequence of up to 1 taps clears (5 runs)" "$out/solve4.txt"'
"$tool" solve 4 --max-taps 1 --timings 60,5 2>/dev/null; status=$?
check "timings out of order are bad input" '[ $status -eq 2 ]'

# The proof on a copy of the assets: stage 1 copied to 6 (which the copy's Load list does not name)
# and to 21 (where one tap must not clear), stages 7 and 8 taken out, stage 3's solution removed, stage 2's
# broken. Whatever stages 6, 7, 8 and 21 are in the real assets, the copy's are these.
cp -r "$assets" "$out/assets"
a=$out/assets
for n in 006 007 008 021; do
  rm -f "$a/stages/$n.json" "$a/stages/solutions/$n.json"
  sed -i "\|\"key\": \"Stage/Template/$n\"|d" "$a/catalogue.json"
done
for n in 006 007 008; do sed -i "s|\"Stage/Template/$n\"|\"Stage/Template/Placeholder\"|" "$a/scenes/Load.json"; done
cp "$a/stages/001.json" "$a/stages/006.json"; cp "$a/stages/solutions/001.json" "$a/stages/solutions/006.json"
cp "$a/stages/001.json" "$a/stages/021.json"; cp "$a/stages/solutions/001.json" "$a/stages/solutions/021.json"
sed -i 's|^  {"key": "Stage/Template/001".*$|&\n  {"key": "Stage/Template/006", "path": "stages/006.json", "kind": "prefab", "labels": ["StageTemplate"]},\n  {"key": "Stage/Template/021", "path": "stages/021.json", "kind": "prefab", "labels": ["StageTemplate"]},|' "$a/catalogue.json"
rm "$a/stages/solutions/003.json"
solution "$a/stages/solutions/002.json" 30:FireFloor0
"$tool" --assets "$a" prove 1-7 >"$out/prove.txt"; status=$?
check "a proof with faults exits 1" '[ $status -eq 1 ]'
check "stage 1 is proven" 'grep -q "^001 Beginner: proven: solution clear" "$out/prove.txt"'
check "a solution that does not clear fails" 'grep -q "^002 Beginner: FAILED: the stored solution does not clear" "$out/prove.txt"'
check "a stage file without a solution fails" 'grep -q "^003 Beginner: FAILED: no solution file solutions/003.json" "$out/prove.txt"'
check "a new stage file is proven before the Load list names it" \
  'grep -q "^006 Beginner: proven: .*(the Load list names .Stage/Template/Placeholder. here)" "$out/prove.txt"'
check "a number with no stage file is reported, not skipped silently" \
  'grep -q "^007 Beginner: not a stage yet" "$out/prove.txt"'
check "the summary counts them" 'grep -q "^4 proven, 2 failed, 1 not stages yet" "$out/prove.txt"'
# The Load list naming another template at a stage's place: stage 2's at the place of 8.
python3 - "$a/scenes/Load.json" <<'PY'
import json, sys
path = sys.argv[1]
scene = json.load(open(path))
def visit(o):
    for c in o.get("components", []):
        if c.get("type") == "Load":
            c["_stageReference"][7] = "Stage/Template/002"
    for child in o.get("children", []):
        visit(child)
for o in scene["objects"]:
    visit(o)
json.dump(scene, open(path, "w"))
PY
"$tool" --assets "$a" prove 8 >"$out/prove8.txt"; status=$?
check "a list entry that names another stage fails" \
  '[ $status -eq 1 ] && grep -q "^008 Beginner: FAILED: the Load list names .Stage/Template/002. here but there is no 008.json" "$out/prove8.txt"'
"$tool" --assets "$a" prove 21 >"$out/prove21.txt"; status=$?
check "from stage 21 on a single tap that clears fails the proof" \
  '[ $status -eq 1 ] && grep -q "^021 Easy: FAILED: the single tap FireWall@5: clear" "$out/prove21.txt"'

# check: the stages as they are, then copies with a tag no code knows, a wall pushed out of the
# camera's view and a goal that lost its tag.
line=$("$tool" --assets "$a" check 1); status=$?
check "stage 1 is well formed" '[ $status -eq 0 ] && [ "$line" = "Stage/Template/001: well formed" ]'
"$tool" --assets "$a" check "$a/stages/001.json" >/dev/null; status=$?
check "a template file is checked as its stage" '[ $status -eq 0 ]'
sed -i 's|"name": "WallLeft",|"name": "WallLeft", "tag": "Bogus",|; s|"name": "WallRight", "layer": "Stage", "transform": {"position": \[5.5,|"name": "WallRight", "layer": "Stage", "transform": {"position": [12,|' "$a/stages/004.json"
sed -i 's|"name": "Goal", "tag": "Goal"|"name": "Goal", "tag": "Untagged"|' "$a/stages/005.json"
"$tool" --assets "$a" check 4 >"$out/check4.txt"; status=$?
check "faults exit 1" '[ $status -eq 1 ]'
check "an unknown tag is named with its object and field" \
  'grep -q "^Stage/Template/004: object .Stage004/WallLeft.: field .tag.: unknown tag .Bogus." "$out/check4.txt"'
check "a wall out of the portrait view is named" \
  'grep -q "object .Stage004/WallRight/.*field .transform.: drawn outside the portrait camera.s view" "$out/check4.txt"'
check "nothing else is found in stage 4" '[ $(wc -l <"$out/check4.txt") -eq 2 ]'
"$tool" --assets "$a" check 5 >"$out/check5.txt"; status=$?
check "a stage without a goal fails the check" \
  '[ $status -eq 1 ] && grep -q "object .Stage005.: field .children.: no object tagged .Goal." "$out/check5.txt"'
sed -i 's|"type": "PlayerMoveType", "moveType": "Move"|"type": "PlayerMoveType", "moveType": "Mvoe"|' "$a/stages/003.json"
"$tool" --assets "$a" check 3 >"$out/check3.txt"; status=$?
check "a stage the loader refuses is reported once with the loader's words" \
  '[ $status -eq 1 ] && [ $(grep -c "object .Stage003/PlayerDummy.: component .PlayerMoveType.: field .moveType.: unknown value .Mvoe." "$out/check3.txt") -eq 1 ]'
"$tool" --assets "$a" check "$out/ice.json" 2>/dev/null; status=$?
check "a file that is no stage template is bad input" '[ $status -eq 2 ]'

if [ $fail -ne 0 ]; then
  echo "--- prove"; cat "$out/prove.txt"; echo "--- solve 3"; cat "$out/solve3.txt"
  echo "--- check 4"; cat "$out/check4.txt"; echo "--- check 5"; cat "$out/check5.txt"
fi
exit $fail
