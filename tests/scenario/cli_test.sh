#!/usr/bin/env bash
# The scenario runner as a user runs it: exit statuses, messages and byte-identical reports.
set -u
emberwalk=$1
files=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAILED: $1"; fail=1; fi; }

"$emberwalk" --headless --scenario "$files/empty.json" --report "$out/a.json"; status=$?
check "a passing run exits 0" '[ $status -eq 0 ]'
"$emberwalk" --headless --scenario "$files/empty.json" --report "$out/b.json"
check "two runs give byte-identical reports" 'cmp -s "$out/a.json" "$out/b.json"'
check "the report counts the frames" 'grep -q "\"frames\": 42" "$out/a.json"'

"$emberwalk" --headless --scenario "$files/unmet.json" --report "$out/unmet.json" 2>"$out/unmet.err"; status=$?
check "an unmet condition exits 1" '[ $status -eq 1 ]'
check "its message names the step" 'grep -q "steps\[1\] (until)" "$out/unmet.err"'
check "its report names the failed step" 'grep -q "\"index\": 1" "$out/unmet.json"'

"$emberwalk" --headless --scenario "$files/unknown-scene.json" --report "$out/x.json" 2>"$out/scene.err"; status=$?
check "an unknown scene exits 2" '[ $status -eq 2 ]'
check "its message names the scene" 'grep -q "unknown scene .NoSuchScene." "$out/scene.err"'

"$emberwalk" --headless --scenario "$files/malformed.json" --report "$out/y.json" 2>"$out/bad.err"; status=$?
check "a malformed file exits 2" '[ $status -eq 2 ]'
check "its message names the field" 'grep -q "steps\[1\].frames" "$out/bad.err"'
check "no report is written for it" '[ ! -e "$out/y.json" ]'

# Faults the reader finds in the text: a number no double holds, lists nested 10,000 deep.
printf '{"scene": "Empty", "steps": [{"frames": 1}, {"seconds": 1e400}]}' >"$out/overflow.json"
"$emberwalk" --headless --scenario "$out/overflow.json" --report "$out/o.json" 2>"$out/overflow.err"; status=$?
check "a number beyond a double exits 2" '[ $status -eq 2 ]'
check "its message names the field" 'grep -q "steps\[1\].seconds.: the number 1e400 is out of range" "$out/overflow.err"'
check "no report is written for it" '[ ! -e "$out/o.json" ]'
deep=$(printf '%*s' 10000 '' | tr ' ' '[')$(printf '%*s' 10000 '' | tr ' ' ']')
printf '{"scene": "Empty", "steps": %s}' "$deep" >"$out/deep.json"
"$emberwalk" --headless --scenario "$out/deep.json" --report "$out/d.json" 2>"$out/deep.err"; status=$?
check "nesting 10,000 deep exits 2" '[ $status -eq 2 ]'
check "its message names where it breaks off" 'grep -q "field .steps\[0\]\[0\].*deeper than 256 levels" "$out/deep.err"'
check "no report is written for it" '[ ! -e "$out/d.json" ]'

"$emberwalk" --headless --scenario "$files/save-order.json" --report "$out/save.json"; status=$?
check "the save keys reach the store in the file's order" \
  '[ $status -eq 0 ] && tr -d " \n" <"$out/save.json" | grep -q "\"save\":{\"STAGE\":\"3\",\"COIN\":\"250\",\"PNAME\":\"Ann\"}"'

"$emberwalk" --headless --scenario "$files/demo-click.json" --report "$out/demo.json" 2>"$out/demo.err"; status=$?
check "the demo scene's button runs its bound action per click" '[ $status -eq 0 ] && grep -q "\"demo panel pressed 2\"" "$out/demo.json"'
check "a click on the status image presses nothing" '! grep -q "demo panel pressed 3" "$out/demo.json"'

# Opening one stage template directly, on a first start (no tutorial, no home menu in between).
"$emberwalk" --headless --scenario "$files/stage-direct.json" --report "$out/stage.json" 2>"$out/stage.err"; status=$?
check "a stage opens straight into its Classic stage" '[ $status -eq 0 ] || cat "$out/stage.err"'
check "its watched object is reported" 'tr -d " \n" <"$out/stage.json" | grep -q "\"WallLeft\":{\"active\":true"'
check "a watched path that names nothing is missing" 'tr -d " \n" <"$out/stage.json" | grep -q "\"NoSuchObject\":{\"missing\":true}"'
rm -rf "$files/stage-unknown-data"
"$emberwalk" --headless --scenario "$files/stage-unknown.json" --report "$out/s.json" 2>"$out/unknown-stage.err"; status=$?
check "an unknown stage exits 2" '[ $status -eq 2 ]'
check "its message names it" 'grep -q "unknown stage template .NoSuchStage." "$out/unknown-stage.err"'
check "nothing is saved for it" '[ -z "$(ls -A "$files/stage-unknown-data" 2>/dev/null)" ] && [ ! -e "$out/s.json" ]'
rm -rf "$files/stage-unknown-data"
mkdir "$out/home"
XDG_DATA_HOME="$out/home" HOME="$out/home" "$emberwalk" --headless --stage NoSuchStage 2>"$out/cli-stage.err"; status=$?
check "--stage with an unknown key exits non-zero" '[ $status -ne 0 ]'
check "its message names the key" 'grep -q "unknown stage template .NoSuchStage." "$out/cli-stage.err"'
check "nothing is written to the data folder" '[ -z "$(find "$out/home" -type f)" ]'

"$emberwalk" --scenario "$files/empty.json" 2>/dev/null; status=$?
check "--scenario without --report is a usage error" '[ $status -eq 2 ]'
exit $fail
