/*
 * Runs the built image program for the tests and returns its exit status, output and error text.
 * The public run functions vary the arguments, the limits or the moment of starting, and all of
 * them end in Run, which passes the streams through files in a temporary folder of its own. Runs
 * side by side therefore share no stream files. The fixture's work folder and the small text
 * helpers serve the tests that read the results.
 */
#include "cli_run.h"

#include "program_run.h"
#include "work_folder.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace brenvola {

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as the program wrote them. A file that cannot be opened gives an
// empty string, not an error.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

CliResult Run(std::vector<std::string> command, const ProgramLimits& limits,
              const std::string& input = "") {
    // The output files live outside the test's folder, so that a run never
    // sees them among its images.
    const TemporaryFolder streams;
    // The input is written and closed before the program starts, since RunProgram gets only the
    // paths.
    const fs::path& io = streams.folder();
    { std::ofstream(io / "in", std::ios::binary) << input; }
    CliResult result;
    result.status = RunProgram(command, limits, io / "in", io / "out", io / "err");
    result.out = Slurp(io / "out");
    result.err = Slurp(io / "err");
    return result;
}

std::vector<std::string> ProgramWith(const std::vector<std::string>& args) {
    std::vector<std::string> command{BRENVOLA_IMAGE_PROGRAM};
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

} // namespace

CliResult RunCli(const std::vector<std::string>& args, const std::string& input) {
    return Run(ProgramWith(args), {}, input);
}

std::vector<CliResult> RunCliTogether(const std::vector<std::vector<std::string>>& runs) {
    // Sized before any thread starts: each thread writes only its own element, so no lock is
    // needed as long as the vector does not grow.
    std::vector<CliResult> results(runs.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        threads.emplace_back([&results, &runs, i] { results[i] = RunCli(runs[i]); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    return results;
}

std::vector<CliResult> RunCliFromOneMoment(const std::vector<std::vector<std::string>>& runs) {
    // The gates live outside the test's folder, as the output files do.
    const TemporaryFolder gateFolder;
    // Each run gets a gate of its own, passed as its profile file with the text "{}".
    StartGates gates(gateFolder.folder(), runs.size(), "{}");
    std::vector<std::vector<std::string>> gated = runs;
    for (std::size_t i = 0; i < gated.size(); ++i) {
        // The option goes in after the first argument, the command, so a run without arguments is
        // not allowed here.
        gated[i].insert(gated[i].begin() + 1, {"--profile", gates[i].u8string()});
    }
    std::vector<CliResult> results(runs.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < gated.size(); ++i) {
        threads.emplace_back([&results, &gated, i] { results[i] = RunCli(gated[i]); });
    }
    // After all threads are started and before the joins, which wait for the runs to end.
    gates.Open();
    for (std::thread& thread : threads) {
        thread.join();
    }
    return results;
}

CliResult RunCliWithFileSizeLimit(unsigned long limitBytes, const std::vector<std::string>& args) {
    ProgramLimits limits;
    limits.fileSizeLimit = limitBytes;
    return Run(ProgramWith(args), limits);
}

CliResult RunCliThrough(const std::string& launcher, const std::vector<std::string>& args) {
    // The launcher becomes the program that is run; the image program's path and its arguments
    // follow as the launcher's own.
    std::vector<std::string> command = ProgramWith(args);
    command.insert(command.begin(), launcher);
    return Run(command, {});
}

CliResult RunCliUnprivileged(const std::vector<std::string>& args) {
    ProgramLimits limits;
    limits.unprivileged = true;
    return Run(ProgramWith(args), limits);
}

void CliTest::SetUp() {
    folder_.emplace();
}

void CliTest::TearDown() {
    folder_.reset();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final newline adds no empty line: "a\nb\n" gives two lines, and empty text gives none.
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Googletest takes only letters, digits and underscores in a test name: "mode byte 0x01" becomes
// "mode_byte_0x01". Case names that differ only in other characters would collide.
std::string TestNameOf(const std::string& caseName) {
    std::string name;
    for (const char c : caseName) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name += plain ? c : '_';
    }
    return name;
}

} // namespace brenvola
