#!/usr/bin/env python3
"""Places the walks between areas: obj_transition in both walk rooms, in a
"walks" layer of their own, rewritten whole (rerunnable).

The walk comes after the party, so it finds the leader it hides and the
followers its markers stand in for. The party starts at the walk's own
place whichever way the room was entered.

    python3 tools/roomgen/place_walks.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import roomedit  # noqa: E402

WALKS = {
    "room_transition_hills": [roomedit.obj("obj_transition", 40, 130, point=True)],
    "room_transition_hills2": [roomedit.obj("obj_transition", 40, 130, point=True)],
}


def main():
    for name, objects in sorted(WALKS.items()):
        room = roomedit.load(name)
        roomedit.put_layer(room, "walks", objects)
        roomedit.save(name, room)


if __name__ == "__main__":
    main()
