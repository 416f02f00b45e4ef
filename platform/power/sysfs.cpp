#include "power/sysfs.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

#include "power/sysfs_status.h"
#include "power/sysfs_values.h"

namespace plat {

namespace {

constexpr size_t kNameMax = 255;  // NAME_MAX, the longest folder name
constexpr size_t kFileMax = 16;   // longest attribute name read, with room

struct OpenFile {
    int fd = -1;

    void close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

struct Slot {
    bool used = false;
    bool seen = false;  // in the listing of this read
    ino64_t ino = 0;    // a supply that comes back gets a new inode
    char name[kNameMax + 1] = {};
    OpenFile uevent;
    OpenFile attrs[kPropCount];
    SupplyValues values;

    void take(const char *n, ino64_t i) {
        used = true;
        ino = i;
        std::strcpy(name, n);
    }

    void release() {
        uevent.close();
        for (OpenFile &f : attrs) f.close();
        used = false;
        seen = false;
        ino = 0;
        name[0] = '\0';
    }
};

// Errors after which an open descriptor is dead; other read errors are the
// driver's of the moment (EAGAIN, ENODATA, EIO) and the same file is simply
// read again next time.
bool dead(int err) {
    return err == ENODEV || err == ESTALE || err == EBADF || err == ENXIO;
}

}  // namespace

struct SysfsSource::State {
    std::string root;
    int dir = -1;
    Slot slots[kMaxSupplies];
    alignas(alignof(dirent64)) char dents[8192];
    char text[4096];  // a uevent is at most 2 KiB, an attribute a page

    ~State() {
        close_all();
    }

    void close_all() {
        for (Slot &s : slots) s.release();
        if (dir >= 0) ::close(dir);
        dir = -1;
    }

    bool list() {
        for (Slot &s : slots) s.seen = false;
        if (::lseek(dir, 0, SEEK_SET) < 0) return false;
        for (;;) {
            const ssize_t n = ::getdents64(dir, dents, sizeof dents);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;  // ENOENT: the folder itself was removed
            if (n == 0) break;
            for (ssize_t off = 0; off < n;) {
                const auto *d = reinterpret_cast<const dirent64 *>(dents + off);
                if (d->d_reclen == 0) break;
                off += d->d_reclen;
                note(*d);
            }
        }
        for (Slot &s : slots)
            if (s.used && !s.seen) s.release();
        return true;
    }

    void note(const dirent64 &d) {
        const char *name = d.d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return;
        // Supplies are folders (links to them in sysfs); anything else is
        // not one of them.
        if (d.d_type != DT_DIR && d.d_type != DT_LNK && d.d_type != DT_UNKNOWN) return;
        if (std::strlen(name) > kNameMax) return;

        Slot *free = nullptr;
        Slot *last = nullptr;  // the used slot last in name order
        for (Slot &s : slots) {
            if (!s.used) {
                if (!free) free = &s;
                continue;
            }
            if (std::strcmp(s.name, name) == 0) {
                if (s.ino != d.d_ino) {
                    s.release();
                    s.take(name, d.d_ino);
                }
                s.seen = true;
                return;
            }
            if (!last || std::strcmp(s.name, last->name) > 0) last = &s;
        }
        if (!free) {
            // Full: keep the supplies first in name order, where the
            // battery is chosen from.
            if (!last || std::strcmp(name, last->name) > 0) return;
            last->release();
            free = last;
        }
        free->take(name, d.d_ino);
        free->seen = true;
    }

    // Bytes read into `text`, or -1 when the file is missing or unreadable.
    ssize_t read_file(Slot &s, OpenFile &f, const char *file) {
        if (f.fd < 0) {
            char path[kNameMax + 1 + kFileMax + 1];
            const size_t n = std::strlen(s.name);
            const size_t m = std::strlen(file);
            std::memcpy(path, s.name, n);
            path[n] = '/';
            std::memcpy(path + n + 1, file, m + 1);
            f.fd = ::openat(dir, path, O_RDONLY | O_CLOEXEC);
            if (f.fd < 0) return -1;
        }
        for (;;) {
            const ssize_t n = ::pread(f.fd, text, sizeof text, 0);
            if (n >= 0) return n;
            if (errno == EINTR) continue;
            if (dead(errno)) f.close();
            return -1;
        }
    }

    void read_prop(Slot &s, Prop p) {
        const auto i = static_cast<size_t>(p);
        const ssize_t n = read_file(s, s.attrs[i], kPropNames[i].file);
        if (n >= 0) s.values.set(p, std::string_view(text, static_cast<size_t>(n)));
    }

    void collect(Slot &s) {
        s.values = {};
        const ssize_t n = read_file(s, s.uevent, "uevent");
        const bool from_uevent = n >= 0 && parse_uevent(std::string_view(text, static_cast<size_t>(n)), s.values);
        if (!from_uevent) s.values = {};
        if (!s.values.type) read_prop(s, Prop::Type);
        if (from_uevent) return;

        if (s.values.type == SupplyType::Battery) {
            for (Prop p : {Prop::Scope, Prop::Present, Prop::Status, Prop::Capacity, Prop::VoltageNow,
                           Prop::VoltageAvg, Prop::Temp, Prop::CurrentNow, Prop::Technology})
                read_prop(s, p);
        } else if (s.values.type == SupplyType::External) {
            read_prop(s, Prop::Scope);
            read_prop(s, Prop::Online);
        }
    }
};

SysfsSource::SysfsSource(std::string root) : state_(std::make_unique<State>()) {
    state_->root = std::move(root);
}

SysfsSource::~SysfsSource() = default;

bool SysfsSource::read(SYSTEM_POWER_STATUS_EX2 &out, Millis) {
    State &st = *state_;
    if (st.dir < 0) {
        st.dir = ::open(st.root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (st.dir < 0) return false;
    }
    if (!st.list()) {
        st.close_all();
        return false;
    }
    NamedSupply supplies[kMaxSupplies];
    size_t count = 0;
    for (Slot &s : st.slots) {
        if (!s.used) continue;
        st.collect(s);
        supplies[count++] = {s.name, &s.values};
    }
    const SYSTEM_POWER_STATUS_EX2 status = status_of(std::span<const NamedSupply>(supplies, count));
    std::memcpy(&out, &status, sizeof status);
    return true;
}

}  // namespace plat
