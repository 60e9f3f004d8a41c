#!/usr/bin/env python3
"""Places the things of the rooms: signs and furniture, chests, pickups, the
skill artifact, collectibles, save points, townsfolk, walkers, animals and
the shop counters, each room's in its layer "things", rewritten whole.

    python3 tools/roomgen/place_things.py

Rerunnable: a room that no longer has things loses its layer. A thing stands
on the ground under it (the terrain's top at its x) unless it gives `lift`
(pixels above the ground) or a fixed `y`.
"""
import glob
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import roomedit  # noqa: E402

LAYER = "things"
HERE = os.path.dirname(os.path.abspath(__file__))
SPRITES = os.path.join(HERE, "..", "..", "assets", "sprites.json")

# The sprite each kind shows when placed, for its size on the ground.
KIND_SPRITE = {
    "obj_readable": "spr_readable",
    "obj_chestbox": "spr_chestbox",
    "obj_item": "spr_item_pickup",
    "obj_afritact": "spr_artifact_mid",
    "obj_collectibles": "spr_collectibles",
    "obj_savepoint": "spr_savepoint",
    "obj_npc_room": "spr_npc_lauri2",
    "obj_walkingnpc": 220,
    "obj_cat": "spr_cat",
    "obj_owl": "spr_owl",
    "obj_shopkeeper1": "spr_shopkeeper1",
    "obj_shopkeeper2": "spr_shopkeeper2",
    "obj_cashregister": "spr_cashregister",
}

# Readable pictures (frames of spr_readable).
BARE, CAMPFIRE, SIGNPOST, BED, TABLE, PORTRAIT, NOTICE = range(7)


def readable(x, frame, **kw):
    props = {"image_index": frame}
    if frame == BARE:  # the bush: its sapling draws it, the box is its size
        props.update(xscale=0.625, yscale=0.625)
    return dict(kind="obj_readable", x=x, props=props, **kw)


def thing(kind, x, **kw):
    return dict(kind=kind, x=x, **kw)


# Collectibles float a little above the ground, tucked away.
def collectible(x, lift=26, **kw):
    return dict(kind="obj_collectibles", x=x, lift=lift, **kw)


def npc(x, facing=1, **kw):
    props = {"xscale": -1} if facing < 0 else {}
    return dict(kind="obj_npc_room", x=x, props=props, **kw)


def walker(x, **kw):
    return dict(kind="obj_walkingnpc", x=x, **kw)


THINGS = {
    # ---- the woods: the foreground bushes slide by at their own rate, so the
    # bush, the save point, the campfire and the chest stand where the bushes
    # leave them in sight while the leader stands beside them (see in_bushes)
    "room_woods0": [readable(650, BARE), collectible(480, lift=34)],
    "room_woods1": [thing("obj_savepoint", 170)],
    "room_woods5B": [readable(220, CAMPFIRE), thing("obj_chestbox", 500)],
    # ---- the town
    "room_town1": [thing("obj_savepoint", 300), collectible(40)],
    "room_town10": [collectible(900)],
    "room_town14": [readable(300, NOTICE), collectible(600)],
    "room_town_averyhouse1": [readable(136, BED), thing("obj_savepoint", 260)],
    "room_town_averyhouse2": [readable(236, BED), readable(60, TABLE), collectible(20, lift=60)],
    # ---- the hills
    "room_hills1": [thing("obj_savepoint", 120)],
    "room_hills3": [thing("obj_chestbox", 560), collectible(40)],
    "room_hills8": [thing("obj_chestbox", 700), thing("obj_item", 600), thing("obj_afritact", 400, lift=24)],
    "room_hills9": [collectible(600)],
    "room_hills12": [readable(200, SIGNPOST)],
    "room_hills16": [collectible(880, lift=40)],
    "room_hills22": [thing("obj_item", 560), collectible(40)],
    "room_hills23": [thing("obj_savepoint", 120)],
    "room_hills28_bar1": [collectible(290, lift=70)],
    "room_hills28_bar2": [readable(230, PORTRAIT, lift=36)],
    "room_hills31": [readable(560, SIGNPOST)],
    "room_hills32": [collectible(920)],
    "room_hills_secret": [collectible(250)],
    # ---- the forest
    "room_forest1": [thing("obj_savepoint", 200)],
    "room_forest3": [collectible(40)],
    "room_forest7": [thing("obj_chestbox", 860)],
    "room_forest12": [collectible(900)],
    "room_forest14": [thing("obj_chestbox", 120)],
    "room_forest16": [collectible(60)],
    "room_forest21": [collectible(920)],
    "room_forest24": [thing("obj_item", 700)],
    "room_forest_smallhouse2": [collectible(290, lift=60)],
}


def add(room, *things):
    THINGS.setdefault(room, []).extend(things)


# ---- townsfolk (from day 2; their rooms' guards decide) and walkers, at the
# x positions their outfits are given for
add("room_town3", npc(620, -1), walker(300), walker(380), walker(760))
add("room_town6", npc(430, -1), walker(160), walker(520))
add("room_town7", npc(520, -1), walker(760))
add("room_hills11", npc(440, -1))
add("room_hills24", npc(440, -1))
add("room_hills29", npc(620, -1))
add("room_forest13", npc(660, -1))
# The postman calls out the morning paper in room_lidgard0, where his lines are.
add("room_lidgard0", npc(420, -1))
add("room_town0", walker(420), walker(900))
add("room_town4A", walker(560))
add("room_town5", walker(300), walker(700), thing("obj_cat", 150))
add("room_town8", walker(280), walker(520), walker(760))
add("room_town9", walker(620))
add("room_town10", walker(320))
add("room_town11", walker(220))
add("room_town16", walker(240), walker(420), walker(500), walker(680), walker(840))
add("room_hills25", walker(120), walker(320), walker(640), walker(820))
add("room_hills26", walker(480), walker(580), walker(820))
add("room_bus", walker(40), walker(250))
add("room_forest3", thing("obj_owl", 820))
# The bar's right wall takes the figures that walk out of the scenes.
add("room_hills28_bar2", dict(kind="obj_npc_buster", x=292, y=0, props={"xscale": 2, "yscale": 15}))

# ---- the shop counters; no other conversation stands in their rooms
add("room_town_minimarket", thing("obj_cashregister", 196), walker(80), walker(260))
add("room_hills27_shop", thing("obj_shopkeeper1", 250))
# The trader dozes on the rise before the forest's first pool, where the
# leader passes dry-footed.
add("room_forest4", thing("obj_shopkeeper2", 380))


def sprite_table():
    with open(SPRITES) as f:
        data = json.load(f)
    by_name, by_number = {}, {}
    for s in data["sprites"]:
        by_number[s["number"]] = s
        if "name" in s:
            by_name[s["name"]] = s
    return by_name, by_number


def kind_of(o):
    return o.get("class") or o.get("type") or ""


def props_of(o):
    return {p["name"]: p["value"] for p in o.get("properties", [])}


def solids(data, sprites):
    """The rectangles of the room's solid matter (tiles and ramps)."""
    by_name, by_number = sprites
    out = []
    for layer in data.get("layers", []):
        for o in layer.get("objects", []):
            if kind_of(o) not in ("obj_tile", "obj_slope", "obj_platform"):
                continue
            p = props_of(o)
            s = p.get("sprite")
            info = by_name.get(s) if isinstance(s, str) else by_number.get(s)
            # The object's own box where it has one, else its sprite scaled.
            w = o.get("width") or (info or {}).get("width", 20) * float(p.get("xscale", 1))
            h = o.get("height") or (info or {}).get("height", 20) * float(p.get("yscale", 1))
            x1, y1 = o["x"], o["y"]
            out.append((min(x1, x1 + w), y1, max(x1, x1 + w), y1 + h))
    return out


def ground_at(rects, x1, x2, below=-1e9):
    """The highest solid top under every column from x1 to x2 (the lowest of
    those tops, so the whole footprint rests on something)."""
    tops = []
    for cx in range(int(x1), int(x2) + 1, 2):
        col = [r[1] for r in rects if r[0] <= cx < r[2] and r[1] >= below]
        if not col:
            return None
        tops.append(min(col))
    return max(tops) if tops else None


# The woods' foreground bushes move 1.25 times as fast as background layer 0
# (half the view's pace) against the view, which is centred on the leader: a
# bush placed at x stands at x - 0.625 * (leader x - 160) in the room.
BUSH_W, BUSH_H, BUSH_PACE = 120, 160, 1.25 * 0.5
SEEN = ("obj_readable", "obj_chestbox", "obj_savepoint", "obj_item")


def in_bushes(data, x, y, w, h):
    """How much of a thing's box the bushes cover while the leader stands
    beside it, on its clearer side (0 to 1)."""
    bushes = [o for _, o in roomedit.objects_of(data, "obj_darkwoods_foreground")]
    if not bushes:
        return 0
    sides = []
    for stand in (x - 25, x + w + 25):
        cover = 0
        for b in bushes:
            bx = b["x"] - BUSH_PACE * (stand - 160)
            ox = max(0, min(bx + BUSH_W, x + w) - max(bx, x))
            oy = max(0, min(b["y"] + BUSH_H, y + h) - max(b["y"], y))
            cover = max(cover, ox * oy / (w * h))
        sides.append(cover)
    return min(sides)


def place_room(room, things, sprites):
    data = roomedit.load(room)
    rects = solids(data, sprites)
    by_name, by_number = sprites
    objs = []
    for t in things:
        kind = t["kind"]
        s = KIND_SPRITE.get(kind)
        info = by_number.get(s) if isinstance(s, int) else by_name.get(s, {})
        props = dict(t.get("props", {}))
        w = info.get("width", 16) * abs(float(props.get("xscale", 1)))
        h = info.get("height", 16) * abs(float(props.get("yscale", 1)))
        xo, yo = info.get("xorigin", 0), info.get("yorigin", 0)
        x = t["x"]
        left = x - xo
        if "y" in t:
            y = t["y"]
        else:
            g = ground_at(rects, left, left + w - 1, t.get("below", -1e9))
            if g is None:
                raise SystemExit(f"{room}: no ground under {kind} at x {x}")
            y = int(round(g - t.get("lift", 0) - (h - yo)))
        if kind in SEEN and in_bushes(data, left, y - yo, w, h) > 0.25:
            raise SystemExit(f"{room}: {kind} at x {x} stands behind the foreground bushes")
        objs.append(roomedit.obj(kind, x, y, props=props, point=True))
    if roomedit.layer_holds(data, LAYER, objs):
        return  # unchanged: the room keeps its object ids
    roomedit.put_layer(data, LAYER, objs)
    roomedit.save(room, data)


def main():
    sprites = sprite_table()
    rooms_dir = roomedit.ROOMS
    for path in sorted(glob.glob(os.path.join(rooms_dir, "*.tmj"))):
        room = os.path.basename(path)[:-4]
        if room in THINGS:
            place_room(room, THINGS[room], sprites)
        else:
            data = roomedit.load(room)
            if any(l.get("name") == LAYER for l in data.get("layers", [])):
                roomedit.put_layer(data, LAYER, [])
                roomedit.save(room, data)
    missing = sorted(set(THINGS) - {os.path.basename(p)[:-4] for p in glob.glob(os.path.join(rooms_dir, "*.tmj"))})
    if missing:
        raise SystemExit("rooms not found: " + ", ".join(missing))


if __name__ == "__main__":
    main()
