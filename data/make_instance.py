#!/usr/bin/env python3
"""Writes the example instance: 50 items, weights and benefits drawn uniformly
from 1 to 40 with a fixed seed, one integer per line."""
import random

rng = random.Random(20261222)
weights = [rng.randint(1, 40) for _ in range(50)]
benefits = [rng.randint(1, 40) for _ in range(50)]
with open("peso50.txt", "w") as f:
    f.write("".join(f"{w}\n" for w in weights))
with open("beneficio50.txt", "w") as f:
    f.write("".join(f"{b}\n" for b in benefits))
