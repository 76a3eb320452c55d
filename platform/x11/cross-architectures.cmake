# Per Debian architecture of the cross builds: CMake's processor name, the
# compilers' triplet, and the emulator command that runs its programs here,
# 32-bit ones on the CPU of a Raspberry Pi 2 (Cortex-A7). Read by
# toolchain-cross.cmake, and by a build for this machine, whose qemu tests
# start the cross builds' programs with the same command.
set(quorvel_cross_architectures arm64 armhf)
set(quorvel_cross_arm64 aarch64 aarch64-linux-gnu qemu-aarch64-static)
set(quorvel_cross_armhf arm arm-linux-gnueabihf qemu-arm-static -cpu cortex-a7)
