"""The Pillow side of the picture rows, run by /usr/bin/python3 as a child of
the row program so that both sides alternate in one run.

Reads one request per line on stdin, tab-separated:
    draft<TAB>n<TAB>path          n x open().draft("RGB", size).resize(size)
    plain<TAB>n<TAB>path[<TAB>path...]
                                  n passes of open().resize(size) over the paths
and answers each with one line: the seconds the n iterations took, measured
here with time.perf_counter, so that process start-up and the pipe are not
counted. An empty line or end of input ends the process.
"""
import sys
import time

from PIL import Image

SIZE = (350, 400)


def draft(path):
    with Image.open(path) as im:
        im.draft("RGB", SIZE)
        return im.resize(SIZE)


def plain(path):
    with Image.open(path) as im:
        return im.resize(SIZE)


def main():
    for line in sys.stdin:
        line = line.rstrip("\n")
        if not line:
            break
        kind, n, *paths = line.split("\t")
        step = draft if kind == "draft" else plain
        start = time.perf_counter()
        for _ in range(int(n)):
            for path in paths:
                step(path)
        print(repr(time.perf_counter() - start), flush=True)


if __name__ == "__main__":
    main()
