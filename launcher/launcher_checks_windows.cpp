/*
 * Answers, one question at a time, whether a window can work on a given path. In the functions
 * that return a reason, an empty string is a pass and other text is a Portuguese message ready to
 * show. Names are compared as text without case, but whether two paths lead to one place is
 * settled by asking the file system, since one file can be reached by several spellings. No state
 * is kept and no file content is changed, so an answer holds only for the moment it was asked.
 */
#include "launcher_checks_windows.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace brenvola {
namespace {

const wchar_t ImageName[] = L"BRENVOLA.E2P";

std::wstring Quoted(const std::wstring& text) {
    return L"\u201c" + text + L"\u201d";
}

// Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is the
// name.
std::wstring NameOf(const std::wstring& path) {
    return path.substr(path.find_last_of(L"\\/") + 1);
}

bool SameTextIgnoringCase(const std::wstring& a, const std::wstring& b) {
    // Folds case without regard to the user's locale. Failure gives 0 and every real outcome is
    // nonzero, so the result must be compared with CSTR_EQUAL, not tested for truth.
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// The name as the folder holds it: Explorer may hand over an 8.3 form.
std::wstring LongName(const std::wstring& path) {
    // This first call returns the size with the closing null: 31 for a path of 30 characters.
    std::wstring full(GetLongPathNameW(path.c_str(), nullptr, 0), L'\0');
    if (full.empty()) {
        return NameOf(path);
    }
    const DWORD length = GetLongPathNameW(path.c_str(), &full[0], static_cast<DWORD>(full.size()));
    // Success returns the length without the null, 30 against a size of 31. A result that is not
    // smaller means the name grew between the calls; the text is then emptied and path itself is
    // used.
    full.resize(length < full.size() ? length : 0);
    return NameOf(full.empty() ? path : full);
}

// Which file or folder path is, whatever the path it is reached by (another
// drive letter, a short name, a link).
bool Identity(const std::wstring& path, BY_HANDLE_FILE_INFORMATION& info) {
    // Access 0 asks for metadata only, so a file that another program holds can still be
    // identified. FILE_FLAG_BACKUP_SEMANTICS is what lets a folder be opened, which
    // WhyNotInProgramFolder needs.
    HANDLE file =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    return known;
}

// A file index is unique only within its volume, hence the serial number too. False also when
// either path cannot be opened.
bool SameFile(const std::wstring& a, const std::wstring& b) {
    BY_HANDLE_FILE_INFORMATION first{}, second{};
    return Identity(a, first) && Identity(b, second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

bool OnReadOnlyVolume(const std::wstring& path) {
    std::wstring root(MAX_PATH + 1, L'\0');
    // A volume can be mounted in a folder, so its root is asked for rather than cut from the drive
    // letter. On failure the answer is false, and WhyNotWritable goes on to its other tests.
    if (!GetVolumePathNameW(path.c_str(), &root[0], static_cast<DWORD>(root.size()))) {
        return false;
    }
    DWORD flags = 0;
    return GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) &&
           (flags & FILE_READ_ONLY_VOLUME);
}

std::wstring WriteProtected(const std::wstring& path) {
    return L"O cartão (ou disco) em que está o arquivo " + Quoted(path) +
           L" está protegido contra gravação, e a configuração não poderia ser salva.\n\n"
           L"Destrave a chave lateral do cartão SD (ou use outro disco) e abra o arquivo de "
           L"novo.";
}

} // namespace

std::wstring FolderOf(const std::wstring& path) {
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

std::wstring SystemReason(unsigned long code) {
    wchar_t* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system stores a pointer in text, hence the cast, and
    // the buffer must be released with LocalFree. On failure text stays null, which LocalFree
    // accepts.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring reason = length ? std::wstring(text, length) : L"erro " + std::to_wstring(code);
    LocalFree(text);
    // System messages usually end in a full stop and a line break, which would break up the
    // sentences that put the reason in parentheses.
    while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' ||
                               reason.back() == L' ' || reason.back() == L'.')) {
        reason.pop_back();
    }
    return reason;
}

std::wstring WhyNotAFile(const std::wstring& path) {
    const std::wstring notAFile = L"O arquivo " + Quoted(path) + L" não existe ou não é um arquivo";
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return notAFile + L" (" + SystemReason(GetLastError()) + L").";
    }
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) {
        return notAFile + L".";
    }
    HANDLE file =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return notAFile + L" (" + SystemReason(GetLastError()) + L").";
    }
    // A device name can pass the attribute test above; the type of the opened handle tells a disk
    // file from a console or pipe.
    const bool onDisk = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    return onDisk ? std::wstring() : notAFile + L".";
}

bool IsMissingImage(const std::wstring& path) {
    // The order matters: GetLastError has meaning only right after the attributes call fails. A
    // missing folder gives ERROR_PATH_NOT_FOUND instead, and so is not taken for a card without an
    // image.
    if (!SameTextIgnoringCase(NameOf(path), ImageName) ||
        GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES ||
        GetLastError() != ERROR_FILE_NOT_FOUND) {
        return false;
    }
    const DWORD folder = GetFileAttributesW(FolderOf(path).c_str());
    return folder != INVALID_FILE_ATTRIBUTES && (folder & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring WhyFolderTooLong(const std::wstring& folder) {
    std::wstring shown = folder;
    if (shown.size() > 3 && (shown.back() == L'\\' || shown.back() == L'/')) {
        shown.pop_back();
    }
    if (shown.size() <= LongestWorkingFolder) {
        return {};
    }
    return L"O caminho da pasta do cartão é longo demais: tem " + std::to_wstring(shown.size()) +
           L" caracteres, e o Windows só inicia um programa numa pasta de até " +
           std::to_wstring(LongestWorkingFolder) + L" caracteres.\n\nPasta: " + shown +
           L"\n\nCopie o arquivo BRENVOLA.E2P para uma pasta de caminho mais curto (por "
           L"exemplo, direto no cartão) e abra-o de novo.";
}

std::wstring WhyNotTheImage(const std::wstring& path) {
    const std::wstring folder = FolderOf(path);
    if (SameTextIgnoringCase(LongName(path), ImageName) && SameFile(path, folder + ImageName)) {
        return {};
    }
    return L"O Brenvola trabalha somente no arquivo chamado BRENVOLA.E2P de uma pasta, e o "
           L"arquivo aberto se chama " +
           Quoted(LongName(path)) + L".\n\nPasta: " + folder +
           L"\n\nPara editar essa configuração, renomeie o arquivo para BRENVOLA.E2P (ou "
           L"copie-o com esse nome para outra pasta) e abra-o de novo.";
}

std::wstring WhyNotInProgramFolder(const std::wstring& path, const std::wstring& programFolder) {
    if (!SameFile(FolderOf(path), programFolder)) {
        return {};
    }
    return L"O Brenvola não trabalha na pasta em que está instalado (" + programFolder +
           L").\n\nAbra o arquivo BRENVOLA.E2P de um cartão ou de outra pasta.";
}

std::wstring WhyNotWritable(const std::wstring& path) {
    if (OnReadOnlyVolume(path)) {
        return WriteProtected(path);
    }
    // Tested before the open, which would report a read-only file as plain ERROR_ACCESS_DENIED and
    // lead to the text about permissions.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        return L"O arquivo " + Quoted(path) +
               L" está marcado como somente leitura, e a configuração não poderia ser "
               L"salva.\n\nDesmarque \u201cSomente leitura\u201d nas propriedades do arquivo "
               L"(ou copie-o para uma pasta sua) e abra-o de novo.";
    }
    // The window shares the file with every other reader and writer; a
    // program that shares no writing with it holds it.
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    // Only a probe: OPEN_EXISTING neither creates nor empties the file, and the handle is closed
    // at once.
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return {};
    }
    const DWORD error = GetLastError();
    switch (error) {
    // Still reachable when OnReadOnlyVolume could not read the volume's flags.
    case ERROR_WRITE_PROTECT:
        return WriteProtected(path);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return L"O arquivo " + Quoted(path) +
               L" está em uso por outro programa.\n\nFeche esse programa e abra o arquivo de "
               L"novo.";
    case ERROR_ACCESS_DENIED:
        return L"Você não tem permissão para gravar no arquivo " + Quoted(path) +
               L", e a configuração não poderia ser salva.\n\nCopie-o para uma pasta sua e "
               L"abra-o de novo.";
    default:
        return L"O arquivo " + Quoted(path) + L" não pode ser aberto para gravação (" +
               SystemReason(error) + L").";
    }
}

} // namespace brenvola
