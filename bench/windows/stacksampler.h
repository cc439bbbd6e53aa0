#pragma once
// A sampling profiler for the Windows start-up programs, for use under Wine where no profiler
// reads these programs: with AUTORUN_SAMPLES naming a file, a thread suspends the main thread
// every millisecond and walks its stack through this program's own unwind tables (.pdata),
// taking no lock and allocating nothing while the main thread is held (it may hold the heap's
// or the loader's lock). A frame in a system DLL is passed by scanning the stack for the next
// return address into this program. At exit each sample is written as one line of addresses
// relative to the image base, "ext" for a frame outside it; bench/sampled_profile.py turns
// them into a table of functions. The walk reads the main thread's stack only between its
// committed end and its base (a stopped thread's registers, or a frame unwound from them, may
// point anywhere). Without AUTORUN_SAMPLES it does nothing.

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace stacksampler {

constexpr int MaxSamples = 20000;
constexpr int MaxFrames = 64;

struct State
{
    HANDLE main = nullptr;
    HANDLE thread = nullptr;
    std::atomic<bool> stop {false};
    DWORD64 (*stacks)[MaxFrames] = nullptr;
    int count = 0;
    DWORD64 base = 0, textBegin = 0, textEnd = 0;
    const NT_TIB *mainTib = nullptr; // the main thread's stack: StackLimit (committed end) to StackBase
    RUNTIME_FUNCTION *functions = nullptr;
    DWORD functionCount = 0;
};

inline State &state()
{
    static State s;
    return s;
}

inline bool inProgram(DWORD64 address)
{
    return address >= state().textBegin && address < state().textEnd;
}

inline RUNTIME_FUNCTION *functionAt(DWORD64 address)
{
    State &s = state();
    const DWORD rva = static_cast<DWORD>(address - s.base);
    DWORD low = 0, high = s.functionCount;
    while (low < high) {
        const DWORD mid = (low + high) / 2;
        if (rva < s.functions[mid].BeginAddress)
            high = mid;
        else if (rva >= s.functions[mid].EndAddress)
            low = mid + 1;
        else
            return &s.functions[mid];
    }
    return nullptr;
}

inline bool onStack(DWORD64 address)
{
    const NT_TIB *tib = state().mainTib;
    return address >= reinterpret_cast<DWORD64>(tib->StackLimit)
        && address + 8 <= reinterpret_cast<DWORD64>(tib->StackBase);
}

inline int walk(CONTEXT &context, DWORD64 *frames)
{
    int n = 0;
    frames[n++] = context.Rip;
    const DWORD64 stackEnd = context.Rsp + 512 * 1024;
    while (n < MaxFrames) {
        if (!onStack(context.Rsp))
            break;
        if (!inProgram(context.Rip)) {
            bool found = false;
            for (DWORD64 slot = context.Rsp; slot < stackEnd && slot < context.Rsp + 32768 && onStack(slot);
                 slot += 8) {
                const DWORD64 value = *reinterpret_cast<const DWORD64 *>(slot);
                if (inProgram(value)) {
                    context.Rip = value;
                    context.Rsp = slot + 8;
                    found = true;
                    break;
                }
            }
            if (!found)
                break;
        } else if (RUNTIME_FUNCTION *function = functionAt(context.Rip)) {
            PVOID handlerData = nullptr;
            DWORD64 establisher = 0;
            RtlVirtualUnwind(
                UNW_FLAG_NHANDLER, state().base, context.Rip, function, &context, &handlerData, &establisher, nullptr);
        } else { // a leaf function: its return address is on top of the stack
            context.Rip = *reinterpret_cast<const DWORD64 *>(context.Rsp);
            context.Rsp += 8;
        }
        if (!context.Rip || context.Rsp >= stackEnd)
            break;
        frames[n++] = context.Rip;
    }
    return n;
}

inline DWORD WINAPI sample(LPVOID)
{
    State &s = state();
    while (!s.stop && s.count < MaxSamples) {
        Sleep(1);
        if (SuspendThread(s.main) == static_cast<DWORD>(-1))
            break;
        CONTEXT context {};
        context.ContextFlags = CONTEXT_FULL;
        DWORD64 *frames = s.stacks[s.count];
        const int n = GetThreadContext(s.main, &context) ? walk(context, frames) : 0;
        ResumeThread(s.main);
        if (n < MaxFrames)
            frames[n] = 0;
        if (n > 0)
            ++s.count;
    }
    return 0;
}

inline void write()
{
    State &s = state();
    s.stop = true;
    WaitForSingleObject(s.thread, INFINITE);
    FILE *out = std::fopen(std::getenv("AUTORUN_SAMPLES"), "w");
    if (!out)
        return;
    for (int i = 0; i < s.count; ++i) {
        for (int j = 0; j < MaxFrames && s.stacks[i][j]; ++j) {
            const DWORD64 address = s.stacks[i][j];
            if (inProgram(address))
                std::fprintf(out, "%llx ", static_cast<unsigned long long>(address - s.base));
            else
                std::fputs("ext ", out);
        }
        std::fputc('\n', out);
    }
    std::fclose(out);
}

// Starts sampling the calling (main) thread until exit when AUTORUN_SAMPLES is set.
inline void start()
{
    if (!std::getenv("AUTORUN_SAMPLES"))
        return;
    State &s = state();
    s.base = reinterpret_cast<DWORD64>(GetModuleHandleW(nullptr));
    const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(s.base);
    auto *nt = reinterpret_cast<IMAGE_NT_HEADERS64 *>(s.base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY &exceptions = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXCEPTION];
    s.functions = reinterpret_cast<RUNTIME_FUNCTION *>(s.base + exceptions.VirtualAddress);
    s.functionCount = exceptions.Size / sizeof(RUNTIME_FUNCTION);
    const IMAGE_SECTION_HEADER *sections = IMAGE_FIRST_SECTION(nt);
    for (int i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
        if (std::memcmp(sections[i].Name, ".text", 6) == 0) {
            s.textBegin = s.base + sections[i].VirtualAddress;
            s.textEnd = s.textBegin + sections[i].Misc.VirtualSize;
        }
    }
#pragma GCC diagnostic push
// GCC takes the read of the thread block through the GS segment for an access outside an array.
#pragma GCC diagnostic ignored "-Warray-bounds"
    s.mainTib = reinterpret_cast<const NT_TIB *>(NtCurrentTeb());
#pragma GCC diagnostic pop
    s.stacks = static_cast<DWORD64(*)[MaxFrames]>(std::calloc(MaxSamples, sizeof *s.stacks));
    if (!s.stacks || !s.textEnd)
        return;
    DuplicateHandle(
        GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &s.main, 0, FALSE, DUPLICATE_SAME_ACCESS);
    s.thread = CreateThread(nullptr, 0, sample, nullptr, 0, nullptr);
    if (s.thread)
        std::atexit(write);
}

} // namespace stacksampler
