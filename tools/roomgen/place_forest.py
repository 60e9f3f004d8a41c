#!/usr/bin/env python3
"""Places the forest's scenes: the rest and the pit. Each room's "forest"
layer is rewritten whole, so the script can be rerun on any version of the
rooms.

The layer comes after the party and the music zone: the scenes stop the
song the zone started and read the leader and the followers.

    python3 tools/roomgen/place_forest.py

The roof scene and Melphis's game are built but placed nowhere: both hold
the controls with no way on.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import roomedit  # noqa: E402

obj = roomedit.obj


def point(kind, x, y, **props):
    return obj(kind, x, y, props=props, point=True)


PLACES = {
    # The road arrives at x 250; the leader walks in to x 110, Avery beside
    # him. The save point is the rest's: gone while it plays, made again where
    # it stood (so it comes before the scene, which removes it).
    "room_forest22": [point("obj_savepoint", 480, 190), point("obj_forest_rest_cutscene", 100, 162)],
    # The door's arrival is x 60: the leader's actor starts 30 px right of it
    # and walks right to x 110; Melphis stands at x 50.
    "room_forest_smallhouse2": [point("obj_forest_rest_cutscene", 100, 152)],
    # Entered from the right: the trigger is the leader at x 400 or less, and
    # the wall 34 px left of it stops him just there. The rocks that close the
    # path stand left of the wall, on the rumbling layer (depth 199), over
    # the dust strips (x 200-400). The firecracker lands by x 270, in sight
    # both as the view pans left and once it has come back.
    "room_forest23a": [
        obj("obj_scenery", 318, 220, 48, 80, props={"sprite": "spr_forest_rocks", "depth": 199}),
        point("obj_firecracker_cutscene", 400, 300),
    ],
    "room_forest23b": [point("obj_firecracker_cutscene", 320, 280)],
}


def main():
    for name, objects in sorted(PLACES.items()):
        room = roomedit.load(name)
        roomedit.put_layer(room, "forest", objects)
        roomedit.save(name, room)


if __name__ == "__main__":
    main()
