#!/bin/sh
# A DOS program's start and end in the DOS emulator, headless: from the `s`
# line to the program's first instruction (target below 1 s), and from the
# emulator's end to the presentation going on (target below 100 ms).
# The program (assembled by nasm) creates a file as its first act; the
# emulator's process is watched in /proc; the --exec-log line is written as
# the script goes on to its next line. Beside it, the peer: dosbox started by
# hand on the same program with the same settings.
#   bench/dos_program_start.sh [path/to/talpa] [runs]
set -eu
TALPA=${1:-build/talpa}
RUNS=${2:-10}
[ -x "$TALPA" ] || { echo "no talpa binary at $TALPA" >&2; exit 2; }
for tool in nasm dosbox python3; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (deps/debian.txt)" >&2; exit 2; }
done
TALPA=$(cd "$(dirname "$TALPA")" && pwd)/$(basename "$TALPA")
WORK=$(mktemp -d "${TMPDIR:-/tmp}/talpa-dosbench-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
cat > "$WORK/first.asm" <<'ASM'
org 100h
  mov ah, 3Ch
  xor cx, cx
  mov dx, fname
  int 21h
  mov ax, 4C00h
  int 21h
fname db 'FIRST.TXT', 0
ASM
nasm -f bin -o "$WORK/FIRST.COM" "$WORK/first.asm"
printf 'O2\r\ns FIRST.COM\r\nRF0 0 100 100\r\n' > "$WORK/A.SCR"

python3 - "$TALPA" "$RUNS" "$WORK" <<'PY'
import os, statistics, subprocess, sys, time
talpa, runs, work = sys.argv[1], int(sys.argv[2]), sys.argv[3]
tmp = os.path.join(work, "tmp")
os.makedirs(tmp, exist_ok=True)
env = dict(os.environ, TMPDIR=tmp)

def emulator_running():
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                if tmp.encode() + b"/talpa-" in f.read():
                    return True
        except OSError:
            pass
    return False

# The player's own start to its first line, without a program.
starts = []
for _ in range(runs):
    t = time.monotonic()
    subprocess.run([talpa, "--headless", "O2"], cwd=work, env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    starts.append(time.monotonic() - t)

# The peer: the emulator started by hand on the same program, with the
# settings TALPA gives a headless run, to the program's first act.
with open(os.path.join(work, "peer.conf"), "w") as f:
    f.write("[mixer]\nnosound=true\n[cpu]\ncycles=max\n[autoexec]\n"
            f"mount c \"{work}\"\nc:\nFIRST.COM\nexit\n")
peer = []
for _ in range(runs):
    try:
        os.unlink(os.path.join(work, "FIRST.TXT"))
    except FileNotFoundError:
        pass
    t0 = time.monotonic()
    proc = subprocess.Popen(["dosbox", "-conf", os.path.join(work, "peer.conf")], cwd=work,
                            env=dict(env, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy"),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while not os.path.exists(os.path.join(work, "FIRST.TXT")) and time.monotonic() - t0 < 30:
        time.sleep(0.0005)
    peer.append(time.monotonic() - t0)
    proc.wait()

first, spawn, back, total = [], [], [], []
for _ in range(runs):
    for name in ("FIRST.TXT", "exec.log"):
        try:
            os.unlink(os.path.join(work, name))
        except FileNotFoundError:
            pass
    t0 = time.monotonic()
    proc = subprocess.Popen([talpa, "--headless", "--exec-log", "exec.log", "A.SCR"], cwd=work,
                            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    t_spawn = t_first = t_gone = t_log = None
    while proc.poll() is None or t_log is None:
        now = time.monotonic()
        running = emulator_running()
        if t_spawn is None and running:
            t_spawn = now
        if t_first is None and os.path.exists(os.path.join(work, "FIRST.TXT")):
            t_first = now
        if t_spawn is not None and t_gone is None and not running:
            t_gone = now
        if t_log is None and os.path.exists(os.path.join(work, "exec.log")) and \
                os.path.getsize(os.path.join(work, "exec.log")) > 0:
            t_log = now
        if proc.poll() is not None and t_log is None and now - t0 > 30:
            break
        time.sleep(0.0005)
    proc.wait()
    total.append(time.monotonic() - t0)
    if None in (t_spawn, t_first, t_gone, t_log):
        print("a run was not seen whole; skipped", file=sys.stderr)
        continue
    first.append(t_first - t0)
    spawn.append(t_spawn - t0)
    back.append(max(0.0, t_log - t_gone))

ms = lambda xs: f"{statistics.median(xs) * 1000:7.1f} ms (min {min(xs) * 1000:.1f}, max {max(xs) * 1000:.1f})"
print(f"player start and end, no program:       {ms(starts)}")
print(f"launch to the emulator's process:       {ms(spawn)}")
print(f"launch to the program's first act:      {ms(first)}")
print(f"  so the s line to the first act is at most {statistics.median(first) * 1000:.1f} ms, the player's start included (target < 1000)")
print(f"dosbox by hand to the program's first act: {ms(peer)}")
print(f"  ratio, median: {statistics.median(first) / statistics.median(peer):.2f}, min: {min(first) / min(peer):.2f}")
print(f"emulator gone to the script going on:   {ms(back)}  (target < 100)")
print(f"whole run:                              {ms(total)}")
PY
