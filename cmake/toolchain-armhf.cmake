# Cross build for 32-bit ARM (Debian armhf, ARMv7 with hardware floating point: the TV boxes) with
# Debian's cross compiler and the multiarch libraries of a Debian system that has the armhf
# architecture added (scripts/test-arm makes such a chroot). Programs built run through qemu's
# user-mode emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(WHEELORA_TRIPLET arm-linux-gnueabihf)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-debian-cross.cmake)
# GCC's notes that a GCC 7.1 ABI change touched std::vector arguments concern only code mixed
# with objects from before GCC 7; the whole build is one compiler's.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")
