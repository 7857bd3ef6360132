#!/usr/bin/env bash
# The stage tool as an author runs it: outcomes, exit statuses, messages, the search and the proof,
# the proof on a copy of the assets with a stage added, a solution missing and one that fails.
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

# The proof on a copy of the assets: stage 1 copied to 6 (a stage the Load list does not name yet)
# and to 21 (where one tap must not clear), stage 3's solution removed, stage 2's broken.
cp -r "$assets" "$out/assets"
a=$out/assets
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
"$tool" --assets "$a" prove 21 >"$out/prove21.txt"; status=$?
check "from stage 21 on a single tap that clears fails the proof" \
  '[ $status -eq 1 ] && grep -q "^021 Easy: FAILED: the single tap FireWall@5: clear" "$out/prove21.txt"'

if [ $fail -ne 0 ]; then
  echo "--- prove"; cat "$out/prove.txt"; echo "--- solve 3"; cat "$out/solve3.txt"
fi
exit $fail
