// The game's version string, shown by the hosts' --version.
namespace pocketclinic {
const char* gameVersion() { return "0.1.0"; }
} // namespace pocketclinic
