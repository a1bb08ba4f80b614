"""The game's sounds, synthesized here from noise, sweeps and envelopes and written as 16-bit mono WAV
files under audio/. Nothing is recorded or downloaded: each sound is its recipe below.

Every recipe draws its noise from a random stream seeded by the sound's name, so the files come out
the same on every run. Since nobody here listens to them, check them by numbers:

    python3 tools/content/sounds.py            # length, peak, RMS and spectral centroid of each

The wind loops: its last quarter second is cross-faded into its start, so the seam has no click.
"""

import cmath
import io
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
PEAK = 0.89  # about -1 dBFS, headroom for a mix of several at once


# --- building blocks: each takes and returns a list of floats at RATE ---------------------------------

def seconds(length):
    return int(round(length * RATE))


def noise(rng, length):
    return [rng.uniform(-1.0, 1.0) for _ in range(seconds(length))]


def sweep(start_hz, end_hz, length, shape=math.sin):
    """A tone gliding exponentially from start_hz to end_hz."""
    out, phase, count = [], 0.0, seconds(length)
    for i in range(count):
        hz = start_hz * (end_hz / start_hz) ** (i / max(count - 1, 1))
        phase += 2.0 * math.pi * hz / RATE
        out.append(shape(phase))
    return out


def saw(phase):
    return 2.0 * ((phase / (2.0 * math.pi)) % 1.0) - 1.0


def lowpass(signal, cutoff_hz):
    """One pole; cutoff_hz may be a number or a function of the sample index."""
    out, y = [], 0.0
    for i, x in enumerate(signal):
        hz = cutoff_hz(i) if callable(cutoff_hz) else cutoff_hz
        a = 1.0 - math.exp(-2.0 * math.pi * hz / RATE)
        y += a * (x - y)
        out.append(y)
    return out


def highpass(signal, cutoff_hz):
    low = lowpass(signal, cutoff_hz)
    return [x - l for x, l in zip(signal, low)]


def bandpass(signal, centre_hz, q):
    """Two-pole resonator (constant peak gain); centre_hz may be a function of the sample index."""
    out, x1, x2, y1, y2 = [], 0.0, 0.0, 0.0, 0.0
    for i, x in enumerate(signal):
        hz = centre_hz(i) if callable(centre_hz) else centre_hz
        w = 2.0 * math.pi * hz / RATE
        alpha = math.sin(w) / (2.0 * q)
        a0 = 1.0 + alpha
        y = (alpha * x - alpha * x2 + 2.0 * math.cos(w) * y1 - (1.0 - alpha) * y2) / a0
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def envelope(signal, attack, decay, sustain_until=None):
    """Linear rise over attack seconds, then (after sustain_until, if given) an exponential fall with
    time constant decay seconds."""
    hold = seconds(sustain_until) if sustain_until is not None else seconds(attack)
    rise = max(seconds(attack), 1)
    out = []
    for i, x in enumerate(signal):
        gain = min(i / rise, 1.0)
        if i > hold:
            gain *= math.exp(-(i - hold) / (decay * RATE))
        out.append(x * gain)
    return out


def fade_out(signal, length):
    count = min(seconds(length), len(signal))
    out = list(signal)
    for k in range(count):
        out[len(out) - count + k] *= 1.0 - (k + 1) / count
    return out


def mix(*signals):
    out = [0.0] * max(len(s) for s in signals)
    for s in signals:
        for i, x in enumerate(s):
            out[i] += x
    return out


def scale(signal, gain):
    return [x * gain for x in signal]


def normalize(signal, peak=PEAK):
    top = max(abs(x) for x in signal) or 1.0
    return [x * peak / top for x in signal]


def crossfade_loop(signal, overlap):
    """Folds the last overlap seconds over the start, so the end runs straight into the beginning."""
    n = seconds(overlap)
    body = list(signal[:-n])
    tail = signal[-n:]
    for k in range(n):
        t = k / n
        body[k] = body[k] * math.sqrt(t) + tail[k] * math.sqrt(1.0 - t)
    return body


# --- recipes ------------------------------------------------------------------------------------------

def wind(rng):
    # Low rumble plus an airy band whose centre drifts with slow gusts.
    length = 2.25
    gust = lambda i: 0.6 + 0.4 * math.sin(2.0 * math.pi * 0.5 * i / RATE) * math.sin(2.0 * math.pi * 1.5 * i / RATE)
    rumble = lowpass(noise(rng, length), 180.0)
    air = bandpass(noise(rng, length), lambda i: 500.0 + 350.0 * gust(i), 0.9)
    body = [(2.5 * r + 0.8 * a) * gust(i) for i, (r, a) in enumerate(zip(rumble, air))]
    return normalize(crossfade_loop(body, 0.25), 0.6)


def whoosh(rng, length, low_hz, high_hz):
    # Band-passed noise whose centre rises and falls with the loudness, as something passes close by.
    count = seconds(length)
    bell = lambda i: math.sin(math.pi * i / count) ** 2
    band = bandpass(noise(rng, length), lambda i: low_hz + (high_hz - low_hz) * bell(i), 1.4)
    return normalize([x * bell(i) for i, x in enumerate(band)])


def smash(rng):
    # A crack of bright noise over a falling thump.
    crack = envelope(highpass(noise(rng, 0.5), 1200.0), 0.002, 0.06)
    thump = envelope(sweep(120.0, 40.0, 0.5), 0.004, 0.12)
    debris = envelope(bandpass(noise(rng, 0.5), 2500.0, 3.0), 0.03, 0.15, sustain_until=0.05)
    return normalize(fade_out(mix(scale(crack, 0.8), thump, scale(debris, 0.7)), 0.05))


def footstep_grass(rng):
    # Soft swish: high, quiet, slow to start.
    return normalize(fade_out(envelope(highpass(noise(rng, 0.14), 2500.0), 0.015, 0.03), 0.02), 0.5)


def footstep_stone(rng):
    # A hard click with a short ring.
    click = envelope(highpass(noise(rng, 0.09), 3000.0), 0.0005, 0.006)
    ring = envelope(bandpass(noise(rng, 0.09), 1800.0, 12.0), 0.0005, 0.02)
    return normalize(fade_out(mix(click, scale(ring, 3.0)), 0.01), 0.7)


def footstep_sand(rng):
    # Muffled crunch: low-passed noise in grains.
    count = seconds(0.16)
    grains = [1.0 if rng.random() < 0.35 else 0.3 for _ in range(count // 64 + 1)]
    crunch = [x * grains[i // 64] for i, x in enumerate(lowpass(noise(rng, 0.16), 900.0))]
    return normalize(fade_out(envelope(crunch, 0.01, 0.04), 0.02), 0.6)


def boost(rng):
    # A rising buzz with a rush of air behind it.
    buzz = lowpass(sweep(180.0, 880.0, 0.7, saw), 3000.0)
    rush = bandpass(noise(rng, 0.7), lambda i: 800.0 + 2500.0 * i / seconds(0.7), 1.0)
    return normalize(fade_out(envelope(mix(scale(buzz, 0.6), rush), 0.05, 0.2, sustain_until=0.45), 0.08))


def glider_open(rng):
    # Cloth snapping open: noise flapping ever faster, then a taut pop.
    flap_rate = lambda i: 12.0 + 40.0 * i / seconds(0.42)
    phase, flaps = 0.0, []
    for i in range(seconds(0.42)):
        phase += 2.0 * math.pi * flap_rate(i) / RATE
        flaps.append(0.5 + 0.5 * math.sin(phase))
    cloth = [x * f for x, f in zip(bandpass(noise(rng, 0.42), 1100.0, 1.2), flaps)]
    pop = [0.0] * seconds(0.32) + envelope(lowpass(noise(rng, 0.1), 600.0), 0.001, 0.02)
    return normalize(fade_out(mix(cloth, scale(pop, 3.0)), 0.03))


def crown(rng):
    # A bright major arpeggio with bell-like decays.
    notes = [(1046.5, 0.0), (1318.5, 0.09), (1568.0, 0.18), (2093.0, 0.27)]
    voices = []
    for hz, start in notes:
        tone = mix(sweep(hz, hz, 1.1 - start), scale(sweep(2.0 * hz, 2.0 * hz, 1.1 - start), 0.3))
        voices.append([0.0] * seconds(start) + envelope(tone, 0.004, 0.35))
    shimmer = scale(envelope(highpass(noise(rng, 1.1), 6000.0), 0.01, 0.3), 0.05)
    return normalize(fade_out(mix(*voices, shimmer), 0.1))


def ui_click(rng):
    # A short tick, bright enough to hear over the wind.
    tone = sweep(2600.0, 1800.0, 0.035)
    return normalize(fade_out(envelope(mix(tone, scale(noise(rng, 0.035), 0.2)), 0.0005, 0.006), 0.005), 0.6)


# The files and their recipes; a sound's name seeds its noise.
SOUNDS = {
    "audio/wind_loop.wav": wind,
    "audio/whoosh_1.wav": lambda rng: whoosh(rng, 0.6, 350.0, 2200.0),
    "audio/whoosh_2.wav": lambda rng: whoosh(rng, 0.85, 250.0, 1500.0),
    "audio/smash.wav": smash,
    "audio/footstep_grass.wav": footstep_grass,
    "audio/footstep_stone.wav": footstep_stone,
    "audio/footstep_sand.wav": footstep_sand,
    "audio/boost.wav": boost,
    "audio/glider_open.wav": glider_open,
    "audio/crown.wav": crown,
    "audio/ui_click.wav": ui_click,
}


def render(relative):
    return SOUNDS[relative](random.Random(relative))


def wav_bytes(signal):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(x * 32767.0))))) for x in signal)
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    return out.getvalue()


def write_sounds(root):
    for relative in SOUNDS:
        path = os.path.join(root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(wav_bytes(render(relative)))


# --- the numbers a listener would otherwise judge by ear ----------------------------------------------

def _fft(values):
    n = len(values)
    if n == 1:
        return list(values)
    even, odd = _fft(values[0::2]), _fft(values[1::2])
    twiddled = [cmath.exp(-2j * math.pi * k / n) * odd[k] for k in range(n // 2)]
    return [even[k] + twiddled[k] for k in range(n // 2)] + [even[k] - twiddled[k] for k in range(n // 2)]


def measure(signal):
    """Length (s), peak and RMS (of full scale) and the spectral centroid (Hz) over 2048-sample windows."""
    peak = max(abs(x) for x in signal)
    rms = math.sqrt(sum(x * x for x in signal) / len(signal))
    size, weighted, total = 2048, 0.0, 0.0
    padded = signal + [0.0] * (-len(signal) % size)
    for start in range(0, len(padded), size):
        window = [x * (0.5 - 0.5 * math.cos(2.0 * math.pi * k / size)) for k, x in enumerate(padded[start:start + size])]
        for k, c in enumerate(_fft(window)[:size // 2]):
            power = abs(c) ** 2
            weighted += power * k * RATE / size
            total += power
    return len(signal) / RATE, peak, rms, weighted / total if total else 0.0


def main():
    print("%-26s %7s %6s %6s %9s %8s" % ("file", "length", "peak", "rms", "centroid", "bytes"))
    size = 0
    for relative in SOUNDS:
        signal = render(relative)
        length, peak, rms, centroid = measure(signal)
        count = len(wav_bytes(signal))
        size += count
        print("%-26s %6.3fs %6.3f %6.3f %7.0fHz %8d" % (relative, length, peak, rms, centroid, count))
    print("total %d bytes" % size)


if __name__ == "__main__":
    sys.exit(main())
