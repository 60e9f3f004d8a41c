#!/usr/bin/env python3
"""Places the scenery, the terrain pieces that behave, and the bus.

    python3 tools/roomgen/place_scenery.py

Rerunnable: each topic below rewrites its own object layers whole, in every
room, and leaves the others alone.
  scroller  the background scroller, in every room with background layers
            (not in the bus, whose ride scrolls its landscape by itself)
  scenery   props, foregrounds, light, weather, the leaf emitter
  water     rivers, the fountain, and a swimmable pool in each area, in a
            stone basin on low ground
  terrain2  one-way platforms, grab points and spiked balls
  bus       the bus at its stop and the ride
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import roomedit  # noqa: E402
from roomgen import LOOKS, TILE, TILE_DEPTH  # noqa: E402

obj = roomedit.obj


def rooms():
    folder = roomedit.ROOMS
    return sorted(f[:-4] for f in os.listdir(folder) if f.endswith(".tmj"))


def prop(data, name, default=None):
    for p in data.get("properties", []):
        if p.get("name") == name:
            return p.get("value")
    return default


def size(data):
    return prop(data, "room_width", 320), prop(data, "room_height", 240)


def has_backgrounds(data):
    return (any(l.get("type") == "imagelayer" for l in data.get("layers", []))
            or any(p.get("name", "").startswith("bg_") for p in data.get("properties", [])))


def ground(data, x):
    """The top of the solid ground at x (the highest plain tile over it)."""
    tops = []
    for _, o in roomedit.objects_of(data, "obj_tile"):
        p = {q["name"]: q["value"] for q in o.get("properties", [])}
        w = o.get("width") or p.get("xscale", 1) * TILE
        if o["x"] <= x < o["x"] + w:
            tops.append(o["y"])
    return min(tops) if tops else None


def look_frame(data):
    """The top-tile frame of the room's terrain look, from its tiles."""
    for _, o in roomedit.objects_of(data, "obj_tile"):
        for q in o.get("properties", []):
            if q["name"] == "image_index":
                return int(q["value"]) // 4 * 4
    return LOOKS["woods"] * 4


# ---------------------------------------------------------------- scenery

# Foreground clumps at the start positions whose frames the game picks by room.
FOREGROUNDS = {
    "room_woods0": [560, 360, 738, 120],
    "room_woods1": [(-40, 40), 40, 250],
    "room_woods2": [100, 200, 660, 420],
    "room_woods3": [120, 0, 480],
    "room_woods4": [(-30, 112), 300, 560],
    "room_woods5B": [80, 520],
    "room_woods6A": [100, 460],
    "room_woods7": [340, 500, 1100, 1200, 760],
    "room_woods8": [380, 700],
    "room_woods9": [160, 640],
    "room_town13": [140],
}
FOREGROUND_H = 160
LIGHTRAYS = {"room_woods0": [300], "room_woods2": [260], "room_woods4": [200, 420], "room_woods7": [560, 900],
             "room_woods8": [520]}
RAIN = ["room_woods2", "room_woods3", "room_woods4", "room_woods5B", "room_woods6A", "room_woods7", "room_woods8",
        "room_woods9", "room_town0", "room_town1", "room_town2"]
FOG = ["room_woods0", "room_woods1", "room_woods3", "room_woods6A", "room_woods9"]
BANNERS = {"room_town7": [420], "room_town8": [640], "room_hills23": [480], "room_hills25": [120, 720],
           "room_hills26": [360]}
LAMP_EVERY = 240
TOWN_STREETS = ["room_town0", "room_town1", "room_town2", "room_town3", "room_town4A", "room_town4B", "room_town5",
                "room_town6", "room_town7", "room_town8", "room_town9", "room_town10", "room_town11", "room_town13",
                "room_town14", "room_town16"]
MOONS = {"room_woods0": (250, 70), "room_woods7": (200, 66), "room_town0": (220, 64), "room_town3": (260, 60),
         "room_town7": (180, 70), "room_town4C": (240, 60)}
FIREFLIES = {"room_forest28": [200, 330, 520, 610, 800], "room_forest44": [150, 420, 700],
             "room_forest11": [300, 900], "room_forest13": [500]}
OWLS = {"room_woods3": [(530, 60)], "room_forest3": [(300, 50), (760, 70)], "room_forest9": [(420, 60)],
        "room_forest24": [(200, 40)]}
WATERFALLS = {"room_forest7": [(700, 0)], "room_forest27": [(120, 0)]}


def scenery(name, data):
    w, h = size(data)
    out = []
    for spot in FOREGROUNDS.get(name, []):
        x, y = spot if isinstance(spot, tuple) else (spot, None)
        if y is None:
            # the clump's solid foot reaches below the view's bottom
            y = max((ground(data, x + 60) or h) + 40, h + 10) - FOREGROUND_H
        out.append(obj("obj_darkwoods_foreground", x, y, 120, 160, props={"depth": -60}))
    if name.startswith("room_forest") and name != "room_forest_smallhouse2":
        out.append(obj("obj_forest_foreground", 0, 0, 320, 240, props={"depth": -60}))
    for x in LIGHTRAYS.get(name, []):
        out.append(obj("obj_lightrays", x, 0, 200, 240, props={"depth": -40}))
    if name in MOONS:
        x, y = MOONS[name]
        out.append(obj("obj_moon", x, y, 32, 32, props={"depth": 900}))
    if name in RAIN:
        # behind the party and the screen's captions, in front of the ground
        out.append(obj("obj_rain", 0, 0, point=True, props={"depth": 6}))
    if name in FOG:
        out.append(obj("obj_fog", 0, 0, point=True, props={"depth": 5}))
    for x in BANNERS.get(name, []):
        g = ground(data, x) or h
        out.append(obj("obj_town_banners", x, g - 92, 64, 24, props={"depth": 150}))
    if name in TOWN_STREETS:
        for x in range(120, int(w), LAMP_EVERY):
            g = ground(data, x + 10)
            if g is not None:
                out.append(obj("obj_streetlamp", x, g - 64, 40, 64, props={"depth": 120}))
    for x in FIREFLIES.get(name, []):
        g = ground(data, x) or h
        out.append(obj("obj_firefly", x, g - 50 - (x % 30), 4, 4, props={"depth": -10}))
    for x, y in OWLS.get(name, []):
        out.append(obj("obj_owl_eyes", x, y, 12, 6, props={"depth": 800}))
    for x, y in WATERFALLS.get(name, []):
        out.append(obj("obj_waterfall", x, y, 40, 30, props={"depth": 300}))
    if name in ("room_forest1", "room_forest4"):
        out.append(obj("obj_falling_leaves", 0, 0, point=True, props={"depth": -20}))
    if name == "room_town_averyhouse0":
        out.append(obj("obj_mirror", 420, 120, 24, 32, props={"depth": 150}))
    if name == "room_town_averyhouse1":
        out.append(obj("obj_window_curtains", 240, 80, 40, 40, props={"depth": 150}))
    if name == "room_town_averyhouse2":
        out.append(obj("obj_blanket_red", 220, 184, 48, 16, props={"depth": -5}))
        out.append(obj("obj_table", 90, 176, 48, 24, props={"depth": 150}))
    if name == "room_hills28_bar2":
        out.append(obj("obj_table", 140, 195, 48, 24, props={"depth": 150}))
        out.append(obj("obj_chair", 40, 195, 24, 24, props={"depth": 151}))
        out.append(obj("obj_chair", 200, 191, 20, 28, props={"depth": 151}))
    if name == "room_hills28_bar1":
        out.append(obj("obj_table", 100, 195, 48, 24, props={"depth": 150}))
        out.append(obj("obj_chair", 80, 191, 20, 28, props={"depth": 151}))
    if name.startswith("room_hills") and name not in ("room_hills27_shop", "room_hills28_bar1", "room_hills28_bar2"):
        # far landmarks whose feet stand among the near hills behind the path
        for i, x in enumerate(range(200, int(w), 420)):
            g = ground(data, x + 32) or h
            out.append(obj("obj_bg_elements_misc", x, g - 64 - 30 - (i % 2) * 10, 64, 64,
                           props={"depth": 800, "image_index": i % 4}))
    return out


# ---------------------------------------------------------------- water

# Scenery water at the positions the game reads (kind and depth come from the room and the start position).
SCENERY_WATER = {
    "room_woods7": [(0, 212, 64, 0.5), (980, 160, 8, 30)],   # the river under the path, a pond behind it
    "room_town3": [(566, 140, 1, 1), (0, 160, 28, 1)],       # the fountain, the canal behind the street
    "room_town13": [(100, 150, 4, 30), (300, 160, 33, 1)],   # a pond and the canal beyond it
}
# One swimmable pool an area, in a stone basin on low ground: left edge, width, depth.
POOLS = {"room_woods4": (400, 100, 30), "room_town10": (720, 100, 30), "room_hills9": (500, 100, 30),
         "room_forest4": (620, 120, 34)}


def water(name, data):
    out = []
    for x, y, xs, ys in SCENERY_WATER.get(name, []):
        out.append(obj("obj_water", x, y, xs * 20, max(1, ys), props={"xscale": xs, "yscale": ys}))
    if name in POOLS:
        # A raised pond: banks of ramps up and down on either side, so that the
        # party walks in and out; the water covers the inner banks.
        x, width, deep = POOLS[name]
        g = ground(data, x + width // 2)
        look = look_frame(data) // 4
        rim = deep + 4
        s = rim / TILE

        def bank(at, mirrored):
            return obj("obj_slope", at, g - rim, rim, rim,
                       props={"sprite": "spr_ramp", "image_index": look, "image_speed": 0, "depth": TILE_DEPTH,
                              "xscale": -s if mirrored else s, "yscale": s})
        out += [bank(x - 2 * rim, False), bank(x, True), bank(x + width, False), bank(x + width + 2 * rim, True)]
        out.append(obj("obj_water", x - rim, g - deep, width + 2 * rim, deep,
                       props={"xscale": (width + 2 * rim) / 20, "yscale": deep, "depth": 60}))
    return out


# ---------------------------------------------------------------- platforms, grab points, spiked balls

PLATFORMS = {"room_woods3": [(380, 130, 2)], "room_hills7": [(120, 150, 2), (220, 110, 2)],
             "room_forest16": [(140, 150, 2)], "room_hills18": [(180, 150, 2)]}
GRAB_POINTS = {"room_woods5B": [(300, 100)], "room_hills18": [(340, 110)], "room_forest11": [(640, 120)]}
SPIKEBALLS = {"room_hills3": [300], "room_forest24": [470], "room_hills32": [410]}


def terrain2(name, data):
    out = []
    for x, y, n in PLATFORMS.get(name, []):
        out.append(obj("obj_platform", x, y, 40 * n, 8, props={"xscale": n, "depth": 150}))
    for x, y in GRAB_POINTS.get(name, []):
        out.append(obj("obj_grab_point", x, y, 20, 20, props={"sprite": "spr_grab_point", "depth": 150}))
    for x in SPIKEBALLS.get(name, []):
        g = ground(data, x)
        out.append(obj("obj_spikeball", x, g - 24, 20, 20))
    return out


# ---------------------------------------------------------------- the bus

def bus(name, data):
    if name == "room_town7":
        g = ground(data, 600) or 180
        return [obj("obj_bus", 700, g, 200, 100, props={"depth": 10})]
    if name == "room_bus":
        return [obj("obj_bus_foreground", 0, 0, 320, 240, props={"depth": 100})]
    return []


def main():
    for name in rooms():
        data = roomedit.load(name)
        field = bool(roomedit.objects_of(data, "obj_mainchar"))
        layers = {
            "scroller": [obj("obj_backgrounder_standart", 0, 0, point=True)]
                        if field and has_backgrounds(data) and name != "room_bus" else [],
            "scenery": scenery(name, data) if field else [],
            "water": water(name, data) if field else [],
            "terrain2": terrain2(name, data) if field else [],
            "bus": bus(name, data),
            # The online session lives for the whole run, from the first room on.
            "online": [obj("GJ_controller", 0, 0, point=True)] if name == "room_boot" else [],
        }
        if all(roomedit.layer_holds(data, layer, objs) for layer, objs in layers.items()):
            continue  # unchanged: the room keeps its object ids
        for layer, objs in layers.items():
            roomedit.put_layer(data, layer, objs)
        roomedit.save(name, data)


if __name__ == "__main__":
    main()
