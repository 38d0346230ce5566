# Cross build for 64-bit ARM Linux with Debian's cross compiler
# (g++-aarch64-linux-gnu). The C library and libstdc++ come with the
# compiler; the project's dependencies (simdjson, fmt, CLI11, xxHash) are
# taken from BATTLEAI_ARM64_SYSROOT, a folder into which their arm64
# packages were unpacked (scripts/test.sh arm64 makes one), so that no
# foreign -dev package is installed on the build machine.
#   cmake -S . -B build-arm64 \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake \
#     -DBATTLEAI_ARM64_SYSROOT=<folder>
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# The toolchain file is read again for each try_compile project: keep the
# folder across those runs.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BATTLEAI_ARM64_SYSROOT)
if(NOT BATTLEAI_ARM64_SYSROOT AND DEFINED ENV{BATTLEAI_ARM64_SYSROOT})
  set(BATTLEAI_ARM64_SYSROOT "$ENV{BATTLEAI_ARM64_SYSROOT}")
endif()
if(NOT BATTLEAI_ARM64_SYSROOT)
  message(FATAL_ERROR "set BATTLEAI_ARM64_SYSROOT to the folder of the unpacked arm64 packages")
endif()

# Libraries, headers and package files from the unpacked packages and the
# cross compiler's own folder only; programs (the build tools) from the host.
set(CMAKE_FIND_ROOT_PATH "${BATTLEAI_ARM64_SYSROOT}" /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs built here run under qemu-aarch64 -L /usr/aarch64-linux-gnu.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)
