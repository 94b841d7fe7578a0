#!/usr/bin/env bash
# Writes everything a user sees from the programs into one folder, so that two
# builds can be compared byte for byte (a restructuring must change none of it):
#
#   scripts/snapshot-outputs.sh PROGRAMS OUT
#   diff -r OUT-before OUT-after
#
# PROGRAMS is a folder searched (recursively) for velmora85, velmora9,
# velmora11, velmora-import, velmora-render and converter_corpus: a build
# folder, or a folder the programs of an earlier build were copied to.
#
# OUT receives:
#   examples-<program>/   the example reports converted by each program: .rpt and log
#   access/               examples/access-export imported, converted: .lyt, .rpt, log
#   corpus/               the 2,000-layout benchmark corpus converted: .rpt and log
#   render/               velmora-render --text listing, pdftotext of the PDF and
#                         the PNG pages of every example report and imported example
#   shared-import/        the .lyt files imported from ../shared/saveastext (when present)
#   shared-convert/       those layouts converted by velmora11: .rpt and log
# Paths that name the run's own folders are written as @OUT@ and @HERE@.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
[ $# -eq 2 ] || { echo "usage: $0 PROGRAMS OUT" >&2; exit 2; }
programs="$(cd "$1" && pwd)"
mkdir -p "$2"
out="$(cd "$2" && pwd)"
rm -rf "${out:?}"/*

find_program() {
  local found
  found="$(find "$programs" -type f -name "$1" -perm -u+x | head -1)"
  [ -n "$found" ] || { echo "no $1 under $programs" >&2; exit 1; }
  echo "$found"
}
velmora11="$(find_program velmora11)"
import="$(find_program velmora-import)"
render="$(find_program velmora-render)"
corpus_maker="$(find_program converter_corpus)"

source "$here/scripts/lib/example-data-source.sh"
make_example_data_source "$out/.db"
make_settings_keeping_inputs "$out/.config"
export VELMORA_UI=console

# Replaces the run's folders in the text files of a folder, so two runs made in
# different folders compare equal.
neutral_paths() {
  find "$1" -type f \( -name '*.txt' -o -name '*.rpt' -o -name '*.lyt' \) -print0 |
    xargs -0 -r sed -i -e "s#$out#@OUT@#g" -e "s#$here#@HERE@#g"
}

for name in velmora85 velmora9 velmora11; do
  program="$(find_program "$name")"
  dir="$out/examples-$name"
  mkdir -p "$dir"
  cp "$here/examples/reports.txt" "$dir/reports.txt"
  (cd "$here/examples" && "$program" "$dir/reports.txt" >/dev/null)
done

mkdir -p "$out/access"
"$import" --dsn Northwind --out "$out/access" "$here/examples/access-export" >/dev/null
(cd "$out/access" && "$velmora11" reports.txt >/dev/null)

mkdir -p "$out/corpus"
"$corpus_maker" "$out/corpus" 2000 "$here/examples/logo.bmp" >/dev/null
(cd "$out/corpus" && "$velmora11" reports.txt >/dev/null)

mkdir -p "$out/render"
for report in "$out/examples-velmora11"/*.rpt "$out/access"/*.rpt; do
  base="$(basename "$(dirname "$report")")-$(basename "${report%.rpt}")"
  "$render" --now '2026-01-02 03:04:05' --text "$report" > "$out/render/$base.txt" 2>&1 || echo "exit $?" >> "$out/render/$base.txt"
  "$render" --now '2026-01-02 03:04:05' -o "$out/render/$base.pdf" "$report" >/dev/null 2>&1 || true
  [ -f "$out/render/$base.pdf" ] && pdftotext -layout "$out/render/$base.pdf" "$out/render/$base.pdf.txt" && rm "$out/render/$base.pdf"
  mkdir -p "$out/render/$base-png"
  "$render" --now '2026-01-02 03:04:05' --dpi 48 --png "$out/render/$base-png" "$report" >/dev/null 2>&1 || true
done

shared="$here/../shared/saveastext"
if [ -d "$shared" ]; then
  mkdir -p "$out/shared-import"
  "$import" --dsn Northwind --out "$out/shared-import" "$shared" > "$out/shared-import-messages.txt" 2>&1 || true
  cp -r "$out/shared-import" "$out/shared-convert"
  (cd "$out/shared-convert" && "$velmora11" reports.txt >/dev/null 2>&1 || true)
  find "$out/shared-convert" -name '*.lyt' -delete
else
  echo "no $shared: the shared exports are not compared" >&2
fi

rm -rf "$out/.db" "$out/.config"
neutral_paths "$out"
echo "snapshot written to $out ($(find "$out" -type f | wc -l) files)"
