#!/usr/bin/env python3
"""Places what the special enemies need in their rooms: the spiders'
encounter spawners, their jump points and turning markers, the miniboss's
post, and the boss's steering markers. Rerunnable: it rewrites each room's
"special_enemies" layer whole.

    python3 tools/roomgen/place_special_enemies.py

Markers are invisible points; their box (16 x 32, origin at the bottom
middle) reaches 8 px into the ground so the spider's foot boxes find them.
The miniboss room gets no spawner: the story's trigger makes the miniboss.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import roomedit  # noqa: E402

LAYER = "special_enemies"


def point(kind, x, y, **props):
    return roomedit.obj(kind, x, y, props=props, point=True)


def turn(x, ground):
    return point("obj_tile_enemy", x, ground + 8)


def jump(x, ground):
    return point("obj_enemy_jump_pos", x, ground + 8)


def steer(x, y, climb_facing):
    """A steering marker of the boss's dash: he climbs over it while he faces
    `climb_facing` and dives while he faces the other way."""
    return point("obj_tile_enemy", x, y, xscale=-climb_facing)


# Spawner at (x, y): the spiders hang from y - 2 and bob 50 px up and down,
# so y lies about 100 px above the ground (her feet stay 25 px above it).
ROOMS = {
    # Encounter 7, two spiders. Kofcy's scene holds these two above x 260 and
    # 290 when it plays; out of the leader's 150 px on arrival at x 30.
    "room_forest3": {
        "spawner": (260, 100),
        "objects": lambda g: [turn(120, g), turn(860, g), jump(420, g), jump(640, g)],
        "ground": 200,
    },
    # Encounter 10: a spider, and a Kvist beside her that stands on the ground.
    "room_forest12": {
        "spawner": (640, 100),
        "objects": lambda g: [turn(260, g), turn(900, g), jump(460, g), jump(760, g)],
        "ground": 200,
    },
    # Encounter 7 in the walled test room.
    "room_battletest": {
        "spawner": (520, 80),
        "objects": lambda g: [turn(150, g), turn(810, g), jump(350, g), jump(660, g)],
        "ground": 180,
    },
    # The miniboss's post, where the trigger makes him (its x is 800).
    "room_hills20B_miniboss": {
        "objects": lambda g: [turn(800, g)],
        "ground": 419,
    },
    # The boss arena: a marker at the inner side of each end. Dashing out
    # toward an end he climbs over the leader there; turned back at the
    # edge, he dives.
    "room_hills33": {
        "objects": lambda g: [steer(220, 180, -1), steer(1100, 180, 1)],
        "ground": 200,
    },
}


def spawner_elsewhere(room):
    """Whether another topic's layer already holds an encounter spawner."""
    return any(layer != LAYER for layer, _ in roomedit.objects_of(room, "obj_chaseenemy"))


def main():
    for name, plan in sorted(ROOMS.items()):
        room = roomedit.load(name)
        objects = list(plan["objects"](plan["ground"]))
        if "spawner" in plan and not spawner_elsewhere(room):
            x, y = plan["spawner"]
            objects.insert(0, point("obj_chaseenemy", x, y))
        roomedit.put_layer(room, LAYER, objects)
        roomedit.save(name, room)


if __name__ == "__main__":
    main()
