#include "vesselbench/output_file.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>

#include "vesselbench/error.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vbench {

namespace {

namespace fs = std::filesystem;

// The temporary files in existence, as plain buffers that a signal handler may read.
const int MAX_TEMPS = 16;
const size_t MAX_TEMP_PATH = 4096;
char temp_paths[MAX_TEMPS][MAX_TEMP_PATH];
std::atomic<bool> temp_used[MAX_TEMPS];

int RegisterTemp(const std::string &path) {
    if (path.size() >= MAX_TEMP_PATH) return -1;
    for (int i = 0; i < MAX_TEMPS; i++) {
        bool expected = false;
        if (temp_used[i].load() || !temp_used[i].compare_exchange_strong(expected, true)) continue;
        std::memcpy(temp_paths[i], path.c_str(), path.size() + 1);
        return i;
    }
    return -1;
}

void UnregisterTemp(int slot) {
    if (slot >= 0) temp_used[slot].store(false);
}

extern "C" void RemoveTempsAndExit(int sig) {
    for (int i = 0; i < MAX_TEMPS; i++)
        if (temp_used[i].load()) {
#if defined(_WIN32)
            _unlink(temp_paths[i]);
#else
            unlink(temp_paths[i]);
#endif
        }
    _exit(128 + sig);
}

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

std::string RandomSuffix() {
    static std::random_device device;
    static std::mt19937_64 bits(((std::uint64_t)device() << 32) ^ device() ^
                                (std::uint64_t)std::chrono::steady_clock::now().time_since_epoch().count());
    const char ALPHABET[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string s;
    for (int i = 0; i < 12; i++) s += ALPHABET[bits() % (sizeof ALPHABET - 1)];
    return s;
}

// Creates the temporary file exclusively; a name that exists already is never opened.
int CreateExclusive(const std::string &path, int mode) {
#if defined(_WIN32)
    return _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    (void)mode;
#else
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
#endif
}

bool RenameOver(const std::string &from, const std::string &to) {
#if defined(_WIN32)
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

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

bool SameOutput(const std::string &a, const std::string &b) {
    if (IsStdoutPath(a) || IsStdoutPath(b)) return IsStdoutPath(a) && IsStdoutPath(b);
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec) && fs::equivalent(a, b, ec)) return true;
    return Resolved(a) == Resolved(b);
}

void RemoveTemporaryFilesOnSignals() {
    std::signal(SIGINT, RemoveTempsAndExit);
    std::signal(SIGTERM, RemoveTempsAndExit);
}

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
    int mode = 0666;  // a new file: as the umask allows
#if !defined(_WIN32)
    struct stat old;
    if (stat(target_.c_str(), &old) == 0) mode = old.st_mode & 07777;
#endif
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; attempt++) {
        temp_ = (dir / ("." + target.filename().string() + "." + RandomSuffix() + ".tmp")).string();
        fd = CreateExclusive(temp_, mode);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        std::string why = std::strerror(errno);
        temp_.clear();
        throw BenchError(path, "cannot be written: " + why);
    }
#if !defined(_WIN32)
    fchmod(fd, mode);  // the target's permissions, whatever the umask
    f_ = fdopen(fd, "wb");
#else
    f_ = _fdopen(fd, "wb");
#endif
    slot_ = RegisterTemp(temp_);
    if (!f_) {
        std::remove(temp_.c_str());
        UnregisterTemp(slot_);
        throw BenchError(path, "cannot be written");
    }
}

OutputFile::~OutputFile() {
    if (f_ && f_ != stdout) std::fclose(f_);
    if (!temp_.empty()) std::remove(temp_.c_str());
    UnregisterTemp(slot_);
}

void OutputFile::Commit() {
    bool ok = std::fflush(f_) == 0 && !std::ferror(f_);
    if (stdout_) {
        if (!ok) throw BenchError(path_, "cannot be written");
        return;
    }
    if (!temp_.empty()) ok = SyncToDisk(f_) && ok;
    ok = std::fclose(f_) == 0 && ok;
    f_ = nullptr;
    if (ok && !temp_.empty()) {
        ok = RenameOver(temp_, target_);
        if (ok) temp_.clear();
    }
    if (!ok) throw BenchError(path_, "cannot be written");
}

void WriteOutput(const std::string &path, const std::string &text) {
    OutputFile out(path);
    if (std::fwrite(text.data(), 1, text.size(), out.file()) != text.size())
        throw BenchError(path, "cannot be written");
    out.Commit();
}

}  // namespace vbench
