#!/usr/bin/env bash
# Runs the combo box and list box tests (and the demo form and status window
# tests) a second time on a real X server: Xvfb with the Openbox window
# manager, so focus, activation and window placement go through a window
# manager as users meet them. The offscreen run of scripts/test.sh stays the main one.
#   scripts/test-under-x.sh [build-dir]      (default: build)
#
# A test that fails is run up to twice more on its own before the step fails:
# under a window manager the activation of the drop-down window is
# asynchronous, and the tests' synthetic keys and clicks carry no fresh X user
# time, so the window manager can refuse an activation asked for right after
# another one on a loaded machine (the drop-down open/close/reopen tests). A
# test that fails three times fails the step.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/${1:-build}"

work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to the file.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
HOME="$work" openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
export QT_QPA_PLATFORM=xcb

status=0
for test in controls/tests/qv_combobox_tests controls/tests/qv_controls_tests examples/demo/qv_demo_tests \
  converter/platform/tests/qt_platform_tests; do
  [ -x "$build/$test" ] || { echo "missing $build/$test"; status=1; continue; }
  echo "== $test on $DISPLAY with Openbox"
  log="$work/$(basename "$test").log"
  if "$build/$test" >"$log" 2>&1; then
    grep -E '^\[  PASSED  \]' "$log"
    continue
  fi
  failed=$(sed -n 's/^\[  FAILED  \] \([^ ,]*\).*/\1/p' "$log" | sort -u)
  [ -n "$failed" ] || { cat "$log"; status=1; continue; }
  for name in $failed; do
    passed=no
    for attempt in 2 3; do
      if "$build/$test" --gtest_filter="$name" >"$work/again.log" 2>&1; then
        echo "passed at attempt $attempt: $name"
        passed=yes
        break
      fi
    done
    if [ $passed = no ]; then
      cat "$work/again.log"
      echo "FAILED three times: $name"
      status=1
    fi
  done
done
exit $status
