# Cross build for 64-bit ARM (Debian arm64: the phones) with Debian's cross compiler and the
# multiarch libraries of a Debian system that has the arm64 architecture added (scripts/test-arm
# makes such a chroot). Programs built run through qemu's user-mode emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(WHEELORA_TRIPLET aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-debian-cross.cmake)
