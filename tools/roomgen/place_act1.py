#!/usr/bin/env python3
"""Places act I's story: the opening in room_woods1, Avery's first meeting in
room_woods8, Avery's actor in each room he passes through (with the removers
that take him out of the woods, the town's stair and his house door), and the
area title cards of the town and the forest. Rerunnable: it rewrites each
room's "act1" layer whole.

The layer comes after the party and the story triggers and before the music
zone: the scenes read the leader when they are made, and the music zones look
for Avery when they are.

    python3 tools/roomgen/place_act1.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import roomedit  # noqa: E402


def point(kind, x, y, **props):
    return roomedit.obj(kind, x, y, props=props, point=True)


def remover(x, y, w_blocks, h_blocks):
    """A walker remover: 16 px blocks, w_blocks wide and h_blocks tall, from (x, y)."""
    return point("obj_npc_buster", x, y, xscale=w_blocks, yscale=h_blocks)


def jump_point(x, ground):
    """Where a runner hops: a 16 x 32 box standing 8 px into the ground."""
    return point("obj_enemy_jump_pos", x, ground + 8)


def card():
    return point("obj_titlecard", 0, 0)


# Figures stand with their origin 48 px above the floor, as the leader does.
PLACES = {
    # The wake-up at the leader's own place; the woods' card waits for it.
    "room_woods1": [point("obj_bon_wakeup", 150, 132), card()],
    # Avery lies right of the protagonist's stop at x 380 and leaps to 480.
    "room_woods8": [point("obj_avery_firstmeeting", 420, 142)],
    # He runs right to x 520, talks, and runs on into the remover before the exit.
    "room_woods9": [point("obj_avery_npc", 100, 122), remover(932, 0, 2, 15)],
    # He runs to the stair at x 810, hopping at the jump points on the way, and
    # sinks down it into the remover under the street.
    "room_town0": [card(), point("obj_avery_npc", 100, 132), jump_point(360, 180), jump_point(600, 180),
                   remover(796, 196, 2, 3)],
    # He comes down the stair ahead of the protagonist and waits at x 510.
    "room_town2": [point("obj_avery_npc", 760, 352)],
    # At his door he speaks and walks left into his house.
    "room_town_averyhouse0": [point("obj_avery_npc", 170, 152), remover(0, 0, 1, 15)],
    # The evening: right of the marker's stop at 140, left of the arrival at 270;
    # the morning: right of the wake-up spot at 180, so the two face each other.
    "room_town_averyhouse1": [point("obj_avery_npc", 250, 152)],
    # The night: he tells the story by the light at (244, 178).
    "room_town_averyhouse2": [point("obj_avery_npc", 256, 152)],
    # The forest's small house: he takes his follower's place and sits down.
    "room_forest_smallhouse2": [point("obj_avery_npc", 60, 152)],
    "room_forest1": [card()],
    "room_forest28": [card()],
}


def main():
    for name, objects in sorted(PLACES.items()):
        room = roomedit.load(name)
        roomedit.put_layer(room, "act1", objects)
        roomedit.save(name, room)


if __name__ == "__main__":
    main()
