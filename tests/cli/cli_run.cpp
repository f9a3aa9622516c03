#include "cli_run.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#ifdef _WIN32
#include "common/wide_text.h"
#else
#include <sys/wait.h> // POSIX only: the status that std::system returns
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

std::string Quoted(const std::string& arg) {
#ifdef _WIN32
    std::string quoted = "\"";
    for (const char c : arg) {
        quoted += c == '"' ? std::string("\\\"") : std::string(1, c);
    }
    return quoted + "\"";
#else
    std::string quoted = "'";
    for (const char c : arg) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
#endif
}

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

CliResult Run(const std::string& prefix, const std::vector<std::string>& args,
              const std::string& input) {
    // The output files live outside the test's folder, so that a run never
    // sees them among its images.
    const fs::path io =
        fs::temp_directory_path() / ("brenvola-cli-io-" + std::to_string(std::random_device{}()));
    fs::create_directories(io);
    { std::ofstream(io / "in", std::ios::binary) << input; }
    std::string command = prefix + Quoted(BRENVOLA_IMAGE_PROGRAM);
    for (const std::string& arg : args) {
        command += " " + Quoted(arg);
    }
    command += " <" + Quoted((io / "in").string()) + " >" + Quoted((io / "out").string()) + " 2>" +
               Quoted((io / "err").string());
#ifdef _WIN32
    command = "\"" + command + "\""; // cmd.exe strips the outer quotes
#endif
#ifdef _WIN32
    // The command line is UTF-16 on Windows: std::system would pass the
    // arguments through the 8-bit code page. An argument that is no UTF-8
    // cannot be passed at all.
    std::wstring wideCommand;
    if (!WideFromUtf8(command, wideCommand)) {
        ADD_FAILURE() << "an argument is not UTF-8: no Windows command line can carry it";
        return {};
    }
    const int raw = _wsystem(wideCommand.c_str());
#else
    const int raw = std::system(command.c_str());
#endif
    CliResult result;
#ifdef _WIN32
    result.status = raw;
#else
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
#endif
    result.out = Slurp(io / "out");
    result.err = Slurp(io / "err");
    std::error_code ignored;
    fs::remove_all(io, ignored);
    return result;
}

// A program that hangs (on a FIFO, a serial line) ends the run instead of
// the test's time.
#ifdef _WIN32
const char* const Bounded = "";
#else
const char* const Bounded = "timeout -k 5 60 ";
#endif

} // namespace

CliResult RunCli(const std::vector<std::string>& args, const std::string& input) {
    return Run(Bounded, args, input);
}

CliResult RunCliWithFileSizeLimit(unsigned long limitBytes, const std::vector<std::string>& args) {
    const std::string limit = std::to_string(limitBytes);
    return Run(std::string("trap '' XFSZ; ") + Bounded + "prlimit --fsize=" + limit + ":" + limit +
                   " ",
               args, "");
}

CliResult RunCliThrough(const std::string& launcher, const std::vector<std::string>& args) {
    return Run(Quoted(launcher) + " ", args, "");
}

bool CanRunUnprivileged() {
#ifdef _WIN32
    return false;
#else
    return ::geteuid() != 0 || std::system("setpriv --version >/dev/null 2>&1") == 0;
#endif
}

CliResult RunCliUnprivileged(const std::vector<std::string>& args) {
#ifdef _WIN32
    return RunCli(args);
#else
    // POSIX only: root drops to nobody, whom file modes bind.
    return Run(std::string(Bounded) +
                   (::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : ""),
               args, "");
#endif
}

void CliTest::SetUp() {
    previous_ = fs::current_path();
    folder_ =
        fs::temp_directory_path() / ("brenvola-cli-test-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder_);
    // Open to the unprivileged user of RunCliUnprivileged.
    fs::permissions(folder_, fs::perms::all);
    fs::current_path(folder_);
}

void CliTest::TearDown() {
    fs::current_path(previous_);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string TestNameOf(const std::string& caseName) {
    std::string name;
    for (const char c : caseName) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name += plain ? c : '_';
    }
    return name;
}
