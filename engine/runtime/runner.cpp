/*
 * Turns the command line into options, sets up SDL, the platform, the engine and the game's hooks,
 * and drives the frame loop. Each frame gathers input in a fixed order, hands it to the engine,
 * steps once and then writes the screenshots due. With a window the loop keeps the pace of the
 * room against the performance counter; headless it runs without waiting. Recording, state dump
 * and missed screenshots are settled after the loop, where a failure turns the exit code to 1
 * without cutting the run short.
 */
#include "engine/runtime/runner.h"

#include <SDL2/SDL.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>

#include "engine/audio/audio.h"
#include "engine/io/files.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/live_input.h"
#include "engine/runtime/log.h"
#include "engine/runtime/platform.h"
#include "engine/web/web_client.h"

namespace eng {
namespace {

// Accepts plain decimal digits only: a sign, a blank, trailing text such as "12x" or a number
// beyond 64 bits gives false. The output may have been written even then, so callers must go by
// the result.
bool parse_uint(const std::string& s, uint64_t& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

std::string usage_text() {
  return "usage: quellmarsh [options]\n"
         "  --headless              run without a window\n"
         "  --frames N              stop after N frames\n"
         "  --input FILE            play the device states of an input script\n"
         "  --record FILE           write the session's input as an input script\n"
         "  --seed N                seed of the random generator\n"
         "  --savedir DIR           save directory instead of the user's\n"
         "  --screenshot FRAME:FILE write the picture of that frame as PNG (repeatable)\n"
         "  --renderer null|software  picture backend (headless defaults to null, or software for screenshots)\n"
         "  --mobile                act as the mobile system: the touch overlay is on\n"
         "  --room NAME             start in that room, on the state of a new game\n"
         "  --dump-state FILE       write the final state as JSON\n"
         "  --set NAME=VALUE        test tool: set a global (flag[26]=1) on the new game's state (repeatable)\n"
         "  --version               the program's version\n"
         "  --help                  this text\n";
}

// Returns 0 to run, 1 when help or version text was asked for and 2 on a mistake; the text goes
// into the message and the caller prints it. Arguments are handled from left to right and the
// first that ends parsing decides. The output is assigned only on success. Of a repeated option
// the last value counts, except for --set and --screenshot, which collect.
int parse_command_line(int argc, const char* const* argv, RunOptions& out, std::string& message) {
  RunOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the following argument whatever it looks like and moves the loop past it, so "--frames
    // --headless" fails as a bad number.
    auto value = [&](std::string& v) {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      message = usage_text();
      return 1;
    } else if (a == "--version") {
      message = std::string("quellmarsh ") + QM_VERSION + "\n";
      return 1;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--mobile") {
      o.mobile = true;
    } else if (a == "--frames") {
      uint64_t n = 0;
      if (!value(v) || !parse_uint(v, n)) {
        message = "--frames needs a number\n" + usage_text();
        return 2;
      }
      o.frames = static_cast<int64_t>(n);
    } else if (a == "--seed") {
      if (!value(v) || !parse_uint(v, o.seed)) {
        message = "--seed needs a number\n" + usage_text();
        return 2;
      }
      o.seed_given = true;
    } else if (a == "--input" || a == "--record" || a == "--savedir" || a == "--room" || a == "--dump-state") {
      if (!value(v) || v.empty()) {
        message = a + " needs a value\n" + usage_text();
        return 2;
      }
      (a == "--input" ? o.input_file : a == "--record" ? o.record_file : a == "--savedir" ? o.savedir
                                     : a == "--room" ? o.start_room : o.dump_state) = v;
    } else if (a == "--set") {
      // An empty value has no equals sign and is caught by the search, so front() is never called
      // on an empty string. "name=" with nothing behind it is accepted.
      if (!value(v) || v.find('=') == std::string::npos || v.front() == '=') {
        message = "--set needs NAME=VALUE\n" + usage_text();
        return 2;
      }
      o.sets.push_back(v);
    } else if (a == "--screenshot") {
      uint64_t frame = 0;
      // The first colon splits, so the file name may hold more of them: "120:C:/a.png" is frame
      // 120 and file "C:/a.png". A missing argument takes the same error path as a missing colon.
      const auto colon = value(v) ? v.find(':') : std::string::npos;
      if (colon == std::string::npos || !parse_uint(v.substr(0, colon), frame) || colon + 1 >= v.size()) {
        message = "--screenshot needs FRAME:FILE\n" + usage_text();
        return 2;
      }
      o.screenshots.emplace_back(frame, v.substr(colon + 1));
    } else if (a == "--renderer") {
      if (!value(v) || (v != "null" && v != "software")) {
        message = "--renderer is null or software\n" + usage_text();
        return 2;
      }
      o.renderer = v == "null" ? RenderBackend::null : RenderBackend::software;
      o.renderer_given = true;
    } else {
      message = "unknown option " + a + "\n" + usage_text();
      return 2;
    }
  }
  // Chosen after the loop because it depends on --headless and --screenshot, which may come in any
  // order.
  if (!o.renderer_given)
    o.renderer = !o.headless ? RenderBackend::window : o.screenshots.empty() ? RenderBackend::null : RenderBackend::software;
  out = std::move(o);
  return 0;
}

nlohmann::json dump_state(const Engine& engine, const GameHooks& hooks) {
  nlohmann::json j;
  j["frame"] = engine.frame();
  j["room"] = engine.room_name();
  j["room_index"] = engine.room();
  // Without the hook the key is still written, as an empty object.
  j["globals"] = hooks.dump_globals ? hooks.dump_globals() : nlohmann::json::object();
  std::map<std::string, int> counts;
  for (Instance* i : engine.all()) ++counts[i->kind_name_str()];
  j["instances"] = counts;
  return j;
}

// The replace handler matters: by default the JSON library throws on text that is not valid UTF-8.
std::string dump_state_text(const Engine& engine, const GameHooks& hooks) {
  return dump_state(engine, hooks).dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

int run_main(int argc, const char* const* argv, const GameHooks& hooks) {
  RunOptions options;
  std::string message;
  if (const int rc = parse_command_line(argc, argv, options, message); rc != 0) {
    // Text that was asked for goes to standard output and the program exits with 0; a mistake goes
    // to standard error and exits with 2.
    std::fputs(message.c_str(), rc == 1 ? stdout : stderr);
    return rc == 1 ? 0 : rc;
  }
  InputScript script;
  // Loaded before SDL starts, so a bad script ends the program before a window or a save directory
  // is touched.
  if (!options.input_file.empty() && !script.load(options.input_file, message)) {
    std::fprintf(stderr, "input script: %s\n", message.c_str());
    return 2;
  }

  const Uint32 subsystems = options.headless ? 0 : SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;
  // SDL falls back to its unseen offscreen driver when no display opens;
  // only a driver asked for by name may be one of those.
  const char* driver = nullptr;
  const bool no_window = SDL_Init(subsystems) != 0 ||
                         (!options.headless && !SDL_getenv("SDL_VIDEODRIVER") && (driver = SDL_GetCurrentVideoDriver()) &&
                          (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0));
  if (no_window) {
    // The driver is set only when SDL started but picked an unseen one; otherwise SDL's own
    // message is the reason. It is copied into a string before SDL_Quit, because the text belongs
    // to SDL.
    const std::string why = driver ? "no X11 or Wayland display" : SDL_GetError();
    SDL_Quit();
    // Running on unseen would look like a hang: say why, and how to run without a window.
    std::fprintf(stderr, "quellmarsh: no display to open a window on (%s); run with --headless to play without one\n",
                 why.c_str());
    return 1;
  }
  platform().set_mobile(options.mobile);
  if (!options.savedir.empty()) {
    platform().set_save_dir(options.savedir);
  } else if (char* pref = SDL_GetPrefPath("", "quellmarsh")) {  // $XDG_DATA_HOME/quellmarsh/
    platform().set_save_dir(pref);
    // SDL allocates this path, so it must go back through SDL_free.
    SDL_free(pref);
  }
  // Writes cut off by a kill leave their temporary files; they are of no use to anyone.
  if (!platform().save_dir().empty()) remove_stale_temp_files(platform().save_dir());

  int rc = 0;
  {
    Engine engine;
    // The flag and not the value tells whether a seed was given, so --seed 0 is a real seed.
    engine.random().seed(options.seed_given ? options.seed : std::random_device{}());
    engine.set_graphics(make_graphics(options.renderer, 640, 480));
    // Sound: the device when there is a window, else the silent output on the frame clock.
    set_audio(Audio::open(!options.headless));
    engine.add_service(&audio());
    engine.add_service(&web());  // web answers are polled once a frame
    if (!hooks.start || !hooks.start(engine, options)) {
      std::fprintf(stderr, "the game could not start\n");
      SDL_Quit();
      return 1;
    }
    // A restart begins as an ordinary new game, without the --room and --set of the first start.
    // The callback holds these options by reference, so they must live as long as the loop that
    // may call it.
    RunOptions restart_options = options;
    restart_options.start_room.clear();
    restart_options.sets.clear();
    engine.on_restart = [&](Engine& e) { hooks.start(e, restart_options); };

    LiveInput live(engine);
    InputPoll poll;
    InputRecorder recorder;
    DeviceState state;
    // A scripted pad is connected and announced before the first frame, so the game can meet it
    // the way it meets a discovered one.
    if (script.uses_pad()) {
      state.pads.resize(1);
      state.pads[0].connected = true;
      state.pads[0].description = "Scripted pad";
      AsyncEvent ev;
      ev.type = "system";
      ev.fields["event_type"] = Value(std::string("gamepad discovered"));
      ev.fields["pad_index"] = Value(0.0);
      engine.post_async_all(std::move(ev));
    }
    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 next_tick = SDL_GetPerformanceCounter();
    Uint64 second_start = next_tick;
    int frames_this_second = 0;
    // A negative limit never stops the loop, and --frames 0 runs no frame at all.
    while (!engine.ended() && (options.frames < 0 || static_cast<int64_t>(engine.frame()) < options.frames)) {
      const uint64_t f = engine.frame();
      // Kept because the recorder is given the states before and after this frame's input.
      const DeviceState before = state;
      poll.begin(state);
      if (!options.headless) live.pump(state, poll);
      // The order counts: live devices first, then the script, then the game's driver, each
      // working on the state the one before left. The engine takes the result only after all
      // three.
      script.apply(f, state, poll);
      if (hooks.drive) hooks.drive(engine, state);
      engine.input().advance(state);
      if (!options.record_file.empty()) recorder.record(f, before, state);
      engine.step();
      // Compared with the number taken before the step, so the file holds the picture of the frame
      // just run.
      for (const auto& [frame, file] : options.screenshots)
        if (frame == f && !engine.graphics().save_picture_png(file)) {
          log_line("screenshot: could not write " + file);
          rc = 1;  // the run goes on, but whoever asked for the picture learns it is missing
        }
      if (!options.headless) {
        // Keep the room's pace; never wait more than one frame.
        const Uint64 per_frame = static_cast<Uint64>(freq / std::max(1.0, engine.room_speed));
        // The target moves on by whole frames from the last target, not from now, so small errors
        // do not add up. The milliseconds lost when the delay is rounded down are made good in the
        // same way.
        next_tick += per_frame;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (next_tick > now) {
          SDL_Delay(static_cast<Uint32>((next_tick - now) * 1000 / freq));
        } else if (now - next_tick > per_frame) {
          // More than one frame behind, the backlog is dropped; otherwise the game would rush
          // through frames to catch up. At 60 frames a second a delay of 10 ms is made up, one of
          // 50 ms is forgotten.
          next_tick = now;
        }
        // The measured rate: frames counted over each second.
        ++frames_this_second;
        const Uint64 after = SDL_GetPerformanceCounter();
        if (after - second_start >= freq) {
          // Divides by the time that really passed: 61 frames in 1.02 seconds give about 59.8.
          engine.measured_fps = frames_this_second * static_cast<double>(freq) / static_cast<double>(after - second_start);
          second_start = after;
          frames_this_second = 0;
        }
      } else {
        // Headless, time is the frame count: the rate is the room's own.
        engine.measured_fps = engine.room_speed;
      }
    }
    // Frames count from 0, so a run stopped by --frames 100 ends with frame 99, and a screenshot
    // asked for at 100 is reported here.
    for (const auto& [frame, file] : options.screenshots)
      if (frame >= engine.frame()) {
        log_line("screenshot: the run ended before frame " + std::to_string(frame) + "; " + file + " not written");
        rc = 1;
      }
    std::string error;
    if (!options.record_file.empty() && !recorder.save(options.record_file, &error)) {
      log_line("record: could not write " + options.record_file + ": " + error);
      rc = 1;
    }
    if (!options.dump_state.empty()) {
      // Texts that are not valid UTF-8 (a name from an old save) are written
      // with the bad bytes replaced; whatever else goes wrong is reported.
      std::string text;
      try {
        text = dump_state_text(engine, hooks);
      } catch (const std::exception& e) {
        error = e.what();
      }
      // A finished dump ends in a newline and is never empty, so empty text means the dump threw
      // and the error already holds the reason.
      if (text.empty() || !write_path_whole(options.dump_state, [&](const FilePut& put) { return put(text); }, &error)) {
        log_line("dump-state: could not write " + options.dump_state + ": " + error);
        rc = 1;
      }
    }
  }
  SDL_Quit();
  // Still 0 unless a screenshot, the recording or the dump failed.
  return rc;
}

}  // namespace eng
