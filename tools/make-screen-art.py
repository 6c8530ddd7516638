#!/usr/bin/env python3
"""Writes the five screen sprites (title, game over, credits, winning
figure, story prompt) into sprites/, and checks that the cells the screens
draw over stay blank. Run from anywhere: python3 tools/make-screen-art.py"""

import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "sprites")

# Mirror pairs for the symmetric faces.
FLIP = {"/": "\\", "\\": "/", "(": ")", ")": "(", "<": ">", ">": "<",
        "[": "]", "]": "[", "{": "}", "}": "{", "`": "'",
        "d": "b", "b": "d", "p": "q", "q": "p"}


class Canvas:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.cells = [[" "] * width for _ in range(height)]

    def put(self, col, row, text):
        # Blanks in text leave what is under them.
        for i, ch in enumerate(text):
            if ch != " " and 0 <= col + i < self.width and 0 <= row < self.height:
                self.cells[row][col + i] = ch

    def rows(self, col, row, lines):
        for i, line in enumerate(lines):
            self.put(col, row + i, line)

    def mirror(self, axis2):
        # Copies the left half onto the right about column axis2 / 2.
        for row in self.cells:
            for c in range(self.width):
                m = axis2 - c
                if c < m and 0 <= m < self.width and row[c] != " ":
                    row[m] = FLIP.get(row[c], row[c])

    def block(self, col, row, lines, mirrored=False):
        if mirrored:
            lines = flipped(lines)
        self.rows(col, row, lines)

    def lines(self):
        return ["".join(r) for r in self.cells]


def flipped(lines):
    width = max(len(l) for l in lines)
    return ["".join(FLIP.get(ch, ch) for ch in reversed(l.ljust(width))) for l in lines]


def is_blank(lines, col0, row0, col1, row1):
    return all(lines[r][c] == " " for r in range(row0, row1 + 1)
               for c in range(col0, col1 + 1))


def require(cond, what):
    if not cond:
        sys.exit("screen art: " + what)


# ---------------------------------------------------------------- title font
# 5 rows; letters are 5 wide, F and L 4.
FONT = {
    "G": [" ### ", "#    ", "# ###", "#   #", " ### "],
    "H": ["#   #", "#   #", "#####", "#   #", "#   #"],
    "O": [" ### ", "#   #", "#   #", "#   #", " ### "],
    "S": [" ####", "#    ", " ### ", "    #", "#### "],
    "T": ["#####", "  #  ", "  #  ", "  #  ", "  #  "],
    "F": ["####", "#   ", "### ", "#   ", "#   "],
    "L": ["#   ", "#   ", "#   ", "#   ", "####"],
    "V": ["#   #", "#   #", "#   #", " # # ", "  #  "],
    "A": [" ### ", "#   #", "#####", "#   #", "#   #"],
    "K": ["#   #", "#  # ", "###  ", "#  # ", "#   #"],
}


def banner(text, word_gap=3):
    rows = [""] * 5
    for w, word in enumerate(text.split(" ")):
        for i, ch in enumerate(word):
            for r in range(5):
                if w > 0 and i == 0:
                    rows[r] += " " * word_gap
                elif i > 0:
                    rows[r] += " "
                rows[r] += FONT[ch][r]
    return rows


# ---------------------------------------------------------------- title art
def title_art():
    c = Canvas(80, 30)
    # Left half of a hooded ghost, mirrored about column 40.5: each row is
    # (outer edge column, outer edge, inner edge column, inner edge), with
    # the cloth between the two edges shaded.
    hood = [
        (31, "__..--''''", None, None),
        (26, "_.-''", None, None),
        (23, ".-'", None, None),
        (21, ".'", 31, ".-''''''''"),
        (20, "/", 28, ".-'"),
        (19, "/", 26, ".'"),
        (18, "/", 25, "/"),
        (17, "/", 24, "/"),
        (16, "/", 24, "|"),
        (15, "/", 24, "|"),
        (9, "__..-'", 24, "|"),
        (0, "__..--''", 25, "\\"),
    ]
    for row, (oc, outer, ic, inner) in enumerate(hood):
        end = ic if ic is not None else 41
        c.put(oc, row, outer + ":" * (end - oc - len(outer)))
        if inner:
            c.put(ic, row, inner)
    # Left eye socket: its blank inside, columns 33-37 of rows 9-10, holds
    # the eye in both of its positions; the nose sits on the axis.
    c.rows(32, 7, [" __    ", "|  '-. ", "|     \\", "(     |", " `---' "])
    c.put(40, 11, "/")
    # Skull showing in the dark of the hood.
    c.rows(28, 5, ["   _.--------", " .'        ", "/          ", "|          ", "|          ", "\\          ", " '.        "])
    c.mirror(81)
    # Shroud down both edges, bony hands gripping the dark.
    side = [
        ":::::::/ ",
        "::::::/  ",
        ":::::|   ",
        "::::/__  ",
        ":::/ __`-",
        ":::|/__`-",
        ":::|/__`-",
        ":::|\\__`-",
        "::::\\    ",
        ":::::\\   ",
        "::::::|  ",
        "::::::|  ",
        ":/\\/\\/\\/ ",
    ]
    c.block(0, 12, side)
    c.block(80 - len(side[0]), 12, side, mirrored=True)
    title = [r.replace("#", "M") for r in banner("GHOST OF TOLVAK")]
    c.rows((80 - len(title[0])) // 2, 25, title)
    return c.lines()


def check_title(lines):
    require(len(lines) == 30 and all(len(l) == 80 for l in lines), "title size")
    for col in (36, 46):
        require(is_blank(lines, col - 1, 9, col, 10), "title eye sockets")
    require(is_blank(lines, 9, 12, 70, 24), "title menu area")


# ---------------------------------------------------------------- game over
def ending_art():
    c = Canvas(80, 30)
    # Left half of the face as (column, text) pieces per row, mirrored about
    # column 40.5; the eye, brow and mouth cells the screen draws stay blank.
    face = {
        1: [(29, "_..--''''''''")],
        2: [(23, "_.-'''")],
        3: [(19, ".-'")],
        4: [(17, ".'")],
        5: [(16, "/")],
        6: [(15, "|"), (30, "__"), (38, "\\")],
        7: [(15, "|"), (28, ".'  '-._")],
        8: [(15, "|"), (27, "/"), (37, "'-.")],
        9: [(15, "|"), (27, "|"), (40, "\\")],
        10: [(15, "|"), (27, "|"), (39, "|")],
        11: [(16, "\\"), (28, "\\"), (38, "/")],
        12: [(17, "\\"), (29, "'-.____.-'"), (40, "/")],
        13: [(18, "'."), (25, "\\"), (39, "/_")],
        14: [(20, "'."), (26, "'.")],
        15: [(22, "'."), (28, "'-.__.-------")],
        16: [(24, "'."), (35, "|")],
        17: [(26, "'-."), (34, "|")],
        18: [(29, "'-."), (36, "\\")],
        19: [(32, "'-._________")],
    }
    # Ghost smoke curling off the head and down the sides.
    smoke = {
        0: [(24, ")   (  )"), (14, "(")],
        1: [(13, ")  (   ( ")],
        2: [(10, "(  )  ) ")],
        3: [(9, ")  (  (")],
        4: [(6, "(  (  )")],
        5: [(5, ")  )  (")],
        6: [(4, "(  (  )")],
        7: [(5, ")  )  (")],
        8: [(4, "(  (  )")],
        9: [(5, ")  )  (")],
        10: [(6, "(  (  )")],
        11: [(5, ")  )   (")],
        12: [(4, "(  (   )")],
        13: [(3, ")  )   (")],
        14: [(4, "(  (   )")],
        15: [(3, ")  )  (")],
        16: [(2, "(  (  )")],
        17: [(3, ")  ) (")],
        18: [(2, "(  (  )")],
        19: [(3, ")  )  (")],
        20: [(4, "(  (")],
        21: [(3, ")  )")],
        22: [(2, "(  (")],
        23: [(3, ")  )")],
        24: [(4, "(  (")],
        25: [(5, ")  )   (   )   (")],
        26: [(4, "(  (   )   (   )   (")],
        27: [(5, ")   )   (   )   (   )")],
        28: [(6, "(   (   )   (   )   (   )")],
        29: [(7, ")   )   (   )   (   )   (")],
    }
    for pieces in (smoke, face):
        for row in pieces:
            for col, text in pieces[row]:
                c.put(col, row, text)
    c.mirror(81)
    # A crack across one side of the brow breaks the symmetry.
    c.rows(29, 2, ["\\", " \\", " /", "/_", "  \\"])
    return c.lines()


def check_ending(lines):
    require(len(lines) == 30 and all(len(l) == 80 for l in lines), "ending size")
    for col in (36, 46):
        require(is_blank(lines, col - 1, 8, col, 10), "ending eyes and brows")
    require(is_blank(lines, 38, 16, 45, 16), "ending mouth row 16")
    require(is_blank(lines, 36, 17, 44, 17), "ending mouth row 17")
    require(is_blank(lines, 39, 18, 43, 18), "ending mouth row 18")
    require(is_blank(lines, 12, 20, 68, 24), "ending text rows")


# ---------------------------------------------------------------- credits
def credits_art():
    # 40 rows at most: centred, it has left the window once its centre is
    # above row -20.
    width = 48
    text = [
        "",
        "." + "=" * 41 + ".",
        "|" + " " * 41 + "|",
        "|" + "~  Ghost of Tolvak  ~".center(41) + "|",
        "|" + " " * 41 + "|",
        "'" + "=" * 41 + "'",
        "",
        "a Quorvane engine game",
        "",
        "- Game design -",
        "The Quorvane team",
        "",
        "- Programming -",
        "The Quorvane team",
        "",
        "- Engine -",
        "Quorvane, by the Quorvane team",
        "",
        "- Character art -",
        "the studio",
        "",
        "- Sound and music -",
        "synthesised by the studio",
        "",
        "- Level design -",
        "The Quorvane team",
        "",
        "- Testing -",
        "The Quorvane team",
        "",
        "",
        " .-. ",
        "(o o)",
        "| O |",
        "|   |",
        "'v'v'",
        "",
        "Thanks for playing",
        "",
        "",
    ]
    return [line.center(width) for line in text]


# ---------------------------------------------------------------- winning figure
def tolvak_frames():
    # Tolvak's cat-eared spirit in a robe, smiling at the player, with a
    # staff; direction-neutral, as it walks both ways. The walk is in the
    # feet, the twinkle in the staff's tip.
    body = [
        "    /\\_/\\    ",
        "   ( ^.^ ) | ",
        "  .-'---'-.| ",
        " / /|   |\\_o ",
        " \\/ |   |  | ",
        "   /_____\\ | ",
    ]
    tips = ["*", "+", "*", "."]
    feet = ["    /   \\  | ", "     | |   | ", "    /   \\  | ", "     | |   | "]
    frames = []
    for tip, foot in zip(tips, feet):
        top = body[0][:11] + tip + body[0][12:]
        frames.append([top] + body[1:] + [foot])
    return frames


# ---------------------------------------------------------------- story prompt
def enter_frames():
    frames = []
    # Arrows closing in on the words, then a blank beat.
    for arrow in (">>  ", " >> ", "  >>", "    "):
        back = "".join({">": "<"}.get(ch, ch) for ch in reversed(arrow))
        middle = "| " + arrow + "Press ENTER to continue" + back + " |"
        edge = "-" * (len(middle) - 2)
        frames.append(["." + edge + ".", middle, "'" + edge + "'"])
    return frames


# ---------------------------------------------------------------- files
def write_sprite(name, frames, color):
    height = len(frames[0])
    width = max(len(l) for f in frames for l in f)
    out = ["frames %d" % len(frames), "width %d" % width,
           "height %d" % height, "color %s" % color]
    for f in frames:
        require(len(f) == height, name + ": frame heights differ")
        for line in f:
            require(all(32 <= ord(ch) < 127 for ch in line), name + ": not printable ASCII")
            out.append(line.ljust(width))
        out.append("end")
    out.append("eof")
    with open(os.path.join(OUT, name), "w", newline="\n") as fh:
        fh.write("\n".join(out) + "\n")
    print("%-22s %2d x %2d, %d frame(s), %s" % (name, width, height, len(frames), color))
    return width, height


def main():
    os.makedirs(OUT, exist_ok=True)
    title = title_art()
    check_title(title)
    write_sprite("gamestart-spr.txt", [title], "black")

    ending = ending_art()
    check_ending(ending)
    write_sprite("ending.txt", [ending], "black")

    w, h = write_sprite("credits.txt", [credits_art()], "white")
    require(w <= 80 and h <= 40, "credits too large")

    w, h = write_sprite("real_tolvak.txt", tolvak_frames(), "cyan")
    # Centred on (x just below 32, 19): its box must stay clear of the
    # 3 x 3 player box centred on (20, 20), and row 15 holds its speech.
    require(31.9 - w / 2.0 > 21.5 + 1, "figure would touch the player")
    require(19 - h // 2 > 15, "figure would cover its speech")

    w, h = write_sprite("enter.txt", enter_frames(), "yellow")
    require(w <= 40 and h <= 3, "prompt too large")


if __name__ == "__main__":
    main()
