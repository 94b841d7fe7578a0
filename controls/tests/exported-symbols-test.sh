#!/usr/bin/env bash
# Checks that a built or installed libQvMultiColumn.so exports its public API
# and nothing else: every symbol of `nm -D --defined-only`, demangled, must
# match a line of the list, every API line of the list must match some
# symbol, and neither the symbols nor the list may name an internal class.
#
#   exported-symbols-test.sh <libQvMultiColumn.so> <public-symbols.txt>
set -euo pipefail

library=$1
list=$2
[[ -f $library ]] || { echo "no library at $library" >&2; exit 1; }
[[ -f $list ]] || { echo "no symbol list at $list" >&2; exit 1; }

# Internal parts of the library: the drop-down watcher, the private halves of
# the controls, the list's storage and item model, the accessibility
# implementation, the combo box's parts, persistence and number helpers, and
# the automation layer's own helpers.
internal='modCombo|QvComboBoxPrivate|QvListBoxPrivate|QvRowStore|QvListItemModel|QvAccessible|QvDropDownPlacement|QvComboEdit|QvDropDownButton|QvMaxLengthValidator|QvDropDownWatcher|DispatchHolder|RegistryFile|FontText|toolboxBitmap|velmora::persist::|velmora::qvnumber::'

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

nm -D --defined-only "$library" | awk 'NF >= 3 { print $3 }' | sort -u > "$work/raw"
# AddressSanitizer gives each exported global an ODR indicator
# (__odr_asan.<symbol>); it stands or falls with the global itself.
sed -n 's/^__odr_asan\.//p' "$work/raw" | grep -F -x -f - "$work/raw" | sed 's/^/__odr_asan./' > "$work/odr" || true
grep -F -x -v -f "$work/odr" "$work/raw" | c++filt | sort -u > "$work/symbols" || true
grep -v -e '^[[:space:]]*#' -e '^[[:space:]]*$' "$list" > "$work/lines"
grep -v '^toolchain ' "$work/lines" > "$work/api" || true
{ grep '^toolchain ' "$work/lines" || true; } | sed 's/^toolchain //' > "$work/toolchain"

status=0
count=$(wc -l < "$work/symbols")
echo "$count exported symbols in $library"

if grep -E -i "$internal" "$list" > "$work/bad-list"; then
  echo "FAIL: the list names internal parts:" ; cat "$work/bad-list"; status=1
fi
if grep -E "$internal" "$work/symbols" > "$work/bad-symbols"; then
  echo "FAIL: internal symbols are exported:"; cat "$work/bad-symbols"; status=1
fi

# Symbols no API line covers; of those, the toolchain's own are allowed only
# when they name nothing of velmora's.
grep -E -x -v -f "$work/api" "$work/symbols" > "$work/rest" || true
grep -v 'velmora' "$work/rest" | grep -E -x -f "$work/toolchain" > "$work/toolchain-symbols" || true
grep -F -x -v -f "$work/toolchain-symbols" "$work/rest" > "$work/unlisted" || true
if [[ -s $work/unlisted ]]; then
  echo "FAIL: exported symbols not in the public list:"; cat "$work/unlisted"; status=1
fi

# Every API line still describes something the library exports.
while IFS= read -r pattern; do
  if ! grep -E -x -q -e "$pattern" "$work/symbols"; then
    echo "FAIL: no exported symbol matches the list's line: $pattern"; status=1
  fi
done < "$work/api"

[[ $status == 0 ]] && echo "OK: only the public API is exported ($(wc -l < "$work/toolchain-symbols") of the toolchain's own)"
exit $status
