"""What the album holds and where it stands: the sticker sets, the file names, the frame
sizes the program cuts, the button places on the two screens, the cursor hot spots and
the sound lengths. Every other module takes its numbers from here."""

from dataclasses import dataclass

SLOTS = 28
SCREEN = (1024, 768)
PAGE_RECT = (90, 90, 934, 678)          # left, top, right, bottom of the page window
PAGE_SIZE = (844, 588)
KEY = (255, 0, 255)                     # transparent key colour of every sprite


@dataclass(frozen=True)
class Sticker:
    emoji: str
    name: str


@dataclass(frozen=True)
class StickerSet:
    number: int        # 1..8, the tab order
    theme: str
    tab_emoji: str
    colour: tuple      # plate colour of its tab and palette buttons
    flags: str         # one character per slot: 1 = the sticker has its own mirrored picture
    stickers: tuple


def _set(number, theme, tab_emoji, colour, flags, entries):
    stickers = tuple(Sticker(e, n) for e, n in entries)
    assert len(stickers) == SLOTS and len(flags) == SLOTS, theme
    return StickerSet(number, theme, tab_emoji, colour, flags, stickers)


# The flagged slots hold things that face a way (animals, vehicles, people in motion), so
# their own mirrored picture turns them round while the shadow stays at the lower right.
SETS = (
    _set(1, "Farm", "\U0001F42E", (255, 214, 92), "0111111001110101111000000110", [
        ("\U0001F42E", "cow face"), ("\U0001F404", "cow"), ("\U0001F416", "pig"),
        ("\U0001F411", "sheep"), ("\U0001F40F", "ram"), ("\U0001F410", "goat"),
        ("\U0001F413", "rooster"), ("\U0001F437", "pig face"), ("\U0001F425", "chick"),
        ("\U0001F414", "hen"), ("\U0001F424", "baby chick"), ("\U0001F986", "duck"),
        ("\U0001F423", "hatching chick"), ("\U0001F40E", "horse"), ("\U0001F436", "dog face"),
        ("\U0001F415", "dog"), ("\U0001F408", "cat"), ("\U0001F407", "rabbit"),
        ("\U0001F983", "turkey"), ("\U0001F431", "cat face"), ("\U0001F430", "rabbit face"),
        ("\U0001F95A", "egg"), ("\U0001F33B", "sunflower"), ("\U0001F3E1", "farmhouse"),
        ("\U0001F9D1\u200D\U0001F33E", "farmer"), ("\U0001F69C", "tractor"),
        ("\U0001FABF", "goose"), ("\U0001F401", "mouse"),
    ]),
    _set(2, "Wild animals", "\U0001F981", (255, 166, 77), "1111111101111101111110001110", [
        ("\U0001F418", "elephant"), ("\U0001F992", "giraffe"), ("\U0001F993", "zebra"),
        ("\U0001F405", "tiger"), ("\U0001F406", "leopard"), ("\U0001F98F", "rhino"),
        ("\U0001F99B", "hippo"), ("\U0001F40A", "crocodile"), ("\U0001F981", "lion"),
        ("\U0001F412", "monkey"), ("\U0001F98D", "gorilla"), ("\U0001F998", "kangaroo"),
        ("\U0001F42A", "camel"), ("\U0001F994", "hedgehog"), ("\U0001F43C", "panda"),
        ("\U0001F9AB", "beaver"), ("\U0001F9A5", "sloth"), ("\U0001F43F\uFE0F", "chipmunk"),
        ("\U0001F98C", "deer"), ("\U0001F99C", "parrot"), ("\U0001F9A9", "flamingo"),
        ("\U0001F428", "koala"), ("\U0001F989", "owl"), ("\U0001F98A", "fox"),
        ("\U0001F98E", "lizard"), ("\U0001FACE", "moose"), ("\U0001F9A8", "skunk"),
        ("\U0001F43B", "bear"),
    ]),
    _set(3, "Sea life", "\U0001F420", (92, 214, 230), "0111111001110101111000000111", [
        ("\U0001F419", "octopus"), ("\U0001F420", "tropical fish"), ("\U0001F41F", "fish"),
        ("\U0001F421", "blowfish"), ("\U0001F42C", "dolphin"), ("\U0001F433", "spouting whale"),
        ("\U0001F40B", "whale"), ("\U0001F980", "crab"), ("\U0001FABC", "jellyfish"),
        ("\U0001F988", "shark"), ("\U0001F422", "turtle"), ("\U0001F9AD", "seal"),
        ("\U0001F9AA", "oyster"), ("\U0001F990", "shrimp"), ("\U0001FAB8", "coral"),
        ("\U0001F427", "penguin"), ("\U0001F9A6", "otter"), ("\u26F5", "sailboat"),
        ("\U0001F6A4", "speedboat"), ("\u2693", "anchor"), ("\U0001FAE7", "bubbles"),
        ("\U0001F99E", "lobster"), ("\U0001F3DD\uFE0F", "island"), ("\U0001F6DF", "ring buoy"),
        ("\U0001F9DC\u200D\u2640\uFE0F", "mermaid"), ("\U0001F41A", "shell"),
        ("\U0001F6A2", "ship"), ("\U0001F991", "squid"),
    ]),
    _set(4, "Food", "\U0001F34E", (255, 128, 128), "0000000000000000000000100000", [
        ("\U0001F34E", "apple"), ("\U0001F34C", "banana"), ("\U0001F347", "grapes"),
        ("\U0001F353", "strawberry"), ("\U0001F349", "watermelon"), ("\U0001F352", "cherries"),
        ("\U0001F351", "peach"), ("\U0001F34D", "pineapple"), ("\U0001F95D", "kiwi"),
        ("\U0001F350", "pear"), ("\U0001F34A", "orange"), ("\U0001FAD0", "blueberries"),
        ("\U0001F955", "carrot"), ("\U0001F33D", "corn"), ("\U0001F966", "broccoli"),
        ("\U0001F345", "tomato"), ("\U0001F355", "pizza"), ("\U0001F95E", "pancakes"),
        ("\U0001F9C0", "cheese"), ("\U0001F96A", "sandwich"), ("\U0001F36D", "lollipop"),
        ("\U0001F37F", "popcorn"), ("\U0001F370", "cake slice"), ("\U0001F9C1", "cupcake"),
        ("\U0001F36A", "cookie"), ("\U0001F369", "doughnut"), ("\U0001F366", "ice cream"),
        ("\U0001F382", "birthday cake"),
    ]),
    _set(5, "Vehicles", "\U0001F697", (110, 168, 255), "0111111001110101111000000110", [
        ("\U0001F68D", "bus, front"), ("\U0001F697", "car"), ("\U0001F695", "taxi"),
        ("\U0001F699", "jeep"), ("\U0001F68C", "bus"), ("\U0001F692", "fire engine"),
        ("\U0001F691", "ambulance"), ("\U0001F698", "car, front"), ("\U0001F6A6", "traffic light"),
        ("\U0001F693", "police car"), ("\U0001F3CE\uFE0F", "racing car"), ("\U0001F69A", "truck"),
        ("\U0001F694", "police car, front"), ("\U0001F6FB", "pickup truck"), ("\U0001F6F8", "flying saucer"),
        ("\U0001F6B2", "bicycle"), ("\U0001F6F5", "motor scooter"), ("\U0001F682", "steam train"),
        ("\U0001F681", "helicopter"), ("\U0001F680", "rocket"), ("\U0001F696", "taxi, front"),
        ("\U0001F686", "train, front"), ("\U0001FA82", "parachute"), ("\U0001F6A0", "cable car"),
        ("\U0001F68A", "tram, front"), ("\u2708\uFE0F", "aeroplane"), ("\U0001F6F4", "kick scooter"),
        ("\U0001F690", "minibus"),
    ]),
    _set(6, "Nature and weather", "\U0001F308", (130, 214, 100), "1111111001110111111000000111", [
        ("\U0001F40C", "snail"), ("\U0001F41B", "caterpillar"), ("\U0001F98B", "butterfly"),
        ("\U0001F41D", "bee"), ("\U0001F41E", "ladybird"), ("\U0001F41C", "ant"),
        ("\U0001F426", "bird"), ("\U0001F308", "rainbow"), ("\U0001F31E", "sun"),
        ("\U0001F54A\uFE0F", "dove"), ("\U0001FAB2", "beetle"), ("\U0001F32C\uFE0F", "wind"),
        ("\u2B50", "star"), ("\U0001F319", "moon"), ("\u26C5", "sun and cloud"),
        ("\U0001F326\uFE0F", "sunny shower"), ("\u2602\uFE0F", "umbrella"), ("\U0001F331", "seedling"),
        ("\U0001F341", "maple leaf"), ("\u2744\uFE0F", "snowflake"), ("\u26C4", "snowman"),
        ("\U0001F337", "tulip"), ("\U0001F333", "tree"), ("\U0001F344", "mushroom"),
        ("\U0001F338", "blossom"), ("\U0001F335", "cactus"), ("\U0001F342", "autumn leaves"),
        ("\U0001FABA", "nest with eggs"),
    ]),
    _set(7, "Fantasy and people", "\U0001F984", (190, 150, 245), "0111111001110101111000000110", [
        ("\U0001F451", "crown"), ("\U0001F984", "unicorn"), ("\U0001F409", "dragon"),
        ("\U0001F995", "long-neck dinosaur"), ("\U0001F996", "T. rex"), ("\U0001F9DA", "fairy"),
        ("\U0001F9D9", "wizard"), ("\U0001F3F0", "castle"), ("\U0001F916", "robot"),
        ("\U0001F9B8", "superhero"), ("\U0001F9DE", "genie"), ("\U0001F3C3", "runner"),
        ("\U0001F478", "princess"), ("\U0001F483", "dancing woman"), ("\U0001F934", "prince"),
        ("\U0001F6B4", "cyclist"), ("\U0001F938", "cartwheel"), ("\U0001F57A", "dancing man"),
        ("\U0001F3C7", "horse rider"), ("\U0001F47D", "alien"), ("\U0001F47B", "friendly ghost"),
        ("\U0001F9D1\u200D\U0001F680", "astronaut"), ("\U0001F9D1\u200D\U0001F692", "firefighter"),
        ("\U0001F52E", "crystal ball"), ("\U0001F9D1\u200D\U0001F3A8", "painter"),
        ("\U0001F9B8\u200D\u2640\uFE0F", "superheroine"), ("\U0001F432", "dragon face"), ("\U0001FA84", "magic wand"),
    ]),
    _set(8, "Toys and music", "\U0001F9F8", (255, 150, 200), "0000000000000000000000000000", [
        ("\U0001F9F8", "teddy bear"), ("\U0001FA80", "yo-yo"), ("\U0001FA81", "kite"),
        ("\U0001F388", "balloon"), ("\U0001F381", "present"), ("\U0001F3A8", "paint palette"),
        ("\U0001F58D\uFE0F", "crayon"), ("\U0001F9E9", "puzzle piece"), ("\U0001F3B2", "dice"),
        ("\U0001FA86", "nesting dolls"), ("\U0001F3A0", "carousel horse"), ("\U0001F6DD", "slide"),
        ("\u26BD", "football"), ("\U0001F3C0", "basketball"), ("\U0001F941", "drum"),
        ("\U0001F3B8", "guitar"), ("\U0001F3B9", "piano keys"), ("\U0001F3BA", "trumpet"),
        ("\U0001F3B7", "saxophone"), ("\U0001F3BB", "violin"), ("\U0001FA97", "accordion"),
        ("\U0001FA87", "maracas"), ("\U0001F3B5", "music note"), ("\U0001F514", "bell"),
        ("\U0001F6FC", "roller skate"), ("\U0001F6F9", "skateboard"), ("\U0001F3AA", "circus tent"),
        ("\U0001F389", "party popper"),
    ]),
)


def sticker_name(set_number, slot, mirrored=False):
    return "s%02d%02d%s.dat" % (set_number, slot + 1, "m" if mirrored else "")


def palette_name(set_number, slot):
    return "b%02d%02d.dat" % (set_number, slot + 1)


def scene_name(page):
    return "p%04d.dat" % page


# The numbered button faces: file number -> what it shows.
COMMAND_FACES = {
    1: "clear", 2: "next", 3: "flip", 12: "info", 14: "print", 15: "quit", 16: "remove", 18: "previous",
}
TAB_FACES = {4 + i: i + 1 for i in range(8)}    # b0004..b0011 -> set 1..8
START_FACE = 13
PAGE_LABEL_FACE = 17
PAGE_LABEL_FRAMES = 26
PAGE_LABEL_FRAME = (196, 40)
PALETTE_FRAME = 60


def face_name(number):
    return "b%04d.dat" % number


# Places on the album screen (x, y, width, height), as the program lays them out.
QUIT_RECT = (13, 20, 128, 50)
COMMAND_RECTS = {
    "print": (885, 15, 64, 60), "clear": (416, 15, 64, 60), "flip": (481, 15, 64, 60),
    "remove": (546, 15, 64, 60), "info": (951, 15, 64, 60), "previous": (350, 694, 64, 60),
    "next": (609, 694, 64, 60),
}
TAB_RECTS = [(x, 9, 60, 65) for x in (150, 215, 280, 345, 619, 684, 749, 814)]
PALETTE_RECTS = (
    [(15, y, 60, 60) for y in (109, 174, 239, 304, 369, 434, 499, 564, 629)]
    + [(x, 694, 60, 60) for x in (15, 80, 145, 210, 275, 689, 754, 819, 884, 949)]
    + [(949, y, 60, 60) for y in (629, 564, 499, 434, 369, 304, 239, 174, 109)]
)
PAGE_LABEL_POS = (414, 705)

# The start screen: the title picture's place and the Start button's.
TITLE_POS = (282, 150)
TITLE_SIZE = (460, 468)
START_RECT = (450, 538, 124, 50)
BACKDROP_SIZE = (460, 468)
TILE = 8

# Hint dialogs: the picture size and the OK button's place on it.
DIALOG_SIZE = (360, 360)
OK_RECT = (114, 296, 128, 50)
DIALOGS = ("new_sticker", "move_sticker", "flip_sticker", "remove_sticker", "no_more", "about")

# Cursors: file name -> (shape, hot spot).
CURSORS = {
    "arrow.cur": ("arrow", (3, 3)),
    "hand.cur": ("open_hand", (11, 5)),
    "grab.cur": ("closed_hand", (17, 17)),
    "hourglass.cur": ("hourglass", (15, 15)),
    "remove.cur": ("cross", (15, 15)),
    "flip.cur": ("double_arrow", (15, 15)),
}

# Sound effects: file name -> number of samples at 22 050 per second.
SAMPLE_RATE = 22050
SOUNDS = {
    "clear.wav": 9279, "flip.wav": 3410, "peel.wav": 2891,
    "remove.wav": 2810, "stick.wav": 935, "select.wav": 980,
}

ICON_SIZES = (16, 32, 48, 256)
VERSION = 6
