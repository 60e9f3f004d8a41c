#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Files of the game live in the per-user save directory. Every helper here
// takes a name relative to it; an absolute path is used as it stands.
std::string save_path(std::string_view name);

bool file_exists(std::string_view name);
// Removes a file; false when it was not there or could not be removed.
bool file_delete(std::string_view name);

// The whole file, or nothing when it is missing, unreadable or larger than
// max_bytes.
std::optional<std::string> read_file(std::string_view name, size_t max_bytes = 64u << 20);

// Receives the content of a file in pieces; returns false when it failed.
using FilePut = std::function<bool(std::string_view)>;

// Writes a file whole or not at all: the data goes to a temporary file beside
// the target, is flushed to the disk and renamed over the target. When any
// step fails the old file is left as it was, the temporary file is removed and
// the reason is in `error`. Missing parent folders are made.
bool write_file_whole(std::string_view name, std::string_view data, std::string* error = nullptr);
// The same, with the content given in pieces by `produce` through `put`;
// a produce that returns false cuts the write short and nothing is replaced.
bool write_file_whole(std::string_view name, const std::function<bool(const FilePut& put)>& produce,
                      std::string* error = nullptr);
// The same for a path taken as it stands (screenshots, recordings, dumps),
// not inside the save directory; its folder must exist.
bool write_path_whole(const std::string& path, const std::function<bool(const FilePut& put)>& produce,
                      std::string* error = nullptr);
// Removes the temporary files that whole-file writes of processes now gone
// left under `dir` (a run killed between creating and renaming one).
// Returns how many went.
int remove_stale_temp_files(const std::string& dir);

// Line files: lines end with LF (CR LF is read too); the last line may lack
// its end. Nothing when the file is missing or too large.
std::optional<std::vector<std::string>> read_lines(std::string_view name, size_t max_bytes = 64u << 20);
// Writes every line followed by LF, whole or not at all.
bool write_lines(std::string_view name, const std::vector<std::string>& lines, std::string* error = nullptr);

// Numbers as the game's files store them: the shortest text that reads back
// as the same double ("1", "0.75", "1e-07").
std::string format_number(double v);
// A number from a text with optional spaces around it; nothing when the
// text is not one whole finite number.
std::optional<double> parse_number(std::string_view text);

}  // namespace eng
