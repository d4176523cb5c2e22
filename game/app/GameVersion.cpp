// The game's version string, shown by the hosts' --version. POCKET_VERSION is CMake's project
// version, the one place it is set.
#ifndef POCKET_VERSION
#error "POCKET_VERSION is set by game/CMakeLists.txt from the project version"
#endif

namespace clinic {

const char* gameVersion() { return POCKET_VERSION; }

} // namespace clinic
