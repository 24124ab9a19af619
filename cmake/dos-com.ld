/* The layout of a DOS .COM program: one segment for code, data and stack,
   CS = DS = ES = SS, the program loaded at offset 0x100, after the PSP that
   DOS puts first, and entered at its first byte, which is the start of
   src/dos_runtime.cpp. The file holds the bytes of code and data alone; the
   uninitialised data after them is cleared by the start, and the stack
   grows down from the top of the segment. */
OUTPUT_FORMAT(binary)
ENTRY(start)
SECTIONS
{
  . = 0x100;
  .text : { KEEP(*(.start)) *(.text .text.*) }
  .rodata : { *(.rodata .rodata.*) }
  .data : { *(.data .data.*) }
  .bss (NOLOAD) : {
    quimbo_bss_start = .;
    *(.bss .bss.*) *(COMMON)
    quimbo_bss_end = .;
  }
  /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame) }
}
/* At least 8 KiB of the segment stay free for the stack. */
ASSERT(quimbo_bss_end <= 0xE000, "the program leaves too little of its 64 KiB segment for the stack")
