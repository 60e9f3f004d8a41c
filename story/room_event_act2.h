#pragma once
// The act II rules of the placed trigger: Melphis shows the city in
// room_hills34 (and, on the murderer route, finds the leader there after the
// faint), and the battle-skill hint in room_forest11.
class obj_room_event;

// Runs the rule of the trigger's room; false when the room has none of these.
bool room_event_act2(obj_room_event& self);
