#pragma once

// What /proc/PID/maps and /proc/PID/comm say, read by plain functions so that a fuzz target
// can feed them any bytes a process could make the kernel print.

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_identity.h"

namespace orvane {

// The files a process maps, from its maps text: one per line whose inode is not 0 (anonymous
// memory, the heap and the stack have 0), in line order, a run of lines for the same file
// given once. Lines that do not read as the kernel writes them are passed over.
std::vector<FileIdentity> mappedFiles(std::string_view maps);
// The same, appended to `files` (a pass over many processes reuses one vector).
void mappedFiles(std::string_view maps, std::vector<FileIdentity>& files);

// One line as the kernel writes it, for the identity's file (tests and the fuzz target).
std::string mapsLine(const FileIdentity& identity, std::string_view path);

// The process's name from its comm text: without the kernel's closing newline.
std::string programName(std::string_view comm);

}  // namespace orvane
