/*
 * Starts a looping song when an invisible music zone is created, unless the zone removes itself or
 * a song is already playing. The result is shared through global.currentsong: slot 0 holds what
 * was loaded, slot 1 the playing instance that the test and the pitch call use. Each kind supplies
 * its track, pitch and removal rule to the common create event.
 */
#include "overworld/music.h"

#include <string>

#include "core/audio_functions.h"
#include "core/global.h"
#include "core/input.h"
#include "engine/runtime/engine.h"
#include "overworld/field.h"

QM_REGISTER_KIND(obj_musicer_woods);
QM_REGISTER_KIND(obj_musicer_averyhouse);
QM_REGISTER_KIND(obj_musicer_town);
QM_REGISTER_KIND(obj_musicer_worldofdarkness);
QM_REGISTER_KIND(obj_musicer_seawaves);
QM_REGISTER_KIND(obj_musicler_chill);
QM_REGISTER_KIND(obj_musicler_forest);
QM_REGISTER_KIND(obj_musicler_fireflies);

namespace {
bool killed() { return global.flag[44] > 0; }
constexpr int sea_waves = 60;
}  // namespace

double MusicZone::pitch() const { return killed() ? 0.5 : 1; }

void MusicZone::on_create() {
  visible = false;
  if (removed()) {
    eng::engine().destroy(*this);
    return;
  }
  // Returning here also leaves the running song's pitch alone, since snd_pitch comes last.
  if (snd_is_playing(global.currentsong[1])) return;
  const std::string file = track();
  if (file.empty()) {
    global.currentsong[0] = sea_waves;
    global.currentsong[1] = snd_loop(sea_waves);
  } else {
    global.currentsong[0] = mus_init(file);
    global.currentsong[1] = mus_loop(global.currentsong[0]);
  }
  snd_pitch(global.currentsong[1], pitch());
}

// QM_ZONE declares both overrides in each kind, so even default behaviour needs a definition.
#define QM_ZONE_DEFAULTS(NAME)                                        \
  double NAME::pitch() const { return MusicZone::pitch(); }           \
  bool NAME::removed() const { return false; }
QM_ZONE_DEFAULTS(obj_musicer_woods)
QM_ZONE_DEFAULTS(obj_musicer_worldofdarkness)
QM_ZONE_DEFAULTS(obj_musicler_forest)
QM_ZONE_DEFAULTS(obj_musicler_fireflies)
#undef QM_ZONE_DEFAULTS

double obj_musicer_averyhouse::pitch() const { return 1; }
bool obj_musicer_averyhouse::removed() const { return false; }
double obj_musicer_seawaves::pitch() const { return 1; }
bool obj_musicer_seawaves::removed() const { return false; }

double obj_musicer_town::pitch() const { return MusicZone::pitch(); }
// With plot at 3, a nonzero flag 4 still keeps the zone.
bool obj_musicer_town::removed() const { return global.plot < 5 && global.flag[4] == 0; }

double obj_musicler_chill::pitch() const {
  // Tested first, so 0.5 wins over the room's 0.7.
  if (killed()) return 0.5;
  return eng::engine().room_name() == "room_forest_smallhouse" ? 0.7 : 0.95;
}
bool obj_musicler_chill::removed() const { return field::exists("obj_avery_npc"); }
