#!/usr/bin/env python3
"""Writes the character-art sprite files of the level and of play under sprites/.

Run from anywhere: python3 tools/make-level-sprites.py
With --check it only re-reads the files and checks them, writing nothing.
The results are committed; rerun only to change the art.
"""

import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SPRITES = os.path.join(ROOT, "sprites")

COLORS = ("black", "red", "green", "yellow", "blue", "magenta", "cyan", "white")

# Each room's walls keep one look so the floors read apart: the basement and
# its stairwell are blue concrete blocks, the first floor is white plaster.
BASEMENT = ("#", "#", "blue")
STAIRWELL = ("#", "#", "cyan")
FIRST_FLOOR = ("=", "|", "white")

SPRITES_OUT = []  # (label, relative path, colour, frames); frames are lists of rows


def add(label, path, color, frames):
    SPRITES_OUT.append((label, path, color, frames))


def wall(label, path, look, width, height):
    horiz, vert, color = look
    ch = horiz if height == 1 and width > 1 else vert
    add(label, path, color, [[ch * width for _ in range(height)]])


# Walls: one cell thick. The lengths are the ones that close the rooms where
# the level places them, not always the numbers in the labels.
WALLS = [
    ("BA_wall_vert", "Basement A Walls/BA_wall_vertical-spr.txt", BASEMENT, 1, 26),
    ("BA_wall_vert_6", "Basement A Walls/BA_wall_vertical_6-spr.txt", BASEMENT, 1, 6),
    ("BA_wall_vert_single", "Basement A Walls/BA_wall_vertical_single-spr.txt", BASEMENT, 1, 1),
    ("BA_wall_horiz", "Basement A Walls/BA_wall_horizontal-spr.txt", BASEMENT, 80, 1),
    ("BA_wall_horiz_23", "Basement A Walls/BA_wall_horizontal_23-spr.txt", BASEMENT, 23, 1),
    ("BB_wall_vert", "Basement B Walls/BB_wall_vertical-spr.txt", BASEMENT, 1, 26),
    ("BB_wall_vert_3", "Basement B Walls/BB_wall_vertical_3-spr.txt", BASEMENT, 1, 3),
    ("BB_wall_vert_6", "Basement B Walls/BB_wall_vertical_6-spr.txt", BASEMENT, 1, 6),
    ("BB_wall_vert_9", "Basement B Walls/BB_wall_vertical_9-spr.txt", BASEMENT, 1, 9),
    ("BB_wall_horiz", "Basement B Walls/BB_wall_horizontal-spr.txt", BASEMENT, 80, 1),
    ("BB_wall_horiz_56", "Basement B Walls/BB_wall_horizontal_56-spr.txt", BASEMENT, 55, 1),
    ("BB_wall_horiz_13", "Basement B Walls/BB_wall_horizontal_13-spr.txt", BASEMENT, 13, 1),
    ("BB_wall_horiz_14", "Basement B Walls/BB_wall_horizontal_14-spr.txt", BASEMENT, 14, 1),
    ("BB_wall_horiz_10", "Basement B Walls/BB_wall_horizontal_10-spr.txt", BASEMENT, 10, 1),
    ("stair_wall_horiz", "Stairs Walls/stair_wall_horizontal-spr.txt", STAIRWELL, 19, 1),
    ("stair_wall_vertical", "Stairs Walls/stair_wall_vertical-spr.txt", STAIRWELL, 1, 11),
    ("stair_wall_vertical_quad", "Stairs Walls/stair_wall_vertical_quad-spr.txt", STAIRWELL, 1, 4),
    ("FFA_wall_horiz_46", "First Floor A Walls/FFA_wall_horizontal_46-spr.txt", FIRST_FLOOR, 46, 1),
    ("FFA_wall_horiz_14", "First Floor A Walls/FFA_wall_horizontal_14-spr.txt", FIRST_FLOOR, 14, 1),
    ("FFA_wall_horiz_42", "First Floor A Walls/FFA_wall_horizontal_42-spr.txt", FIRST_FLOOR, 54, 1),
    ("FFA_wall_horiz_40", "First Floor A Walls/FFA_wall_horizontal_40-spr.txt", FIRST_FLOOR, 40, 1),
    ("FFA_wall_horiz_22", "First Floor A Walls/FFA_wall_horizontal_22-spr.txt", FIRST_FLOOR, 22, 1),
    ("FFA_wall_horiz_7", "First Floor A Walls/FFA_wall_horizontal_7.txt", FIRST_FLOOR, 7, 1),
    ("FFA_wall_horiz", "First Floor A Walls/FFA_wall_horizontal-spr.txt", FIRST_FLOOR, 80, 1),
    ("FFA_wall_vert", "First Floor A Walls/FFA_wall_vertical-spr.txt", FIRST_FLOOR, 1, 26),
    ("FFA_wall_vert_single", "First Floor A Walls/FFA_wall_vertical_single-spr.txt", FIRST_FLOOR, 1, 1),
    ("FFA_wall_vert_15", "First Floor A Walls/FFA_wall_vertical_15-spr.txt", FIRST_FLOOR, 1, 15),
    ("FFA_wall_vert_6", "First Floor A Walls/FFA_wall_vertical_6-spr.txt", FIRST_FLOOR, 1, 6),
    ("FFA_wall_vert_4", "First Floor A Walls/FFA_wall_vertical_4-spr.txt", FIRST_FLOOR, 1, 4),
    ("FFA_wall_vert_3", "First Floor A Walls/FFA_wall_vertical_3-spr.txt", FIRST_FLOOR, 1, 3),
    ("FFB_wall_horiz", "First Floor B Walls/FFB_wall_horizontal-spr.txt", FIRST_FLOOR, 80, 1),
    ("FFB_wall_vert", "First Floor B Walls/FFB_wall_vertical-spr.txt", FIRST_FLOOR, 1, 26),
    ("FFB_wall_vert_15", "First Floor B Walls/FFB_wall_vertical_15-spr.txt", FIRST_FLOOR, 1, 15),
    ("FFB_wall_vert_3", "First Floor B Walls/FFB_wall_vertical_3-spr.txt", FIRST_FLOOR, 1, 3),
    ("FFB_wall_horiz_30", "First Floor B Walls/FFB_wall_horizontal_30-spr.txt", FIRST_FLOOR, 33, 1),
    ("FFB_wall_vert_11", "First Floor B Walls/FFB_wall_vertical_11-spr.txt", FIRST_FLOOR, 1, 9),
]
for _w in WALLS:
    wall(*_w)

# Furniture. Hiding places are yellow and the charging station magenta, the
# colours the start screen teaches; everything else stays out of those.
add("mailboxes", "mailboxes-spr.txt", "white", [[
    ".---.",
    "|=|=|",
    "|=|=|",
]])
add("table_chair1", "tablechair-spr.txt", "white", [[
    " .---. ",
    "h|   |d",
    " '---' ",
]])
add("table_chair2", "tablechair2-spr.txt", "white", [[
    " .-----. ",
    "h|     |d",
    " '-----' ",
]])
add("foodcourt1", "foodcourt1-spr.txt", "yellow", [[
    "/^^^^^\\",
    "| EAT |",
    "[_____]",
]])
add("foodcourt2", "foodcourt2-spr.txt", "white", [[
    " _____________ ",
    "|[#] FOOD  [#]|",
    "|=============|",
    "|_____________|",
    "  o  o  o  o   ",
]])
add("stairs", "stairs-spr.txt", "white", [[
    "    _",
    "  _|#",
    "_|###",
]])
add("charging_station", "chargingstation-spr.txt", "magenta", [[
    ".-.  ",
    "|Z|~o",
    "'-'  ",
]])
add("dunkin", "dunkin-spr.txt", "yellow", [[
    " _________ ",
    "| DONUTS  |",
    "|o O o O o|",
    "|=========|",
    "|_________|",
]])
add("pooltable", "pooltable2-spr.txt", "yellow", [[
    "O===OO===O",
    "| o  .:. |",
    "O===OO===O",
]])
# Covered: a sheet thrown over the table, eyes peeking from under its hem.
add("pooltablehid", "pooltable2hid-spr.txt", "yellow", [[
    " ________ ",
    "(~~~~~~~~)",
    " \\/\\oo/\\/ ",
]])

# Doors: locked ones are barred and padlocked, open ones show an empty frame,
# so the two read apart without their red and green.
add("door_vert", "door_vertical-spr.txt", "red", [["H", "@", "H"]])
add("door_vert_green", "door_vertical_green-spr.txt", "green", [["\\", " ", "-"]])
add("door_horiz", "door_horizontal-spr.txt", "red", [["[||@||]"]])
add("door_horiz_green", "door_horizontal_green-spr.txt", "green", [["[/    ]"]])
add("door_horiz_double", "door_horizontal_double-spr.txt", "red", [["[|||@@|||]"]])
add("door_horiz_double_green", "door_horizontal_double_green-spr.txt", "green", [["[/      \\]"]])

add("key", "key-spr.txt", "cyan", [["o="]])

# The player: head, body, legs; the second frame of each is the small
# breathing step shown every eighth frame.
add("player", "person-spr.txt", "white", [
    [" o ", "/|\\", "/ \\"],
    [" o ", "/|\\", "| |"],
])
# Seen from behind: hair instead of a face, a backpack on the back.
add("player_back", "personback-spr.txt", "white", [
    [" @ ", "/#\\", "/ \\"],
    [" @ ", "/#\\", "| |"],
])
# In profile the nose and the feet point the way the player faces.
add("player_left", "personleft-spr.txt", "white", [
    ["<o ", "/| ", "< \\"],
    ["<o ", "/| ", "<| "],
])
add("player_right", "personright-spr.txt", "white", [
    [" o>", " |\\", "/ >"],
    [" o>", " |\\", " |>"],
])

# The ghost of Tolvak: a peaked shroud with hollow eyes and a wailing mouth;
# its ragged hem ripples and the mouth gapes. From behind it has no face,
# from the side it reaches out the way it drifts.
_HEM = ["/\\/\\/\\/", "\\/\\/\\/\\"]
add("tolvak", "tolvak-spr.txt", "cyan", [
    [" .-^-. ", "/ @ @ \\", "\\  " + m + "  /", hem] for m, hem in zip("Oo", _HEM)
])
add("tolvak_left", "tolvakleft-spr.txt", "cyan", [
    [" .-^-. ", "/@ @  \\", "<" + m + "    |", " )" + hem[2:]] for m, hem in zip("Oo", _HEM)
])
add("tolvak_right", "tolvakright-spr.txt", "cyan", [
    [" .-^-. ", "/  @ @\\", "|    " + m + ">", hem[:5] + "( "] for m, hem in zip("Oo", _HEM)
])
add("tolvak_back", "tolvakback-spr.txt", "cyan", [
    [" .-^-. ", "/     \\", "|     |", hem] for hem in _HEM
])
# A small sheet ghost the level never places.
add("ghost", "ghost-spr.txt", "white", [
    [" .-. ", "(o o)", "/\\/\\/"],
    [" .-. ", "(o o)", "\\/\\/\\"],
])

# The sizes the level's collision boxes are built on.
SIZES = {
    "player": (3, 3), "player_left": (3, 3), "player_right": (3, 3), "player_back": (3, 3),
    "key": (2, 1),
    "door_vert": (1, 3), "door_vert_green": (1, 3),
    "door_horiz": (7, 1), "door_horiz_green": (7, 1),
    "door_horiz_double": (10, 1), "door_horiz_double_green": (10, 1),
    "pooltable": (10, 3), "pooltablehid": (10, 3),
    "mailboxes": (5, 3), "table_chair1": (7, 3), "table_chair2": (9, 3),
    "foodcourt1": (7, 3), "foodcourt2": (15, 5), "charging_station": (5, 3),
    "dunkin": (11, 5), "stairs": (5, 3),
}
for _label, _path, _look, _w, _h in WALLS:
    SIZES[_label] = (_w, _h)


def render(color, frames):
    width = len(frames[0][0])
    height = len(frames[0])
    lines = ["frames %d" % len(frames), "width %d" % width, "height %d" % height, "color %s" % color]
    for frame in frames:
        lines.extend(frame)
        lines.append("end")
    lines.append("eof")
    return "\n".join(lines) + "\n"


def problems_of(label, text):
    """What is wrong with one written file, read back as the engine reads it."""
    found = []
    if not all(c == "\n" or 32 <= ord(c) < 127 for c in text):
        found.append("characters outside printable ASCII")
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    head = {}
    for i, tag in enumerate(("frames", "width", "height", "color")):
        if i >= len(lines) or not lines[i].startswith(tag + " "):
            found.append("header line %d is not '%s N'" % (i, tag))
            return found
        head[tag] = lines[i][len(tag) + 1:]
    try:
        frames, width, height = int(head["frames"]), int(head["width"]), int(head["height"])
    except ValueError:
        return found + ["header value is not a number"]
    if head["color"] not in COLORS:
        found.append("unknown colour '%s'" % head["color"])
    if frames < 1:
        found.append("no frames")
    expected = SIZES.get(label)
    if expected and expected != (width, height):
        found.append("size %dx%d, wanted %dx%d" % (width, height, expected[0], expected[1]))
    at = 4
    for f in range(frames):
        for r in range(height):
            if at >= len(lines):
                return found + ["frame %d cut short" % f]
            if len(lines[at]) != width:
                found.append("line %d is %d wide, not %d" % (at, len(lines[at]), width))
            at += 1
        if at >= len(lines) or lines[at] != "end":
            return found + ["frame %d not closed by 'end' at line %d" % (f, at)]
        at += 1
    if lines[at:] != ["eof"]:
        found.append("file does not finish with one 'eof' line")
    return found


def check():
    bad = 0
    for label, path, color, frames in SPRITES_OUT:
        full = os.path.join(SPRITES, path)
        if not os.path.isfile(full):
            print("MISSING %s (%s)" % (label, path))
            bad += 1
            continue
        with open(full, "r", encoding="ascii", errors="replace", newline="") as f:
            text = f.read()
        found = problems_of(label, text)
        if text != render(color, frames):
            found.append("differs from the art in this script")
        for p in found:
            print("BAD %s (%s): %s" % (label, path, p))
        bad += bool(found)
    print("%d sprite files checked, %d with problems" % (len(SPRITES_OUT), bad))
    return bad


def main():
    if "--check" not in sys.argv[1:]:
        for label, path, color, frames in SPRITES_OUT:
            assert color in COLORS, label
            assert all(len(fr) == len(frames[0]) for fr in frames), label
            assert all(len(row) == len(frames[0][0]) for fr in frames for row in fr), label
            full = os.path.join(SPRITES, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="ascii", newline="\n") as f:
                f.write(render(color, frames))
        print("wrote %d sprite files under %s" % (len(SPRITES_OUT), SPRITES))
    return 1 if check() else 0


if __name__ == "__main__":
    sys.exit(main())
