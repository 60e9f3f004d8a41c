"""Scripted edits of the room files.

Each topic (the things to examine, the story triggers, the scenery, ...) keeps
its objects in an object layer of its own, which its placement script rewrites
whole. A placement script can so be rerun on any version of a room: what other
layers hold, and what an editor changed there, stays as it is.

    import roomedit
    room = roomedit.load("room_town2")
    roomedit.put_layer(room, "things", [roomedit.obj("obj_readable", 400, 380, w=20, h=20, props={"extflag": "town2_sign"})])
    roomedit.save("room_town2", room)

The format is what Tiled 1.8 reads and writes back: the kind is the object's
`type`; `visible` and the box (w, h) are Tiled's own fields. An object that
names its `sprite` in props is scaled so that the sprite's collision box fills
the object's box (w=h=0 keeps the sprite's own size; props {"mirror_x": True}
turn it to face left inside the box). Tiled's field names (visible, width,
height, type, class) are not props.
"""
import json
import os

ROOMS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "rooms")

# Creation order inside a room: each group in a layer of its own, in this order.
# Layers not named here go after the last of them, in the order they were added.
LAYER_ORDER = ["terrain", "markers", "doors", "scroller", "party", "story", "act1", "kofcy", "music"]


def path_of(room):
    return os.path.join(ROOMS, room + ".tmj")


def load(room):
    with open(path_of(room)) as f:
        return json.load(f)


def save(room, data):
    path = path_of(room)
    tmp = path + ".edit.tmp"
    with open(tmp, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
    os.replace(tmp, path)


def prop(name, value):
    if isinstance(value, bool):
        return {"name": name, "type": "bool", "value": value}
    if isinstance(value, (int, float)):
        v = int(value) if float(value).is_integer() else round(float(value), 4)
        return {"name": name, "type": "int" if isinstance(v, int) else "float", "value": v}
    return {"name": name, "type": "string", "value": value}


def obj(kind, x, y, w=0, h=0, props=None, point=False, visible=True):
    """An object of `kind` with its origin at (x, y); props are the instance's settings."""
    clash = {"visible", "width", "height", "type", "class"} & set(props or {})
    if clash:
        raise ValueError(f"{kind}: {', '.join(sorted(clash))} are the object's own fields, not props")
    return {"kind": kind, "x": x, "y": y, "w": w, "h": h, "props": props or {}, "point": point, "visible": visible}


def _rank(name):
    return LAYER_ORDER.index(name) if name in LAYER_ORDER else len(LAYER_ORDER)


def put_layer(data, name, objects):
    """Replaces the object layer `name` with `objects` (removes it when empty),
    placing a new layer where LAYER_ORDER puts it. Ids come from the map's counters."""
    layers = data.setdefault("layers", [])
    old = next((l for l in layers if l.get("type") == "objectgroup" and l.get("name") == name), None)
    if not objects:
        if old is not None:
            layers.remove(old)
        return
    next_id = int(data.get("nextobjectid", 1))
    used = {o.get("id") for l in layers for o in l.get("objects", []) if l is not old}
    out = []
    for o in objects:
        while next_id in used:
            next_id += 1
        d = {"id": next_id, "name": "", "type": o["kind"], "x": o["x"], "y": o["y"],
             "width": abs(o.get("w", 0)), "height": abs(o.get("h", 0)), "rotation": 0,
             "visible": bool(o.get("visible", True))}
        if o.get("point"):
            d["point"] = True
            d["width"] = d["height"] = 0
        if o.get("props"):
            d["properties"] = [prop(k, v) for k, v in o["props"].items()]
        out.append(d)
        next_id += 1
    data["nextobjectid"] = next_id
    if old is not None:
        old["objects"] = out
        return
    layer_id = int(data.get("nextlayerid", len(layers) + 1))
    layer_id = max([layer_id] + [int(l.get("id", 0)) + 1 for l in layers])
    layer = {"type": "objectgroup", "name": name, "draworder": "index", "visible": True, "opacity": 1,
             "x": 0, "y": 0, "objects": out, "id": layer_id}
    data["nextlayerid"] = layer_id + 1
    rank = _rank(name)
    at = len(layers)
    for i, l in enumerate(layers):
        if l.get("type") == "objectgroup" and _rank(l.get("name")) > rank:
            at = i
            break
    layers.insert(at, layer)


def layer_holds(data, name, objects):
    """Whether the layer `name` already holds these objects (kind, place and
    props; ids aside), so that a rerun can leave the room file as it is."""
    old = next((l for l in data.get("layers", []) if l.get("type") == "objectgroup" and l.get("name") == name), None)
    if old is None:
        return not objects
    have = [(o.get("type"), o["x"], o["y"], o.get("width", 0), o.get("height", 0), o.get("visible", True),
             {p["name"]: p["value"] for p in o.get("properties", [])}) for o in old.get("objects", [])]
    want = [(o["kind"], o["x"], o["y"], 0 if o.get("point") else abs(o.get("w", 0)),
             0 if o.get("point") else abs(o.get("h", 0)), bool(o.get("visible", True)),
             {p["name"]: p["value"] for p in (prop(k, v) for k, v in o["props"].items())}) for o in objects]
    return have == want


def objects_of(data, kind):
    """Every placed object of `kind`, as (layer name, object) pairs."""
    return [(l.get("name"), o) for l in data.get("layers", []) for o in l.get("objects", []) if o.get("type") == kind or o.get("class") == kind]
