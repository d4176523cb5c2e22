// Starting desktop programs (the mail program, xdg-user-dir) without a shell: argv arrays only,
// so a file name is never parsed as shell text.
#pragma once

#include <string>
#include <vector>

namespace pocketclinic::host {

// Starts argv[0] (looked up in PATH) and returns at once; the child is reaped by reapChildren().
// False, with `error` set, when it could not be started.
bool spawnDetached(const std::vector<std::string>& argv, std::string* error);
// Collects children started by spawnDetached that have ended; call now and then (every frame).
void reapChildren();

// Runs argv[0] to its end and returns what it wrote to stdout; nothing (and `ok` false) when it
// could not be started or did not exit with 0.
std::string runAndRead(const std::vector<std::string>& argv, bool* ok);

} // namespace pocketclinic::host
