// Linked into each Windows test program: before the program ends, it waits until every thread it
// started (GoogleTest starts one of its own, the watcher of its thread-local values) runs. Wine's
// 32-bit side dies of SIGSEGV when a process ends while one of its threads is still being
// started, which a busy machine makes likely (HACKING shows it with a program of a few lines);
// the program under test starts no thread, and its tests should not fail on Wine's account.
#include <windows.h>

#include <tlhelp32.h>

namespace {

// The threads that run, besides the first: each is counted once the system has readied it, as
// it attaches to the program's modules, and no longer once it has ended.
volatile LONG running_threads = 0;

void NTAPI count_threads(PVOID /*module*/, DWORD reason, PVOID /*reserved*/)
{
    if (reason == DLL_THREAD_ATTACH) {
        InterlockedIncrement(&running_threads);
    } else if (reason == DLL_THREAD_DETACH) {
        InterlockedDecrement(&running_threads);
    }
}

// The program's threads as the system lists them, the first among them, or -1 where it cannot.
long listed_threads()
{
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return -1;
    }
    long count = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == GetCurrentProcessId()) {
            ++count;
        }
    }
    CloseHandle(snapshot);
    return count;
}

// At the program's end (its static objects' destruction, after main): until each thread listed
// but the first runs, within a bound for a busy machine, never a time waited out.
struct threads_started_before_the_end {
    threads_started_before_the_end() = default;
    threads_started_before_the_end(const threads_started_before_the_end&) = delete;
    threads_started_before_the_end& operator=(const threads_started_before_the_end&) = delete;
    ~threads_started_before_the_end()
    {
        const ULONGLONG bound = GetTickCount64() + 30000;
        for (long listed = listed_threads();
             listed > 0 && running_threads < listed - 1 && GetTickCount64() < bound;
             listed = listed_threads()) {
            Sleep(1);
        }
    }
};
const threads_started_before_the_end waiting_for_threads;

} // namespace

// The system calls what the program's TLS callbacks' section holds as each thread starts and ends.
extern "C" __attribute__((section(".CRT$XLB"), used))
const PIMAGE_TLS_CALLBACK aire_rectangle_count_threads = count_threads;
