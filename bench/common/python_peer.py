"""The Python side of the benchmark rows, run by /usr/bin/python3 (Debian's,
with Pillow) as a child of a row program so that both sides alternate in one
run.

Reads one request per line on stdin, tab-separated:
    draft<TAB>n<TAB>path          n x Image.open().draft("RGB", size).resize(size)
    plain<TAB>n<TAB>path[<TAB>path...]
                                  n passes of Image.open().resize(size) over the paths
    csv<TAB>n<TAB>path            n x list(csv.DictReader(...)) over the file
    journals<TAB>n<TAB>path[<TAB>path...]
                                  n passes of csv.DictReader over every journal named,
                                  the rows merged into one list with the folder of each
    spectrogram_load<TAB>1<TAB>path
                                  reads the WAV file into memory (float32 of full scale)
    spectrogram<TAB>n<TAB>path    n x scipy.signal.spectrogram over the samples read:
                                  periodic Hann window of 256 frames, hop 64, no
                                  detrending, PSD; the bins up to 8 kHz in dB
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


def merge_journals(paths):
    rows = []
    for path in paths:
        folder = path.rsplit("/", 1)[0]
        with open(path, encoding="utf-8-sig", newline="") as f:
            for row in csv.DictReader(f):
                row["folder"] = folder
                rows.append(row)
    return rows


SAMPLES = {}


def spectrogram_load(path):
    import numpy as np
    from scipy.io import wavfile
    rate, data = wavfile.read(path)
    SAMPLES[path] = (rate, data.astype(np.float32) / np.float32(32768))


def spectrogram(path):
    import numpy as np
    from scipy import signal
    rate, x = SAMPLES[path]
    f, _, s = signal.spectrogram(x, fs=rate, window="hann", nperseg=256, noverlap=192, nfft=256,
                                 detrend=False, scaling="density", mode="psd")
    keep = s[f <= 8000]
    return 10 * np.log10(np.maximum(keep, np.float32(1e-20)))


STEPS = {"draft": draft, "plain": plain, "csv": read_list, "spectrogram_load": spectrogram_load,
         "spectrogram": spectrogram}


def main():
    for line in sys.stdin:
        line = line.rstrip("\n")
        if not line:
            break
        kind, n, *paths = line.split("\t")
        start = time.perf_counter()
        if kind == "journals":
            for _ in range(int(n)):
                merge_journals(paths)
            print(repr(time.perf_counter() - start), flush=True)
            continue
        step = STEPS[kind]
        for _ in range(int(n)):
            for path in paths:
                step(path)
        print(repr(time.perf_counter() - start), flush=True)


if __name__ == "__main__":
    main()
