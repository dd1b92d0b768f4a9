#!/usr/bin/env python3
"""Draws the balance report's level curves: one panel per difficulty, the median level over the
game's time for every player skill (levels.csv of torello_balance) into a PNG."""
import csv
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

# Drawn widest first, so that curves which run together still show each other.
STYLE = {
    "strong": ("#e76f51", "-", 5.0),
    "casual": ("#e9c46a", "-", 3.0),
    "new": ("#2a9d8f", "-", 1.8),
    "idle": ("#555555", ":", 1.5),
}


def main(src, dst, title=""):
    curves = {}
    with open(src, newline="") as f:
        for row in csv.DictReader(f):
            key = (row["difficulty"], row["profile"])
            curves.setdefault(key, ([], []))
            curves[key][0].append(float(row["seconds"]) / 60.0)
            curves[key][1].append(float(row["level_median"]))
    difficulties = ["Easy", "Normal", "Hard"]
    fig, axes = plt.subplots(1, 3, figsize=(13, 4), sharey=True)
    for ax, diff in zip(axes, difficulties):
        for profile, (colour, dash, width) in STYLE.items():
            if (diff, profile) in curves:
                xs, ys = curves[(diff, profile)]
                ax.step(xs, ys, where="post", color=colour, linestyle=dash, linewidth=width, label=profile)
        ax.set_title(diff)
        ax.set_xlabel("minutes of play")
        ax.grid(alpha=0.3)
    axes[0].set_ylabel("level (median of the games still running)")
    axes[-1].legend(loc="upper left")
    if title:
        fig.suptitle(title)
    fig.tight_layout()
    fig.savefig(dst, dpi=80)


if __name__ == "__main__":
    main(*sys.argv[1:4])
