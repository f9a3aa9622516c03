#include "cli/file_arguments.h"

#include "cli/exit_status.h"
#include "cli/shown_argument.h"
#include "cli/terminal_text.h"
#include "common/wide_text.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace brenvola {

namespace {

bool SameLetter(wchar_t a, wchar_t b) {
    return CompareStringOrdinal(&a, 1, &b, 1, TRUE) == CSTR_EQUAL;
}

// Names are matched here, not by the system, whose match also tries a file's
// short 8.3 name, so that "*.e2p" would take "x.e2pold" (short name X~1.E2P).
// Each * is tried again only from where the last one left off, so that a
// pattern of many stars is answered at once over any name.
bool Matches(const std::wstring& pattern, const std::wstring& name) {
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::wstring::npos; // the last * seen
    std::size_t starName = 0;              // where the name stood when it was seen
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == L'*') {
            star = p++;
            starName = n;
        } else if (p < pattern.size() && (pattern[p] == L'?' || SameLetter(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (star != std::wstring::npos) {
            p = star + 1; // the last * takes one more character
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') {
        ++p;
    }
    return p == pattern.size();
}

bool HasWildcard(std::wstring_view text) {
    return text.find_first_of(L"*?") != std::wstring_view::npos;
}

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

bool IsDriveLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// Past the part that starts at from and the separators that follow it.
std::size_t PastPart(const std::wstring& path, std::size_t from) {
    while (from < path.size() && !IsSeparator(path[from])) {
        ++from;
    }
    while (from < path.size() && IsSeparator(path[from])) {
        ++from;
    }
    return from;
}

// The length of the path's root, which is never expanded: C:, \, a server's
// share (\\server\share\) and the \\?\ and \\.\ forms (\\?\C:\,
// \\?\UNC\server\share\), whose ? is no wildcard.
std::size_t RootLength(const std::wstring& path) {
    const auto separatorAt = [&path](std::size_t at) {
        return at < path.size() && IsSeparator(path[at]);
    };
    if (separatorAt(0) && separatorAt(1)) {
        if (path.size() > 3 && (path[2] == L'?' || path[2] == L'.') && separatorAt(3)) {
            const bool share =
                path.size() > 7 &&
                CompareStringOrdinal(path.data() + 4, 3, L"UNC", 3, TRUE) == CSTR_EQUAL &&
                separatorAt(7);
            return share ? PastPart(path, PastPart(path, 8)) : PastPart(path, 4);
        }
        return PastPart(path, PastPart(path, 2));
    }
    std::size_t root = 0;
    if (path.size() > 1 && IsDriveLetter(path[0]) && path[1] == L':') {
        root = 2;
    }
    while (separatorAt(root)) {
        ++root;
    }
    return root;
}

bool NameOrder(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_LESS_THAN;
}

// The names in folder (a path as written, ending where a name would start)
// that pattern matches, folders or else files, in name order. "." and ".."
// are never matched.
std::vector<std::wstring> NamesMatching(const std::wstring& folder, const std::wstring& pattern,
                                        bool folders) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return {};
    }
    do {
        const std::wstring name = found.cFileName;
        const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (isFolder == folders && name != L"." && name != L".." && Matches(pattern, name)) {
            names.push_back(name);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end(), NameOrder);
    return names;
}

bool IsFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A folder, through a link or junction to one.
bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Whether the last name of path, trailing separators aside, is the image's
// name in any case: a folder so named is a misplaced image, not a card.
bool NamedLikeTheImage(const std::wstring& path) {
    std::wstring image;
    WideFromUtf8(ImageName(), image);
    std::size_t end = path.size();
    while (end > 0 && IsSeparator(path[end - 1])) {
        --end;
    }
    if (end < image.size()) {
        return false;
    }
    const std::size_t start = end - image.size(); // where the name would start
    return (start == 0 || IsSeparator(path[start - 1]) || path[start - 1] == L':') &&
           CompareStringOrdinal(path.data() + start, static_cast<int>(image.size()), image.data(),
                                static_cast<int>(image.size()), TRUE) == CSTR_EQUAL;
}

// The image that a FILE argument naming a folder stands for, joined as the
// user would have written it: after the separator or the drive (E:, its
// current folder) the argument ends with, or after a backslash. Any other
// argument as given.
std::string ImageOrAsGiven(const std::string& argument, const std::wstring& path) {
    if (!IsFolder(path) || NamedLikeTheImage(path)) {
        return argument;
    }
    const bool joined =
        IsSeparator(path.back()) || (path.size() == 2 && IsDriveLetter(path[0]) && path[1] == L':');
    return argument + (joined ? "" : "\\") + ImageName();
}

// The files that pattern matches, each part expanded in turn: a part with *
// or ? stands for the folders that match it, or in the last part the files;
// a part without them is kept as written, and in the last part taken where
// it names a file or, with create, wherever its folder is one. An empty last
// part is the image's name. Separators stay as written.
std::vector<std::string> FilesMatching(const std::wstring& pattern, std::size_t rootLength,
                                       bool create) {
    std::vector<std::wstring> paths{pattern.substr(0, rootLength)};
    std::size_t start = rootLength;
    while (!paths.empty()) {
        std::size_t end = start;
        while (end < pattern.size() && !IsSeparator(pattern[end])) {
            ++end;
        }
        const std::size_t next = PastPart(pattern, end);
        const std::wstring separators = pattern.substr(end, next - end);
        const bool last = end == pattern.size();
        std::wstring part = pattern.substr(start, end - start);
        if (last && part.empty()) {
            WideFromUtf8(ImageName(), part); // new\*\ is new\*\BRENVOLA.E2P
        }
        std::vector<std::wstring> longer;
        for (const std::wstring& path : paths) {
            if (!HasWildcard(part)) {
                if (!last || IsFile(path + part) || (create && IsFolder(path))) {
                    longer.push_back(path + part + separators);
                }
                continue;
            }
            for (const std::wstring& name : NamesMatching(path, part, !last)) {
                longer.push_back(path + name + separators);
            }
        }
        paths.swap(longer);
        if (last) {
            break;
        }
        start = next;
    }
    std::vector<std::string> files;
    for (const std::wstring& path : paths) {
        files.push_back(Utf8FromWide(path));
    }
    return files;
}

} // namespace

std::vector<std::string> ExpandFileArguments(const std::vector<std::string>& arguments, bool create,
                                             bool& unmatched) {
    unmatched = false;
    std::vector<std::string> files;
    for (const std::string& argument : arguments) {
        std::wstring pattern;
        const bool wide = WideFromUtf8(argument, pattern);
        const std::size_t rootLength = wide ? RootLength(pattern) : 0;
        if (argument.find_first_of("*?") == std::string::npos ||
            (wide && !HasWildcard(std::wstring_view(pattern).substr(rootLength)))) {
            // A name, or a \\?\ path without a pattern: as given, or its folder's image.
            files.push_back(wide ? ImageOrAsGiven(argument, pattern) : argument);
            continue;
        }
        const std::vector<std::string> matching =
            wide ? FilesMatching(pattern, rootLength, create) : std::vector<std::string>{};
        if (matching.empty()) {
            ReportError(ShownPath(argument) + ": no file matches");
            unmatched = true;
        }
        files.insert(files.end(), matching.begin(), matching.end());
    }
    return files;
}

std::string PrintablePath(const std::string& path) {
    // The folder separator, which no name holds, is shown as it is.
    std::string shown;
    std::size_t start = 0;
    while (true) {
        const std::size_t separator = path.find('\\', start);
        shown += Printable(path.substr(start, separator - start));
        if (separator == std::string::npos) {
            return shown;
        }
        shown += '\\';
        start = separator + 1;
    }
}

} // namespace brenvola
