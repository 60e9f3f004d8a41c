#pragma once
// What ACTION finds in front of the leader: examinable things. A thing's
// user event 0 is its examine hook, run by scr_interact. Things that give
// something mark it in a flag entry, so each gives it once a game.
#include <array>
#include <string>

#include "core/items.h"
#include "core/party.h"
#include "engine/runtime/engine.h"

class obj_interactable : public eng::Instance {
  QM_KIND(obj_interactable, eng::Instance)
 public:
  double myinteract = 0;  // 0 idle, 1 just examined, 3 while its conversation runs
  eng::InstanceId mydialoguer = eng::noone;

 protected:
  // The common examine: takes the controls, hides the party boxes (unless
  // `keep_boxes`) and readies the buffer; the caller fills it, then opens the box.
  void examine_begin(bool keep_boxes = false);
  void open_box();
  // Once the box is gone: the controls come back and the leader's debounce
  // keeps the closing key from examining again. True in that frame.
  bool examine_end(double leader_buffer = 2);
};

// A solid thing with a fixed text, found before any other thing.
class obj_interactable_solid : public obj_interactable {
  QM_KIND(obj_interactable_solid, obj_interactable)
 public:
  void on_user_event(int n) override;
  void on_update() override;
};

// Signs and furniture: the text depends on the room (and the story).
class obj_readable : public obj_interactable {
  QM_KIND(obj_readable, obj_interactable)
 public:
  obj_readable();
  eng::InstanceId sapling = eng::noone;  // the bush of the first room
  void on_create() override;
  void on_user_event(int n) override;
  void on_update() override;
};

// Saves the game: the temporary slot, a full heal and the save dialog.
class obj_savepoint : public obj_interactable {
  QM_KIND(obj_savepoint, obj_interactable)
 public:
  obj_savepoint();
  double flash = 0;         // the navy overlay's opacity
  double flash_start = 0;   // 1: the sound and overlay start at the next update
  void on_user_event(int n) override;
  void on_update() override;
  void on_draw_end() override;
};

// A chest: an item or an armour, once.
class obj_chestbox : public obj_interactable, public NoRoomField, public EquipInfoFields {
  QM_KIND(obj_chestbox, obj_interactable)
 public:
  obj_chestbox();
  double itemflag = 100;
  std::string itemtype = "item";
  double t_itemid = 3;
  std::string item_n;
  void on_create() override;
  void on_user_event(int n) override;
  void on_update() override;
};

// A thing lying on the ground, picked up once.
class obj_item : public obj_interactable, public NoRoomField, public EquipInfoFields {
  QM_KIND(obj_item, obj_interactable)
 public:
  obj_item();
  double itemflag = 102;
  std::string item_n;
  void on_create() override;
  void on_user_event(int n) override;
  void on_begin_update() override;
};

// The skill artifact and its reveal: flash, caption, zoom, Avery's comment.
class obj_afritact : public obj_interactable, public SkillInfoFields, public NoRoomField {
  QM_KIND(obj_afritact, obj_interactable)
 public:
  obj_afritact();
  double itemflag = 102;
  std::string class_ = "low";
  double t_itemid = 2;
  std::string item_n;
  double taken = 0;
  double con = 0;           // phase 0-6 once taken
  double counter = 0;       // frames in the phase
  double white = 0;         // the white overlay's opacity
  double caption = 0;       // the caption's opacity
  double angle = 0;
  double icon_frame = 0;
  double start = 0;         // 1: the reveal starts at the next update
  double jingle = 0;        // the jingle's track
  double jingle_sound = 0;  // its playing sound
  double glow_timer = 1;    // frames to the next flare
  double zooming = 0;       // 1 while the view grows back
  double own_cutscene = 0;  // 1 while the reveal holds the leader's view
  eng::InstanceId double_leader = eng::noone, double_avery = eng::noone;
  eng::InstanceId avery = eng::noone;  // Avery's follower, while hidden
  int parts = -1, flare = -1;
  void on_create() override;
  void on_destroy() override;
  void on_user_event(int n) override;
  void on_update() override;
  void on_draw() override;
  void on_draw_end() override;

 private:
  void reveal_step();
  void zoom_step();
};

// Hidden collectibles: concept art (type 0) and two other kinds; the leader
// collects one by touching it, and the grab reach collects all of the room.
class obj_collectibles : public eng::Instance {
  QM_KIND(obj_collectibles, eng::Instance)
 public:
  obj_collectibles();
  double type = 0;
  double itemflag = 2000;
  double bob = 1;  // +1 down, -1 up
  double touched = 0;
  double hidden = 0;
  std::array<eng::InstanceId, 8> stars{};
  void on_create() override;
  void on_update() override;
  void on_user_event(int n) override;  // 0: collect
  void on_collision(eng::Instance& other) override;
  void on_draw() override;
};

// Runs the examine hook of a thing.
void scr_interact(eng::Instance& thing);

// The room tables of the chests and collectibles: what a room gives, and
// whether the room has its own row (the other rooms share the first row's flag).
struct ChestContents {
  double itemflag;
  const char* itemtype;
  double id;
  bool own_row;
};
ChestContents chest_contents(const std::string& room);
struct CollectibleRow {
  double type;
  double itemflag;
  bool own_row;
};
CollectibleRow collectible_row(const std::string& room);
