#!/usr/bin/env python3
"""Places the field's enemies and hazards: the encounter spawners of the
hills, town and forest rooms, the critters (only in rooms without a spawner:
both use enemy slot 0), Glowfang, the creepy eye, and the spikes.

    python3 tools/roomgen/place_field_enemies.py

Spawners, critters and creatures go in the layer "field_enemies", spikes in
"hazards"; the script rewrites both whole, so it can be rerun on any version
of the rooms. A spawner hangs 50 px above the ground (its enemies fall to it)
and keeps its enemies (x, x + 30, x + 60) more than 150 px from the room's
arrival markers, so arriving never starts a battle at once (critters keep as
far, so they bump no one arriving); room_battle_map's
spawner stands within 150 px of its leader, so its battle starts on entry.
"""
import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import place_things  # noqa: E402
import roomedit  # noqa: E402

ENEMY_LAYER = "field_enemies"
HAZARD_LAYER = "hazards"

SPAWNER_LIFT = 50


def spawner(x, slots):
    """A spawner whose encounter fills `slots` enemy slots."""
    return dict(kind="obj_chaseenemy", x=x, lift=SPAWNER_LIFT, sprite=None, slots=slots)


def critter(x):
    return dict(kind="obj_smallenemy", x=x, sprite="spr_critter_walk")


def spikes(x, tiles=1):
    """A row of spikes on the ground from x, `tiles` of 20 px long."""
    props = {"xscale": tiles} if tiles != 1 else {}
    return dict(kind="obj_spikes", x=x, sprite="spr_spikes", props=props, width=20 * tiles)


# The spawners of the encounter rooms (the encounter itself comes from the
# room's row in the game's table); room_hills1 and room_town4A hold Rasco's
# (place_encounters.py), the spiders' rooms theirs (place_special_enemies.py).
ENEMIES = {
    "room_town11": [spawner(375, 2)],
    "room_hills2": [spawner(720, 2)],
    "room_hills4": [spawner(280, 2)],
    "room_hills7": [spawner(700, 2)],
    "room_hills13": [spawner(680, 3)],
    "room_hills18": [spawner(650, 2)],
    "room_forest9": [spawner(200, 1)],
    "room_forest13": [spawner(250, 2)],
    "room_forest14": [spawner(250, 0)],  # its encounter has no enemies
    "room_battle_map": [dict(kind="obj_battle_room", x=0, y=0), spawner(300, 3)],
    # critters, in rooms without a spawner
    "room_hills3": [critter(220)],
    "room_hills9": [critter(240)],
    "room_hills22": [critter(200)],
    "room_forest7": [critter(250)],
    "room_forest16": [critter(700)],
    # the creatures that are only drawn
    "room_forest11": [dict(kind="obj_glowfang_enemy", x=700, y=80)],
    "room_forest21": [dict(kind="obj_creepyeye", x=620, y=112)],
}

HAZARDS = {
    "room_hills10": [spikes(640, 2)],
    "room_hills22": [spikes(420)],
    "room_forest7": [spikes(600, 2)],
    "room_forest11": [spikes(400), spikes(900, 2)],
    "room_forest16": [spikes(360)],
}

ARRIVAL_MARKERS = {"obj_marker_a", "obj_marker_b", "obj_marker_c", "obj_marker_d", "obj_marker_e", "obj_marker_f",
                   "obj_marker_x"}


def place(room, data, things, sprites):
    rects = place_things.solids(data, sprites)
    by_name, _ = sprites
    objs = []
    for t in things:
        kind = t["kind"]
        props = dict(t.get("props", {}))
        info = by_name.get(t.get("sprite") or "", {})
        h = info.get("height", 0) * abs(float(props.get("yscale", 1)))
        yo = info.get("yorigin", 0)
        xo = info.get("xorigin", 0)
        x = t["x"]
        if "y" in t:
            y = t["y"]
        else:
            w = t.get("width", info.get("width", 1))
            g = place_things.ground_at(rects, x - xo, x - xo + w - 1)
            if g is None:
                raise SystemExit(f"{room}: no ground under {kind} at x {x}")
            y = int(round(g - t.get("lift", 0) - (h - yo)))
        objs.append(roomedit.obj(kind, x, y, props=props, point=True))
    return objs


def check_spawner(room, data, x, y, slots):
    if room == "room_battle_map":
        return
    for _, o in [p for k in ARRIVAL_MARKERS for p in roomedit.objects_of(data, k)]:
        for slot in range(slots):
            d = ((o["x"] - (x + 30 * slot)) ** 2 + (o["y"] - y) ** 2) ** 0.5
            if d <= 150:
                raise SystemExit(f"{room}: enemy slot {slot} within 150 px of {o['type']} at x {o['x']}")


def same(data, layer, objs):
    """Whether the room's layer already holds these objects, ids aside."""
    old = next((l for l in data.get("layers", []) if l.get("type") == "objectgroup" and l.get("name") == layer), None)
    if old is None:
        return not objs
    have = [(o.get("type"), o["x"], o["y"], {p["name"]: p["value"] for p in o.get("properties", [])})
            for o in old.get("objects", [])]
    want = [(o["kind"], o["x"], o["y"], {p["name"]: p["value"] for p in
                                         [roomedit.prop(k, v) for k, v in o["props"].items()]}) for o in objs]
    return have == want


def main():
    sprites = place_things.sprite_table()
    rooms = {os.path.basename(p)[:-4] for p in glob.glob(os.path.join(roomedit.ROOMS, "*.tmj"))}
    missing = sorted((set(ENEMIES) | set(HAZARDS)) - rooms)
    if missing:
        raise SystemExit("rooms not found: " + ", ".join(missing))
    for room in sorted(rooms):
        data = roomedit.load(room)
        had = {l.get("name") for l in data.get("layers", [])} & {ENEMY_LAYER, HAZARD_LAYER}
        if room not in ENEMIES and room not in HAZARDS and not had:
            continue
        enemies = place(room, data, ENEMIES.get(room, []), sprites)
        for t, o in zip(ENEMIES.get(room, []), enemies):
            if o["kind"] == "obj_chaseenemy":
                # its enemies stand on the ground below it, their origins as high as a leader's
                check_spawner(room, data, o["x"], o["y"] + SPAWNER_LIFT - 48, t["slots"])
            elif o["kind"] == "obj_smallenemy":
                # a critter bumps whoever it meets: not where a leader arrives
                check_spawner(room, data, o["x"], o["y"] - 36, 1)
        hazards = place(room, data, HAZARDS.get(room, []), sprites)
        if same(data, ENEMY_LAYER, enemies) and same(data, HAZARD_LAYER, hazards):
            continue  # unchanged: the room keeps its object ids
        roomedit.put_layer(data, ENEMY_LAYER, enemies)
        roomedit.put_layer(data, HAZARD_LAYER, hazards)
        roomedit.save(room, data)


if __name__ == "__main__":
    main()
