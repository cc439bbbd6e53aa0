/* A stand-in Windows program for the end-to-end tests under Wine (test_windows.sh): the disc's
 * setup program, and the program that a document type opens with. It shows nothing; it appends
 * one record of how it was started to the file that the environment variable
 * AUTORUN_STANDIN_LOG names (a Windows path: Wine hands the Unix environment to the programs it
 * runs), in UTF-8, one line each:
 *
 *   the working folder
 *   show=N, the show command it was started with (STARTUPINFO's wShowWindow), or show=none
 *   each argument after the program's own name
 *   --
 *
 * and ends with status 0 (2 when the variable is missing or the file cannot be written).
 * Built by the test with mingw-w64 alone: x86_64-w64-mingw32-gcc -municode -mwindows.
 */
#include <windows.h>
#include <shellapi.h>
#include <stdio.h>
#include <wchar.h>

static BOOL put(HANDLE file, const wchar_t *text)
{
    char buffer[16384];
    int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, sizeof buffer - 1, NULL, NULL);
    DWORD written;
    if (n <= 0) {
        return FALSE;
    }
    buffer[n - 1] = '\n'; /* in place of the terminating NUL */
    return WriteFile(file, buffer, (DWORD)n, &written, NULL) && written == (DWORD)n;
}

int wmain(void)
{
    wchar_t log[MAX_PATH], folder[MAX_PATH], show[32];
    STARTUPINFOW startup;
    wchar_t **argv;
    int argc, i;
    BOOL ok;
    HANDLE file;

    if (!GetEnvironmentVariableW(L"AUTORUN_STANDIN_LOG", log, MAX_PATH)) {
        return 2;
    }
    /* Appends, so that each start adds its record after the ones before. */
    file = CreateFileW(log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        return 2;
    }
    if (!GetCurrentDirectoryW(MAX_PATH, folder)) {
        folder[0] = 0;
    }
    GetStartupInfoW(&startup);
    if (startup.dwFlags & STARTF_USESHOWWINDOW) {
        swprintf(show, 32, L"show=%u", (unsigned)startup.wShowWindow);
    } else {
        wcscpy(show, L"show=none");
    }
    argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    ok = argv && put(file, folder) && put(file, show);
    for (i = 1; ok && i < argc; i++) {
        ok = put(file, argv[i]);
    }
    ok = ok && put(file, L"--");
    CloseHandle(file);
    return ok ? 0 : 2;
}
