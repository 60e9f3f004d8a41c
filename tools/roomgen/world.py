#!/usr/bin/env python3
"""The world: the room order and every room's layout.

    python3 tools/roomgen/world.py        # writes rooms/order.txt and the rooms

A generated layer that was changed in the room file since it was written
(in an editor, by a placement script) is kept as it is and named in the
output; --adopt takes over files written before the generator stamped its
layers.

Rooms listed in OTHERS are made by hand elsewhere and only named in the
order. Coordinates that the game's scenes and rules rely on are noted where
they are laid out.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from roomgen import Room  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# The room order. A room's number is its line, and save files store it, so
# once saves are shared a room is only ever added after the last one.
ORDER = """
room_boot
room_intro
room_menu
room_gameover
room_woods0
room_woods1
room_woods2
room_woods3
room_woods4
room_woods5B
room_woods6A
room_woods7
room_woods8
room_woods9
room_town0
room_town1
room_town2
room_town3
room_town4A
room_town4B
room_town5
room_town6
room_town7
room_town8
room_town9
room_town10
room_town11
room_town13
room_town14
room_town16
room_town8_house
room_town_minimarket
room_town_averyhouse0
room_town_averyhouse1
room_town_averyhouse2
room_bus
room_town4C
room42
room_transition_hills
room_hills1
room_hills2
room_hills3
room_hills4
room_hills7
room_hills8
room_hills9
room_hills10
room_hills11
room_hills12
room_hills13
room_hills22
room_hills23
room_hills24
room_hills25
room_hills26
room_hills27_shop
room_hills28_bar1
room_hills28_bar2
room_hills29
room_hills16
room_hills17
room_hills18
room_hills19
room_hills20A
room_hills20B_miniboss
room_transition_hills2
room_hills31
room_hills32
room_hills33
room_hills34
room_hills_secret
room_forest1
room_forest3
room_forest4
room_forest7
room_forest9
room_forest11
room_forest12
room_forest13
room_forest_smallhouse
room_forest_smallhouse2
room_forest14
room_forest16
room_forest21
room_forest22
room_forest23a
room_forest23b
room_forest24
room_forest27
room_forest28
room_forest44
room_act_ii_end
room_faintcutscene
room_act_i_end
room_lidgard0
room_lidgard20
room_battletest
room_battle_map
room_map
""".split()

# Made by the start-up and the front end, not here.
OTHERS = {"room_boot", "room_intro", "room_menu"}

WOODS = dict(look="woods", bg=7, music="obj_musicer_woods")
TOWN = dict(look="town", bg=10, music="obj_musicer_town")
HOUSE = dict(look="indoor", bg=30, music="obj_musicer_averyhouse")
ROAD = dict(look="hills", bg=27, music="obj_musicer_worldofdarkness")
VILLAGE = dict(look="hills", bg=10, music="obj_musicler_chill")
INN = dict(look="indoor", bg=31, music="obj_musicler_chill")
FOREST = dict(look="forest", bg=25, music="obj_musicler_forest")
DEEP = dict(look="forest", bg=26, music="obj_musicler_fireflies")


def rooms():
    out = []

    def room(name, **kw):
        r = Room(name, **kw)
        out.append(r)
        return r

    # ---------------------------------------------------------------- woods
    # A clearing off the first path: the bare bush and a hidden way to 6A.
    r = room("room_woods0", w=800, **WOODS)
    r.profile([(0, 180), (220, 180), (300, 140), (520, 140), (600, 180), (800, 180)])
    r.edge_walls(right=False)
    r.right_door("a")                      # -> woods1
    r.door("x", 40, 60, 180)               # the overgrown path to woods6A, at the clearing's end
    r.marker("x", 110)
    r.leader(400)

    # The new game starts here: the opening scene looks at the middle of the
    # room's top and zooms out to the whole 320x240 room.
    r = room("room_woods1", w=320, **WOODS)
    r.profile([(0, 180), (320, 180)])
    r.left_door("b")                       # -> woods0
    r.right_door("a")
    r.leader(150)

    r = room("room_woods2", w=720, **WOODS)
    r.profile([(0, 180), (160, 180), (220, 150), (420, 150), (500, 190), (720, 190)])
    r.left_door("b").right_door("a").leader(360)

    r = room("room_woods3", w=640, **WOODS)
    r.profile([(0, 190), (200, 190), (260, 170), (640, 170)])
    r.left_door("b").right_door("a").leader(320)

    r = room("room_woods4", w=640, **WOODS)
    r.profile([(0, 170), (240, 170), (330, 200), (640, 200)])
    r.left_door("b").right_door("a").leader(320)

    # The burnt-out campfire and the chest.
    r = room("room_woods5B", w=640, **WOODS)
    r.profile([(0, 200), (200, 200), (240, 180), (400, 180), (440, 200), (640, 200)])
    r.left_door("b").right_door("a").leader(300)

    r = room("room_woods6A", w=640, **WOODS)
    r.profile([(0, 200), (260, 200), (320, 170), (640, 170)])
    r.left_door("b").right_door("a")
    r.side_door("x", 560, 500)             # the overgrown path back to woods0
    r.leader(200)

    # The river room: a river (y 212) and a pool run under the path.
    r = room("room_woods7", w=1280, **WOODS)
    r.profile([(0, 190), (380, 190), (440, 170), (860, 170), (920, 190), (1280, 190)])
    r.left_door("b").right_door("a").leader(640)

    # Avery's first meeting: the protagonist walks in from the left and stops
    # at x 380, Avery leaps to x 480, walks back to 385 and out past 570 (650
    # on the distrust route); flat ground from 0 to 800.
    r = room("room_woods8", w=960, **WOODS)
    r.profile([(0, 190), (860, 190), (920, 170), (960, 170)])
    r.left_door("b").right_door("a").leader(120)

    # Avery runs right to x 520, waits and runs on; the way into town.
    r = room("room_woods9", w=960, **WOODS)
    r.profile([(0, 170), (300, 170), (360, 190), (960, 190)])
    r.left_door("b")
    r.right_door("x")                      # -> town0 (door table)
    r.leader(200)

    # ----------------------------------------------------------------- town
    # Streets run left to right town0 .. town16; the lower town (town2) lies
    # under town0's stair, a shore road (town4B) below town4A's steps.
    r = room("room_town0", w=1280, **TOWN)
    r.profile([(0, 180), (1280, 180)])
    r.left_door("x")                       # -> woods9 (door table)
    r.right_door("a")
    r.doorway(810, picture=2)              # the stair down to town2 (Avery takes it at x 810)
    r.marker("d", 840)                     # back up from town2's stair at x 780
    r.leader(300)

    r = room("room_town1", w=960, **TOWN)
    r.profile([(0, 180), (400, 180), (460, 160), (700, 160), (760, 180), (960, 180)])
    r.left_door("b").right_door("a").leader(480)

    # The lower town. Until plot 4 walls stand at x 210 and 950 (triggers at
    # 240 and 940); the stair up to town0 becomes a doorway at (780, 360)
    # from plot 5, so the street lies at y 400. Avery's house door is the
    # doorway at x 560.
    r = room("room_town2", w=1280, h=480, **TOWN)
    r.profile([(0, 400), (1280, 400)])
    r.left_door("b").right_door("a")
    r.doorway(560)                         # -> Avery's house (door table)
    r.marker("x", 580)
    r.marker("c", 780)                     # down the stair from town0
    r.leader(640)

    # The fountain (x 566) and the river are scenery here.
    r = room("room_town3", w=960, **TOWN)
    r.profile([(0, 180), (960, 180)])
    r.left_door("b").right_door("a").leader(480)

    # The pair sets out here on day 2 (Avery at (880, 131), view 460-639):
    # width 960, street at y 179. The steps at x 200 lead down to the shore
    # road (town4B); the street goes on past them to town5.
    r = room("room_town4A", w=960, **TOWN)
    r.profile([(0, 179), (960, 179)])
    r.side_door("a", 200, 250)             # the steps to the shore road -> town4B
    r.left_door("b")
    r.right_door("c")                      # -> town5 (past the shore road)
    r.leader(480)

    # The shore road: up the stair (right) to town4A; left to the beach.
    # The first evening's trigger stands at about x 120 (the leader is put
    # back to 122).
    r = room("room_town4B", w=640, **TOWN)
    r.profile([(0, 190), (640, 190)])
    r.left_door("x")                       # -> town4C (door table)
    r.right_door("b", marker=False)        # -> town4A
    r.marker("a", 560)                     # arrival from town4A's stairwell
    r.leader(400)

    r = room("room_town5", w=960, **TOWN)
    r.profile([(0, 180), (960, 180)])
    r.left_door("d")                       # -> town4A (arrivals: marker c)
    r.right_door("a")
    r.doorway(620, picture=1)              # -> minimarket (door table)
    r.marker("x", 640)
    r.leader(480)

    # Melphis meets the pair: Avery at (230, 131), leader at (270, 131),
    # Melphis walks from (20, 131) to 240.
    r = room("room_town6", w=640, **TOWN)
    r.profile([(0, 179), (640, 179)])
    r.left_door("b").right_door("a").leader(270)

    # The bus stop: the bus builds its own roof, floor, ramps and door.
    r = room("room_town7", w=960, **TOWN)
    r.profile([(0, 180), (960, 180)])
    r.left_door("b").right_door("a").leader(300)

    # Day 2: actors at y 171 (street at 219), the view pans from 640 to 320.
    r = room("room_town8", w=960, h=280, **TOWN)
    r.profile([(0, 219), (960, 219)])
    r.left_door("b").right_door("a")
    r.doorway(400)                         # -> town8_house (door table)
    r.marker("x", 420)
    r.leader(600)

    r = room("room_town9", w=960, **TOWN)
    r.profile([(0, 180), (960, 180)])
    r.left_door("b").right_door("a")
    r.doorway(700, picture=2)              # the lane to town11
    r.marker("d", 720)
    r.leader(400)

    r = room("room_town10", w=960, **TOWN)
    r.profile([(0, 180), (300, 180), (360, 150), (600, 150), (660, 180), (960, 180)])
    r.left_door("b").right_door("a").leader(480)

    # The poster flies off the wall at (560, 121): width 640, street y 179.
    r = room("room_town11", w=640, **TOWN)
    r.profile([(0, 179), (640, 179)])
    r.left_door("b").right_door("a")
    r.doorway(200, picture=2)              # the lane back to town9
    r.marker("c", 220)
    r.leader(540)

    # A pool at x 100 and a river beyond it (scenery).
    r = room("room_town13", w=960, **TOWN)
    r.profile([(0, 180), (960, 180)])
    r.left_door("b").right_door("a").leader(480)

    r = room("room_town14", w=640, **TOWN)
    r.profile([(0, 180), (640, 180)])
    r.left_door("b").right_door("a").leader(320)

    # The end of the street; Melphis overhears the gossip at x 420.
    r = room("room_town16", w=960, **TOWN)
    r.profile([(0, 180), (960, 180)])
    r.left_door("b")
    r.edge_walls(left=False)
    r.leader(420)

    # Interiors.
    r = room("room_town8_house", w=320, look="indoor", bg=30, music="obj_musicer_town")
    r.profile([(0, 190), (320, 190)])
    r.edge_walls(right=False)
    r.right_door("x")                      # -> town8
    r.leader(160)

    r = room("room_town_minimarket", w=320, look="indoor", bg=31, music="obj_musicer_town")
    r.profile([(0, 190), (320, 190)])
    r.edge_walls(right=False)
    r.right_door("x")                      # -> town5
    r.leader(160)

    # Avery's house, ground floor: until plot 6 a wall at the trigger's
    # x + 10 (trigger about 245) keeps the leader left of it, so the way
    # out (right) opens only on day 2; the way in to the rooms is left.
    r = room("room_town_averyhouse0", w=640, **HOUSE)
    r.profile([(0, 200), (640, 200)])
    r.left_door("a")                       # -> averyhouse1 (arrivals from it: marker b)
    r.right_door("x", marker=False)        # -> town2 (door table)
    r.marker("x", 200)                     # arrivals from town2 stand left of the wall
    r.leader(200)

    # Avery's room: the evening walk goes left to x 140, the bed at x 148;
    # the doorway to the back room at x 60. The placed leader is the
    # morning's wake-up spot by the bed.
    r = room("room_town_averyhouse1", w=320, **HOUSE)
    r.profile([(0, 200), (320, 200)])
    r.edge_walls(left=True, right=False)
    r.right_door("b")                      # -> averyhouse0 (arrivals: marker a)
    r.doorway(60)                          # -> averyhouse2
    r.marker("b", 80)                      # back from averyhouse2's doorway
    r.leader(180)

    # The back room: the night story (light at (244, 178)), the bed right of
    # x 200, the table left of it.
    r = room("room_town_averyhouse2", w=320, **HOUSE)
    r.profile([(0, 200), (320, 200)])
    r.edge_walls()
    r.doorway(40)                          # -> averyhouse1
    r.marker("a", 60)
    # The night's leader stands hidden and still at y 120, so the view stands
    # at y 0 and shows the whole room under the story.
    r.leader(160, y=120 + 48)

    # The bus ride: seats at y 130 and 121, boarding at x 154, 132 and 184.
    r = room("room_bus", w=320, look="indoor", bg=27, music=None)  # the ride scrolls the landscape
    r.profile([(0, 178), (320, 178)])
    r.edge_walls()
    r.marker("x", 60)
    r.leader(154)

    # The beach: the sea's sound instead of music.
    r = room("room_town4C", w=960, look="hills", bg=32, music="obj_musicer_seawaves")
    r.profile([(0, 200), (600, 200), (680, 220), (960, 220)])
    r.edge_walls(left=True, right=False)
    r.right_door("x")                      # -> town4B (door table)
    r.leader(700)

    # ---------------------------------------------------------------- hills
    # After the bus: a stop on the hills road; the walk begins to the right.
    r = room("room42", w=640, look="hills", bg=27, music=None)
    r.profile([(0, 180), (640, 180)])
    r.edge_walls(right=False)
    r.right_door("a")                      # -> transition_hills
    r.leader(160)

    # The walks: the party wraps from x 1080 to -220 (walking left, back the
    # other way) on a floor longer than the strip, and the walk itself leads
    # on to the next room or back; the rooms have no doors.
    for name in ("room_transition_hills", "room_transition_hills2"):
        r = room(name, w=1120, look="hills", bg=27, bg2=33, music=None)
        r.floor(-600, 1800, 180)
        r.marker("a", 40).marker("b", 40)  # the walk starts here whichever way it was entered
        r.leader(40)

    def road(name, w, prof, left="b", right="a", leader=None, kind=ROAD, **extra):
        kw = dict(kind)
        kw.update(extra)
        r = room(name, w=w, **kw)
        r.profile(prof)
        r.edges(left, right)
        r.leader(leader if leader is not None else w // 2)
        return r

    road("room_hills1", 960, [(0, 180), (200, 180), (320, 120), (520, 120), (600, 160), (760, 160), (840, 180), (960, 180)])
    # Act II turn-back trigger stands about x 200 (wall at its x - 30).
    road("room_hills2", 960, [(0, 150), (500, 150), (580, 180), (960, 180)])
    road("room_hills3", 640, [(0, 180), (160, 180), (240, 140), (400, 140), (480, 180), (640, 180)])
    r = road("room_hills4", 960, [(0, 180), (400, 180), (460, 200), (960, 200)])
    r.side_door("x", 720, 680)             # the cave mouth to hills10
    road("room_hills7", 960, [(0, 200), (240, 200), (320, 140), (560, 140), (620, 170), (960, 170)])
    # The rune gate: wall at (380, 120) four tiles high (to y 200) and the
    # fence below it at (380, 200), 30 px high, standing on the ground at
    # y 230; buttons at x 220, 260, 300.
    road("room_hills8", 800, [(0, 190), (100, 190), (140, 230), (800, 230)], leader=160)
    road("room_hills9", 640, [(0, 200), (200, 200), (260, 170), (380, 170), (440, 200), (640, 200)])
    r = road("room_hills10", 960, [(0, 200), (960, 200)])
    r.side_door("x", 200, 260)             # the cave mouth back to hills4
    road("room_hills11", 640, [(0, 200), (640, 200)])
    # The signpost; the creature appears on the marker opposite the leader's.
    road("room_hills12", 640, [(0, 200), (640, 200)])
    # Into the village: the road's song fades out.
    road("room_hills13", 960, [(0, 200), (400, 200), (460, 180), (960, 180)], right="a~")

    def village(name, w, left="b", right="a"):
        return road(name, w, [(0, 180), (w, 180)], left, right, kind=VILLAGE)

    village("room_hills22", 640, left="b~")
    village("room_hills23", 960)
    village("room_hills24", 640)
    r = village("room_hills25", 960)
    r.doorway(700)                         # -> the shop (two rooms ahead)
    r.marker("d", 720)
    # The end of the village street. Tix's scene stands right of where the
    # party arrives (about x 200), so it starts as the party walks in; the
    # bar's door lies beyond it: the way to the miniboss passes the scene.
    r = village("room_hills26", 960, right=None)
    r.doorway(760)                         # -> bar1 (door table)
    r.marker("x", 780)

    r = room("room_hills27_shop", w=320, **INN)
    r.profile([(0, 200), (320, 200)])
    r.edge_walls(right=False)
    r.right_door("d", marker=False)        # -> hills25
    r.marker("c", 250)
    r.leader(200)

    # The bar: doorways at x 220 (type 0: x > 128; x >= 140 makes door_x back
    # to hills26) and at x 40 (type 1, door_a to the back room).
    r = room("room_hills28_bar1", w=320, **INN)
    r.profile([(0, 219), (320, 219)])              # the bar figure at (160, 175) stands on it
    r.edge_walls()
    r.doorway(220)
    r.doorway(40)
    r.marker("x", 240)
    r.marker("b", 60)
    r.leader(200)

    # The back room: the card table, the leader at x 160 during the game;
    # Tix stands at (74, 165). Its back door opens on the road beyond.
    r = room("room_hills28_bar2", w=320, **INN)
    r.profile([(0, 219), (320, 219)])
    r.edge_walls(right=False)
    r.doorway(30)                          # -> bar1
    r.marker("a", 160)
    r.right_door("a", musfade=True)        # the back door -> hills29
    r.leader(160)

    # Beyond the village; Andriano talks here. The door-table way to hills17.
    r = road("room_hills29", 960, [(0, 180), (960, 180)], left="b~", right="a")
    r.side_door("x", 460, 540)             # the gully to hills17

    # The tall gorge: gates at (860, 820) and (0, 820) with their fences at
    # y 900, so the ground lies at 930; buttons at x 200-320.
    r = road("room_hills16", 960, [(0, 930), (960, 930)], h=990, leader=120, left="b")
    r.markers = [m for m in r.markers if m["kind"] != "obj_marker_a"]
    r.marker("a", 40)
    r.side_door("x", 580, 660)             # the cave to hills20A
    # Gate at (720, 140), its fence at y 220: ground at y 250.
    r = road("room_hills17", 960, [(0, 250), (960, 250)], h=300)
    r.side_door("x", 320, 400)             # the gully back to hills29
    road("room_hills18", 960, [(0, 200), (300, 200), (420, 110), (640, 110), (760, 170), (960, 170)])
    road("room_hills19", 640, [(0, 170), (640, 170)])
    r = road("room_hills20A", 960, [(0, 170), (960, 170)])
    r.side_door("x", 780, 720)             # the cave back to hills16
    # The miniboss: its floor height is 371 (ground at 419), the trigger at
    # x 640, the Falter enters at (920, 371), Avery's departure between x 610
    # and 660.
    road("room_hills20B_miniboss", 1280, [(0, 419), (1280, 419)], h=480, leader=200)

    road("room_hills31", 960, [(0, 180), (960, 180)])
    road("room_hills32", 960, [(0, 180), (200, 180), (300, 130), (520, 130), (620, 200), (960, 200)])
    # Kofcy's arrival: trigger at x 440, walls at -10 and width - 10, bands of
    # the arena 0-260, 400-920, 1040-1320: width 1320, one screen high.
    road("room_hills33", 1320, [(0, 200), (1320, 200)], leader=200)
    # The view of the city: the faint arrives here too (markers a and b).
    r = road("room_hills34", 960, [(0, 180), (960, 180)], right="c~", leader=300)
    r.side_door("a", 620, 580)             # a hidden path up to hills_secret
    r = room("room_hills_secret", w=320, **ROAD)
    r.profile([(0, 180), (320, 180)])
    r.edge_walls(right=False)
    r.right_door("b", marker=False)        # -> hills34
    r.marker("a", 260)
    r.leader(160)

    # --------------------------------------------------------------- forest
    def forest(name, w, prof, left="b", right="a", leader=None, kind=FOREST, **extra):
        return road(name, w, prof, left, right, leader, kind, **extra)

    forest("room_forest1", 960, [(0, 180), (400, 180), (460, 200), (960, 200)], left="d~")
    forest("room_forest3", 960, [(0, 200), (960, 200)])
    forest("room_forest4", 960, [(0, 200), (200, 200), (280, 150), (480, 150), (540, 180), (960, 180)])
    forest("room_forest7", 960, [(0, 170), (500, 170), (560, 200), (960, 200)])
    forest("room_forest9", 640, [(0, 200), (640, 200)])
    # The battle-skill hint: Melphis's marker stops at x 1060.
    forest("room_forest11", 1280, [(0, 200), (1280, 200)])
    # The fall from the pit lands here (marker x, from above).
    r = forest("room_forest12", 960, [(0, 200), (960, 200)])
    r.marker("x", 480, y=200)
    forest("room_forest13", 960, [(0, 200), (960, 200)], right="a~")
    # The clearing of the small house: the chill song at pitch 0.7; its door
    # at x 480; the road goes on to forest14 (two ahead).
    r = forest("room_forest_smallhouse", 960, [(0, 200), (960, 200)], left="b~", right="c~",
               kind=dict(look="forest", bg=25, music="obj_musicler_chill"))
    r.doorway(480)
    r.marker("b", 500)
    r = room("room_forest_smallhouse2", w=320, look="indoor", bg=30, music="obj_musicler_chill")
    r.profile([(0, 200), (320, 200)])
    r.edge_walls()
    r.door("b", 20, 140, 200)              # the door out, at the left wall
    r.marker("a", 60)
    r.leader(160)
    r = forest("room_forest14", 960, [(0, 200), (960, 200)], left="d~")
    r.side_door("x", 720, 660)             # the hollow to forest21
    forest("room_forest16", 960, [(0, 200), (260, 200), (360, 140), (600, 140), (700, 180), (960, 180)])
    r = forest("room_forest21", 960, [(0, 180), (400, 180), (480, 200), (960, 200)])
    r.side_door("x", 220, 300)             # the hollow back to forest14
    # The rest: a save point at (480, 190) stands on the ground. Its door-table way leads to the
    # pit (23a, or 23b once the pit was fallen through); the road goes on
    # three rooms ahead to forest24.
    # The rest scene stands at x 100: the road arrives at x 250, so the
    # leader and Avery walk in to their seats.
    r = room("room_forest22", w=960, **FOREST)
    r.profile([(0, 210), (960, 210)])
    r.left_door("b", at=250)
    r.right_door("e")
    r.leader(480)
    r.side_door("x", 780, 720)             # down to the pit
    # The firecracker: the floor at y 300, dust strips at x 200-400, y
    # 298-322. The way in is from the right (the scene's trigger is the
    # leader at or left of its x 400, and the firecracker flies off to the
    # left); the rocks close the path at the left.
    r = room("room_forest23a", w=960, h=360, **FOREST)
    r.profile([(0, 300), (960, 300)])
    r.edge_walls(right=False)
    r.right_door("x")                      # -> forest22 (door table)
    r.leader(910)
    # The pit's bottom: a shaft at x 285-335 falls out below the floor (a
    # door below the room's height leads to forest12);
    # Avery lands left of it at x 250 and runs to 270; the ledge on the right
    # at y 280 (Avery at (500, 231)) leads back up to forest22.
    r = room("room_forest23b", w=640, h=480, **FOREST)
    r.floor(0, 285, 280)
    r.floor(335, 640, 280)
    r.edge_walls(right=False)
    r.door("x", 285, 500, 560, width=50)   # below the floor, across the shaft -> forest12
    r.right_door("x", y1=120, y2=280)      # -> forest22
    r.leader(310, y=58)                    # falls in from the top (visit 2)
    forest("room_forest24", 960, [(0, 200), (300, 200), (380, 160), (600, 160), (680, 200), (960, 200)], left="f")
    forest("room_forest27", 960, [(0, 200), (240, 200), (320, 160), (960, 160)], right="a~")
    forest("room_forest28", 960, [(0, 200), (300, 200), (400, 140), (700, 140), (780, 180), (960, 180)], left="b~", kind=DEEP)
    # The end of the road in this chapter: on to the act II end screen, the
    # song fading so that the screen's own track plays there.
    forest("room_forest44", 960, [(0, 200), (960, 200)], kind=DEEP, right="a~")

    # ---------------------------------------------------------- end screens
    for name in ("room_act_ii_end", "room_act_i_end"):
        r = room(name, w=320, look="dark", bg=None, music=None, colour="#000000")
        r.field = False
        if name == "room_act_ii_end":
            r.marker("a", 160, y=200)      # arrival from forest44
    r = room("room_faintcutscene", w=320, look="dark", bg=None, music=None, colour="#000000")
    r.field = False
    r = room("room_gameover", w=320, look="dark", bg=None, music=None, colour="#000000")
    r.field = False

    # --------------------------------------------------------- rooms apart
    for name in ("room_lidgard0", "room_lidgard20"):
        r = room(name, w=640, **TOWN)
        r.profile([(0, 180), (640, 180)])
        r.edge_walls()
        r.leader(320)
    for name in ("room_battletest", "room_battle_map", "room_map"):
        r = room(name, w=960, look="hills", bg=27, music=None)
        r.profile([(0, 180), (960, 180)])
        r.edge_walls()
        r.leader(200)
    return out


def main():
    folder = os.path.join(ROOT, "rooms")
    os.makedirs(folder, exist_ok=True)
    made = rooms()
    names = [r.name for r in made]
    for r in made:
        if r.name not in ORDER:
            raise SystemExit(r.name + " is not in the order")
    missing = [n for n in ORDER if n not in names and n not in OTHERS]
    if missing:
        raise SystemExit("rooms without a layout: " + ", ".join(missing))
    for r in made:
        r.write(folder, adopt="--adopt" in sys.argv[1:])
    with open(os.path.join(folder, "order.txt"), "w") as f:
        f.write("# The room order: a room's number is its line (comments and blank lines aside).\n")
        f.write("# Made by tools/roomgen/world.py; saves store the number, so add rooms, don't move them.\n")
        for n in ORDER:
            f.write(n + "\n")
    print(f"{len(made)} rooms written, {len(ORDER)} in the order")


if __name__ == "__main__":
    main()
