#!/usr/bin/env bash
# A save that fails inside a button's handler never ends the game: with every document's
# temporary file blocked (a folder where it would go), the knapsack's OK, Pause -> Restart
# and Pause -> Menu each report the document as not saved (a "save_failed" event, which the
# notice shows) without a fault escaping the handler, the run goes on to its own end
# (status 0) and the saved documents stay byte for byte as they were.
set -uo pipefail
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run=(--headless --no-render --fixed-dt 0.0166667 --seed 1 --scene 3 --level 1)
attr=Canvas/Knapsack/Pages/Attr
failed=0

# case | script | the handler | its path | the scene that must follow
cases=(
  "knapsack OK|30 tap Canvas/UI/btn_Shop;50 tap Canvas/Knapsack/Tabs/Attr;60 tap $attr/Hp/btn_add;70 tap $attr/btn_ok;80 tap Canvas/Knapsack/btn_close;120 quit|AttrWindow2D.OkClick|Canvas/Knapsack/Pages/Attr|"
  "pause restart|30 tap Canvas/Fight/Pause;40 tap Canvas/PausePanel/Frame/btn_restart;90 quit|Button.onClick|Canvas/PausePanel/Frame/btn_restart|Play"
  "pause menu|30 tap Canvas/Fight/Pause;40 tap Canvas/PausePanel/Frame/btn_menu;90 quit|Button.onClick|Canvas/PausePanel/Frame/btn_menu|StartMenu"
)
for c in "${cases[@]}"; do
  IFS='|' read -r case script handler path next <<<"$c"
  data="$work/${case// /_}"
  mkdir -p "$data"
  # A first run makes the saved copies; then every replacement is blocked.
  timeout 120 "$bin" "${run[@]}" --frames 5 --data-dir "$data" >/dev/null 2>&1
  for f in "$data"/*.xml; do mkdir "$f.tmp"; done
  mkdir "$work/before-${case// /_}" && cp "$data"/*.xml "$work/before-${case// /_}/"
  tr ';' '\n' <<<"$script" >"$work/script.txt"
  ev="$data/events.jsonl"
  timeout 120 "$bin" "${run[@]}" --data-dir "$data" --script "$work/script.txt" --events "$ev" >"$data/out" 2>&1
  status=$?
  [ "$status" = 0 ] || { echo "$case: status $status"; tail -n 5 "$data/out"; failed=1; }
  grep -q '"event":"save_failed","doc":"HeroInfo"' "$ev" || { echo "$case: no save_failed for HeroInfo"; failed=1; }
  if grep -q "\"event\":\"fault\",\"handler\":\"[^\"]*$handler[^\"]*\",\"path\":\"[^\"]*${path:-}" "$ev"; then
    echo "$case: the failed save escaped $handler on ${path:-}"
    failed=1
  fi
  grep -q '"event":"quit"' "$ev" || { echo "$case: the run did not reach its quit"; failed=1; }
  # Leaving the play screen, the notice goes along to the next one.
  if [ "$next" = StartMenu ]; then
    grep -q '"event":"notice","text":"Could not save' "$ev" || { echo "$case: no notice on the start menu"; failed=1; }
  fi
  if [ -n "$next" ]; then
    grep -q "\"event\":\"scene\",\"id\":[0-9]*,\"name\":\"$next\"" "$ev" || { echo "$case: $next did not open"; failed=1; }
  fi
  for f in "$work/before-${case// /_}"/*.xml; do
    cmp -s "$f" "$data/$(basename "$f")" || { echo "$case: $(basename "$f") changed"; failed=1; }
  done
  grep -q "AddressSanitizer\|runtime error" "$data/out" && { echo "$case: a sanitizer report"; failed=1; }
done
exit $failed
