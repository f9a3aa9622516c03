#include "cli/file_arguments.h"

#include "cli/exit_status.h"
#include "cli/text_forms.h"
#include "common/wide_text.h"

#include <algorithm>
#include <windows.h>

namespace brenvola {

namespace {

bool SameLetter(wchar_t a, wchar_t b) {
    return CompareStringOrdinal(&a, 1, &b, 1, TRUE) == CSTR_EQUAL;
}

// The system's own match also tries a file's short 8.3 name, so that "*.e2p"
// would take "x.e2pold" (short name X~1.E2P); the long name alone decides here.
bool Matches(const wchar_t* pattern, const wchar_t* name) {
    if (*pattern == L'\0') {
        return *name == L'\0';
    }
    if (*pattern == L'*') {
        for (const wchar_t* rest = name;; ++rest) {
            if (Matches(pattern + 1, rest)) {
                return true;
            }
            if (*rest == L'\0') {
                return false;
            }
        }
    }
    if (*name == L'\0') {
        return false;
    }
    if (*pattern != L'?' && !SameLetter(*pattern, *name)) {
        return false;
    }
    return Matches(pattern + 1, name + 1);
}

bool NameOrder(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_LESS_THAN;
}

// The files that pattern matches, with the folder part as written.
std::vector<std::string> FilesMatching(const std::string& pattern) {
    std::wstring widePattern;
    if (!WideFromUtf8(pattern, widePattern)) {
        return {};
    }
    const std::size_t cut = widePattern.find_last_of(L"\\/:");
    const std::wstring folder = cut == std::wstring::npos ? L"" : widePattern.substr(0, cut + 1);
    const std::wstring namePattern = widePattern.substr(folder.size());

    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(widePattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return {};
    }
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            Matches(namePattern.c_str(), found.cFileName)) {
            names.emplace_back(found.cFileName);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);

    std::sort(names.begin(), names.end(), NameOrder);
    std::vector<std::string> paths;
    for (const std::wstring& name : names) {
        paths.push_back(Utf8FromWide(folder + name));
    }
    return paths;
}

} // namespace

std::vector<std::string> ExpandFileArguments(const std::vector<std::string>& arguments,
                                             bool& unmatched) {
    unmatched = false;
    std::vector<std::string> files;
    for (const std::string& argument : arguments) {
        const std::size_t lastPart = argument.find_last_of("\\/:");
        const std::size_t wildcard = argument.find_first_of("*?");
        if (wildcard == std::string::npos ||
            (lastPart != std::string::npos && wildcard < lastPart)) {
            files.push_back(argument); // a name, or a pattern in a folder's name: as given
            continue;
        }
        const std::vector<std::string> matching = FilesMatching(argument);
        if (matching.empty()) {
            ReportError(PrintablePath(argument) + ": no file matches");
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
