"""Writes Tiled JSON rooms from a compact description (see world.py).

A room is described by its size, look and terrain (floors, blocks, ramps),
its doors and arrival markers, and where the leader stands. The writer turns
that into the object layers the engine reads, in the creation order the game
needs: terrain, arrival markers, doors and doorways, the leader, the
overworld controller, the music zone. Object layers of other names already
in a room file (people, props, scenes placed by hand) are kept as they are,
after the generated ones.
"""

import json
import os

TILE = 20          # size of the terrain sprites
LEADER_H = 48      # the leader's origin is the top of its figure, feet at y + 48
STAND = LEADER_H + 2  # markers stand 2 px above the floor and settle on it
EDGE_EXTRA = 280   # floors reach past the room's edges: under the doors and under a view
                   # centred on a leader by the edge (213 px either side in the wide mode)
EDGE_BELOW = 120   # and past its bottom, under a view centred on a leader on low ground

GROUND = "spr_ground"
RAMP = "spr_ramp"
DOOR = "spr_door"
TILE_DEPTH = 190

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
    def _solid(self, kind, x, y, w, h, frame, sprite=GROUND, xs=None):
        props = {"sprite": sprite, "image_index": frame, "image_speed": 0, "depth": TILE_DEPTH,
                 "xscale": (xs if xs is not None else w / TILE), "yscale": h / TILE}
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
            self._solid("obj_slope", x2, top, w, h, look, RAMP, xs=-w / TILE)
        self._solid("obj_tile", x1, bottom, w, self.h + EDGE_BELOW - bottom, look * 4 + 3)
        self.surfaces.append((x1, x2, y_left, y_right))
        return self

    def wall(self, x1, x2, y1=-200, y2=None):
        return self.block(x1, x2, y1, y2 if y2 is not None else self.h + EDGE_BELOW, top=False)

    def edge_walls(self, left=True, right=True):
        if left:
            self.wall(-40, 0)
        if right:
            self.wall(self.w, self.w + 40)
        return self

    # ---- where things stand
    def ground_at(self, x, below=-10**6):
        tops = [ya + (yb - ya) * (x - a) / (b - a) for (a, b, ya, yb) in self.surfaces if a <= x < b]
        tops = [int(t) - (0 if t.is_integer() else 2) for t in map(float, tops) if t > below]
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
        self.doors.append({"kind": kind, "x": x, "y": y1, "w": width, "h": y2 - y1,
                           "props": {"sprite": DOOR, "visible": False, "xscale": width / TILE,
                                     "yscale": (y2 - y1) / TILE}})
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
        """Edge doors by spec: a letter ("a"), a letter and "~" for the
        kind that fades the song ("a~"), or None for a wall."""
        for side, spec in (("left", left), ("right", right)):
            if spec is None:
                self.edge_walls(left=side == "left", right=side == "right")
            else:
                letter, fade = spec[0], spec.endswith("~")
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
        d["props"].update({"visible": True, "image_index": 1, "image_speed": 0, "xscale": width / TILE})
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

    def doorway(self, x, y=None, width=1):
        """A doorway (UP or DOWN in it makes the room's door); it covers the
        leader standing at x."""
        gy = self._stand_y(x, y)
        self.doors.append({"kind": "obj_door_entrance", "x": x, "y": gy, "w": 20, "h": LEADER_H,
                           "props": {"sprite": DOOR, "visible": False, "xscale": width, "yscale": LEADER_H / TILE}})
        return self

    # ---- output
    def layers(self):
        next_id = [1]

        def obj(o):
            d = {"id": next_id[0], "name": "", "class": o["kind"], "type": o["kind"], "x": o["x"], "y": o["y"],
                 "width": abs(o.get("w", 0)), "height": abs(o.get("h", 0)), "rotation": 0, "visible": True}
            if o.get("point"):
                d["point"] = True
                d["width"] = d["height"] = 0
            props = o.get("props", {})
            if props:
                d["properties"] = [prop(k, v) for k, v in props.items()]
            next_id[0] += 1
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
        return out, next_id[0]

    def write(self, folder):
        path = os.path.join(folder, self.name + ".tmj")
        layers, next_id = self.layers()
        kept = []
        if os.path.exists(path):
            with open(path) as f:
                old = json.load(f)
            for layer in old.get("layers", []):
                if layer.get("type") == "objectgroup" and layer.get("name") not in GENERATED_LAYERS:
                    for o in layer.get("objects", []):
                        o["id"] = next_id
                        next_id += 1
                    kept.append(layer)
        props = [prop("room_width", self.w), prop("room_height", self.h)]
        if self.speed:
            props.append(prop("room_speed", self.speed))
        if self.view:
            props += [prop("view_width", self.view[0]), prop("view_height", self.view[1])]
        tiled = {"type": "map", "version": "1.10", "tiledversion": "1.10.2", "orientation": "orthogonal",
                 "renderorder": "right-down", "infinite": False, "compressionlevel": -1,
                 "width": -(-self.w // TILE), "height": -(-self.h // TILE), "tilewidth": TILE, "tileheight": TILE,
                 "backgroundcolor": self.colour, "properties": props, "tilesets": [],
                 "layers": layers + kept, "nextlayerid": len(layers) + len(kept) + 1, "nextobjectid": next_id}
        for i, layer in enumerate(tiled["layers"]):
            layer["id"] = i + 1
        with open(path, "w") as f:
            json.dump(tiled, f, indent=1)
            f.write("\n")


def prop(name, value):
    if isinstance(value, bool):
        return {"name": name, "type": "bool", "value": value}
    if isinstance(value, (int, float)):
        v = int(value) if float(value).is_integer() else round(float(value), 4)
        return {"name": name, "type": "int" if isinstance(v, int) else "float", "value": v}
    return {"name": name, "type": "string", "value": value}


def image_layer(name, index, image, offsety=0, hspeed=0):
    props = [prop("layer", index), prop("image", image)]
    if hspeed:
        props.append(prop("hspeed", hspeed))
    return {"type": "imagelayer", "name": name, "image": "", "repeatx": True, "repeaty": False, "visible": True,
            "opacity": 1, "x": 0, "y": 0, "offsetx": 0, "offsety": offsety, "properties": props}
