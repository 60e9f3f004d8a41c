#pragma once
// The message-set table: each numbered set writes its conversation into the
// message buffer, branching on the last choice, story flags and the party.
#include <functional>
#include <string>

// Writes the slots of a set's branch and runs its effects; a number that
// names no set writes nothing.
void scr_text(double set);

// Whether a number names a message set.
bool message_set_exists(double set);

// Portrait-change messages: "\TX \F<f> \E<e> \F1 \T<v> %" in slot `slot`,
// for an expression 0-23.
void scr_aveface(int slot, int expression);
void scr_rouface(int slot, int expression);
void scr_melface(int slot, int expression);
void scr_tixface(int slot, int expression);
void scr_andface(int slot, int expression);
void scr_kofface(int slot, int expression);

// The two sets that reach into objects of the field: set 2 turns the
// sapling to the plucked bush, set 67 answers the shop counter with its
// `shopmode`. The field's kinds fill these in.
struct MessageSetHooks {
  std::function<void()> pluck_sapling;
  std::function<void(double shopmode)> shop_answer;
};
MessageSetHooks& message_set_hooks();

// The system user name as set 61 types it: markup characters turned into
// plain letters, control characters dropped, missing glyphs as "?", at most
// 28 letters.
std::string safe_user_name(const std::string& name);
