// Inside the host only: the two rules for every file the host touches on the user's behalf.
// It reads only regular files, so that a FIFO, a device or a socket that happens to carry a
// file's name never blocks or floods it; and it writes a file for good only as a whole, so
// that a crash, a full disk or a failed write leaves the old file as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace host::internal {

/// Whether `path` (links followed) names a regular file.
bool IsRegularFile(const std::filesystem::path& path);

/// Opens `path` for reading when it names a regular file; -1 otherwise, at once. The open
/// never waits on a FIFO's writer. The caller closes the descriptor. `size`, when given, gets
/// the file's size at the open.
int OpenRegularFile(const std::filesystem::path& path, std::uintmax_t* size = nullptr);
/// The same for a path given as its bytes, for callers that hold no std::filesystem::path.
int OpenRegularFile(const char* path, std::uintmax_t* size = nullptr);

/// Reads the regular file at `path` into `bytes`. False, with the reason in `error`, when it
/// is no regular file, cannot be read, or holds more than `limit` bytes.
bool ReadRegularFile(const std::filesystem::path& path, std::string& bytes, size_t limit,
                     std::string& error);

/// The file that `path` names once the links of its last part are followed: `path` itself when
/// it is no link, and the path a link points at even when nothing is there. Empty, with the
/// reason in `error`, when the links go round in a circle.
std::filesystem::path LinkTarget(const std::filesystem::path& path, std::string& error);

/// Writes `bytes` to `path` as a whole: into a new file beside it (".NAME.headless-host-writing-"
/// and six letters or digits, NAME cut to its first 225 bytes so that the new name stays within
/// the 255 bytes of a file name), flushed to the disk, then renamed over `path`. A link at `path`
/// stays: the file it points at is the one replaced. Only a regular file is replaced (a device,
/// FIFO or folder of that name is refused). The new file keeps the old one's rights, and its owner
/// can always read and write it. On any failure the new file is removed, `path` keeps what it held
/// and the answer is false, with the reason in `error`. The fault kFileWrite fails it just before
/// the rename.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string& error);

/// Removes the new files that interrupted writes of `path` (WriteFileAtomically, by this or
/// any other process) left beside it: regular files of exactly their name, nothing else. A write
/// still in progress holds a lock on its new file and keeps it. Answers how many files went.
int RemoveStaleTemporaries(const std::filesystem::path& path);

}  // namespace host::internal
