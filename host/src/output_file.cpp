#include "vesselbench/output_file.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include "vesselbench/error.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <mutex>
#else
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vbench {

namespace {

namespace fs = std::filesystem;

// ==============================================================
// The temporary files in existence, as plain buffers that a signal handler may read
// ==============================================================

const int MAX_TEMPS = 16;
const size_t MAX_TEMP_PATH = 4096;
char temp_paths[MAX_TEMPS][MAX_TEMP_PATH];
// A slot is taken while its path is copied in, and a signal removes only listed paths.
enum TempSlot : int { SLOT_FREE, SLOT_TAKEN, SLOT_LISTED };
std::atomic<int> temp_slots[MAX_TEMPS];

int ListTemp(const std::string &path) {
    if (path.size() >= MAX_TEMP_PATH) return -1;
    for (int i = 0; i < MAX_TEMPS; i++) {
        int expected = SLOT_FREE;
        if (!temp_slots[i].compare_exchange_strong(expected, SLOT_TAKEN)) continue;
        std::memcpy(temp_paths[i], path.c_str(), path.size() + 1);
        temp_slots[i].store(SLOT_LISTED);
        return i;
    }
    return -1;
}

void UnlistTemp(int slot) {
    if (slot >= 0) temp_slots[slot].store(SLOT_FREE);
}

void RemoveListedTemps() {
    for (int i = 0; i < MAX_TEMPS; i++)
        if (temp_slots[i].load() == SLOT_LISTED) {
#if defined(_WIN32)
            DeleteFileA(temp_paths[i]);  // also while open: it is opened with FILE_SHARE_DELETE
#else
            unlink(temp_paths[i]);
#endif
        }
}

#if defined(_WIN32)
// The console's handler runs on a thread of its own: it waits for a change to the list.
std::mutex &ListLock() {
    static std::mutex lock;
    return lock;
}
#endif

// Creating a temporary file and listing it, and putting it in place and taking it off the
// list, happen with no signal in between: a signal finds the file listed, or no file.
class ListChange {
public:
#if defined(_WIN32)
    ListChange() { ListLock().lock(); }
    ~ListChange() { ListLock().unlock(); }
#else
    ListChange() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &saved_);
    }
    ~ListChange() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

private:
    sigset_t saved_;
#endif
};

// ==============================================================
// Ending on a signal
// ==============================================================

#if defined(_WIN32)

BOOL WINAPI OnConsoleEvent(DWORD event) {
    {
        std::lock_guard<std::mutex> hold(ListLock());
        RemoveListedTemps();
    }
    // not ExitProcess: the main thread may hold the C library's locks, which it would wait for
    bool interrupt = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
    TerminateProcess(GetCurrentProcess(), 128 + (interrupt ? SIGINT : SIGTERM));
    return TRUE;
}

extern "C" void OnSignal(int sig) {
    RemoveListedTemps();
    // SIGABRT and the faults go on as they would have (abort's exit, the crash); the C
    // library has set them back to their default already
    if (sig == SIGTERM) _exit(128 + sig);
}

#else

// The signals whose default action ends a program, and whether it also dumps core.
struct TerminatingSignal {
    int number;
    bool dumps_core;
};
const TerminatingSignal TERMINATING[] = {
    {SIGHUP, false},  {SIGINT, false},    {SIGQUIT, true},   {SIGILL, true},   {SIGTRAP, true},
    {SIGABRT, true},  {SIGBUS, true},     {SIGFPE, true},    {SIGUSR1, false}, {SIGSEGV, true},
    {SIGUSR2, false}, {SIGPIPE, false},   {SIGALRM, false},  {SIGTERM, false}, {SIGXCPU, true},
    {SIGXFSZ, true},  {SIGVTALRM, false}, {SIGPROF, false},  {SIGSYS, true},
#if defined(__linux__)
    {SIGSTKFLT, false}, {SIGIO, false},   {SIGPWR, false},
#endif
};

#if defined(NSIG)
const int SIGNALS = NSIG;
#else
const int SIGNALS = 128;
#endif
struct sigaction previous_actions[SIGNALS];
bool dumps_core[SIGNALS];

void TellBrokenPipe() {
    struct pollfd out = {1, 0, 0};
    bool stdout_closed = poll(&out, 1, 0) == 1 && (out.revents & (POLLERR | POLLHUP));
    const char *message = stdout_closed
                              ? "vesselbench: standard output closed (broken pipe)\n"
                              : "vesselbench: an output closed before the run ended (broken pipe)\n";
    if (write(2, message, std::strlen(message)) < 0) {
        // nothing is left to tell it on
    }
}

extern "C" void OnTerminatingSignal(int sig, siginfo_t *info, void *context) {
    RemoveListedTemps();
    if (sig == SIGPIPE) TellBrokenPipe();
    const struct sigaction &before = previous_actions[sig];
    if (before.sa_flags & SA_SIGINFO) {
        before.sa_sigaction(sig, info, context);
        return;
    }
    if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
        before.sa_handler(sig);
        return;
    }
    if (dumps_core[sig]) {
        // delivered with the default action as the handler returns, so that the core is dumped
        signal(sig, SIG_DFL);
        raise(sig);
        return;
    }
    _exit(128 + sig);
}

void CatchSignal(int sig, bool core) {
    if (sig <= 0 || sig >= SIGNALS) return;
    struct sigaction before;
    if (sigaction(sig, nullptr, &before) != 0) return;
    // ignored as nohup and a shell's background jobs have it: the user wants the run to go on
    if (!(before.sa_flags & SA_SIGINFO) && before.sa_handler == SIG_IGN) return;
    previous_actions[sig] = before;
    dumps_core[sig] = core;
    struct sigaction mine;
    std::memset(&mine, 0, sizeof mine);
    mine.sa_sigaction = OnTerminatingSignal;
    mine.sa_flags = SA_SIGINFO | SA_RESTART;
    sigfillset(&mine.sa_mask);
    sigaction(sig, &mine, nullptr);
}

#endif

// ==============================================================
// Files and names
// ==============================================================

// The standard streams that were closed when the bench started.
bool closed_at_start[3];

// The path with every symbolic link followed, also when the last one points nowhere yet.
fs::path FollowLinks(const fs::path &given) {
    fs::path p = fs::absolute(given);
    for (int hops = 0; hops < 40; hops++) {
        std::error_code ec;
        if (!fs::is_symlink(p, ec)) return p;
        fs::path next = fs::read_symlink(p, ec);
        if (ec) return p;
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    throw BenchError(given.string(), "cannot be written: too many levels of symbolic links");
}

fs::path Resolved(const std::string &path) {
    fs::path p = FollowLinks(path);
    std::error_code ec;
    fs::path c = fs::weakly_canonical(p, ec);
    return (ec ? p : c).lexically_normal();
}

const int RANDOM_LETTERS = 12;

std::string RandomSuffix() {
    static std::random_device device;
    static std::mt19937_64 bits(((std::uint64_t)device() << 32) ^ device() ^
                                (std::uint64_t)std::chrono::steady_clock::now().time_since_epoch().count());
    const char ALPHABET[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string s;
    for (int i = 0; i < RANDOM_LETTERS; i++) s += ALPHABET[bits() % (sizeof ALPHABET - 1)];
    return s;
}

// The longest name of a file in the folder, in bytes. On Windows the whole path must also
// be shorter than MAX_PATH.
size_t NameMax(const fs::path &dir) {
#if defined(_WIN32)
    size_t used = dir.string().size() + 1;
    return used + 255 < MAX_PATH ? 255 : used < MAX_PATH - 1 ? MAX_PATH - 1 - used : 0;
#else
    long n = pathconf(dir.c_str(), _PC_NAME_MAX);
    return n > 0 ? (size_t)n : 255;
#endif
}

// ".NAME.RANDOM.tmp", hidden beside the target. Where that would be longer than the file
// system allows, NAME is cut (at the start of a character) to what fits.
std::string TempName(const std::string &name, size_t name_max) {
    const size_t added = 1 + 1 + RANDOM_LETTERS + 4;
    size_t keep = name.size();
    if (keep + added > name_max) {
        keep = name_max > added ? name_max - added : 0;
        while (keep > 0 && ((unsigned char)name[keep] & 0xC0) == 0x80) keep--;
    }
    return "." + name.substr(0, keep) + "." + RandomSuffix() + ".tmp";
}

#if defined(_WIN32)

bool MarkForDeletion(HANDLE h, bool on) {
    FILE_DISPOSITION_INFO info;
    info.DeleteFile = on ? TRUE : FALSE;
    return SetFileInformationByHandle(h, FileDispositionInfo, &info, sizeof info) != 0;
}

HANDLE HandleOf(std::FILE *f) { return (HANDLE)_get_osfhandle(_fileno(f)); }

// Creates the temporary file exclusively, marked to be deleted when it is closed, which
// the system does however the bench ends; Commit takes the mark off. Sets errno on failure.
int CreateExclusive(const std::string &path) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                           nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD e = GetLastError();
        errno = e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS ? EEXIST
                : e == ERROR_ACCESS_DENIED                         ? EACCES
                : e == ERROR_PATH_NOT_FOUND                        ? ENOENT
                : e == ERROR_FILENAME_EXCED_RANGE                  ? ENAMETOOLONG
                : e == ERROR_DISK_FULL                             ? ENOSPC
                                                                   : EIO;
        return -1;
    }
    MarkForDeletion(h, true);
    int fd = _open_osfhandle((intptr_t)h, _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        errno = EMFILE;
    }
    return fd;
}

#else

// Creates the temporary file exclusively; a name that exists already is never opened.
int CreateExclusive(const std::string &path, mode_t mode) {
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

#endif

bool SyncToDisk(std::FILE *f) {
#if defined(_WIN32)
    return _commit(_fileno(f)) == 0;
#else
    return fsync(fileno(f)) == 0 || errno == EINVAL;  // EINVAL: a file that cannot be synced
#endif
}

}  // namespace

bool IsStdoutPath(const std::string &path) {
    return path == "-" || path == "/dev/stdout" || path == "/dev/fd/1" || path == "/proc/self/fd/1";
}

std::string OutputName(const std::string &path) {
    return IsStdoutPath(path) ? "standard output" : path;
}

bool SameOutput(const std::string &a, const std::string &b) {
    if (IsStdoutPath(a) || IsStdoutPath(b)) return IsStdoutPath(a) && IsStdoutPath(b);
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec) && fs::equivalent(a, b, ec)) return true;
    return Resolved(a) == Resolved(b);
}

void OpenStandardStreams() {
    // The lowest free descriptor is the one opened, so the closed ones fill in order.
    for (int fd = 0; fd <= 2; fd++) {
#if defined(_WIN32)
        intptr_t h = _get_osfhandle(fd);
        bool open = h != -1 && h != -2 && h != 0;
        // Wine gives a closed descriptor a handle that takes no writes, not even of nothing
        DWORD n;
        if (open && fd > 0)
            open = WriteFile((HANDLE)h, "", 0, &n, nullptr) || GetLastError() != ERROR_INVALID_HANDLE;
        if (open) continue;
        int got = _open("NUL", fd == 0 ? _O_WRONLY : _O_RDONLY);
        if (got >= 0 && got != fd) {
            _dup2(got, fd);
            _close(got);
        }
#else
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // opened the other way round, so that reading or writing it fails as it would have
        int got = open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
        if (got >= 0 && got != fd) {
            dup2(got, fd);
            close(got);
        }
#endif
        closed_at_start[fd] = true;
    }
}

bool StreamWorks(std::FILE *stream) {
    bool ok = std::fflush(stream) == 0 && !std::ferror(stream);
#if defined(_WIN32)
    int fd = _fileno(stream);
#else
    int fd = fileno(stream);
#endif
    return ok && !(fd >= 0 && fd <= 2 && closed_at_start[fd]);
}

void RemoveTemporaryFilesOnSignals() {
    static bool caught = false;
    if (caught) return;
    caught = true;
#if defined(_WIN32)
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
    for (int sig : {SIGTERM, SIGABRT, SIGSEGV, SIGILL, SIGFPE}) std::signal(sig, OnSignal);
#else
    for (const TerminatingSignal &s : TERMINATING) CatchSignal(s.number, s.dumps_core);
#if defined(SIGRTMIN)
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; sig++) CatchSignal(sig, false);
#endif
#endif
}

void RemoveTemporaryFiles() { RemoveListedTemps(); }

OutputFile::OutputFile(const std::string &path) : path_(path) {
    if (path.empty()) throw BenchError("an output file needs a name");
    if (IsStdoutPath(path)) {
        stdout_ = true;
        f_ = stdout;
        return;
    }
    fs::path target = FollowLinks(path);
    target_ = target.string();
    std::error_code ec;
    fs::file_status st = fs::status(target, ec);
    if (fs::is_directory(st)) throw BenchError(path, "cannot be written: it is a folder");
    if (fs::exists(st) && !fs::is_regular_file(st)) {
        // a device, a FIFO or a terminal: written as it is, never replaced
        f_ = std::fopen(target_.c_str(), "wb");
        if (!f_) throw BenchError(path, std::string("cannot be written: ") + std::strerror(errno));
        return;
    }
    fs::path dir = target.parent_path();
    if (!fs::is_directory(dir, ec)) {
        // the folder as the user named it, where no link was followed
        std::string named = target_ == fs::absolute(path).string() ? fs::path(path).parent_path().string() : dir.string();
        throw BenchError(path, "cannot be written: there is no folder " + named);
    }
    std::string name = target.filename().string();
    size_t name_max = NameMax(dir);
    if (name.size() > name_max)
        throw BenchError(path, std::string("cannot be written: ") + std::strerror(ENAMETOOLONG));
#if !defined(_WIN32)
    // A replaced file keeps its permissions, whatever the umask: the temporary file is created
    // with no more than them and given them all once it is the bench's.
    struct stat old;
    bool replacing = stat(target_.c_str(), &old) == 0;
    mode_t mode = replacing ? old.st_mode & 07777 : 0666;
#endif
    int fd = -1, error = 0;
    {
        ListChange change;
        for (int attempt = 0; attempt < 100; attempt++) {
            temp_ = (dir / TempName(name, name_max)).string();
#if defined(_WIN32)
            fd = CreateExclusive(temp_);
#else
            fd = CreateExclusive(temp_, mode & 0777);
#endif
            if (fd >= 0 || errno != EEXIST) break;
        }
        error = errno;
        if (fd >= 0 && (slot_ = ListTemp(temp_)) < 0) {
#if defined(_WIN32)
            _close(fd);
#else
            close(fd);
#endif
            std::remove(temp_.c_str());
            fd = -1;
            error = EMFILE;
        }
    }
    if (fd < 0) {
        temp_.clear();
        throw BenchError(path, std::string("cannot be written: ") + std::strerror(error));
    }
#if defined(_WIN32)
    f_ = _fdopen(fd, "wb");
#else
    if (replacing) fchmod(fd, mode);
    f_ = fdopen(fd, "wb");
#endif
    if (!f_) {
        {
            ListChange change;
            std::remove(temp_.c_str());
            UnlistTemp(slot_);
        }
        temp_.clear();
        throw BenchError(path, "cannot be written");
    }
}

OutputFile::~OutputFile() {
    // on Windows, closing the temporary file removes it: it is marked for deletion
    if (f_ && f_ != stdout) std::fclose(f_);
    if (!temp_.empty()) {
        ListChange change;
        std::remove(temp_.c_str());
        UnlistTemp(slot_);
    }
}

void OutputFile::Finish() {
    if (finished_) return;
    finished_ = true;
    bool ok = std::fflush(f_) == 0 && !std::ferror(f_);
    if (stdout_) {
        if (!ok) throw BenchError(path_, "cannot be written");
        return;
    }
    if (!temp_.empty()) ok = SyncToDisk(f_) && ok;
#if !defined(_WIN32)
    // on Windows it stays open until Commit, so that it is removed however the bench ends
    ok = std::fclose(f_) == 0 && ok;
    f_ = nullptr;
#endif
    if (!ok) throw BenchError(path_, "cannot be written");
}

void OutputFile::Commit() {
    Finish();
    if (stdout_) return;
    bool ok = true;
    if (!temp_.empty()) {
        ListChange change;
#if defined(_WIN32)
        HANDLE h = HandleOf(f_);
        MarkForDeletion(h, false);
        ok = MoveFileExA(temp_.c_str(), target_.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        if (!ok) MarkForDeletion(h, true);
#else
        ok = std::rename(temp_.c_str(), target_.c_str()) == 0;
#endif
        if (ok) {
            UnlistTemp(slot_);
            slot_ = -1;
            temp_.clear();
        }
    }
#if defined(_WIN32)
    ok = std::fclose(f_) == 0 && ok;
    f_ = nullptr;
#endif
    if (!ok) throw BenchError(path_, "cannot be written");
}

void WriteOutput(const std::string &path, const std::string &text) {
    OutputFile out(path);
    if (std::fwrite(text.data(), 1, text.size(), out.file()) != text.size())
        throw BenchError(path, "cannot be written");
    out.Commit();
}

}  // namespace vbench
