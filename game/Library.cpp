// The shared library's own translation unit: libwheelora.so is the game and the engine linked
// whole.
