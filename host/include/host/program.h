// Starting other programs: an external program with one argument, and a file opened with the
// application that the system assigns to it. Each request is recorded, so that a test or a
// session can read what was asked.
#pragma once

#include <vector>

#include "host/filename.h"

namespace host {

/// Starts `program` with `argument` as its one argument, never through a shell: the argument
/// reaches the program as it is, whatever spaces, quotes or semicolons it holds (an empty one
/// as an empty argument). Answers whether the program started; the host does not wait for it.
/// A program that could not be started is reported on the console.
bool GeExecuteProgram(const HostFilename& program, const HostFilename& argument);

/// Opens `file` with the application that the system assigns to it. The headless host starts
/// no viewer: it records the request and answers whether the file exists.
bool GeExecuteFile(const HostFilename& file);

// Host side.
struct ProgramStart {
  HostFilename program;
  HostFilename argument;
  bool started = false;
};
/// Every program start asked for since the last ClearProgramRecords, in order.
const std::vector<ProgramStart>& StartedPrograms();
/// Every file opened since the last ClearProgramRecords, in order.
const std::vector<HostFilename>& OpenedFiles();
void ClearProgramRecords();
/// Waits until every program started so far has ended. Ended programs are reaped at once
/// whether or not anybody waits, so none is left behind as a zombie.
void WaitForStartedPrograms();

}  // namespace host
