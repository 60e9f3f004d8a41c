#!/usr/bin/env python3
"""Places the story's objects: each room's "story" layer, rewritten whole.

The layer comes after the party (the leader and the controller) and before
the music zone, so a story object made with its room finds the leader and
the followers, and is there when a music zone looks for it.

    python3 tools/roomgen/place_story.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import roomedit  # noqa: E402

obj = roomedit.obj


def point(kind, x, y, **props):
    return obj(kind, x, y, props=props, point=True)


# The per-room triggers: their x (and y, where the rule compares it) select and
# bound their rules. In the hills the trigger stands just left of the arrival
# from the left (x 30), so arriving does not fire it and walking back does.
TRIGGERS = {
    "room_town2": [point("obj_room_event", 240, 400), point("obj_room_event", 940, 400)],
    "room_town4B": [point("obj_room_event", 120, 190)],
    "room_town_averyhouse0": [point("obj_room_event", 245, 200)],
    "room_hills2": [point("obj_room_event", 29, 150)],
    # The miniboss stands at the trigger's x, on his post; the battle starts
    # when the leader reaches x 640.
    "room_hills20B_miniboss": [point("obj_room_event", 800, 371)],
    "room_hills31": [point("obj_room_event", 29, 180)],
}

# The rune gates: the controller, and the buttons at the x that gives each its
# value, standing on the ground.
GATES = {
    "room_hills8": (230, [220, 260, 300]),
    "room_hills16": (930, [200, 240, 280, 320]),
    "room_hills17": (250, [540, 580, 620]),
}


def story_layers():
    rooms = {name: list(objects) for name, objects in TRIGGERS.items()}
    for name, (ground, xs) in GATES.items():
        rooms.setdefault(name, []).append(point("obj_runespuzzle", 0, 0))
        rooms[name] += [point("obj_runespuzzle_button", x, ground) for x in xs]
    rooms.setdefault("room_hills19", []).append(point("obj_runespuzzle_button", 320, 170))
    rooms["room_act_i_end"] = [point("obj_act_i_end", 0, 0)]
    rooms["room_act_ii_end"] = [point("obj_act_ii_end", 0, 0)]
    return rooms


def main():
    for name, objects in sorted(story_layers().items()):
        room = roomedit.load(name)
        roomedit.put_layer(room, "story", objects)
        roomedit.save(name, room)


if __name__ == "__main__":
    main()
