#!/usr/bin/env python3
"""The computer levels against Stockfish: a ladder over short openings at Stockfish's Skill Levels, the
bare-king endings Hard and Expert must win, and how long our side takes to answer.

Our side is `chess-cli uci` at a level; Stockfish plays the other side and a second Stockfish referees
every move (its legal moves, check and the position's FEN), so no move of ours is taken on trust. Run by
bench/strength/run, which installs Stockfish and builds chess-cli first.
"""
import argparse
import json
import math
import multiprocessing
import os
import select
import statistics
import subprocess
import sys
import time

LEVEL_NAMES = {0: "Easy", 1: "Medium", 2: "Hard", 3: "Expert", 4: "Master"}

# Short openings in coordinate moves, each played once with either colour.
OPENINGS = [
    "e2e4 e7e5", "e2e4 c7c5", "e2e4 e7e6", "e2e4 c7c6", "d2d4 d7d5", "d2d4 g8f6",
    "c2c4 e7e5", "g1f3 d7d5", "e2e4 d7d5", "d2d4 f7f5", "b1c3 e7e5", "e2e4 g7g6",
    "d2d4 e7e6", "c2c4 c7c5", "g2g3 d7d5", "e2e4 b8c6",
]

# The attacking side (White) to move against a bare king: four with a queen, four with a rook.
BARE_KING_STARTS = [
    "8/8/8/3k4/8/8/8/Q3K3 w - - 0 1",
    "8/8/8/4k3/8/8/Q7/6K1 w - - 0 1",
    "8/3k4/8/8/8/8/5K2/7Q w - - 0 1",
    "1K6/8/8/8/4k3/8/8/6Q1 w - - 0 1",
    "8/8/8/3k4/8/8/8/R3K3 w - - 0 1",
    "8/8/8/4k3/8/8/R7/6K1 w - - 0 1",
    "8/3k4/8/8/8/8/5K2/7R w - - 0 1",
    "1K6/8/8/8/4k3/8/8/6R1 w - - 0 1",
]

POINTS = {"p": 1, "n": 3, "b": 3, "r": 5, "q": 9, "k": 0}
MAX_PLIES = 400


class Engine:
    """A UCI engine in a child process, spoken to line by line."""

    def __init__(self, argv):
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.buffer = ""

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def lines_until(self, prefix, timeout=120.0):
        """Lines read up to and including the first that starts with prefix."""
        out = []
        end = time.monotonic() + timeout
        fd = self.proc.stdout.fileno()
        while True:
            while "\n" in self.buffer:
                line, self.buffer = self.buffer.split("\n", 1)
                out.append(line)
                if line.startswith(prefix):
                    return out
            left = end - time.monotonic()
            if left <= 0:
                raise TimeoutError("no '%s' from %s" % (prefix, self.proc.args))
            ready, _, _ = select.select([fd], [], [], left)
            if ready:
                chunk = os.read(fd, 65536).decode()
                if not chunk:
                    raise EOFError("%s ended" % (self.proc.args,))
                self.buffer += chunk

    def ready(self):
        self.send("isready")
        self.lines_until("readyok")

    def close(self):
        try:
            self.send("quit")
            self.proc.wait(timeout=5)
        except Exception:
            self.proc.kill()


def position_command(start, moves):
    head = "position startpos" if start is None else "position fen " + start
    return head + (" moves " + " ".join(moves) if moves else "")


class Referee:
    """Stockfish asked about a position: its FEN, whether the side to move is in check, its legal moves."""

    def __init__(self, path):
        self.sf = Engine([path])
        self.sf.send("uci")
        self.sf.lines_until("uciok")

    def look(self, start, moves):
        self.sf.send(position_command(start, moves))
        self.sf.send("d")
        self.sf.send("isready")
        fen, checked = None, False
        for line in self.sf.lines_until("readyok"):
            if line.startswith("Fen: "):
                fen = line[5:].strip()
            elif line.startswith("Checkers:"):
                checked = bool(line[9:].strip())
        self.sf.send("go perft 1")
        legal = set()
        for line in self.sf.lines_until("Nodes searched"):
            if ": " in line and not line.startswith("Nodes"):
                legal.add(line.split(":")[0].strip())
        return fen, checked, legal


def lead_of(fen, white):
    lead = 0
    for c in fen.split()[0]:
        if c.lower() in POINTS:
            value = POINTS[c.lower()]
            lead += value if c.isupper() == white else -value
    return lead


def insufficient(fen):
    pieces = [c for c in fen.split()[0] if c.isalpha() and c.lower() != "k"]
    if any(c.lower() in "pqr" for c in pieces):
        return False
    if len(pieces) <= 1:
        return True
    # Bishops only, all on squares of one colour.
    if all(c.lower() == "b" for c in pieces):
        colours = set()
        for r, row in enumerate(fen.split()[0].split("/")):
            f = 0
            for c in row:
                if c.isdigit():
                    f += int(c)
                    continue
                if c.lower() == "b":
                    colours.add((r + f) % 2)
                f += 1
        return len(colours) == 1
    return False


def key_of(fen):
    return " ".join(fen.split()[:4])


WORKER = {}


def worker_init(cli, stockfish):
    WORKER["ours"] = Engine([cli, "uci"])
    WORKER["ours"].send("uci")
    WORKER["ours"].lines_until("uciok")
    WORKER["sf"] = Engine([stockfish])
    WORKER["sf"].send("uci")
    WORKER["sf"].lines_until("uciok")
    WORKER["sf"].send("setoption name Threads value 1")
    WORKER["sf"].send("setoption name Hash value 16")
    WORKER["ref"] = Referee(stockfish)


def play(task):
    """One game; task: kind, level, ours_white, start FEN or None, opening moves, skill, movetime."""
    kind, level, ours_white, start, opening, skill, movetime = task
    ours, sf, ref = WORKER["ours"], WORKER["sf"], WORKER["ref"]
    ours.send("ucinewgame")
    ours.send("setoption name Level value %d" % level)
    ours.ready()
    sf.send("ucinewgame")
    sf.send("setoption name Skill Level value %d" % skill)
    sf.ready()

    moves = list(opening)
    seen = {}
    times = []
    ahead = False
    result = {"kind": kind, "level": level, "skill": skill, "start": start, "white": ours_white}
    while True:
        fen, checked, legal = ref.look(start, moves)
        white_to_move = fen.split()[1] == "w"
        key = key_of(fen)
        seen[key] = seen.get(key, 0) + 1
        if lead_of(fen, ours_white) >= 3:
            ahead = True
        ours_to_move = white_to_move == ours_white
        outcome = reason = None
        if not legal:
            if checked:
                outcome, reason = ("loss" if ours_to_move else "win"), "mate"
            else:
                outcome, reason = "draw", "stalemate"
        elif seen[key] >= 3:
            outcome, reason = "draw", "repetition"
        elif int(fen.split()[4]) >= 100:
            outcome, reason = "draw", "fifty"
        elif insufficient(fen):
            outcome, reason = "draw", "material"
        elif len(moves) >= MAX_PLIES:
            outcome, reason = "draw", "length"
        if outcome:
            result.update(outcome=outcome, reason=reason, plies=len(moves) - len(opening), ahead=ahead,
                          times=times, final_lead=lead_of(fen, ours_white), final=fen,
                          last=" ".join(moves[-8:]), ours_last=not ours_to_move, moves=moves)
            return result
        if ours_to_move:
            ours.send(position_command(start, moves))
            t0 = time.monotonic()
            ours.send("go")
            answer = ours.lines_until("bestmove")[-1].split()[1]
            times.append((time.monotonic() - t0) * 1000.0)
        else:
            sf.send(position_command(start, moves))
            sf.send("go movetime %d" % movetime)
            answer = sf.lines_until("bestmove")[-1].split()[1]
        if answer not in legal:
            result.update(outcome="loss" if ours_to_move else "win", reason="illegal " + answer,
                          plies=len(moves) - len(opening), ahead=ahead, times=times,
                          final_lead=lead_of(fen, ours_white), final=fen, last="", ours_last=False, moves=moves)
            return result
        moves.append(answer)


def elo(score):
    if score <= 0.0:
        return "-inf"
    if score >= 1.0:
        return "+inf"
    return "%+d" % round(-400.0 * math.log10(1.0 / score - 1.0))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cli", required=True)
    ap.add_argument("--stockfish", required=True)
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--openings", type=int, default=len(OPENINGS), help="openings per pairing (x2 colours)")
    ap.add_argument("--rounds", type=int, default=2, help="times each opening is played with each colour")
    ap.add_argument("--movetime", type=int, default=20, help="Stockfish's ms a move in the ladder")
    ap.add_argument("--master", action="store_true", help="also Master (level 4) at Skill 6")
    ap.add_argument("--levels", default="0,1,2,3", help="the levels of the ladder")
    ap.add_argument("--no-bare", action="store_true", help="leave out the bare-king games")
    ap.add_argument("--record", help="also write every game (its moves and result) to this file, one JSON object a line")
    a = ap.parse_args()

    openings = [o.split() for o in OPENINGS[: a.openings]]
    tasks = []
    pairings = [(int(level), skill) for level in a.levels.split(",") if level for skill in range(4)]
    if a.master:
        pairings.append((4, 6))
    for level, skill in pairings:
        for _ in range(a.rounds):
            for o in openings:
                for white in (True, False):
                    tasks.append(("ladder", level, white, None, o, skill, a.movetime))
    for level in () if a.no_bare else (1, 2, 3):
        for start in BARE_KING_STARTS:
            tasks.append(("bare", level, True, start, [], 20, 30))

    began = time.monotonic()
    results = []
    with multiprocessing.Pool(a.jobs, initializer=worker_init, initargs=(a.cli, a.stockfish)) as pool:
        for r in pool.imap_unordered(play, tasks):
            results.append(r)
            if len(results) % 50 == 0:
                print("... %d of %d games" % (len(results), len(tasks)), file=sys.stderr, flush=True)
    elapsed = time.monotonic() - began
    if a.record:
        with open(a.record, "w") as f:
            for r in results:
                f.write(json.dumps(r) + "\n")

    sf_version = subprocess.run([a.stockfish], input="uci\nquit\n", capture_output=True, text=True)
    name = next((l[8:] for l in sf_version.stdout.splitlines() if l.startswith("id name ")), "Stockfish")
    print("Levels against %s (ladder: Stockfish %d ms a move, %d openings x 2 colours x %d rounds a pairing)" %
          (name, a.movetime, len(openings), a.rounds))
    print()
    print("| level | vs Skill | games | won | drawn | lost | score | rating difference |")
    print("|---|---|---|---|---|---|---|---|")
    ladder = [r for r in results if r["kind"] == "ladder"]
    for level, skill in pairings:
        rs = [r for r in ladder if r["level"] == level and r["skill"] == skill]
        w = sum(r["outcome"] == "win" for r in rs)
        d = sum(r["outcome"] == "draw" for r in rs)
        l = sum(r["outcome"] == "loss" for r in rs)
        s = (w + 0.5 * d) / max(1, len(rs))
        print("| %s | %d | %d | %d | %d | %d | %.0f%% | %s |" % (LEVEL_NAMES[level], skill, len(rs), w, d, l,
                                                              100 * s, elo(s)))
    print()
    print("Games in which the computer was 3 points of material ahead at some point, and the draws among")
    print("them that it drew while still 3 points ahead:")
    print()
    print("| level | games | won | drawn | lost | drawn while 3 ahead | draws by reason |")
    print("|---|---|---|---|---|---|---|")
    levels = sorted({lv for lv, _ in pairings})
    spoiled = []
    for level in levels:
        rs = [r for r in ladder if r["level"] == level and r["ahead"]]
        w = sum(r["outcome"] == "win" for r in rs)
        d = [r for r in rs if r["outcome"] == "draw"]
        l = sum(r["outcome"] == "loss" for r in rs)
        still = [r for r in d if r["final_lead"] >= 3]
        spoiled += still
        reasons = {}
        for r in d:
            reasons[r["reason"]] = reasons.get(r["reason"], 0) + 1
        text = ", ".join("%s %d" % kv for kv in sorted(reasons.items())) or "-"
        print("| %s | %d | %d | %d (%.1f%%) | %d | %d (%.1f%%) | %s |" % (
            LEVEL_NAMES[level], len(rs), w, len(d), 100.0 * len(d) / max(1, len(rs)), l, len(still),
            100.0 * len(still) / max(1, len(rs)), text))
    for r in spoiled:
        print("  %s drew by %s, %d ahead, %s moved last: %s ... %s" % (
            LEVEL_NAMES[r["level"]], r["reason"], r["final_lead"], "it" if r["ours_last"] else "Stockfish",
            r["last"], r["final"]))
    print()
    print("Bare king (the level as White from 8 starts, 4 with a queen, 4 with a rook; Stockfish defends at 30 ms):")
    print()
    print("| level | start | result | moves |")
    print("|---|---|---|---|")
    bare = sorted((r for r in results if r["kind"] == "bare"), key=lambda r: (r["level"], BARE_KING_STARTS.index(r["start"])))
    for r in bare:
        verdict = "mate" if r["outcome"] == "win" else "%s (%s)" % (r["outcome"], r["reason"])
        print("| %s | `%s` | %s | %d |" % (LEVEL_NAMES[r["level"]], r["start"], verdict, (r["plies"] + 1) // 2))
    for level in sorted({r["level"] for r in bare}):
        rs = [r for r in bare if r["level"] == level]
        print("%s mates %d of %d" % (LEVEL_NAMES[level], sum(r["outcome"] == "win" for r in rs), len(rs)))
    print()
    print("Answer times of our side (ms, from go to bestmove through the pipe):")
    print()
    print("| level | games | moves | median | 95th percentile | worst |")
    print("|---|---|---|---|---|---|")
    for kind in ("ladder", "bare"):
        for level in levels:
            rs = [r for r in results if r["kind"] == kind and r["level"] == level]
            ts = sorted(t for r in rs for t in r["times"])
            if not ts:
                continue
            p95 = ts[min(len(ts) - 1, int(0.95 * len(ts)))]
            print("| %s%s | %d | %d | %.1f | %.1f | %.1f |" % (LEVEL_NAMES[level], " (bare king)" if kind == "bare" else "",
                                                            len(rs), len(ts), statistics.median(ts), p95, ts[-1]))
    illegal = [r for r in results if r["reason"].startswith("illegal")]
    print()
    print("%d games in %.0f s; illegal moves: %d" % (len(results), elapsed, len(illegal)))
    for r in illegal:
        print("  %s" % r)


if __name__ == "__main__":
    main()
