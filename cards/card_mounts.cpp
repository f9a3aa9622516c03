/*
 * Picks a user's media mounts out of mountinfo text, then asks sysfs and the udev link folders
 * whether one of them is a card and what it is called. UserMediaMounts works on the text alone and
 * opens no file, while NamesOfMount takes one of its entries and does the disk lookups. The
 * entry's device number decides whether it is a card, and its source path finds the label and
 * serial. No state is kept between calls, and a failed device lookup means no card or an empty
 * name.
 */
#include "cards/card_mounts.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace brenvola {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// mountinfo writes a space, a tab, a newline and a backslash as \040, \011,
// \012 and \134.
std::string UnescapeOctal(std::string_view field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // The first digit stops at 3 so the value fits a byte (\377 is 255); an incomplete escape
        // is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' &&
            field[i + 1] <= '3' && field[i + 2] >= '0' && field[i + 2] <= '7' &&
            field[i + 3] >= '0' && field[i + 3] <= '7') {
            // \040 gives 0 * 64 + 4 * 8 + 0 = 32, a space.
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                     (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

bool HasOption(const std::string& options, const std::string& option) {
    std::stringstream list(options);
    std::string one;
    while (std::getline(list, one, ',')) {
        // Whole options are compared, so "ro" is not found inside "errors=remount-ro".
        if (one == option) {
            return true;
        }
    }
    return false;
}

// A folder right under base: base + "/" + one name.
bool RightUnder(const std::string& path, const std::string& base) {
    // With base /media/u, /media/u/CARD passes; /media/u2/CARD fails on the slash and
    // /media/u/CARD/sub on the search below. The length test comes first so that path[base.size()]
    // exists.
    if (path.size() <= base.size() + 1 || path.compare(0, base.size(), base) != 0 ||
        path[base.size()] != '/') {
        return false;
    }
    return path.find('/', base.size() + 1) == std::string::npos;
}

// A file that cannot be opened gives an empty line, which callers see as no flag.
std::string FirstLine(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

bool IsCardDevice(const std::string& majorMinor, const DiskFolders& folders) {
    std::error_code error;
    const std::filesystem::path device =
        std::filesystem::canonical(std::filesystem::path(folders.sysDevBlock) / majorMinor, error);
    if (error) {
        return false;
    }
    // A partition's flag is its disk's.
    const std::filesystem::path disk =
        std::filesystem::exists(device / "partition", error) ? device.parent_path() : device;
    if (FirstLine(disk / "removable") == "1") {
        return true;
    }
    // A disk that does not report itself removable still counts when its resolved sysfs path runs
    // through USB or an MMC host.
    const std::string chain = device.generic_string();
    return chain.find("/usb") != std::string::npos || chain.find("/mmc_host/") != std::string::npos;
}

// The name in folder whose link points at source.
std::string LinkNameFor(const std::filesystem::path& folder, const std::string& source) {
    std::error_code error;
    // Both sides are resolved to the real device node, since the source may itself be a link.
    const std::filesystem::path device = std::filesystem::canonical(source, error);
    if (error) {
        return {};
    }
    for (const auto& link : std::filesystem::directory_iterator(folder, error)) {
        std::error_code linkError;
        if (std::filesystem::canonical(link.path(), linkError) == device && !linkError) {
            return DecodeUdevName(link.path().filename().string());
        }
    }
    return {};
}

} // namespace

MountNames NamesOfMount(const MountEntry& mount, const DiskFolders& folders) {
    MountNames names;
    names.card = IsCardDevice(mount.majorMinor, folders);
    // A source that is not an absolute path, such as tmpfs, has no device node to match.
    if (names.card && !mount.source.empty() && mount.source[0] == '/') {
        names.label =
            LinkNameFor(std::filesystem::path(folders.devDisk) / "by-label", mount.source);
        names.serial =
            LinkNameFor(std::filesystem::path(folders.devDisk) / "by-uuid", mount.source);
    }
    return names;
}

std::vector<MountEntry> UserMediaMounts(std::string_view mountinfo, const std::string& user) {
    std::vector<MountEntry> mounts;
    // The user name must be exactly one path component, or the bases below would name other
    // folders.
    if (user.empty() || user.find('/') != std::string::npos) {
        return mounts;
    }
    const std::string media = "/media/" + user;
    const std::string runMedia = "/run/media/" + user;
    std::istringstream lines{std::string(mountinfo)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<std::string> field;
        std::string one;
        while (fields >> one) {
            field.push_back(one);
        }
        // id parent major:minor root mount-point options [optional...] - type source super-options
        std::size_t dash = 6;
        // Optional fields vary in number, so the dash is searched for: in "36 35 8:17 /
        // /media/u/CARD rw shared:1 - vfat /dev/sdb1 rw" it is field 7, the source 9 and the super
        // options 10.
        while (dash < field.size() && field[dash] != "-") {
            ++dash;
        }
        // Without a dash the index ends at or past the field count, so the line is skipped here.
        if (field.size() < 6 || dash + 2 >= field.size()) {
            continue;
        }
        MountEntry entry;
        // Unescaped only after the split, or a space in the name would have cut the field in two.
        entry.mountPoint = UnescapeOctal(field[4]);
        if (!RightUnder(entry.mountPoint, media) && !RightUnder(entry.mountPoint, runMedia)) {
            continue;
        }
        entry.majorMinor = field[2];
        entry.source = UnescapeOctal(field[dash + 2]);
        // Either the mount or the file system itself can be read-only; missing super options count
        // as not.
        entry.readOnly = HasOption(field[5], "ro") ||
                         (dash + 3 < field.size() && HasOption(field[dash + 3], "ro"));
        mounts.push_back(entry);
    }
    return mounts;
}

std::string DecodeUdevName(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // \x20 gives 2 * 16 + 0 = 32, a space; a backslash without x and two hex digits is kept.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
            HexDigit(name[i + 2]) >= 0 && HexDigit(name[i + 3]) >= 0) {
            out += static_cast<char>(HexDigit(name[i + 2]) * 16 + HexDigit(name[i + 3]));
            i += 3;
        } else {
            out += name[i];
        }
    }
    return out;
}

} // namespace brenvola
