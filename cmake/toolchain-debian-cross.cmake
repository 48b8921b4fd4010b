# The part of the Debian cross toolchain files (toolchain-arm64.cmake, toolchain-armhf.cmake) that
# the architectures share; WHEELORA_TRIPLET names the target's GNU triplet.
set(CMAKE_C_COMPILER ${WHEELORA_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${WHEELORA_TRIPLET}-g++)
# Multiarch: the target's libraries and CMake packages live in /usr/lib/<triplet>, beside the
# build machine's, so no sysroot; pkg-config reads only the target's .pc files.
set(CMAKE_LIBRARY_ARCHITECTURE ${WHEELORA_TRIPLET})
set(PKG_CONFIG_EXECUTABLE ${WHEELORA_TRIPLET}-pkg-config CACHE FILEPATH "pkg-config of the target")
# Tools such as javac run on the build machine; libraries and headers are the target's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
