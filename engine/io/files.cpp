/*
 * Turns names into paths under the save directory and reads, writes and cleans up files there.
 * Reads go through read_file, which checks the size before taking memory. Writes all end in
 * write_path_whole, which fills a temporary file and renames it over the target.
 * remove_stale_temp_files looks for the names that temp_name_for makes, so the two have to change
 * together.
 */
#include "engine/io/files.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/runtime/platform.h"

namespace eng {
namespace fs = std::filesystem;

// An absolute path passes unchanged, so resolving it a second time does nothing. With no save
// directory the name stays relative to the working directory.
std::string save_path(std::string_view name) {
  fs::path p{std::string(name)};
  if (p.is_absolute()) return p.string();
  std::string dir = platform().save_dir();
  if (dir.empty()) return p.string();
  return (fs::path(dir) / p).string();
}

bool file_exists(std::string_view name) {
  std::error_code ec;
  return fs::is_regular_file(save_path(name), ec);
}

bool file_delete(std::string_view name) {
  std::error_code ec;
  fs::path p = save_path(name);
  // Folders are refused here, since fs::remove would delete an empty one.
  if (!fs::is_regular_file(p, ec)) return false;
  return fs::remove(p, ec);
}

std::optional<std::string> read_file(std::string_view name, size_t max_bytes) {
  fs::path p = save_path(name);
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return std::nullopt;
  auto size = fs::file_size(p, ec);
  if (ec || size > max_bytes) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::string data;
  data.resize(static_cast<size_t>(size));
  in.read(data.data(), static_cast<std::streamsize>(data.size()));
  // Keeps only what was read, in case the file shrank after its size was taken.
  data.resize(static_cast<size_t>(in.gcount()));
  // The file may have grown since its size was taken; more than the limit is refused.
  if (in.peek() != std::ifstream::traits_type::eof()) return std::nullopt;
  return data;
}

namespace {

bool fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// Reads errno, so it has to run before another call can change it.
std::string errno_text(const char* what, const fs::path& p) {
  return std::string(what) + " " + p.string() + ": " + std::strerror(errno);
}

// For a.ini and process 42 this gives a.ini.42.tmp. It lies in the target's own folder, as a
// rename cannot cross file systems.
fs::path temp_name_for(const fs::path& target) {
  fs::path temp = target;
  temp += "." + std::to_string(::getpid()) + ".tmp";
  return temp;
}

}  // namespace

bool write_path_whole(const std::string& path, const std::function<bool(const FilePut& put)>& produce,
                      std::string* error) {
  const fs::path target = path;
  if (target.filename().empty()) return fail(error, "no file name: " + target.string());
  std::error_code ec;
  // The temporary name is the process's own, so two programs on one save
  // folder never write into each other's temporary file. It must not exist:
  // a name left by a killed run, or a link planted there, is refused, never
  // followed or written through.
  const fs::path temp = temp_name_for(target);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return fail(error, errno_text("cannot create", temp));
  std::string reason;
  // write may take only part of a piece, so the loop goes on with the rest; a call interrupted by
  // a signal is repeated. An empty piece succeeds at once.
  FilePut put = [&](std::string_view piece) {
    while (!piece.empty()) {
      ssize_t n = ::write(fd, piece.data(), piece.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (n == 0) errno = ENOSPC;
        reason = errno_text("cannot write", temp);
        return false;
      }
      piece.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  };
  // Only this result is looked at, so produce has to return false once put has.
  bool ok = produce(put);
  if (!ok && reason.empty()) reason = "the content of " + target.string() + " could not be made";
  // The data must be on the disk before the rename; otherwise a crash could leave the target's
  // name on incomplete content.
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    reason = errno_text("cannot flush", temp);
  }
  // Runs after a failure too, so the descriptor is freed; the first reason is kept.
  if (::close(fd) != 0 && ok) {
    ok = false;
    reason = errno_text("cannot close", temp);
  }
  if (ok && std::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    reason = errno_text("cannot replace", target);
  }
  if (!ok) {
    fs::remove(temp, ec);
    return fail(error, reason);
  }
  return true;
}

bool write_file_whole(std::string_view name, const std::function<bool(const FilePut& put)>& produce,
                      std::string* error) {
  const fs::path target = save_path(name);
  std::error_code ec;
  // An error here is not reported itself; it shows when the temporary file cannot be created.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  return write_path_whole(target.string(), produce, error);
}

int remove_stale_temp_files(const std::string& dir) {
  std::error_code ec;
  int removed = 0;
  const pid_t self = ::getpid();
  // Entries of dir itself have depth 0, so files up to two folders down are looked at. An error
  // ends the walk, and the count so far is returned.
  for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    // The game's own folders are shallow; a save folder pointed at a big tree is not walked whole.
    if (it.depth() >= 2) it.disable_recursion_pending();
    const std::string name = it->path().filename().string();
    // <name>.<pid>.tmp, where the process is gone: a write that never finished.
    if (name.size() < 6 || name.compare(name.size() - 4, 4, ".tmp") != 0) continue;
    // For save.ini.42.tmp the stem is save.ini.42, whose last part is the process number.
    const std::string stem = name.substr(0, name.size() - 4);
    const auto dot = stem.rfind('.');
    if (dot == std::string::npos || dot + 1 >= stem.size() || dot == 0) continue;
    long pid = 0;
    const auto digits = std::string_view(stem).substr(dot + 1);
    auto [p, perr] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    // The whole part must be a number, and 0 or below is refused because kill takes such values as
    // process groups.
    if (perr != std::errc() || p != digits.data() + digits.size() || pid <= 0) continue;
    // Signal 0 only asks whether the process exists; EPERM means it does, under another user. A
    // file with this process's own number counts as left over, so this must not run while the
    // process is writing under dir.
    const bool running = pid != self && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
    if (running) continue;
    std::error_code rm;
    const auto status = fs::symlink_status(it->path(), rm);
    if (rm || !(fs::is_regular_file(status) || fs::is_symlink(status))) continue;
    if (fs::remove(it->path(), rm)) ++removed;  // a link is removed itself, never what it names
  }
  return removed;
}

bool write_file_whole(std::string_view name, std::string_view data, std::string* error) {
  return write_file_whole(name, [data](const FilePut& put) { return put(data); }, error);
}

std::optional<std::vector<std::string>> read_lines(std::string_view name, size_t max_bytes) {
  auto data = read_file(name, max_bytes);
  if (!data) return std::nullopt;
  std::vector<std::string> lines;
  std::string_view rest = *data;
  // An empty file gives no lines, and a final LF adds none: "a\n\n" gives "a" and one empty line.
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return lines;
}

bool write_lines(std::string_view name, const std::vector<std::string>& lines, std::string* error) {
  return write_file_whole(
      name,
      [&lines](const FilePut& put) {
        std::string chunk;
        for (const std::string& line : lines) {
          chunk += line;
          chunk += '\n';
          if (chunk.size() >= 1 << 16) {
            if (!put(chunk)) return false;
            chunk.clear();
          }
        }
        return put(chunk);
      },
      error);
}

std::string format_number(double v) {
  // Infinity and NaN become 0, as parse_number would refuse them.
  if (!std::isfinite(v)) return "0";
  if (v == 0) return "0";  // no "-0"
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

std::optional<double> parse_number(std::string_view text) {
  auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  // from_chars takes no leading plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double v = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), v);
  // Text left over, as in "12abc", an out-of-range "1e999" and the words inf and nan are all
  // refused.
  if (res.ec != std::errc() || res.ptr != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace eng
