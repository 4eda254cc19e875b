"""The Python side of the benchmark rows, run by /usr/bin/python3 (Debian's,
with Pillow) as a child of a row program so that both sides alternate in one
run.

Reads one request per line on stdin, tab-separated:
    draft<TAB>n<TAB>path          n x Image.open().draft("RGB", size).resize(size)
    plain<TAB>n<TAB>path[<TAB>path...]
                                  n passes of Image.open().resize(size) over the paths
    csv<TAB>n<TAB>path            n x list(csv.DictReader(...)) over the file
and answers each with one line: the seconds the n iterations took, measured
here with time.perf_counter, so that process start-up and the pipe are not
counted. An empty line or end of input ends the process.
"""
import csv
import sys
import time

SIZE = (350, 400)


def draft(path):
    from PIL import Image
    with Image.open(path) as im:
        im.draft("RGB", SIZE)
        return im.resize(SIZE)


def plain(path):
    from PIL import Image
    with Image.open(path) as im:
        return im.resize(SIZE)


def read_list(path):
    with open(path, encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f))


STEPS = {"draft": draft, "plain": plain, "csv": read_list}


def main():
    for line in sys.stdin:
        line = line.rstrip("\n")
        if not line:
            break
        kind, n, *paths = line.split("\t")
        step = STEPS[kind]
        start = time.perf_counter()
        for _ in range(int(n)):
            for path in paths:
                step(path)
        print(repr(time.perf_counter() - start), flush=True)


if __name__ == "__main__":
    main()
