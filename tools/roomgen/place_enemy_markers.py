#!/usr/bin/env python3
"""Places the enemy markers (obj_enemymarker_a, _b, _c: the spots of enemy
slots 0, 1 and 2) in encounter rooms whose enemies do better apart than in
the spawner's row (x, x + 30, x + 60): the Falters, who keep their distance
and throw, on a rise or at a ledge's edge behind the Rascos.

    python3 tools/roomgen/place_enemy_markers.py

Rerunnable: the markers live in the layer "enemy_markers", rewritten whole in
every room listed and removed from every other room. A marker hangs 50 px
above the ground, as the spawners do (its enemy falls to it), and stays more
than 150 px from the room's arrival markers, so arriving never starts a
battle at once. Which enemy a slot holds comes from the room's encounter.
"""
import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import place_field_enemies  # noqa: E402
import place_things  # noqa: E402
import roomedit  # noqa: E402

LAYER = "enemy_markers"
KINDS = ("obj_enemymarker_a", "obj_enemymarker_b", "obj_enemymarker_c")
LIFT = place_field_enemies.SPAWNER_LIFT
REACH = 150  # the spawner's battle range

# room -> x of slot 0, 1, (2)
MARKERS = {
    # Falter on the upper flat, Rasco below the step.
    "room_hills2": [540, 720],
    # Falter at the plateau's edge, Rasco on the low ground past the step.
    "room_hills7": [600, 740],
    # Rasco between the two Falters
    "room_hills13": [620, 690, 755],
    # Falter at the high ground's edge, Rasco on it.
    "room_hills18": [710, 590],
    # The two Falters apart on the open ground.
    "room_hills4": [240, 340],
}


def place(room, data, xs, sprites):
    rects = place_things.solids(data, sprites)
    arrivals = [o for k in place_field_enemies.ARRIVAL_MARKERS for _, o in roomedit.objects_of(data, k)]
    objs = []
    for slot, x in enumerate(xs):
        g = place_things.ground_at(rects, x, x + 1)
        if g is None:
            raise SystemExit(f"{room}: no ground under the marker of slot {slot} at x {x}")
        for o in arrivals:
            if abs(o["x"] - x) <= REACH:
                raise SystemExit(f"{room}: slot {slot}'s marker at x {x} within {REACH} px of {o['type']}")
        objs.append(roomedit.obj(KINDS[slot], x, g - LIFT, point=True, visible=False))
    return objs


def main():
    sprites = place_things.sprite_table()
    rooms = {os.path.basename(p)[:-4] for p in glob.glob(os.path.join(roomedit.ROOMS, "*.tmj"))}
    missing = sorted(set(MARKERS) - rooms)
    if missing:
        raise SystemExit("rooms not found: " + ", ".join(missing))
    for room in sorted(rooms):
        data = roomedit.load(room)
        had = any(l.get("name") == LAYER for l in data.get("layers", []))
        if room not in MARKERS and not had:
            continue
        objs = place(room, data, MARKERS.get(room, []), sprites)
        if roomedit.layer_holds(data, LAYER, objs):
            continue
        roomedit.put_layer(data, LAYER, objs)
        roomedit.save(room, data)


if __name__ == "__main__":
    main()
