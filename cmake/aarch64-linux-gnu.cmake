# Cross build for 64-bit ARM Linux with Debian's cross compiler and the :arm64
# multiarch -dev packages; the programs run on this host under qemu user mode.
#   cmake --preset arm64        (or -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for the target")

# Libraries and CMake packages (GTest) are found in the multiarch folders
# /usr/lib/aarch64-linux-gnu, which the library architecture above selects.

# The emulator runs what the build made: test discovery, ctest, and the
# wrappers that tests start. The multiarch loader and libraries
# (libc6:arm64 and friends) are found at their usual paths, so no -L is needed.
find_program(NUMTRAIL_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${NUMTRAIL_QEMU_AARCH64})
