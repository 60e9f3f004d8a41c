#!/usr/bin/env python3
"""Places the encounter spawners (obj_chaseenemy) in the rooms where enemies walk.

    python3 tools/roomgen/place_encounters.py

Rerunnable: the spawners live in the object layer "encounters", rewritten
whole in every room listed below and removed from every other room. The room
decides the encounter (the spawner's own table), so a row is only a place:
on open ground, at least 150 px (better 250) from every arrival marker and
the room's placed leader, away from the edge doors, about 50 px above the
ground, since the enemies fall onto it. Other enemies' rows are added to
SPAWNERS.
"""
import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import roomedit  # noqa: E402

LAYER = "encounters"

# room -> [(x, y)] of its spawners
SPAWNERS = {
    # Rasco on the hills' first flat (ground 160 from x 600 to 760).
    "room_hills1": [(700, 110)],
    # Rasco in the street (ground 179); its spawner is gone until day 2 begins.
    "room_town4A": [(720, 130)],
    # Rasco in the woods, where day 1 can meet a killable enemy (the slope
    # down to the ground at 190 from x 860 to 920).
    "room_woods7": [(900, 120)],
}


def main():
    rooms = {os.path.basename(p)[:-4] for p in glob.glob(os.path.join(roomedit.ROOMS, "*.tmj"))}
    missing = sorted(set(SPAWNERS) - rooms)
    if missing:
        raise SystemExit("rooms not found: " + ", ".join(missing))
    for room in sorted(rooms):
        data = roomedit.load(room)
        has_layer = any(l.get("name") == LAYER for l in data.get("layers", []))
        objs = [roomedit.obj("obj_chaseenemy", x, y, point=True) for x, y in SPAWNERS.get(room, [])]
        if objs or has_layer:
            roomedit.put_layer(data, LAYER, objs)
            roomedit.save(room, data)


if __name__ == "__main__":
    main()
