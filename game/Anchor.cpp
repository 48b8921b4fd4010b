// Gives the game's static library and the shared library a source of their own while the game
// code grows; the engine and the game are linked into libwheelora.so whole.
namespace wheelora {
const char* libraryName() {
    return "wheelora";
}
}  // namespace wheelora
