#!/bin/sh
# Times two gs_replay builds on one recording in turn, ROUNDS rounds each
# (one replay a round, the two binaries alternating, so both meet the same
# load), and prints each one's rounds, median and best in milliseconds a
# field, then the ratio of the medians and of the bests.
#   bench/gsreplay/side_by_side.sh BEFORE_REPLAY AFTER_REPLAY FILE [ROUNDS]
set -eu
if [ "${1:-}" = "--help" ]; then
  sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'
  exit 0
fi
if [ $# -lt 3 ] || [ $# -gt 4 ]; then
  echo "side_by_side.sh: BEFORE_REPLAY AFTER_REPLAY FILE [ROUNDS] (--help)" >&2
  exit 2
fi
before=$1 after=$2 file=$3 rounds=${4:-5}
case $rounds in '' | *[!0-9]*) echo "side_by_side.sh: ROUNDS is a whole number, not \"$rounds\"" >&2; exit 2 ;; esac
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
i=0
while [ "$i" -lt "$rounds" ]; do
  "$before" --rounds 1 "$file" | sed -n 's/.*(\([0-9.]*\) ms a field.*memory \([0-9a-f]*\).*/\1 \2/p' >>"$tmp/before"
  "$after" --rounds 1 "$file" | sed -n 's/.*(\([0-9.]*\) ms a field.*memory \([0-9a-f]*\).*/\1 \2/p' >>"$tmp/after"
  i=$((i + 1))
done
summary() {
  sort -n "$tmp/$1" | awk -v name="$1" '{ t[NR] = $1; m[$2] = 1 }
    END { n = 0; for (k in m) { d = d (n++ ? "," : "") k }
          printf "%s: median %.4f best %.4f ms a field (%d rounds), memory %s\n", name, t[int((NR + 1) / 2)], t[1], NR, d }'
}
summary before
summary after
b=$(sort -n "$tmp/before" | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)], t[1] }')
a=$(sort -n "$tmp/after" | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)], t[1] }')
echo "$b $a" | awk '{ printf "after is %.2f times as fast (medians), %.2f (bests)\n", $1 / $3, $2 / $4 }'
