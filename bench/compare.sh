#!/usr/bin/env bash
# bench/compare.sh: the board library's load and save as a whole process,
# side by side with its peers on the same entries. For each size it writes
# the same generated entries as a store and as a dvbv5 channel file, then
# times (median of several runs, page cache warm):
#   Quorvel  store_roundtrip: Open Board, Load Prog's, Save Prog's (with
#            fsync), Close Board
#   dfc      dvb-format-convert -I DVBV5 -O DVBV5 on the dvbv5 file
#   dd       dd if=STORE of=COPY conv=fsync (reads, writes and flushes the
#            same bytes), with dd's 512-byte blocks and with bs=1M
# and measures the peak resident set size of a load+save and of a reload
# above that of a session on an empty store, against the store's size.
# Backups are off (DBDVBX_BACKUPS=0): dd keeps none either.
# Not a CTest test: the 1M size alone takes about a minute.
set -euo pipefail
export DBDVBX_BACKUPS=0

version=1.0
usage() {
  cat <<USAGE
usage: bench/compare.sh [--runs N] [--sizes "N..."] [--build DIR]
Prints a Markdown table of Quorvel's load+save against dd conv=fsync and
dvb-format-convert, and of its peak memory against the store's size.
  --runs N       runs per measurement, the median is shown (default 5)
  --sizes "N..." entries per store (default "10000 100000 1000000")
  --build DIR    use store_gen and store_roundtrip from DIR/bench instead of
                 building them (Release) into build/bench
Needs dd and dvb-format-convert (Debian's dvb-tools; scripts/install-deps --test).
Exit status: 0 done, 1 a tool is missing or a run failed, 2 bad usage.
USAGE
}

runs=5
sizes="10000 100000 1000000"
build=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --help) usage; exit 0 ;;
    --version) echo "compare.sh $version"; exit 0 ;;
    --runs) [[ $# -ge 2 && "$2" =~ ^[1-9][0-9]*$ ]] || { usage >&2; exit 2; }; runs=$2; shift 2 ;;
    --sizes) [[ $# -ge 2 && "$2" =~ ^[0-9]+( [0-9]+)*$ ]] || { usage >&2; exit 2; }; sizes=$2; shift 2 ;;
    --build) [[ $# -ge 2 ]] || { usage >&2; exit 2; }; build=$2; shift 2 ;;
    *) usage >&2; exit 2 ;;
  esac
done

die() { echo "compare.sh: $*" >&2; exit 1; }
for tool in dd dvb-format-convert cmp awk; do
  command -v "$tool" >/dev/null || die "$tool not found (scripts/install-deps --test installs it)"
done

root=$(cd "$(dirname "$0")/.." && pwd)
if [[ -z "$build" ]]; then
  build="$root/build/bench"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORVEL_TESTS=OFF -DQUORVEL_BENCH=ON >/dev/null
  cmake --build "$build" -j"${JOBS:-$(nproc)}" --target store_gen store_roundtrip >/dev/null
fi
gen="$build/bench/store_gen"
roundtrip="$build/bench/store_roundtrip"
[[ -x "$gen" && -x "$roundtrip" ]] || die "no store_gen and store_roundtrip in $build/bench"

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-compare.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Runs a command, output discarded, and prints its wall time in microseconds.
micros() {
  local start=${EPOCHREALTIME/./}
  "$@" >/dev/null 2>&1 || die "failed: $*"
  echo $(( ${EPOCHREALTIME/./} - start ))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
rss() { "$roundtrip" --rss "$@" 2>/dev/null || die "failed: store_roundtrip $*"; }

# The empty-process baseline: a whole session on a store without entries.
mkdir -p "$work/empty"
"$gen" 0 "$work/empty/programs.tsv" "$work/empty/channels.conf" || die "store_gen failed"
baseline=$(for _ in $(seq "$runs"); do rss "$work/empty/programs.tsv"; done | median)

echo "| entries | store | Quorvel | dvb-format-convert | dd conv=fsync | dd bs=1M conv=fsync | Quorvel / dd | Quorvel / dd bs=1M | dfc / Quorvel | peak RSS load+save / store | peak RSS reload / store |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
for n in $sizes; do
  dir="$work/$n"
  mkdir -p "$dir"
  store="$dir/programs.tsv"
  "$gen" "$n" "$store" "$dir/channels.conf" || die "store_gen $n failed"
  cp "$store" "$dir/pristine.tsv"
  bytes=$(stat -c %s "$store")
  : >"$dir/q" ; : >"$dir/f" ; : >"$dir/d" ; : >"$dir/m" ; : >"$dir/rs" ; : >"$dir/rr"
  for _ in $(seq "$runs"); do
    rm -f "$dir/copy"
    micros dd if="$store" of="$dir/copy" conv=fsync >>"$dir/d"
    rm -f "$dir/copy"
    micros dd if="$store" of="$dir/copy" bs=1M conv=fsync >>"$dir/m"
    micros "$roundtrip" "$store" >>"$dir/q"
    micros dvb-format-convert -I DVBV5 -O DVBV5 "$dir/channels.conf" "$dir/out.conf" >>"$dir/f"
    rss "$store" >>"$dir/rs"
    rss --reload "$store" >>"$dir/rr"
  done
  cmp -s "$store" "$dir/pristine.tsv" || die "a save of the loaded $n-entry store did not rewrite it byte for byte"
  q=$(median <"$dir/q"); f=$(median <"$dir/f"); d=$(median <"$dir/d"); m=$(median <"$dir/m")
  rs=$(median <"$dir/rs"); rr=$(median <"$dir/rr")
  awk -v n="$n" -v bytes="$bytes" -v q="$q" -v f="$f" -v d="$d" -v m="$m" -v rs="$rs" -v rr="$rr" -v base="$baseline" '
    function ms(us) { return us >= 1e6 ? sprintf("%.2f s", us / 1e6) : sprintf("%.1f ms", us / 1e3) }
    BEGIN {
      printf "| %d | %.1f MB | %s | %s | %s | %s | %.2f | %.2f | %.1f | %.2f | %.2f |\n", n, bytes / 1e6, ms(q), ms(f),
             ms(d), ms(m), q / d, q / m, f / q, (rs - base) * 1024 / bytes, (rr - base) * 1024 / bytes
    }'
done
echo
echo "Medians of $runs runs; peak RSS above a session on an empty store ($baseline KiB); load average $(cut -d' ' -f1 /proc/loadavg) at the end."
