#!/usr/bin/env python3
"""Turns a play plan (.plan) into a scripted-input file for the engine.

usage: make_input.py PLAN OUT

A plan has one entry per line ('#' starts a comment):
  clicks FROM TO STEP   a left click at (200, 300) every STEP frames, where
                        nothing is to be chosen: it types a text at once or
                        passes its wait
  N EVENT               one event of the input file at frame N (see
                        docs/scripted-input.md); the steady clicks keep 400
                        frames away from it, so they never land on a choice
                        or a button the event is about
"""
import sys


def main():
    if len(sys.argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    events, clicks = [], []
    with open(sys.argv[1], encoding="utf-8") as plan:
        for number, line in enumerate(plan, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            words = line.split()
            if words[0] == "clicks" and len(words) == 4:
                first, last, step = map(int, words[1:])
                clicks.extend(range(first, last, step))
            elif words[0].isdigit() and len(words) > 1:
                events.append((int(words[0]), " ".join(words[1:])))
            else:
                sys.stderr.write("%s:%d: cannot read '%s'\n" % (sys.argv[1], number, line))
                return 2
    marked = [frame for frame, _ in events]
    for frame in clicks:
        if all(abs(frame - m) >= 400 for m in marked):
            events.append((frame, "click 200 300"))
    events.sort(key=lambda e: e[0])
    with open(sys.argv[2], "w", encoding="utf-8") as out:
        for frame, event in events:
            out.write("at %d %s\n" % (frame, event))
    return 0


if __name__ == "__main__":
    sys.exit(main())
