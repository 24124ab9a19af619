# Builds quimbo for DOS as QUIMBO.COM, with Debian's clang and GNU ld (the
# packages clang and binutils):
#   cmake -S . -B build/dos -DCMAKE_TOOLCHAIN_FILE=cmake/dos-i386.cmake
#   cmake --build build/dos --target quimbo
# The program runs in the real mode of a 386 or later, under DOS, FreeDOS or
# DOSBox. There is no C library: src/platform_io_dos.cpp and
# src/dos_runtime.cpp are all the program has beside its core.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_CXX_COMPILER clang++)
# Nothing links without the start of dos_runtime.cpp, so CMake's checks of
# the compiler build a library.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(QUIMBO_DOS ON)
# The smallest program: a .COM holds code, data and stack in 64 KiB.
set(CMAKE_BUILD_TYPE MinSizeRel CACHE STRING "Build type")

set(dos_compile_flags
  # 16-bit code for real mode, which uses the 32-bit registers behind size
  # prefixes: it needs a 386 or later.
  -m16
  # No instruction that the 386 lacks.
  -march=i386
  # No C library: the program defines every function it calls, and main is
  # called by its own start.
  -ffreestanding
  # Absolute addresses: Debian's clang makes position-independent code by
  # default, through a global offset table that a .COM has not.
  -fno-pic
  # No exceptions, no run-time types and no unwinding tables: nothing of the
  # C++ runtime, which DOS has not.
  -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables
  # No check of the stack through the C library's guard.
  -fno-stack-protector
  # No header of the host's C and C++ libraries: clang's own C headers and,
  # on them, the few C++ headers of src/freestanding/ that the core includes.
  -nostdlibinc -nostdinc++ -isystem ${CMAKE_CURRENT_LIST_DIR}/../src/freestanding
  # A section for each function and object, so that the linker leaves out
  # what is not called.
  -ffunction-sections -fdata-sections
  # The core's interface (src/platform_io.h) takes the DOS layer's types.
  -DQUIMBO_DOS)
string(JOIN " " CMAKE_CXX_FLAGS_INIT ${dos_compile_flags})

set(dos_link_flags
  # No start files and no libraries of the host.
  -nostdlib -static
  # GNU ld, for the 32-bit x86 objects that -m16 makes.
  -fuse-ld=bfd -Wl,-m,elf_i386
  # The .COM layout: loaded at offset 0x100 of its segment, written as the
  # bare bytes of code and data.
  -Wl,-T,${CMAKE_CURRENT_LIST_DIR}/dos-com.ld
  # What no one calls is left out; no build identifier, which would be bytes
  # of the file.
  -Wl,--gc-sections -Wl,--build-id=none
  # CMake hands the compile flags above to the link too, where they are none
  # of its business.
  -Wno-unused-command-line-argument)
string(JOIN " " CMAKE_EXE_LINKER_FLAGS_INIT ${dos_link_flags})
