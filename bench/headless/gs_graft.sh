#!/bin/sh
# The headless boot and frame loop of an old commit, timed with its own GS
# and with a newer GS grafted in, in one run, side by side.
#
#   bench/headless/gs_graft.sh [OPTIONS] REPO SCRATCH
#
# Makes two detached worktrees of the old commit in SCRATCH: "before", as it
# is, and "graft", with platform/gs replaced by that of the newer commit
# (and the old tree's own copy of the CSR read, which the newer GS defines,
# left out). Builds both as release trees with the content the boot needs,
# checks that both draw the same (a kept picture every FRAMES/6 fields and,
# with gdb, local memory at the end, compared byte for byte), then runs
# them in turn ROUNDS times and prints each one's user processor time,
# fields per second, the medians and the ratio. Build logs and pictures
# stay in SCRATCH; a second run with the same commits builds nothing again.
#
# Options (--opt=value or --opt value):
#   --base COMMIT   the old commit (default 81edf31, before the GS work)
#   --gs COMMIT     whose platform/gs is grafted in (default REPO's HEAD)
#   --rounds N      timed runs of each tree (default 5)
#   --frames N      fields a run (default 1200)
#   --jobs N        build jobs (default 4)
#   --also BINARY   a further vorlante to time in the same rounds (today's
#                   whole run, say); its pictures are not compared
#   --remove        delete both worktrees and their builds at the end
#   --help, --version
set -eu
me=gs_graft.sh
here=$(cd "$(dirname "$0")" && pwd)

usage() { sed -n '2,/^set -eu/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//'; }
bad() { echo "$me: $*" >&2; exit 2; }
whole() { case $2 in '' | *[!0-9]* | 0) bad "$1 is a whole number from 1, not \"$2\"" ;; esac; }

base=81edf31 gs=HEAD rounds=5 frames=1200 jobs=4 also="" remove=0
set_opt() {
  case $1 in
    --base) base=$2 ;;
    --gs) gs=$2 ;;
    --rounds) whole "$1" "$2"; rounds=$2 ;;
    --frames) whole "$1" "$2"; frames=$2 ;;
    --jobs) whole "$1" "$2"; jobs=$2 ;;
    --also) also=$2 ;;
  esac
}
npos=0 pos1="" pos2=""
take() { npos=$((npos + 1)); [ "$npos" -gt 2 ] || eval "pos$npos=\$1"; }
while [ $# -gt 0 ]; do
  case $1 in
    --help) usage; exit 0 ;;
    --version)
      sed -n 's/^project(vorlante VERSION \([0-9.]*\).*/\1/p' "$here/../../CMakeLists.txt" |
        sed "s/^/$me /"
      exit 0 ;;
    --remove) remove=1 ;;
    --base=* | --gs=* | --rounds=* | --frames=* | --jobs=* | --also=*)
      set_opt "${1%%=*}" "${1#*=}" ;;
    --base | --gs | --rounds | --frames | --jobs | --also)
      [ $# -ge 2 ] || bad "$1 needs a value"
      set_opt "$1" "$2"; shift ;;
    --) shift; for a in "$@"; do take "$a"; done; break ;;
    -?*) bad "unknown option \"$1\" (--help lists them)" ;;
    *) take "$1" ;;
  esac
  shift
done
[ "$npos" -eq 2 ] || bad "takes REPO and SCRATCH (--help)"
repo=$(cd "$pos1" 2>/dev/null && pwd) || bad "no folder \"$pos1\""
git -C "$repo" rev-parse --git-dir >/dev/null 2>&1 || bad "\"$pos1\" is not a git checkout"
mkdir -p "$pos2" 2>/dev/null || bad "cannot make \"$pos2\""
scratch=$(cd "$pos2" && pwd)
base_id=$(git -C "$repo" rev-parse --verify -q "$base^{commit}") || bad "no commit \"$base\" in $repo"
gs_id=$(git -C "$repo" rev-parse --verify -q "$gs^{commit}") || bad "no commit \"$gs\" in $repo"
[ -z "$also" ] || [ -x "$also" ] || bad "no program \"$also\""
command -v python3 >/dev/null 2>&1 || { echo "$me: needs python3 (to read a run's user time)" >&2; exit 1; }
short() { git -C "$repo" rev-parse --short "$1"; }
echo "old loop $(short "$base_id"), its GS (before) and the GS of $(short "$gs_id") (graft), $frames fields a run"

# A detached worktree of the old commit, reset to it (a run again rebuilds
# only what the graft changed).
tree() {
  t=$scratch/$1
  if [ ! -e "$t/.git" ]; then
    git -C "$repo" worktree add -q --detach "$t" "$base_id"
  fi
  git -C "$t" checkout -q --force --detach "$base_id"
  git -C "$t" clean -q -fd -e build
}
g=$scratch/graft
stamp=$scratch/graft.commits
gs_tree=$(git -C "$repo" rev-parse "$gs_id:platform/gs")
tree before
if [ ! -e "$g/.git" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$base_id $gs_tree" ]; then
  rm -f "$stamp"
  tree graft
  rm -rf "$g/platform/gs"
  git -C "$repo" archive "$gs_id" platform/gs | tar -x -C "$g"
  # The newer GS defines the CSR read (and its FIELD bit) itself; the old
  # tree had them in platform/graph.
  if grep -q '^u64 gs_csr_read();' "$g/platform/gs/gs.h" &&
     grep -q '^u64 gs_csr_read();' "$g/platform/graph/graph.h"; then
    sed -i -e '/^constexpr u64 GS_CSR_FIELD = /d' -e '/^u64 gs_csr_read();/d' \
      -e 's|^#include "platform/types.h"$|&\n#include "platform/gs/gs.h" // gs_csr_read, GS_CSR_FIELD|' \
      "$g/platform/graph/graph.h"
    sed -i '/^u64 gs_csr_read() {.*}$/d' "$g/platform/graph/graph_vsync.cpp"
    if grep -q 'gs_csr_read() {' "$g/platform/graph/graph_vsync.cpp" ||
       ! grep -q 'platform/gs/gs.h' "$g/platform/graph/graph.h"; then
      echo "$me: the old tree's CSR read is not where the graft expects it" >&2
      exit 1
    fi
  fi
  echo "$base_id $gs_tree" >"$stamp"
fi
echo "graft: $(git -C "$g" status --porcelain | wc -l) files changed from $(short "$base_id")"

build() {
  t=$scratch/$1
  log=$scratch/$1.build.log
  echo "building $1 (log $log)"
  if ! { cmake -S "$t" -B "$t/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release &&
         cmake --build "$t/build/release" -j "$jobs" \
           --target vorlante sound_bank bmfont_sheets songs disc; } >"$log" 2>&1; then
    tail -n 20 "$log" >&2
    echo "$me: $1 did not build" >&2
    exit 1
  fi
}
build before
build graft
prog() { echo "$scratch/$1/build/release/host/vorlante"; }

# Both trees draw the same fields: six kept pictures over the run and, where
# gdb is there, all of local memory as the run ends (the old boot's fields
# are black; its memory holds what it uploaded).
every=$((frames / 6))
[ "$every" -ge 1 ] || every=1
command -v gdb >/dev/null 2>&1 && memory=1 || memory=0
for t in before graft; do
  rm -rf "$scratch/$t.pictures" "$scratch/$t.memory"
  mkdir -p "$scratch/$t.pictures"
  set -- --headless --frames "$frames" --shots-every "$every:$scratch/$t.pictures"
  if [ "$memory" = 1 ]; then
    gdb -q -batch -ex 'set pagination off' -ex 'set breakpoint pending on' -ex 'break exit' \
      -ex "run $* >/dev/null 2>&1" \
      -ex 'set $p = ((unsigned char *(*)(void)) host_gs_vram)()' \
      -ex "dump binary memory $scratch/$t.memory \$p \$p+4194304" "$(prog $t)" >/dev/null 2>&1
    [ -s "$scratch/$t.memory" ] || { echo "$me: no local memory from $t's run under gdb" >&2; exit 1; }
  else
    "$(prog $t)" "$@" >/dev/null 2>&1
  fi
done
n=$(ls "$scratch/before.pictures" | wc -l)
[ "$n" -ge 1 ] || { echo "$me: the old tree kept no pictures" >&2; exit 1; }
if ! diff -r "$scratch/before.pictures" "$scratch/graft.pictures" >/dev/null; then
  echo "$me: the two trees drew different pictures (see $scratch/*.pictures)" >&2
  exit 1
fi
echo "pictures: $n fields kept by each tree, the same bytes"
if [ "$memory" = 1 ]; then
  if ! cmp -s "$scratch/before.memory" "$scratch/graft.memory"; then
    echo "$me: the two trees end with different local memory (see $scratch/*.memory)" >&2
    exit 1
  fi
  echo "local memory at the end: the same bytes in both, md5 $(md5sum <"$scratch/graft.memory" | cut -c1-32)"
else
  echo "local memory not compared (no gdb)"
fi

times=$scratch/times
rm -rf "$times"
mkdir -p "$times"
# User processor time of one headless run in seconds, to the microsecond
# (the run's own resource use, as the kernel counts it).
run() { # NAME PROGRAM
  python3 - "$2" --headless --frames "$frames" >>"$times/$1" <<'EOF'
import os, sys
pid = os.fork()
if pid == 0:
    null = os.open(os.devnull, os.O_WRONLY)
    os.dup2(null, 1)
    os.dup2(null, 2)
    os.execv(sys.argv[1], sys.argv[1:])
_, status, use = os.wait4(pid, 0)
if status != 0:
    sys.exit(f"gs_graft.sh: {sys.argv[1]} failed ({status})")
print(f"{use.ru_utime:.3f}")
EOF
}
i=0
while [ "$i" -lt "$rounds" ]; do
  run before "$(prog before)"
  run graft "$(prog graft)"
  [ -z "$also" ] || run also "$also"
  i=$((i + 1))
done

median() { sort -n "$times/$1" | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }
for t in before graft ${also:+also}; do
  sort -n "$times/$t" | awk -v name="$t" -v f="$frames" '{ t[NR] = $1; all = all " " $1 }
    END { m = t[int((NR + 1) / 2)]
          printf "%s: user s%s; median %.3f s (%.0f fields/s), best %.3f s\n", name, all, m, f / m, t[1] }'
done
b=$(median before) a=$(median graft)
echo "$b $a" | awk '{ printf "graft is %.2f times as fast as before (medians)\n", $1 / $2 }'
if [ -n "$also" ]; then
  c=$(median also)
  echo "$b $c" | awk -v p="$also" '{ printf "also (%s) is %.2f times as fast as before (medians)\n", p, $1 / $2 }'
fi

if [ "$remove" = 1 ]; then
  git -C "$repo" worktree remove --force "$scratch/before"
  git -C "$repo" worktree remove --force "$scratch/graft"
  git -C "$repo" worktree prune
fi
