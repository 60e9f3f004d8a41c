/*
 * Makes the things in a room answer the player. scr_interact sends user event 0 to a thing, which
 * takes the controls, fills global.msg and opens a dialogue box; its update then waits for the box
 * to go and gives the controls back. Chests, pickups, the skill artifact and collectibles also
 * keep a global flag, read when they are created, so what was taken stays taken. The artifact and
 * the collectibles run timed sequences of their own in their updates instead of the plain box.
 */
#include "overworld/examine.h"

#include <cmath>

#include "core/audio_functions.h"
#include "core/effects.h"
#include "core/global.h"
#include "core/input.h"
#include "core/lang.h"
#include "core/save.h"
#include "dialogue/message_sets.h"
#include "dialogue/obj_dialoguer.h"
#include "core/draw_functions.h"
#include "engine/gfx/draw.h"
#include "engine/runtime/collision.h"
#include "engine/gfx/particles.h"
#include "engine/runtime/mathutil.h"
#include "frontend/obj_savemenu.h"
#include "overworld/field.h"
#include "overworld/follower.h"
#include "overworld/mainchar.h"
#include "overworld/ovcontroller.h"

QM_REGISTER_KIND(obj_interactable);
QM_REGISTER_KIND(obj_interactable_solid);
QM_REGISTER_KIND(obj_readable);
QM_REGISTER_KIND(obj_savepoint);
QM_REGISTER_KIND(obj_chestbox);
QM_REGISTER_KIND(obj_item);
QM_REGISTER_KIND(obj_afritact);
QM_REGISTER_KIND(obj_collectibles);

namespace {

eng::Engine& E() { return eng::engine(); }
const std::string& room() { return eng::engine().room_name(); }

std::string text(const std::string& key) { return scr_lang_get_string(key); }
std::string num(double v) { return std::to_string(static_cast<int>(v)); }

bool box_gone(eng::InstanceId box) { return !E().exists(box); }


// "Received ..." and then either the close or the full-inventory line; the
// thing's flag is set only when it was taken.
void itemget_message(const std::string& item_n, double noroom, double& flag) {
  global.msg[0] = scr_get_subst_string(text("misc_itemget"), item_n);
  // The callers run their get call first and pass noroom after it. With no room the flag stays as
  // it was, so the thing can be tried again.
  if (noroom == 0) {
    global.msg[1] = "%%";
    flag = 1;
  } else {
    global.msg[1] = text("misc_itemget_cant");
  }
}

}  // namespace

// User event 0 goes to an instance of whatever kind; only those built on obj_interactable carry
// the myinteract state as well.
void scr_interact(eng::Instance& thing) {
  if (auto* i = dynamic_cast<obj_interactable*>(&thing)) i->myinteract = 1;
  eng::engine().user_event(thing, 0);
}

// ---------------------------------------------------------------- the examine pattern

void obj_interactable::examine_begin(bool keep_boxes) {
  // 3 means a box is being waited for, the state examine_end looks for. The message settings are
  // reset here, so a caller that wants another msc or typer must set it after this call.
  myinteract = 3;
  global.fc = 0;
  global.msc = 0;
  global.typer = 6;
  global.interact = 1;
  if (!keep_boxes)
    if (auto* c = E().first<obj_ovcontroller>()) c->charcon = 0;
}

// The id is kept rather than the pointer, because the box goes away on its own and examine_end has
// to ask whether it still exists.
void obj_interactable::open_box() { mydialoguer = E().create<obj_dialoguer>(0, 0)->id; }

// Polled from the updates. It returns true just once per examine, in the call that finds the box
// gone; after that myinteract is 0 and it returns false until the next examine. The buffer value
// is handed to the leader as the controls come back.
bool obj_interactable::examine_end(double leader_buffer) {
  if (myinteract != 3 || !box_gone(mydialoguer)) return false;
  global.interact = 0;
  myinteract = 0;
  if (auto* leader = E().first<obj_mainchar>()) leader->onebuffer = leader_buffer;
  return true;
}

// ---------------------------------------------------------------- the solid thing

void obj_interactable_solid::on_user_event(int n) {
  if (n != 0) return;
  examine_begin(true);
  // Replaces the 6 that examine_begin has just set, so it has to stay below that call.
  global.typer = 5;
  global.msg[0] = ".../%";
  open_box();
}

void obj_interactable_solid::on_update() { examine_end(3); }

// ---------------------------------------------------------------- signs and furniture

obj_readable::obj_readable() {
  sprite_index = field::sprite("spr_readable");
  image_speed = 0;
}

void obj_readable::on_create() {
  // The hook holds no pointer to this instance. It looks through the living readables when it is
  // called, so it still works after this one is gone, and setting it again from another readable
  // changes nothing.
  message_set_hooks().pluck_sapling = [] {
    E().with<obj_readable>([](obj_readable& r) {
      if (auto* s = E().find(r.sapling)) s->image_index = 1;
    });
  };
  if (room() == "room_woods0") {
    obj_marker* s = scr_marker(x, y, 165);
    // The picture follows flag 1, so a plucked sapling is still plucked when the room is entered
    // again.
    s->image_index = global.flag[1] == 1 ? 1 : 0;
    s->grav = 0;
    sapling = s->id;
  }
}

void obj_readable::on_user_event(int n) {
  if (n != 0) return;
  examine_begin();
  auto& msg = global.msg;
  const std::string& r = room();
  if (r == "room_woods0") {
    // Set after examine_begin, which puts msc back to 0; the same number goes to scr_text.
    global.msc = 1;
    scr_text(1);
  } else if (r == "room_woods5B") {
    msg[0] = text("obj_readable0");
  } else if (r == "room_town14") {
    msg[0] = text("misc_closed");
  } else if (r == "room_town_averyhouse1") {
    if (global.flag[4] == 1) {
      msg[0] = text("obj_readable3_0");
    } else {
      // The bed's question has no set of its own: a number that names no
      // set makes the choice close the box, whichever answer.
      msg[0] = text("obj_readable3_1");
      global.msc = -1;
    }
  } else if (r == "room_town_averyhouse2") {
    // Two readables of this room are told apart by their x. The right one leaves slot 1 to the
    // face call and goes on with its words in slot 2.
    if (x >= 200) {
      msg[0] = text("obj_readable2_0");
      scr_aveface(1, 0);
      msg[2] = text("obj_readable2_1");
    } else {
      msg[0] = text("obj_readable2");
    }
  } else if (r == "room_hills12") {
    msg[0] = text("obj_readable5");
  } else if (r == "room_hills28_bar2") {
    msg[0] = text("obj_readable4");
  } else if (r == "room_hills31") {
    msg[0] = text("obj_readable6");
  } else if (r == "room_forest_smallhouse2") {
    global.msc = 64;
    scr_text(64);
  } else {
    // A room without a text gets just the closing mark, so the controls still come back by the
    // usual way through examine_end.
    msg[0] = "%%";
  }
  open_box();
}

void obj_readable::on_update() { examine_end(); }

// ---------------------------------------------------------------- the save point

obj_savepoint::obj_savepoint() {
  sprite_index = field::sprite("spr_savepoint");
  image_speed = 0.2;
}

void obj_savepoint::on_user_event(int n) {
  if (n != 0) return;
  myinteract = 3;
  // The temporary slot holds the state from before the heal.
  scr_tempsave();
  // During a battle nothing is healed, no menu opens and interact stays as it is; the temporary
  // save and the flash still happen. HP above the maximum is not cut down.
  if (global.battle == 0) {
    for (int c = 0; c < character_count; ++c)
      if (global.hp[c] < global.max_hp[c]) global.hp[c] = global.max_hp[c];
    global.interact = 1;
    E().create<obj_savemenu>(0, 0);
  }
  flash_start = 1;
}

void obj_savepoint::on_update() {
  // The event only leaves a mark, and the sound and flash begin in the next update. From 0.8, at
  // 0.03 an update, the flash is over after 27 updates; the end value is slightly below 0, which
  // the draw skips.
  if (flash_start == 1) {
    flash_start = 0;
    snd_play(58);
    flash = 0.8;
    myinteract = 0;
  } else if (flash > 0) {
    flash -= 0.03;
  }
}

void obj_savepoint::on_draw_end() {
  if (flash <= 0) return;
  const double a = eng::draw_get_alpha();
  const int c = eng::draw_get_colour();
  eng::draw_set_alpha(flash);
  eng::draw_set_colour(eng::make_colour_rgb(0, 0, 128));
  // The whole room, and the view where it looks past the room's edges.
  const eng::View& v = E().view;
  // With a room 320 wide and a view 427 wide starting at x -53, the rectangle runs from -53 to
  // 374, not just from -10 to 330.
  eng::draw_rectangle(std::min(-10.0, v.x), std::min(-10.0, v.y), std::max(E().room_width + 10, v.x + v.w),
                      std::max(E().room_height + 10, v.y + v.h), false);
  eng::draw_set_alpha(a);
  eng::draw_set_colour(c);
}

// ---------------------------------------------------------------- chests

ChestContents chest_contents(const std::string& r) {
  // Each row gives the flag, the type, the id and whether the room is listed. An unlisted room
  // falls back to flag 100, which room_woods5B uses, so a new chest needs a row with a flag of its
  // own.
  if (r == "room_woods5B") return {100, "item", 3, true};
  if (r == "room_hills3") return {101, "item", 3, true};
  if (r == "room_hills8") return {103, "armor", 2, true};
  if (r == "room_forest7") return {104, "item", 5, true};
  if (r == "room_forest14") return {107, "item", 5, true};
  return {100, "item", 3, false};
}

obj_chestbox::obj_chestbox() {
  sprite_index = field::sprite("spr_chestbox");
  image_speed = 0;
}

void obj_chestbox::on_create() {
  const ChestContents c = chest_contents(room());
  itemflag = c.itemflag;
  itemtype = c.itemtype;
  t_itemid = c.id;
  image_index = global.flag[static_cast<size_t>(itemflag)] == 1 ? 1 : 0;
}

void obj_chestbox::on_user_event(int n) {
  if (n != 0) return;
  // A reference, so that itemget_message can set the flag itself when the thing is taken.
  auto& flag = global.flag[static_cast<size_t>(itemflag)];
  if (flag != 0) return;  // an open chest has nothing more
  examine_begin();
  snd_play(61);
  if (itemtype == "item") {
    scr_itemname();
    item_n = text("item_name_" + num(t_itemid));
    scr_itemget(*this, t_itemid);
  } else {
    armor_info(*this, t_itemid);
    item_n = text("armor_name_" + num(t_itemid));
    scr_armorget(*this, t_itemid);
  }
  itemget_message(item_n, noroom, flag);
  // The lid opens even when there is no room for the contents; the update shuts it again after the
  // message.
  image_index = 1;
  open_box();
}

void obj_chestbox::on_update() {
  // Must stand before examine_end, which sets myinteract back to 0; after it the test could not
  // hold, and a refused chest would keep its open picture with its contents still inside.
  if (myinteract == 3 && box_gone(mydialoguer) && global.flag[static_cast<size_t>(itemflag)] == 0) image_index = 0;
  examine_end();
}

// ---------------------------------------------------------------- pickups

obj_item::obj_item() {
  sprite_index = field::sprite("spr_item_pickup");
  image_speed = 0;
}

void obj_item::on_create() {
  const std::string& r = room();
  // The default serves room_hills8; the other rooms with a pickup replace it, so that taking one
  // thing does not remove another.
  itemflag = 102;
  if (r == "room_hills8") {
    image_index = 0;
  } else if (r == "room_hills22") {
    // The hat keeps a flag of its own, apart from the sword's.
    image_index = 1;
    itemflag = 108;
  } else if (r == "room_forest24") {
    sprite_index = field::sprite("spr_flowercrown");
    itemflag = 105;
  }
  if (global.flag[static_cast<size_t>(itemflag)] == 1) E().destroy(*this);
}

void obj_item::on_user_event(int n) {
  if (n != 0) return;
  examine_begin();
  auto& flag = global.flag[static_cast<size_t>(itemflag)];
  const std::string& r = room();
  // Shared by weapons and armour. The get call has to come before the message, which reads noroom
  // to choose between taken and refused.
  auto give = [&](bool armour, double id) {
    if (armour) {
      armor_info(*this, id);
      item_n = text("armor_name_" + num(id));
      scr_armorget(*this, id);
    } else {
      weapon_info(*this, id);
      item_n = text("weapon_name_" + num(id));
      scr_weaponget(*this, id);
    }
    itemget_message(item_n, noroom, flag);
  };
  // The flag is tested as well as the room, so a thing already taken falls through to the closing
  // mark and is not given twice.
  if (r == "room_hills8" && flag == 0) {
    give(false, 4);
  } else if (r == "room_hills22" && flag == 0) {
    give(true, 3);
  } else if (r == "room_forest24" && flag == 0) {
    // The crown gives nothing to carry: a line, and it stays with the player.
    global.msg[0] = text("obj_item0");
    flag = 1;
  } else {
    global.msg[0] = "%%";
  }
  open_box();
}

void obj_item::on_begin_update() {
  // The pickup stays until its box has closed, because its own update hands the controls back. A
  // refused one has no flag set and remains in the room.
  if (examine_end() && global.flag[static_cast<size_t>(itemflag)] == 1) E().destroy(*this);
}

// ---------------------------------------------------------------- the skill artifact

obj_afritact::obj_afritact() {
  image_speed = 0.1;
  depth = 0;
}

void obj_afritact::on_create() {
  if (room() == "room_hills8") {
    itemflag = 106;
    class_ = "mid";
  }
  sprite_index = field::sprite(class_ == "mid" ? "spr_artifact_mid" : "spr_artifact_low");
  jingle = mus_init("mus_jingle1.ogg");
  // Leaves before the particle system and type are made, so an artifact already taken creates
  // neither.
  if (global.flag[static_cast<size_t>(itemflag)] == 1) {
    E().destroy(*this);
    return;
  }
  parts = eng::part_system_create(*this);
  eng::part_system_depth(parts, 89);
  flare = eng::part_type_create();
  eng::part_type_shape(flare, eng::ParticleShape::flare);
  // A flare lives 320 updates, as long as glow_timer waits, so a new one starts as the old one
  // ends; its opacity rises from 0 to 1 and falls back.
  eng::part_type_life(flare, 320, 320);
  eng::part_type_alpha3(flare, 0, 1, 0);
  eng::part_type_blend(flare, true);
}

void obj_afritact::on_destroy() {
  if (flare >= 0) eng::part_type_destroy(flare);
  flare = -1;
  // The system may already be gone, so it is asked for first. Both handles are set to -1 so that a
  // second call does nothing.
  if (parts >= 0 && eng::part_system_exists(parts)) eng::part_system_destroy(parts);
  parts = -1;
}

void obj_afritact::on_user_event(int n) {
  // Refuses a second press while the reveal is waiting or running, so the skill is given once.
  if (n != 0 || myinteract == 3 || taken == 1 || start == 1) return;
  myinteract = 3;
  skill_info(*this, 2);
  // The key is one lower than the id: an id of 2 reads skill_name_1.
  item_n = text("skill_name_" + num(t_itemid - 1));
  scr_skillget(*this, 2, 1);
  global.interact = 1;
  start = 1;
}

// Has three phases: the idle glow until it is touched, one update that sets up the reveal, and
// then one reveal step per update.
void obj_afritact::on_update() {
  if (taken == 0 && start == 0) {
    glow_timer -= 1;
    if (glow_timer <= 0 && parts >= 0) {
      eng::part_particles_create(parts, x, y, flare, 1);
      glow_timer = 320;
    }
    return;
  }
  if (start == 1) {
    start = 0;
    snd_play(52);
    white = 0.8;
    taken = 1;
    mus_volume(global.currentsong[1], 0, 14);
    // Set as the reveal begins, not at its end, so from here on the artifact counts as taken.
    global.flag[static_cast<size_t>(itemflag)] = 1;
    if (parts >= 0) eng::part_particles_clear(parts);
    con = 0;
    counter = 0;
    return;
  }
  reveal_step();
}

// One step of a chain held in con: 0 whitens the screen, 1 plays the jingle and shows the caption,
// 2 whitens again, 3 runs the zoom, 4 and 5 open a dialogue and wait for it, 6 puts everything
// back. counter counts the updates within a state, and the early returns skip the increment at the
// end.
void obj_afritact::reveal_step() {
  auto& e = E();
  auto* leader = e.first<obj_mainchar>();
  if (con == 0) {
    // From 0.8 this takes 7 updates and ends near 1.01, so the draw limits the opacity to 1.
    white += 0.03;
    if (white >= 1) {
      con = 1;
      counter = 0;
    }
  } else if (con == 1) {
    white = std::max(0.0, white - 0.0075);
    // Tested in every update from 20 on, so the jingle is started again if it ends before this
    // state does.
    if (counter >= 20 && snd_is_playing(jingle_sound) == 0) {
      snd_pause(global.currentsong[1]);
      jingle_sound = mus_play(jingle);
      mus_volume(jingle_sound, global.flag[16], 0);
    }
    // Tests for equality so that the doubles are made once. The real leader is hidden, and the
    // double's id is kept for the last state to find.
    if (counter == 180) {
      if (leader) {
        obj_marker* d = scr_marker(leader->x, leader->y, 68);
        d->grav = 0;
        d->image_xscale = leader->image_xscale;
        double_leader = d->id;
        leader->visible = false;
      }
      // The companion is looked for by character number 2 in the slots after the leader, since the
      // slot can differ.
      if (scr_havechar(2) != 0)
        for (int s = 1; s < party_size; ++s)
          if (global.char_[s] == 2)
            if (eng::Instance* f = e.find(global.cinstance[s])) {
              obj_marker* d = scr_marker(f->x, f->y, 43);
              d->grav = 0;
              d->image_xscale = f->image_xscale;
              double_avery = d->id;
              avery = f->id;
              f->visible = false;
            }
    }
    if (counter >= 180) caption = std::min(1.0, caption + 0.05);
    if (counter >= 520) {
      con = 2;
      counter = 0;
      return;
    }
  } else if (con == 2) {
    white = std::min(1.0, white + 0.0075);
    caption = std::max(0.0, caption - 0.05);
    // Both fades have to be over. The caption needs at most 20 updates and the white about 134, so
    // the white decides.
    if (white >= 1 && caption <= 0) {
      con = 3;
      counter = 0;
      // Returning here keeps counter at 0, the value on which zoom_step does its setup.
      return;
    }
  } else if (con == 3) {
    zoom_step();
    return;
  } else if (con == 4) {
    if (global.flag[183] == 0 && scr_havechar(2) != 0) {
      global.msc = 0;
      global.typer = 6;
      global.fc = 0;
      scr_aveface(0, 10);
      // Texts 0 to 4 go to slots 1 to 5, as slot 0 belongs to the face call above. The name is put
      // into slot 4 afterwards because this loop would overwrite it.
      for (int k = 0; k <= 4; ++k) global.msg[static_cast<size_t>(k + 1)] = text("obj_artifact" + std::to_string(k));
      global.msg[4] = scr_get_subst_string(global.msg[4], global.charname[4]);
      mydialoguer = e.create<obj_dialoguer>(0, 0)->id;
    }
    con = 5;
    return;
  } else if (con == 5) {
    if (d_ex() == 0) {
      global.flag[183] = 1;
      con = 6;
    }
    return;
  } else if (con == 6) {
    snd_resume(global.currentsong[1]);
    mus_volume(global.currentsong[1], global.flag[16], 20);
    if (eng::Instance* d = e.find(double_leader)) {
      if (leader) {
        // The leader takes over the height of his double. The position is written directly, so the
        // collision data has to be told of it.
        leader->y = d->y;
        e.collision().moved(*leader);
      }
      e.destroy(*d);
    }
    if (eng::Instance* d = e.find(double_avery)) {
      if (eng::Instance* f = e.find(avery)) f->y = d->y;
      e.destroy(*d);
    }
    if (leader) leader->visible = true;
    if (eng::Instance* f = e.find(avery)) f->visible = true;
    global.interact = 0;
    myinteract = 0;
    // Comes last, since the steps above still use the ids kept in this object; the return keeps
    // the counter from being touched afterwards.
    e.destroy(*this);
    return;
  }
  counter += 1;
}

// The view shrinks to half its size, then grows back over 40 frames; in the
// wide mode both sides grow in step to the wide size.
void obj_afritact::zoom_step() {
  auto& e = E();
  auto* leader = e.first<obj_mainchar>();
  const bool wide = global.border_enabled == 2;
  const double full_w = wide ? 427 : 320, full_h = 240;
  if (counter == 0) {
    e.view.w = full_w / 2;
    e.view.h = full_h / 2;
    if (leader && wide) {
      // Remembers whether the hold on the view was set here, so that a cutscene already running is
      // not ended when the zoom is over.
      own_cutscene = leader->cutscene == 0 ? 1 : 0;
      leader->cutscene = 1;
    }
  }
  white = std::max(0.0, white - 0.0075);
  if (white <= 0 && counter >= 180) {
    // Both sides need 40 steps from half size: 160 plus 40 times 4 is 320, and 120 plus 40 times 3
    // is 240. The wide mode steps by 5.3375, from 213.5 to 427.
    e.view.w = std::min(full_w, e.view.w + full_w / 80);
    e.view.h = std::min(full_h, e.view.h + 3);
    // The wide steps are fractions, so the end is tested with a tolerance and the exact sizes are
    // then written, leaving no rounding error in the view.
    if (eng::approx_ge(e.view.w, full_w) && eng::approx_ge(e.view.h, full_h)) {
      e.view.w = full_w;
      e.view.h = full_h;
      if (leader && own_cutscene == 1) leader->cutscene = 0;
      own_cutscene = 0;
      con = 4;
    }
  }
  // With the leader's view held, the view stays centred where it would be.
  if (leader && leader->cutscene != 0 && own_cutscene == 1) {
    e.view.x = leader->x - e.view.w / 2;
    e.view.y = leader->y - e.view.h / 2;
  }
  counter += 1;
}

void obj_afritact::on_draw() {
  if (taken == 0) eng::draw_self(*this);
}

void obj_afritact::on_draw_end() {
  if (taken == 0) return;
  auto& e = E();
  const double vx = e.view.x, vy = e.view.y;
  if (con == 1 || con == 2) {
    const int story = field::sprite("spr_story");
    const double a = eng::draw_get_alpha();
    eng::draw_sprite_ext(story, 12, vx + 160, vy + 120, 1, 1, 0, 0xFFFFFF, 1);
    // The two turning layers share one angle, the second at two thirds of it. The angle grows in
    // the draw event, so the speed follows the drawn frames.
    eng::draw_sprite_ext(story, 10, vx + 160, vy + 120, 1.7, 1.7, angle, 0xFFFFFF, 1);
    eng::draw_sprite_ext(story, 11, vx + 160, vy + 120, 1, 1, angle * 2 / 3, 0xFFFFFF, 1);
    angle += 1.25;
    if (t_itemid == 2) {
      eng::draw_sprite_ext(field::sprite("spr_bon_heal"), icon_frame, vx + 160, vy + 80, 2, 2, 0, 0xFFFFFF, 1);
      icon_frame = std::min(4.0, icon_frame + 0.012);
    }
    const int h = eng::draw_get_halign(), v = eng::draw_get_valign(), font = eng::draw_get_font();
    eng::draw_set_halign(eng::fa_center);
    eng::draw_set_valign(eng::fa_middle);
    // Set after the pictures, which carry their own opacity, so that the fade reaches the words
    // alone.
    eng::draw_set_alpha(caption);
    scr_lang_draw_set_font("main");
    draw_text_outline(vx + 160, vy + 120, text("misc_artifactget"), 0);
    scr_lang_draw_set_font("fnt_timesnewroman_bold");
    draw_text_outline(vx + 160, vy + 140, item_n, 0);
    scr_lang_draw_set_font("main");
    // Read from the current key setting at each draw, so the hint names the key the player really
    // uses.
    const std::string key = "[" + key_caption(global.input_k[MAGIC]) + "]";
    draw_text_outline(vx + 160, vy + 160, scr_get_subst_string(text("misc_artifactget1"), key), 0);
    eng::draw_set_alpha(a);
    eng::draw_set_halign(h);
    eng::draw_set_valign(v);
    eng::draw_set_font(font);
  }
  // Drawn after the backdrop and the words so that it covers both, and in whatever state still has
  // some white left.
  if (white > 0) {
    const double a = eng::draw_get_alpha();
    const int c = eng::draw_get_colour();
    eng::draw_set_alpha(std::min(1.0, white));
    eng::draw_set_colour(eng::c_white);
    eng::draw_rectangle(vx - 10, vy - 10, vx + e.view.w + 10, vy + e.view.h + 10, false);
    eng::draw_set_alpha(a);
    eng::draw_set_colour(c);
  }
}

// ---------------------------------------------------------------- collectibles

CollectibleRow collectible_row(const std::string& r) {
  struct Row {
    const char* room;
    double type, flag;
  };
  static const Row rows[] = {
      {"room_woods0", 0, 2000},       {"room_town_averyhouse2", 0, 2001}, {"room_town10", 0, 2002},
      {"room_hills3", 0, 2003},       {"room_hills9", 0, 2004},           {"room_hills16", 0, 2005},
      {"room_hills22", 0, 2006},      {"room_hills32", 0, 2007},          {"room_forest3", 0, 2008},
      {"room_forest12", 0, 2009},     {"room_forest21", 0, 2010},         {"room_town1", 1, 2201},
      {"room_town14", 1, 2202},       {"room_hills28_bar1", 1, 2203},     {"room_forest16", 1, 2204},
      {"room_hills_secret", 2, 2300}, {"room_forest_smallhouse2", 2, 2301},
  };
  for (const Row& row : rows)
    if (r == row.room) return {row.type, row.flag, true};
  return {0, 2000, false};
}

obj_collectibles::obj_collectibles() {
  sprite_index = field::sprite("spr_collectibles");
  image_speed = 0;
  depth = 50;
  image_alpha = 0;
  stars.fill(eng::noone);
}

void obj_collectibles::on_create() {
  const CollectibleRow row = collectible_row(room());
  type = row.type;
  itemflag = row.itemflag;
  image_index = type;
  // Leaves before the shadow and the collision are set up, which a thing about to go does not
  // need.
  if (global.flag[static_cast<size_t>(itemflag)] == 1) {
    E().destroy(*this);
    return;
  }
  scr_shadowadd(id);
  collide_with<obj_mainchar>();
}

void obj_collectibles::on_update() {
  auto& e = E();
  if (touched == 0) {
    // Drifts 0.1 an update between 3 px above and 3 px below its start, so one way takes about 60
    // updates.
    y += 0.1 * bob;
    if (y >= ystart + 3) bob = -1;
    if (y <= ystart - 3) bob = 1;
    if (field::exists("obj_forest_rest_cutscene"))
      image_alpha = 0;
    else
      image_alpha = std::min(1.0, image_alpha + 0.1);
    return;
  }
  bool one_gone = false;
  for (eng::InstanceId& s : stars) {
    eng::Instance* star = e.find(s);
    if (!star) continue;
    // The stars start at 3, not 1, so they last about 30 updates, and only in the last 10 does the
    // value drop below 1.
    star->image_alpha -= 0.1;
    if (star->image_alpha <= 0) {
      e.destroy(*star);
      s = eng::noone;
      one_gone = true;
    }
  }
  // The stars fade in step, so the first to run out ends the whole burst, and the collectible goes
  // with them.
  if (one_gone) {
    for (eng::InstanceId s : stars)
      if (eng::Instance* star = e.find(s)) e.destroy(*star);
    e.destroy(*this);
  }
}

void obj_collectibles::on_user_event(int n) {
  // The leader can overlap it for many updates, and the stars outlast the touch; this makes the
  // pickup count once.
  if (n != 0 || touched == 1) return;
  touched = 1;
  snd_play(75);
  if (type == 2) snd_play(69);
  global.flag[static_cast<size_t>(itemflag)] = 1;
  auto& rnd = E().random();
  for (eng::InstanceId& s : stars) {
    obj_marker* star = scr_marker(x, y, 413);
    star->grav = 0;
    star->image_alpha = 3;
    star->image_speed = 0.15;
    star->depth = 101;
    star->motion_set(rnd.random(360), 2);
    s = star->id;
  }
  // Taking flag 2005 first stores 5. The own flag was set above, so taking the one with flag 2000
  // stores nothing, and once that flag is set later ones do not either.
  if (type == 0 && global.flag[2000] == 0) global.flag[2200] = itemflag - 2000;
  // Hidden but not destroyed, because its update still has to fade and remove the stars.
  hidden = 1;
  visible = false;
}

void obj_collectibles::on_collision(eng::Instance& other) {
  // A touch goes the same way as an examine, so the guard in the event covers both.
  if (other.is<obj_mainchar>()) on_user_event(0);
}

void obj_collectibles::on_draw() {
  if (hidden == 0) eng::draw_self(*this);
}
