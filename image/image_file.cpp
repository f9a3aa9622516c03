// The file layer: six operations that each move at most one byte, over C
// file streams. The image usually sits on slow removable storage, so an open
// ImageFile keeps a block of the file for reads and gathers a run of
// contiguous writes, and the per-byte calls cost no system call of their own.

#include "image/image_file.h"
#include "image/image_platform.h"

#include <cerrno>
#include <cstdio>
#include <new>
#include <vector>

namespace brenvola {

namespace {

// One block holds a whole image: a load reads it with one read.
constexpr unsigned long ReadBlockSize = ImageSize;
// A run of writes longer than this is written out before it grows further.
constexpr std::size_t WriteRunLimit = 64 * 1024;

// Our own buffering sits above the stream, so the stream itself stays
// unbuffered: every fread/fwrite goes straight to the file, and its result
// is the file's.
std::FILE* Unbuffered(std::FILE* stream) {
    if (stream != nullptr) {
        std::setvbuf(stream, nullptr, _IONBF, 0);
    }
    return stream;
}

std::FILE* OpenStream(const char* path, const char* mode, ImageError& error) {
    return Unbuffered(ImagePlatformOpen(path, mode, error));
}

bool SeekTo(std::FILE* stream, unsigned long offset) {
    return std::fseek(stream, static_cast<long>(offset), SEEK_SET) == 0;
}

// Clears the file layer's own buffers, which hold image bytes and so the PIN
// and the password, before they are freed. Only these: ConfigImage, decoded
// settings and the window's fields keep their copies, as the card itself
// keeps the texts in plain form.
void Wipe(std::vector<std::uint8_t>& bytes) {
    volatile std::uint8_t* p = bytes.data();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        p[i] = 0;
    }
    bytes.clear();
}

} // namespace

struct ImageFile {
    std::FILE* stream = nullptr;

    // Bytes [readStart, readStart + readBlock.size()) as last read or written.
    unsigned long readStart = 0;
    std::vector<std::uint8_t> readBlock;

    // Accepted writes not yet on the file: [runStart, runStart + run.size()).
    unsigned long runStart = 0;
    std::vector<std::uint8_t> run;

    // No byte was read or written through the stream yet: it stands at the
    // start of the file, where a seek to 0 would change nothing.
    bool atStart = true;

    // Something was handed to the file: the close must make it durable.
    bool wrote = false;
    // At least one byte of it reached the file.
    bool changed = false;
    // Why the last transfer failed.
    ImageError error;

    bool InReadBlock(unsigned long offset) const {
        return offset >= readStart && offset - readStart < readBlock.size();
    }
    bool InRun(unsigned long offset) const {
        return offset >= runStart && offset - runStart < run.size();
    }
};

namespace {

// Positions the stream at offset for the next transfer: a system call saved
// on the first transfer of a whole image, which starts at 0.
bool MoveTo(ImageFile* file, unsigned long offset) {
    const bool needed = !(file->atStart && offset == 0);
    file->atStart = false;
    if (needed && !SeekTo(file->stream, offset)) {
        file->error = ImagePlatformStreamFailure();
        return false;
    }
    return true;
}

// Writes the gathered run with one seek and one write. True on failure.
bool WriteOutRun(ImageFile* file) {
    if (file->run.empty()) {
        return false;
    }
    file->wrote = true;
    bool failed = !MoveTo(file, file->runStart);
    if (!failed) {
        // The stream is unbuffered: what fwrite counts is on the file.
        const std::size_t put = std::fwrite(file->run.data(), 1, file->run.size(), file->stream);
        file->changed = file->changed || put > 0;
        failed = put != file->run.size();
        if (failed) {
            file->error = ImagePlatformStreamFailure();
        }
    }
    Wipe(file->run);
    return failed;
}

// Reads the block that holds offset. True on failure of the read itself; a
// block cut short by the end of the file is no failure here.
bool ReadBlockAt(ImageFile* file, unsigned long offset) {
    Wipe(file->readBlock);
    file->readStart = offset - offset % ReadBlockSize;
    if (!MoveTo(file, file->readStart)) {
        return true;
    }
    file->readBlock.resize(ReadBlockSize);
    const std::size_t got = std::fread(file->readBlock.data(), 1, ReadBlockSize, file->stream);
    file->readBlock.resize(got);
    if (std::ferror(file->stream) != 0) {
        file->error = ImagePlatformStreamFailure();
        return true;
    }
    return false;
}

// Syncs what was written to the storage. A file whose storage cannot be
// synchronised at all has nothing more to wait for.
ImageError SyncToStorage(std::FILE* stream) {
    if (std::fflush(stream) != 0) {
        return ImagePlatformStreamFailure();
    }
    return ImagePlatformSync(stream);
}

} // namespace

ImageError ImageFileEnsureSizeTelling(const char* path, unsigned long length) {
    bool created = false;
    ImageError error;
    std::FILE* stream = OpenStream(path, "rb+", error);
    if (stream != nullptr) {
        std::fseek(stream, 0, SEEK_END);
        const long end = std::ftell(stream);
        if (end < 0) {
            error = ImagePlatformStreamFailure();
            std::fclose(stream);
            return error;
        }
        if (static_cast<unsigned long>(end) >= length) {
            std::fclose(stream);
            return ImageOk;
        }
    } else {
        // Only a missing file may be created here: an existing one that did
        // not open for reading and writing must never be emptied.
        ImageError createError;
        stream = Unbuffered(ImagePlatformCreateNew(path, createError));
        if (stream == nullptr) {
            // The file is there: why it did not open matters, not that it exists.
            return createError.kind == ImageErrorKind::Exists ? error : createError;
        }
        error = ImageOk;
        created = true;
    }

    if (length > 0) {
        std::fseek(stream, static_cast<long>(length) - 1, SEEK_SET);
        const std::uint8_t zero = 0x00;
        // The byte must really have reached the file, not only a buffer.
        if (std::fwrite(&zero, 1, 1, stream) != 1 || std::fflush(stream) != 0) {
            error = ImagePlatformStreamFailure();
        }
    }
    if (std::fclose(stream) != 0 && !error.Failed()) {
        error = ImagePlatformStreamFailure();
    }
    // A new file's name must outlast a pulled card as its bytes will.
    if (created && !error.Failed()) {
        error = ImagePlatformSyncFolderOf(path);
    }
    if (error.Failed() && created) {
        ImageFileRemove(path); // a file made here and not filled is no image
    }
    return error;
}

bool ImageFileEnsureSize(const char* path, unsigned long length) {
    return ImageFileEnsureSizeTelling(path, length).Failed();
}

ImageError ImageFilePeekByteTelling(const char* path, unsigned long offset, std::uint8_t& out) {
    ImageError error;
    std::FILE* stream = OpenStream(path, "rb", error);
    if (stream == nullptr) {
        return error;
    }
    if (offset != 0) { // a stream just opened is at the start
        SeekTo(stream, offset);
    }
    std::uint8_t byte = 0;
    const std::size_t got = std::fread(&byte, 1, 1, stream);
    // A read past the end is no error of the system's.
    if (got != 1 && std::ferror(stream) != 0) {
        error = ImagePlatformStreamFailure();
    } else if (got != 1) {
        error = ImageErrorFromCode(0);
    }
    std::fclose(stream);
    if (got == 1) {
        out = byte;
    }
    return error;
}

bool ImageFilePeekByte(const char* path, unsigned long offset, std::uint8_t& out) {
    return ImageFilePeekByteTelling(path, offset, out).Failed();
}

ImageError ImageFileOpenTelling(const char* path, unsigned long length, ImageFile*& out) {
    ImageError error = ImageFileEnsureSizeTelling(path, length);
    if (error.Failed()) {
        return error;
    }
    std::FILE* stream = OpenStream(path, "rb+", error);
    if (stream == nullptr) {
        return error;
    }
    auto* file = new (std::nothrow) ImageFile;
    if (file == nullptr) {
        std::fclose(stream);
        return ImageErrorFromCode(ENOMEM);
    }
    file->stream = stream;
    out = file;
    return ImageOk;
}

bool ImageFileOpen(const char* path, unsigned long length, ImageFile*& out) {
    return ImageFileOpenTelling(path, length, out).Failed();
}

ImageError ImageFileFailure(const ImageFile* file) {
    return file != nullptr ? file->error : ImageErrorFromCode(EBADF);
}

bool ImageFileWriteByte(unsigned long offset, std::uint8_t value, ImageFile* file) {
    if (file == nullptr) {
        return true;
    }
    bool failed = false;
    if (file->InRun(offset)) {
        file->run[offset - file->runStart] = value;
    } else {
        const bool extendsRun = !file->run.empty() && offset == file->runStart + file->run.size();
        if (!extendsRun || file->run.size() >= WriteRunLimit) {
            failed = WriteOutRun(file);
            file->runStart = offset;
            // Room for a whole image, so that the run is not moved (and left
            // behind unwiped) while it grows.
            file->run.reserve(ImageSize);
        }
        file->run.push_back(value);
    }
    if (file->InReadBlock(offset)) {
        file->readBlock[offset - file->readStart] = value;
    }
    // The byte is accepted; it reaches the file with its run.
    return failed;
}

bool ImageFileReadByte(unsigned long offset, std::uint8_t& out, ImageFile* file) {
    if (file == nullptr) {
        return true;
    }
    if (file->InRun(offset)) {
        out = file->run[offset - file->runStart];
        return false;
    }
    if (!file->InReadBlock(offset)) {
        // Pending writes go first so that the block read back includes them.
        if (WriteOutRun(file) || ReadBlockAt(file, offset)) {
            return true;
        }
        if (!file->InReadBlock(offset)) {
            return true; // at or past the end of the file
        }
    }
    out = file->readBlock[offset - file->readStart];
    return false;
}

bool ImageFileClose(ImageFile* file) {
    bool changed = false;
    return ImageFileCloseTelling(file, changed).Failed();
}

bool ImageFileChanged(const ImageFile* file) {
    return file != nullptr && file->changed;
}

ImageError ImageFileCloseTelling(ImageFile* file, bool& changed) {
    changed = false;
    if (file == nullptr) {
        return ImageErrorFromCode(EBADF);
    }
    // The first failure's reason, not the close's.
    ImageError error = WriteOutRun(file) ? file->error : ImageOk;
    if (file->wrote && !error.Failed()) {
        error = SyncToStorage(file->stream);
    }
    if (std::fclose(file->stream) != 0 && !error.Failed()) {
        error = ImagePlatformStreamFailure();
    }
    changed = file->changed;
    Wipe(file->readBlock);
    delete file;
    return error;
}

} // namespace brenvola
