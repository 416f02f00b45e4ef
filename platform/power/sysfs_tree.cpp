#include "sysfs_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "sysfs_status.h"

namespace plat {

namespace {

constexpr size_t kDentsSize = 8192;
constexpr size_t kTextSize = 4096;  // a uevent is at most 2 KiB, an attribute a page
constexpr size_t kFileMax = 24;     // longest attribute name read, with room

// Errors after which an open descriptor is dead; other read errors are the
// driver's of the moment (EAGAIN, ENODATA, EIO) and the same file is simply
// read again next time.
bool dead(int err) { return err == ENODEV || err == ESTALE || err == EBADF || err == ENXIO; }

// SUPPLY/FILE under the class folder, built without allocating.
using Path = char[NAME_MAX + 1 + kFileMax + 1];

// `BAT0` and `uevent` give `BAT0/uevent`, relative to the class folder; m + 1 copies the
// terminating zero too.
bool path_of(const std::string &supply, const char *file, Path &path) {
    const size_t n = supply.size();
    const size_t m = std::strlen(file);
    if (n > NAME_MAX || m > kFileMax) return false;
    std::memcpy(path, supply.data(), n);
    path[n] = '/';
    std::memcpy(path + n + 1, file, m + 1);
    return true;
}

}  // namespace

struct SysfsTree::File {
    int fd = -1;
    bool missing = false;  // did not open: looked for again at the next listing
    FileId id;

    void close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

struct SysfsTree::Slot {
    std::string name;
    ino_t ino = 0;  // a supply that comes back gets a new inode
    uint64_t identity = 0;
    bool seen = false;        // in the listing under way
    bool unreadable = false;  // one of its files would not open, since the listing
    bool told = false;        // the user has been told it cannot be read
    File uevent;
    File attrs[kPropCount];
    SupplyValues values;
    PropSet in_uevent = kEveryProp;  // what its uevent had when last read whole

    // Dropping a slot from slots_ is thus enough to release its descriptors.
    ~Slot() { close(); }

    void close() {
        uevent.close();
        for (File &f : attrs) f.close();
    }

    template <typename F>
    void each_file(F f) {
        f(uevent, "uevent");
        for (int i = 0; i < kPropCount; ++i) f(attrs[i], kPropNames[i].file);
    }
};

SysfsTree::SysfsTree(std::string root, int cells, const SysfsIo &io)
    : root_(std::move(root)),
      io_(io),
      battery_(cells, io.say),
      dents_(new char[kDentsSize]),
      text_(new char[kTextSize]) {}

SysfsTree::~SysfsTree() { close_all(); }

void SysfsTree::close_all() {
    slots_.clear();
    named_.clear();
    if (dir_ >= 0) ::close(dir_);
    dir_ = -1;
    listed_ = false;
}

bool SysfsTree::list() {
    for (auto &s : slots_) s->seen = false;
    if (::lseek(dir_, 0, SEEK_SET) < 0) return false;
    for (;;) {
        const ssize_t n = io_.list(dir_, dents_.get(), kDentsSize);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;  // ENOENT: the folder itself was removed
        if (n == 0) break;
        for (ssize_t off = 0; off < n;) {
            const auto *d = reinterpret_cast<const dirent64 *>(dents_.get() + off);
            if (d->d_reclen == 0) break;
            off += d->d_reclen;
            // Supplies are folders (links to them in sysfs); anything else
            // is not one of them.
            if (d->d_type != DT_DIR && d->d_type != DT_LNK && d->d_type != DT_UNKNOWN) continue;
            if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
            note(d->d_name, d->d_ino);
        }
    }
    std::erase_if(slots_, [](const auto &s) { return !s->seen; });
    for (auto &s : slots_) {
        s->unreadable = false;
        s->each_file([](File &f, const char *) { f.missing = false; });
    }
    return true;
}

void SysfsTree::note(const char *name, ino_t ino) {
    for (auto &s : slots_) {
        if (s->name != name) continue;
        // The old slot goes together with its descriptors, which still refer to the removed
        // folder's files.
        if (s->ino != ino) s = fresh_slot(name, ino);
        s->seen = true;
        return;
    }
    slots_.push_back(fresh_slot(name, ino));
    slots_.back()->seen = true;
    // Reserved here so that filling named_ on a steady read does not allocate.
    named_.reserve(slots_.size());
}

std::unique_ptr<SysfsTree::Slot> SysfsTree::fresh_slot(const char *name, ino_t ino) {
    auto s = std::make_unique<Slot>();
    s->name = name;
    s->ino = ino;
    // The counter is not reset by close_all, so a supply found again after a failed listing has a
    // new identity and its cell count is worked out afresh.
    s->identity = ++identities_;
    return s;
}

void SysfsTree::forget_replaced_files() {
    for (auto &s : slots_)
        s->each_file([&](File &f, const char *file) {
            Path path;
            if (f.fd < 0 || !path_of(s->name, file, path)) return;
            struct stat st {};
            // With flags 0 fstatat follows links, so the id is that of the file itself. A path
            // that is gone closes the file as well; read_file tries to open it at its next use.
            if (::fstatat(dir_, path, &st, 0) != 0 || FileId{st.st_dev, st.st_ino} != f.id) f.close();
        });
}

ssize_t SysfsTree::read_file(Slot &s, File &f, const char *file) {
    if (f.fd < 0) {
        Path path;
        if (f.missing || !path_of(s.name, file, path)) return -1;
        f.fd = io_.open(dir_, path, f.id);
        if (f.fd < 0) {
            f.missing = true;
            // A file that is not there, or not a file, is one the supply
            // does not have; any other error keeps what it has from us.
            if (errno != ENOENT && errno != ENOTDIR && errno != EINVAL) tell_unreadable(s, path, errno);
            return -1;
        }
    }
    for (;;) {
        const ssize_t n = io_.read(f.fd, text_.get(), kTextSize);
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        stale_ = true;
        if (dead(errno)) f.close();
        return -1;
    }
}

void SysfsTree::tell_unreadable(Slot &s, const char *path, int err) {
    s.unreadable = true;
    if (s.told) return;
    s.told = true;
    say_cannot_read(root_ + "/" + path, err);
}

void SysfsTree::say_cannot_read(const std::string &path, int err) const {
    io_.say(("voltrim: cannot read " + path + ": " + std::strerror(err)).c_str());
}

bool SysfsTree::same_root() const {
    struct stat st {};
    return ::stat(root_.c_str(), &st) == 0 && FileId{st.st_dev, st.st_ino} == dir_id_;
}

void SysfsTree::read_prop(Slot &s, Prop p) {
    const auto i = static_cast<size_t>(p);
    const ssize_t n = read_file(s, s.attrs[i], kPropNames[i].file);
    // A value that fills the whole buffer was cut off: it says nothing.
    if (n >= 0 && static_cast<size_t>(n) < kTextSize)
        s.values.set(p, std::string_view(text_.get(), static_cast<size_t>(n)));
}

void SysfsTree::collect(Slot &s, bool whole) {
    s.values = {};
    const ssize_t n = read_file(s, s.uevent, "uevent");
    std::string_view text;
    if (n > 0) {
        text = std::string_view(text_.get(), static_cast<size_t>(n));
        // Only the start of a longer file: its last line may be cut off.
        if (text.size() == kTextSize) text = text.substr(0, text.rfind('\n') + 1);
    }
    // Between listings a supply's uevent holds what it held (the kernel
    // writes the lines a driver has, in its order): read up to the last.
    const bool from_uevent = n >= 0 && parse_uevent(text, s.values, whole ? kEveryProp : s.in_uevent);
    if (whole) s.in_uevent = from_uevent ? s.values.seen : kEveryProp;
    if (!from_uevent) s.values = {};
    if (!s.values.type) read_prop(s, Prop::Type);
    if (from_uevent) return;

    if (s.values.type == SupplyType::Battery) {
        for (Prop p : {Prop::Scope, Prop::Present, Prop::Status, Prop::Capacity, Prop::VoltageNow, Prop::VoltageAvg,
                       Prop::VoltageOcv, Prop::VoltageMinDesign, Prop::VoltageMaxDesign, Prop::Temp, Prop::CurrentNow,
                       Prop::Technology, Prop::EnergyFullDesign, Prop::ChargeFullDesign})
            read_prop(s, p);
    } else if (s.values.type == SupplyType::External) {
        read_prop(s, Prop::Scope);
        read_prop(s, Prop::Online);
    }
}

bool SysfsTree::read(SYSTEM_POWER_STATUS_EX2 &out, Millis now) {
    bool listing = !listed_ || stale_ || now < listed_at_ || now - listed_at_ >= kRelistEvery;
    // A folder put in the root's place (a copy renamed over it) is listed
    // and read at once, not the old one through what is open of it.
    const bool root_due = !on_sysfs_ && (now < root_checked_at_ || now - root_checked_at_ >= kRootCheckEvery);
    if (dir_ >= 0 && !on_sysfs_ && (listing || root_due)) {
        root_checked_at_ = now;
        if (!same_root()) {
            close_all();
            listing = true;
        }
    }
    if (dir_ < 0) {
        dir_ = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir_ < 0) {
            // A root that is not there is a machine without batteries, and
            // says so at start; one that cannot be read is not.
            const int err = errno;
            if (err != ENOENT && !told_root_) say_cannot_read(root_, err);
            told_root_ = err != ENOENT;
            return false;
        }
        told_root_ = false;
        struct stat st {};
        if (::fstat(dir_, &st) == 0) dir_id_ = {st.st_dev, st.st_ino};
        struct statfs fs {};
        on_sysfs_ = ::fstatfs(dir_, &fs) == 0 && fs.f_type == SYSFS_MAGIC;
    }
    if (listing) {
        if (!list()) {
            close_all();
            return false;
        }
        if (!on_sysfs_) forget_replaced_files();
        listed_ = true;
        listed_at_ = now;
        stale_ = false;
    }
    named_.clear();
    for (auto &s : slots_) {
        collect(*s, listing);
        named_.push_back({s->name, &s->values, s->identity});
    }
    const NamedSupply *battery = battery_.choose(named_);
    // A supply that cannot be read may be the battery: not knowing is not
    // having none.
    if (!battery)
        for (const auto &s : slots_)
            if (s->unreadable) return false;
    const std::optional<ChargeStatus> charge = battery ? battery->values->status : std::nullopt;
    if (charge != charge_ && !listing) stale_ = true;
    charge_ = charge;
    const std::optional<int64_t> pack = battery ? pack_voltage(*battery->values) : std::nullopt;
    const int cells = pack ? battery_.cells(*battery, *pack) : 1;
    const std::optional<SYSTEM_POWER_STATUS_EX2> status = status_of(named_, battery, cells);
    if (!status) return false;
    std::memcpy(&out, &*status, sizeof out);
    return true;
}

}  // namespace plat
