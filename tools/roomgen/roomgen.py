"""Writes Tiled JSON rooms from a compact description (see world.py).

A room is described by its size, look and terrain (floors, blocks, ramps),
its doors and arrival markers, and where the leader stands. The writer turns
that into the object layers the engine reads, in the creation order the game
needs: terrain, arrival markers, doors and doorways, the leader, the
overworld controller, the music zone.

The room files are the source: each generated layer (and the map's
settings) carries a stamp of what was generated; one that was changed since,
in an editor or by a script, is kept as it is on the next run, and layers of
other names (people, props, scenes placed by placement scripts or by hand)
are never touched.

The format is what Tiled 1.8 reads and writes back: an object's kind is its
`type`; its `visible` and its box are Tiled's own fields (an object naming its
`sprite` is scaled so the sprite's collision box fills it, `mirror_x` turns it inside the box);
background settings are bg_ properties of the image layer, the wrap
(bg_repeat_x) among them.
"""

import hashlib
import math
import json
import os

from roomedit import prop  # one property writer for the generator and the placement scripts

TILE = 20          # size of the terrain sprites
LEADER_H = 48      # the leader's origin is the top of its figure, feet at y + 48
STAND = LEADER_H   # markers stand on the floor: the leader arrives standing
EDGE_EXTRA = 280   # floors reach past the room's edges: under the doors and under a view
                   # centred on a leader by the edge (213 px either side in the wide mode)
EDGE_BELOW = 120   # and past its bottom, under a view centred on a leader on low ground

GROUND = "spr_ground"
RAMP = "spr_ramp"
DOOR = "spr_door"
WALL = "spr_wall"        # the face of a room's end, one frame a look, facing right
DOORWAY = "spr_doorway"  # doorway pictures, 40x64, the opening 20 wide at the foot's middle
TILE_DEPTH = 190
WALL_DEPTH = 189         # in front of the ground that runs on under it
DOORWAY_DEPTH = 185
# The doorway picture of each look (frames of spr_doorway: 0 a house door,
# 1 a shop door, 2 a stair or lane, 3 a door indoors, 4 a village door, 5 a hut door).
DOORWAY_LOOK = {"town": 0, "indoor": 3, "hills": 4, "forest": 5, "woods": 5, "dark": 3}

# Looks of the terrain sprites: spr_ground has four frames a look (three top
# tiles, one fill that stretches), spr_ramp one.
LOOKS = {"woods": 0, "town": 1, "hills": 2, "forest": 3, "indoor": 4, "dark": 5}

# Background colour of every room before the room manager's own fix-up,
# by its first background image.
BG_COLOUR = {8: "#0e0624", 7: "#0f1321", 17: "#1b1031", 6: "#1b1031", 25: "#00141d", 26: "#000000", 27: "#1a1330"}
DEFAULT_COLOUR = "#161023"

PARTNER = {"a": "b", "b": "a", "c": "d", "d": "c", "e": "f", "f": "e", "x": "x"}

GENERATED_LAYERS = ("terrain", "markers", "doors", "party", "music")


class Room:
    def __init__(self, name, w=320, h=240, look="woods", bg=None, music=None, colour=None, speed=None,
                 view=None, bg2=None):
        self.name, self.w, self.h, self.look = name, w, h, look
        self.bg, self.bg2, self.music = bg, bg2, music
        self.bg_speed = 0
        self.colour = colour or (BG_COLOUR.get(bg, DEFAULT_COLOUR) if bg is not None else DEFAULT_COLOUR)
        self.speed, self.view = speed, view
        self.terrain, self.markers, self.doors, self.party = [], [], [], []
        self.surfaces = []  # (x1, x2, y) walkable tops, for placing markers
        self.leader_at = None
        self.field = True  # holds the leader and the controller

    # ---- terrain
    def _solid(self, kind, x, y, w, h, frame, sprite=GROUND, mirror=False, depth=TILE_DEPTH):
        # The sprite's collision box fills the object's box; mirror_x turns it inside the box.
        props = {"sprite": sprite, "image_index": frame, "image_speed": 0, "depth": depth}
        if mirror:
            props["mirror_x"] = True
        self.terrain.append({"kind": kind, "x": x, "y": y, "w": w, "h": h, "props": props})

    def block(self, x1, x2, y1, y2=None, top=True):
        """A solid box; its top band shows the area's ground when `top`."""
        if y2 is None:
            y2 = self.h + EDGE_BELOW
        base = LOOKS[self.look] * 4
        if top:
            # The top row tile by tile (its texture must not stretch), the
            # fill below as one stretched piece.
            for x in range(x1, x2, TILE):
                variant = (x // TILE * 7 + y1 // TILE * 3) % 3
                self._solid("obj_tile", x, y1, min(TILE, x2 - x), min(TILE, y2 - y1), base + variant)
            if y2 - y1 > TILE:
                self._solid("obj_tile", x1, y1 + TILE, x2 - x1, y2 - y1 - TILE, base + 3)
        else:
            self._solid("obj_tile", x1, y1, x2 - x1, y2 - y1, base + 3)
        self.surfaces.append((x1, x2, y1, y1))
        return self

    def floor(self, x1, x2, y):
        """Ground from y down past the room's bottom; the room's edges are
        extended so that doors and the wide mode stand on ground."""
        if x1 <= 0:
            x1 -= EDGE_EXTRA
        if x2 >= self.w:
            x2 += EDGE_EXTRA
        return self.block(x1, x2, y)

    def ramp(self, x1, x2, y_left, y_right):
        """A ramp from (x1, y_left) to (x2, y_right) over ground filled below it."""
        look = LOOKS[self.look]
        top, bottom = min(y_left, y_right), max(y_left, y_right)
        w, h = x2 - x1, bottom - top
        if y_right < y_left:  # rises to the right: the sprite's own direction
            self._solid("obj_slope", x1, top, w, h, look, RAMP)
        else:                 # rises to the left: mirrored about its origin
            self._solid("obj_slope", x1, top, w, h, look, RAMP, mirror=True)
        self._solid("obj_tile", x1, bottom, w, self.h + EDGE_BELOW - bottom, look * 4 + 3)
        self.surfaces.append((x1, x2, y_left, y_right))
        return self

    def wall(self, x1, x2, y1=-200, y2=None):
        return self.block(x1, x2, y1, y2 if y2 is not None else self.h + EDGE_BELOW, top=False)

    def edge_walls(self, left=True, right=True):
        """The room's end: a wall or cliff face rising past the top of the
        view, solid as far out as a view centred on the leader by it reaches,
        drawn over the ground that runs on under it."""
        look = LOOKS[self.look]
        thick = EDGE_EXTRA + 40
        for side, on in (("left", left), ("right", right)):
            if not on:
                continue
            face = -TILE if side == "left" else self.w
            mass = (-thick, -TILE) if side == "left" else (self.w + TILE, self.w + thick)
            y1, y2 = -300, self.h + EDGE_BELOW
            for y in range(y1, y2, TILE):  # the face tile by tile, so its texture keeps its scale
                self._solid("obj_tile", face, y, TILE, min(TILE, y2 - y), look, WALL, mirror=side == "right",
                            depth=WALL_DEPTH)
            self._solid("obj_tile", mass[0], y1, mass[1] - mass[0], y2 - y1, look * 4 + 3, depth=WALL_DEPTH)
        return self

    # ---- where things stand
    def ground_at(self, x, below=-10**6):
        tops = [ya + (yb - ya) * (x - a) / (b - a) for (a, b, ya, yb) in self.surfaces if a <= x < b]
        tops = [math.floor(t) for t in map(float, tops) if t > below]
        if not tops:
            raise ValueError(f"{self.name}: no ground under x {x}")
        return min(tops)

    def _stand_y(self, x, y=None):
        return (y if y is not None else self.ground_at(x)) - STAND

    def marker(self, letter, x, y=None):
        self.markers.append({"kind": "obj_marker_" + letter, "x": x, "y": self._stand_y(x, y), "point": True})
        return self

    def leader(self, x, y=None):
        self.leader_at = (x, self._stand_y(x, y))
        return self

    # ---- doors
    def door(self, letter, x, y1=-200, y2=None, musfade=False, width=TILE):
        """A door of code `letter` whose box spans x..x+width, y1..y2."""
        y2 = y2 if y2 is not None else self.h + 200
        kind = "obj_door_" + letter + ("_musfade" if musfade else "")
        self.doors.append({"kind": kind, "x": x, "y": y1, "w": width, "h": y2 - y1, "visible": False,
                           "props": {"sprite": DOOR}})
        return self

    def left_door(self, letter, marker=True, at=30, **kw):
        """A door at the left edge, and the marker where the leader arrives
        through the other room's door back (a door of code a lands on b's
        marker and so on)."""
        self.door(letter, -20, **kw)
        if marker:
            self.marker(PARTNER[letter], at)
        return self

    def right_door(self, letter, marker=True, at=None, **kw):
        self.door(letter, self.w, **kw)
        if marker:
            self.marker(PARTNER[letter], at if at is not None else self.w - 50)
        return self

    def edges(self, left, right):
        """Edge doors by code: a letter ("a"), a letter and "~" for the
        kind that fades the song ("a~"), or None for a wall."""
        for side, code in (("left", left), ("right", right)):
            if code is None:
                self.edge_walls(left=side == "left", right=side == "right")
            else:
                letter, fade = code[0], code.endswith("~")
                (self.left_door if side == "left" else self.right_door)(letter, musfade=fade)
        return self

    def side_door(self, letter, x, at, width=30):
        """A door in the scenery above the path (a cave mouth, a hollow, a
        stairwell up): the leader walks under it and jumps into it. `at` is
        where arrivals through the way back stand."""
        ground = self.ground_at(x)
        self.door(letter, x, ground - 110, ground - 62)
        d = self.doors[-1]
        d["w"] = width
        d["visible"] = True
        d["props"].update({"image_index": 1, "image_speed": 0})
        self.marker(PARTNER[letter], at)
        return self

    def profile(self, points):
        """Ground along (x, y) points: flat where two neighbours share y, a
        ramp where they differ (at most 1 px up per px across)."""
        for (xa, ya), (xb, yb) in zip(points, points[1:]):
            if ya == yb:
                self.floor(xa, xb, ya)
            else:
                if abs(yb - ya) > (xb - xa):
                    raise ValueError(f"{self.name}: ramp {xa}..{xb} too steep")
                self.ramp(xa, xb, ya, yb)
        return self

    def doorway(self, x, y=None, width=1, picture=None):
        """A doorway (UP or DOWN in it makes the room's door); it covers the
        leader standing at x, and its door picture stands on the ground
        behind it (`picture`: a frame of spr_doorway, by default the look's)."""
        gy = self._stand_y(x, y)
        frame = DOORWAY_LOOK[self.look] if picture is None else picture
        mid = x + TILE * width / 2
        self.doors.append({"kind": "obj_scenery", "x": mid - 20, "y": gy + LEADER_H - 64, "w": 40, "h": 64,
                           "props": {"sprite": DOORWAY, "image_index": frame, "depth": DOORWAY_DEPTH}})
        # Visible, so that it draws its sign over the leader; its own picture is empty.
        self.doors.append({"kind": "obj_door_entrance", "x": x, "y": gy, "w": TILE * width, "h": LEADER_H,
                           "props": {"sprite": DOOR, "image_index": 0}})
        return self

    # ---- output
    def layers(self):
        """The generated layers by name, in their order, without ids."""
        def obj(o):
            d = {"id": 0, "name": "", "type": o["kind"], "x": o["x"], "y": o["y"],
                 "width": abs(o.get("w", 0)), "height": abs(o.get("h", 0)), "rotation": 0,
                 "visible": bool(o.get("visible", True))}
            if o.get("point"):
                d["point"] = True
                d["width"] = d["height"] = 0
            props = o.get("props", {})
            if props:
                d["properties"] = [prop(k, v) for k, v in props.items()]
            return d

        def group(name, objs):
            return {"type": "objectgroup", "name": name, "draworder": "index", "visible": True, "opacity": 1,
                    "x": 0, "y": 0, "objects": [obj(o) for o in objs]}

        out = []
        # The backdrop's foot (its last 20 rows) sits behind the lowest
        # ground inside the room, so no gap opens under it anywhere.
        inside = [max(ya, yb) for (a, b, ya, yb) in self.surfaces if b > 0 and a < self.w and max(ya, yb) < self.h]
        foot = max(inside) if inside else 220
        offsety = foot + 20 - 240
        if self.bg is not None:
            out.append(image_layer("background", 0, self.bg, offsety, self.bg_speed))
        if self.bg2 is not None:
            out.append(image_layer("background 2", 1, self.bg2, offsety))
        out.append(group("terrain", self.terrain))
        out.append(group("markers", self.markers))
        out.append(group("doors", self.doors))
        party = []
        if self.field:
            if self.leader_at is None:
                raise ValueError(self.name + ": no leader placed")
            party.append({"kind": "obj_mainchar", "x": self.leader_at[0], "y": self.leader_at[1], "point": True})
            party.append({"kind": "obj_ovcontroller", "x": 0, "y": 0, "point": True})
        out.append(group("party", party))
        if self.music:
            out.append(group("music", [{"kind": self.music, "x": 0, "y": 0, "point": True}]))
        return out

    def header(self):
        props = [prop("room_width", self.w), prop("room_height", self.h)]
        if self.speed:
            props.append(prop("room_speed", self.speed))
        if self.view:
            props += [prop("view_width", self.view[0]), prop("view_height", self.view[1])]
        return {"width": -(-self.w // TILE), "height": -(-self.h // TILE), "tilewidth": TILE, "tileheight": TILE,
                "backgroundcolor": self.colour, "properties": props}

    def write(self, folder, adopt=False):
        """Writes the room, keeping what others made: a generated layer (or
        the map's settings) that was changed since it was written, by an
        editor or a script, stays as it is, and so do layers of other names.
        `adopt` takes generated layers of files written before the stamps."""
        path = os.path.join(folder, self.name + ".tmj")
        old = None
        if os.path.exists(path):
            with open(path) as f:
                old = json.load(f)
        data, kept = merge(old, self.header(), self.layers(), adopt)
        for what in kept:
            print(f"{self.name}: {what} was changed after it was generated; kept as it is")
        tmp = path + ".gen.tmp"
        with open(tmp, "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")
        os.replace(tmp, path)


# ---- keeping the rooms the source

GENERATED = ("background", "background 2", "terrain", "markers", "doors", "party", "music")
STAMP = "roomgen_hash"


def _num(v):
    return float(v) if isinstance(v, (int, float)) and not isinstance(v, bool) else v


def _props(owner):
    return sorted((p.get("name"), _num(p.get("value"))) for p in owner.get("properties", []) or []
                  if p.get("name") != STAMP)


def digest(layer):
    """A fingerprint of what the game reads of a layer, the same however an
    editor orders or formats the file."""
    if layer.get("type") == "imagelayer":
        body = [layer.get("name"), _num(layer.get("offsetx", 0)), _num(layer.get("offsety", 0)),
                layer.get("visible", True), _num(layer.get("opacity", 1)), layer.get("image", ""), _props(layer)]
    else:
        body = [layer.get("name"), layer.get("visible", True), _num(layer.get("opacity", 1))]
        for o in layer.get("objects", []):
            body.append([o.get("type") or o.get("class"), o.get("name", ""), _num(o.get("x")), _num(o.get("y")),
                         _num(o.get("width", 0)), _num(o.get("height", 0)), _num(o.get("rotation", 0)),
                         o.get("visible", True), bool(o.get("point", False)), _props(o)])
    return hashlib.sha1(json.dumps(body, sort_keys=True).encode()).hexdigest()[:16]


def header_digest(data):
    body = [data.get("width"), data.get("height"), data.get("tilewidth"), data.get("tileheight"),
            data.get("backgroundcolor"), _props(data)]
    return hashlib.sha1(json.dumps(body, sort_keys=True).encode()).hexdigest()[:16]


def _stamp_of(owner):
    return next((p.get("value") for p in owner.get("properties", []) or [] if p.get("name") == STAMP), None)


def _set_stamp(owner, value):
    props = [p for p in owner.get("properties", []) or [] if p.get("name") != STAMP]
    props.append(prop(STAMP, value))
    owner["properties"] = props


def _untouched(owner, value, adopt):
    stamp = _stamp_of(owner)
    return (stamp is None and adopt) or stamp == value


def _rank(name):
    order = list(GENERATED)
    return order.index(name) if name in order else len(order)


def merge(old, header, fresh, adopt=False):
    """The room file from its generated header and layers and the file as it
    stands; returns it with the list of changed parts that were kept."""
    kept = []
    data = {"type": "map", "version": "1.8", "tiledversion": "1.8.2", "orientation": "orthogonal",
            "renderorder": "right-down", "infinite": False, "compressionlevel": -1}
    if old is not None and not _untouched(old, header_digest(old), adopt):
        for key in ("width", "height", "tilewidth", "tileheight", "backgroundcolor", "properties"):
            if key in old:
                data[key] = old[key]
        kept.append("the map's settings")
    else:
        data.update(header)
        _set_stamp(data, header_digest(data))
    # Every other field of the file stays (an editor's own settings).
    for key, value in (old or {}).items():
        data.setdefault(key, value)

    fresh_by_name = {l["name"]: l for l in fresh}
    out = []       # (layer, generated now)
    for layer in (old or {}).get("layers", []):
        name = layer.get("name")
        generated_kind = name in GENERATED
        if generated_kind and _untouched(layer, digest(layer), adopt):
            new = fresh_by_name.pop(name, None)
            if new is not None:
                new["id"] = layer.get("id")
                out.append((new, layer))
            continue  # no longer generated: goes
        if name in fresh_by_name and generated_kind:
            kept.append(f"layer {name}")
            fresh_by_name.pop(name)
        out.append((layer, None))
    for new in fresh:
        if new["name"] not in fresh_by_name:
            continue
        at = len(out)
        for i, (l, _) in enumerate(out):
            if _rank(l.get("name")) > _rank(new["name"]):
                at = i
                break
        out.insert(at, (new, {}))

    # Ids: what stays keeps its ids; a regenerated layer takes its old
    # layer's ids in order, then unused ones.
    used = {o.get("id") for l, old_l in out if old_l is None for o in l.get("objects", [])}
    next_id = max([int(data.get("nextobjectid", 1))] + [i + 1 for i in used if isinstance(i, int)])
    for l, old_l in out:
        if old_l is None:
            continue
        reuse = [o.get("id") for o in old_l.get("objects", []) if isinstance(o.get("id"), int) and o.get("id") not in used]
        for o in l.get("objects", []):
            if reuse:
                o["id"] = reuse.pop(0)
            else:
                while next_id in used:
                    next_id += 1
                o["id"] = next_id
            used.add(o["id"])
        _set_stamp(l, digest(l))
    data["nextobjectid"] = max([next_id] + [i + 1 for i in used])
    layer_ids = {l.get("id") for l, _ in out if isinstance(l.get("id"), int)}
    next_layer = max([int(data.get("nextlayerid", 1))] + [i + 1 for i in layer_ids])
    for l, _ in out:
        if not isinstance(l.get("id"), int):
            l["id"] = next_layer
            next_layer += 1
    data["nextlayerid"] = next_layer
    data["layers"] = [l for l, _ in out]
    return data, kept


def image_layer(name, index, image, offsety=0, hspeed=0):
    """A background layer: the game's settings are bg_ properties, the wrap
    among them, since an editor may drop the layer's own repeat fields."""
    props = [prop("bg_layer", index), prop("bg_image", image), prop("bg_repeat_x", True)]
    if hspeed:
        props.append(prop("bg_hspeed", hspeed))
    return {"type": "imagelayer", "name": name, "image": "", "repeatx": True, "repeaty": False, "visible": True,
            "opacity": 1, "x": 0, "y": 0, "offsetx": 0, "offsety": offsety, "properties": props}
