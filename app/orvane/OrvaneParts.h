#pragma once

namespace orvane {

// Everything the program plugs into the shell before it starts: the Korean
// look, the dialog keys, the print preview and the windows of each subsystem.
// The shipped program and its test build call the same function.
void SetUpParts();

} // namespace orvane
