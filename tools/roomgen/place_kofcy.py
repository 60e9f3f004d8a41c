#!/usr/bin/env python3
"""Places act II in the hills and the forest: Kofcy's arrival, the taking of
Melphis with the spiders' spawner, the faint's room, Melphis's scene in
room_hills34 with its save point, the battle-skill hint in room_forest11, and
a save point before the arrival. Rerunnable: it rewrites each room's "kofcy"
layer whole (created after the party and before the music zone).

    python3 tools/roomgen/place_kofcy.py
"""
import glob
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import roomedit  # noqa: E402
from place_field_enemies import same  # noqa: E402

LAYER = "kofcy"


def point(kind, x, y, **props):
    return roomedit.obj(kind, x, y, props=props, point=True)


def kind_built(kind):
    """Whether the game has the kind yet (a room naming an unknown kind fails the room lint)."""
    root = os.path.join(HERE, "..", "..")
    for path in glob.glob(os.path.join(root, "*", "*.cpp")):
        with open(path, encoding="utf-8") as f:
            if f"QM_REGISTER_KIND({kind})" in f.read():
                return True
    return False


def layers():
    rooms = {
        # The arrival sets its own x; it starts above the room (-0.35 x 240).
        "room_hills33": [point("obj_kofcy_firstmeeting", 700, -84)],
        # A save point before the arrival: a lost boss battle reloads here,
        # not before the miniboss. Save points are 20 x 20, on the ground.
        "room_hills32": [point("obj_savepoint", 100, 160)],
        # Melphis's scene: its trigger x, and the save point it takes away
        # while it plays and puts back at the trigger when it ends.
        "room_hills34": [point("obj_room_event", 600, 160), point("obj_savepoint", 600, 160)],
        # The hint: Melphis walks in from the right and stops at x 1060.
        "room_forest11": [point("obj_room_event", 960, 150)],
        # The faint: the writer starts at the scene's x + 50, the x where the
        # writer lays out its lines (29), so the blurred copies lie on them.
        "room_faintcutscene": [point("obj_faintcutscene", -21, 0)],
        # Kofcy talks from the air ahead of the party (the scene sets his x
        # from the leader's); the spiders' spawner is the special enemies' room data.
        "room_forest3": [point("obj_kofcy_cutscene1", 190, 40)],
    }
    # Only kinds the game has are placed; a rerun adds the others once they exist.
    built = {}
    for name, objects in rooms.items():
        rooms[name] = [o for o in objects if built.setdefault(o["kind"], kind_built(o["kind"]))]
    return rooms


def main():
    for name, objects in sorted(layers().items()):
        room = roomedit.load(name)
        if same(room, LAYER, objects):
            continue  # unchanged: the room keeps its object ids
        roomedit.put_layer(room, LAYER, objects)
        roomedit.save(name, room)


if __name__ == "__main__":
    main()
