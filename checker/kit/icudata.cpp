// ICU's data library as the disc kit carries it: the symbol ICU's common library looks for,
// holding the smaller data package icudata.cmake writes (AUTORUN_ICU_DATA_FILE).

asm(".section .rodata\n"
    ".globl " AUTORUN_ICU_DATA_SYMBOL "\n"
    ".type " AUTORUN_ICU_DATA_SYMBOL ", @object\n"
    ".balign 16\n" AUTORUN_ICU_DATA_SYMBOL ":\n"
    ".incbin \"" AUTORUN_ICU_DATA_FILE "\"\n"
    ".size " AUTORUN_ICU_DATA_SYMBOL ", . - " AUTORUN_ICU_DATA_SYMBOL "\n"
    ".previous\n");
