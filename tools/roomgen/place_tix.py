#!/usr/bin/env python3
"""Places the Tix scene: the copy in room_hills26 that the party walks into,
and the bar's own copy that plays the distrust route. Rerunnable: it rewrites
the rooms' "story" layers whole."""
import roomedit

PLACES = {
    # The party arrives at x 30, left of the scene, so it starts at once.
    "room_hills26": [roomedit.obj("obj_tix_cutscene_and_minigame", 200, 130, point=True)],
    # The leader arrives at x 160: the copy stands no more than 10 px right of him.
    "room_hills28_bar2": [roomedit.obj("obj_tix_cutscene_and_minigame", 160, 169, point=True)],
}

for room, objects in PLACES.items():
    data = roomedit.load(room)
    roomedit.put_layer(data, "story", objects)
    roomedit.save(room, data)
